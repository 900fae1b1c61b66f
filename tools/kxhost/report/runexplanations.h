// What `kxhost run` tells a user beyond the plug-in's bare result: why a
// command did nothing.
#pragma once

#include <string>

#include "tools/kxhost/optionvalues.h"

namespace kxhost {

// Why the item, given these measures, left the document as it was: the rule
// it follows where kxhost knows it, else that the plug-in said nothing more.
std::string refusalReason(const std::string& itemShortName, Range measures);

} // namespace kxhost
