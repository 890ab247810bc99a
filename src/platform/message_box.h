// A modal message box for errors the user must see even when the log is not read.
#pragma once

#include <string>

namespace platform {

// Shows the text and waits until the user closes the box. Texts are UTF-8. Returns false when
// no box could be shown (no display).
bool showMessageBox(const std::string& title, const std::string& text);

}  // namespace platform
