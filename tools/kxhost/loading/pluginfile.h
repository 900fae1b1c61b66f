// A plug-in file read before it is loaded. The system's loader maps a file
// by what its headers say, so a file cut short kills the loading process
// (SIGBUS) instead of failing; such a file is refused first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kxhost {

// Empty when the ELF or PE image's headers, program headers, sections and
// segments all lie inside the file; otherwise what is wrong. A file in
// neither format is left to the loader to judge, and gets "".
std::string imageProblem(const std::vector<uint8_t>& file);

// The same for the file at path; "" when it cannot be read (the loader says why).
std::string pluginFileProblem(const std::string& path);

} // namespace kxhost
