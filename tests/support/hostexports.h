// Whether this process's host module exports a name, asked the way the
// plug-in's binding asks: by the module's file name, then the export's.
#pragma once

#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kit {

inline bool hostExports(const std::string& name) {
#if defined(_WIN32)
    HMODULE module = GetModuleHandleA("FINALE.EXE");
    return module && GetProcAddress(module, name.c_str()) != nullptr;
#else
    void* module = dlopen("FINALE.EXE", RTLD_NOW | RTLD_NOLOAD);
    if (!module) return false;
    const bool found = dlsym(module, name.c_str()) != nullptr;
    dlclose(module);
    return found;
#endif
}

} // namespace kit
