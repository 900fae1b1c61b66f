// `kxhost show`: a document as its reader sees it, staff names and the
// expressions of each measure in plain text.
#pragma once

#include <ostream>
#include <string>

namespace kxhost {

// Opens the document and prints its staves with their full names, then for
// every measure that has expressions each staff's expressions, their text tags
// taken out. The texts are read through the class framework, so what this
// prints is what a plug-in built on it reads. Throws Failure for a document
// that cannot be used.
void showCommand(const std::string& document, std::ostream& out);

} // namespace kxhost
