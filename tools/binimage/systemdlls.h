// Which DLLs a plug-in may import: the ones every Windows machine has. The C++
// runtime is linked in, so a plug-in that needs a runtime DLL of its own fails
// to load on a machine without it.
#pragma once

#include <string>

// True for a DLL of Windows itself, compared as Windows compares module names
// (ASCII case-insensitively).
bool IsSystemDll(const std::string& name);
