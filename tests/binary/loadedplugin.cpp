/*
 * Loads the module in the constructor, keeps either its handle or the failure text, and looks up
 * exports through that handle until the destructor releases it.
 */
#include "tests/binary/loadedplugin.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifdef _WIN32

LoadedPlugin::LoadedPlugin(const std::string& path) {
    module_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (module_ == nullptr) {
        error_ = "LoadLibraryA failed with error " + std::to_string(GetLastError());
    }
}

LoadedPlugin::~LoadedPlugin() {
    if (module_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(module_));
    }
}

void* LoadedPlugin::byName(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
}

void* LoadedPlugin::byOrdinal(uint16_t ordinal) const {
    // The ordinal travels in the pointer's low word, which is how GetProcAddress tells it from a
    // name.
    return reinterpret_cast<void*>(
        GetProcAddress(static_cast<HMODULE>(module_), MAKEINTRESOURCEA(ordinal)));
}

#else

LoadedPlugin::LoadedPlugin(const std::string& path) {
    // RTLD_NOW makes an unresolved function fail here, not at its first call.
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ == nullptr) {
        error_ = dlerror();
    }
}

LoadedPlugin::~LoadedPlugin() {
    if (module_ != nullptr) {
        dlclose(module_);
    }
}

// Check loaded() first: in glibc a null handle is RTLD_DEFAULT, which searches the whole process.
void* LoadedPlugin::byName(const char* name) const { return dlsym(module_, name); }

#endif
