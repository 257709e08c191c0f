#pragma once

#include "toolkit/Picture.h"

#include <string>

namespace tk {

// File names here are the file system's own bytes (see FileSystemName), relative names
// against the current directory. Failures throw a RuntimeError naming the file's full path
// and the reason, in the program's language.

// Reads a picture from the named regular file.
Picture loadPicture(const std::string& fileName);

// Writes the picture as a BMP file under exactly the given name, whatever its extension, as
// FileWriter does: a failed save leaves an existing file whole wherever the folder allows it.
void savePicture(const Picture& picture, const std::string& fileName);

} // namespace tk
