#pragma once

#include <stdexcept>
#include <string>

namespace tk {

// A failed toolkit operation. Handlers that do not trap it let it reach the event dispatch,
// which reports it and ends the program.
class RuntimeError : public std::runtime_error {
public:
    enum class Kind { Failed, Cancelled };

    explicit RuntimeError(const std::string& message, Kind kind = Kind::Failed);

    Kind kind() const { return kind_; }
    bool cancelled() const { return kind_ == Kind::Cancelled; }

private:
    Kind kind_;
};

} // namespace tk
