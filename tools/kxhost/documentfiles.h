// Document files in and out of the substitute host, with messages that name
// the file the way the user wrote it.
#pragma once

#include <string>

namespace kxhost {

// Replaces the host's current document with the file's; throws Failure naming
// the file, the place in it and the problem.
void openDocument(const std::string& path);
// Writes the host's current document; throws Failure when it cannot.
void writeDocument(const std::string& path);

} // namespace kxhost
