// The six functions of a loaded plug-in module, found by name as the host
// finds them. Their signatures are the contract's (abi/entrypoints.h).
#pragma once

#include "abi/entrypoints.h"
#include "abi/itemrecord.h"
#include "abi/regionrecord.h"

namespace kxhost {

struct EntryPoints {
    decltype(&FinaleExtensionVersion) version = nullptr;
    decltype(&FinaleExtensionInit) init = nullptr;
    decltype(&FinaleExtensionEnumerate) enumerate = nullptr;
    decltype(&FinaleExtensionInvoke) invoke = nullptr;
    decltype(&FinaleExtensionTerminate) terminate = nullptr;
    decltype(&FinaleExtensionGetMenuStatus) getMenuStatus = nullptr;
};

} // namespace kxhost
