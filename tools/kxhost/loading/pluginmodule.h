// A plug-in binary loaded into the host process.
//
// Loading maps the module and finds all six entry points by name; unloading
// happens when the object goes away, so no entry point may be called after.
#pragma once

#include <string>

#include "tools/kxhost/loading/loadedentrypoints.h"

namespace kxhost {

class PluginModule {
public:
    // Throws Failure naming the file when it cannot be loaded or lacks an entry point.
    explicit PluginModule(const std::string& path);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const EntryPoints& entry() const { return entry_; }
    const std::string& path() const { return path_; }

private:
    void* findEntry(const char* name) const;

    std::string path_;
    void* handle_ = nullptr;
    EntryPoints entry_;
};

} // namespace kxhost
