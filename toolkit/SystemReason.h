#pragma once

#include <string>

namespace tk {

// The system's reason for a failed file operation, in the program's language. The C library's
// own texts follow the process locale, which on a plain desktop session is English.
class SystemReason {
public:
    static std::string text(int error);
};

} // namespace tk
