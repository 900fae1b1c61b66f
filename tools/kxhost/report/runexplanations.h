// What `kxhost run` tells a user beyond the plug-in's bare result: why a
// command did nothing, and that an output file cannot be written before the
// run rather than after it.
#pragma once

#include <string>

#include "tools/kxhost/optionvalues.h"

namespace kxhost {

// Throws Failure when the file named by `option` (-o unless another is named)
// cannot be written: its folder does not exist, or the name is a folder. ""
// passes.
void checkOutputPath(const std::string& output, const std::string& option = "-o");

// Why the item, given these measures, left the document as it was: the rule
// it follows where kxhost knows it, else that the plug-in said nothing more.
std::string refusalReason(const std::string& itemShortName, Range measures);

} // namespace kxhost
