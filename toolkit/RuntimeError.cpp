/*
 * Hands the message to std::runtime_error and stores the kind beside it.
 */
#include "toolkit/RuntimeError.h"

namespace tk {

RuntimeError::RuntimeError(const std::string& message, Kind kind)
    : std::runtime_error(message), kind_(kind)
{
}

} // namespace tk
