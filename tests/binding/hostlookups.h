// The binding layer's two lookups -- the host module by file name and an
// export by name -- as a suite sees and steers them.
//
// The suites that link hostlookups.cpp wrap the platform's two module
// services at link time (see CMakeLists.txt), so every lookup the binding
// makes is counted here, and a suite can change the answer before the
// binding asks: every lookup happens once per process, so a suite that
// steers one does so before the first binding call that makes it.
#pragma once

#include <cstdint>
#include <string>

// Lookups of the export `name` since the process started.
int32_t exportLookups(const std::string& name);
// Lookups of the loaded module `fileName` since the process started.
int32_t moduleLookups(const std::string& fileName);

// From now on the export `name` is `function`, in whatever module it is looked for.
void plantExport(const std::string& name, void* function);
// From now on the module `fileName` is whatever the platform finds for
// `standIn`; an empty standIn makes it a module that is not loaded.
void answerModuleAs(const std::string& fileName, const std::string& standIn);
