#pragma once

#include <functional>

namespace tk {

// Runs one event handler. An error that the handler did not trap is reported in the toolkit's
// message box and ends the program with a non-zero status; no exception reaches Qt's event loop.
// Returns whether the handler ran to its end.
bool dispatchEvent(const std::function<void()>& handler);

} // namespace tk
