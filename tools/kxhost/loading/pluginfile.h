// A plug-in file read before it is loaded. The system's loader maps a file
// by what its headers say, so a file cut short kills the loading process
// (SIGBUS) instead of failing; such a file is refused first.
#pragma once

#include <string>

namespace kxhost {

// Empty when the ELF or PE image's headers, program headers, sections and
// segments all lie inside the file at path; otherwise what is wrong. A file in
// neither format is left to the loader to judge, and gets "", and so does a
// file that cannot be read (the loader says why).
std::string pluginFileProblem(const std::string& path);

} // namespace kxhost
