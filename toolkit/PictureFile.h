#pragma once

#include "toolkit/Picture.h"

#include <string>

namespace tk {

// Reads a picture from the named file, relative names against the current directory.
// Throws RuntimeError naming the file's full path and what is wrong with it.
Picture loadPicture(const std::string& fileName);

// Writes the picture as a BMP file under exactly the given name, whatever its extension.
// The file is written beside the target and replaces it only once complete, so a failed
// save leaves an existing file whole. Throws RuntimeError on failure.
void savePicture(const Picture& picture, const std::string& fileName);

} // namespace tk
