// The plug-in's exports as the host knows them: alphabetical, which is also
// the order of their ordinals 1 to 6.
#pragma once

constexpr const char* kEntryPointNames[] = {
    "FinaleExtensionEnumerate",
    "FinaleExtensionGetMenuStatus",
    "FinaleExtensionInit",
    "FinaleExtensionInvoke",
    "FinaleExtensionTerminate",
    "FinaleExtensionVersion",
};
