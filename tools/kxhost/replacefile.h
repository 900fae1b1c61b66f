// Writing a result file whole or not at all.
#pragma once

#include <string>

namespace kxhost {

// Writes `text` to `<path>.partial` and renames it over `path`, so a failed write
// leaves no half-written file and the old one untouched. Throws Failure naming
// the file.
void replaceFile(const std::string& path, const std::string& text);

} // namespace kxhost
