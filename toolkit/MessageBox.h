#pragma once

#include <functional>
#include <string>

namespace tk {

// Shows an error to the user in the toolkit's own message box and waits until it is dismissed.
void showErrorMessage(const std::string& text);

// Tests record the text instead of opening a box.
void setMessageHook(std::function<void(const std::string&)> hook);

} // namespace tk
