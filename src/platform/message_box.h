// The window code's error boxes. Their texts are kept as Latin-1 bytes (the log writes them as
// they are); the box shows them converted to UTF-8.
#pragma once

#include <string>

namespace platform {

// Each byte is one Latin-1 character: bytes from 0x80 up become two UTF-8 bytes.
std::string latin1ToUtf8(const std::string& latin1);

// Shows a modal warning box captioned "Error" with no owner window. Returns false when no box
// could be shown (for example without a display).
bool showErrorBox(const std::string& latin1Text);

}  // namespace platform
