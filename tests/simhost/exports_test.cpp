// What the host module exports by name: everything in its export list, except the
// names a suite was built without.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool hostExports(const std::string& name) {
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

TEST(HostExports, EveryListedNameIsFoundAndEveryLackingOneIsNot) {
    const auto lacking = words(KX_HOST_LACKING);
    for (const std::string& name : words(KX_HOST_EXPORTS)) {
        bool absent = false;
        for (const std::string& l : lacking) absent |= (l == name);
        EXPECT_EQ(hostExports(name), !absent) << name;
    }
    EXPECT_FALSE(hostExports("FX_NoSuchFunction"));
}

} // namespace
