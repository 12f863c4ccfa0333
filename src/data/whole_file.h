// Reading a whole file of the theme or the host's folder.
#pragma once

#include <string>

// The file's bytes (the path is GBK), or empty text when it cannot be read or
// is too large for the code-page conversion.
std::string readWholeFile(const std::string& path);
