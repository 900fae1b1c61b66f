// Document files as kxhost opens and writes them: through the substitute host,
// with its errors turned into kxhost's.
#pragma once

#include <string>

namespace kxhost {

// Makes the file's document the host's only, current document. Throws Failure
// naming the file, the place in it and the problem.
void openDocument(const std::string& path);

// Writes the current document. Throws Failure when the file cannot be written.
void writeDocument(const std::string& path);

}  // namespace kxhost
