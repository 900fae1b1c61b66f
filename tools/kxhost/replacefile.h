// Writing a result file whole or not at all.
#pragma once

#include <string>

namespace kxhost {

// Writes `text` to `path` whole or not at all, as the host saves its documents
// (simhost/filereplace.h): a failed write leaves the old file untouched and no
// half-written one. Throws Failure naming the file and the cause.
void replaceFile(const std::string& path, const std::string& text);

} // namespace kxhost
