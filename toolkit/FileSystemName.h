#pragma once

#include <string>

class QString;

namespace tk {

// File names as the file system holds them: bytes, which need not be valid UTF-8 (a folder
// named on a legacy GBK system, say). Qt's strings cannot hold such bytes, so a name that
// comes back from Qt is matched against the folders it passes through.
class FileSystemName {
public:
    // The bytes of the file that a path shown by Qt names: each part of it that the file
    // system holds is taken as it is on disk, the rest in the file system's encoding.
    static std::string fromQt(const QString& path);

    // The current folder's bytes, empty when it cannot be told.
    static std::string currentFolder();

    // A name for a message: the text it spells, with bytes that spell nothing shown as \xNN.
    static QString forDisplay(const std::string& name);
};

} // namespace tk
