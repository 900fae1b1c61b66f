// How often the binding layer asked the platform for a module or an export.
//
// The suites that link lookupcount.cpp wrap the platform's two module
// services at link time (see CMakeLists.txt), so every lookup the binding
// makes is counted here before it is answered as usual.
#pragma once

#include <cstdint>
#include <string>

// Lookups of the export `name` since the process started.
int32_t exportLookups(const std::string& name);
// Lookups of the loaded module `fileName` since the process started.
int32_t moduleLookups(const std::string& fileName);
