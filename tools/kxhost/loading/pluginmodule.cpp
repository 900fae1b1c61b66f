#include "tools/kxhost/loading/pluginmodule.h"

#include <cstring>

#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/loading/pluginfile.h"

#if defined(_WIN32)
#include <windows.h>

#include "simhost/system/widenames.h"
#else
#include <dlfcn.h>
#endif

namespace kxhost {

namespace {

#if defined(_WIN32)
std::string lastSystemError() {
    DWORD code = GetLastError();
    char text[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr,
                             code,
                             0,
                             text,
                             sizeof text,
                             nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        text[--n] = 0;
    std::string message(text, n);
    // Some messages leave a place for the file name; the caller names the file.
    for (size_t at; (at = message.find("%1")) != std::string::npos;)
        message.replace(at, 2, "the file");
    return (n > 0 ? message + " " : std::string()) + "(error " + std::to_string(code) + ")";
}

// A module that fails to load must come back as an error, not as a dialog box.
void* openModule(const std::string& path) {
    std::wstring name;
    if (!sim::toWide(path, &name)) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(name.c_str());
    SetErrorMode(previous);
    return module;
}
void closeModule(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
void* moduleExport(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
#else
std::string lastSystemError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

// dlopen searches the library path for a bare file name; a user naming a file
// in the working directory means that file.
void* openModule(const std::string& path) {
    std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void closeModule(void* handle) { dlclose(handle); }
void* moduleExport(void* handle, const char* name) { return dlsym(handle, name); }
#endif

template <typename Fn>
Fn as(void* symbol) {
    Fn fn;
    static_assert(sizeof fn == sizeof symbol, "function and data pointers differ in size");
    std::memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

} // namespace

PluginModule::PluginModule(const std::string& path) : path_(path) {
    std::string problem = devicePathProblem(path);
    if (problem.empty()) problem = pluginFileProblem(nativePath(path));
    if (!problem.empty()) throw inputError("cannot load plug-in " + path + ": " + problem);
    handle_ = openModule(nativePath(path));
    if (!handle_) throw inputError("cannot load plug-in " + path + ": " + lastSystemError());
    entry_.version = as<decltype(entry_.version)>(findEntry("FinaleExtensionVersion"));
    entry_.init = as<decltype(entry_.init)>(findEntry("FinaleExtensionInit"));
    entry_.enumerate = as<decltype(entry_.enumerate)>(findEntry("FinaleExtensionEnumerate"));
    entry_.invoke = as<decltype(entry_.invoke)>(findEntry("FinaleExtensionInvoke"));
    entry_.terminate = as<decltype(entry_.terminate)>(findEntry("FinaleExtensionTerminate"));
    entry_.getMenuStatus =
        as<decltype(entry_.getMenuStatus)>(findEntry("FinaleExtensionGetMenuStatus"));
}

PluginModule::~PluginModule() { closeModule(handle_); }

void* PluginModule::findEntry(const char* name) const {
    void* symbol = moduleExport(handle_, name);
    if (!symbol) {
        closeModule(handle_);
        throw inputError("plug-in " + path_ + " does not export the entry point " + name);
    }
    return symbol;
}

} // namespace kxhost
