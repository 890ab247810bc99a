// Modal message boxes for errors the user must see even when the log is not read. The window
// code's texts are kept as Latin-1 bytes (the log writes them as they are); its boxes show them
// converted to UTF-8.
#pragma once

#include <string>

namespace platform {

// Shows the text and waits until the user closes the box. Texts are UTF-8. Returns false when
// no box could be shown (no display).
bool showMessageBox(const std::string& title, const std::string& text);

// Each byte is one Latin-1 character: bytes from 0x80 up become two UTF-8 bytes.
std::string latin1ToUtf8(const std::string& latin1);

// The window code's boxes: a warning captioned "Error" with no owner window, for a Latin-1 text.
bool showErrorBox(const std::string& latin1Text);

}  // namespace platform
