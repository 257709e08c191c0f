#pragma once

#include <string>

class QByteArray;

namespace tk {

// Writes a file's whole content under a name given as the file system's bytes.
//
// Where a file can be made beside the target, the data goes there and replaces the target only
// once complete, so a failure leaves an existing file whole. Where the folder takes no new file
// but the existing file can be written, the data, already complete in memory, is written in
// place: only the disk failing during that write can harm the old file. A name that leads to a
// device or a pipe is written to directly, since replacing it would take it away.
class FileWriter {
public:
    // Returns 0, or the system's error number of the step that failed.
    static int write(const std::string& name, const QByteArray& data);
};

} // namespace tk
