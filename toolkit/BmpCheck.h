#pragma once

#include <optional>
#include <string>

class QIODevice;

namespace tk {

// What Qt's BMP reader lets pass: it stops at the end of the file and hands back the rows it
// got, the rest black, and takes pixels from wherever the header says they start. A BMP that
// holds less than its header promises is refused here instead. Other files are left to the reader.
class BmpCheck {
public:
    // Why the BMP in the device cannot be a whole picture, or nothing. Reads the device and
    // leaves it at its start.
    static std::optional<std::string> problem(QIODevice& device);
};

} // namespace tk
