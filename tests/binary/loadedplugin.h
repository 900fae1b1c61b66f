// A plug-in module loaded into the test process the way the host loads it:
// LoadLibraryA on Windows, dlopen elsewhere. Unloaded when destroyed.
#pragma once

#include <cstdint>
#include <string>

class LoadedPlugin {
public:
    explicit LoadedPlugin(const std::string& path);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool loaded() const { return module_ != nullptr; }
    const std::string& error() const { return error_; } // why loading failed

    // The export's address, null when there is none.
    void* byName(const char* name) const;
#ifdef _WIN32
    void* byOrdinal(uint16_t ordinal) const;
#endif

private:
    void* module_ = nullptr;
    std::string error_;
};
