// POSIX: modules come from the dynamic loader; the user interface and the
// string resources come from the test script (posix_script.h).
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "platform/platform.h"
#include "platform/posix_script.h"

namespace platform {
namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows compares module names without regard to ASCII case, whatever the
// locale; so does this.
bool sameFileName(const char* path, const char* fileName) {
    const char* slash = std::strrchr(path, '/');
    const char* last = slash != nullptr ? slash + 1 : path;
    while (*last != '\0' && asciiLower(*last) == asciiLower(*fileName)) {
        ++last;
        ++fileName;
    }
    return *last == '\0' && *fileName == '\0';
}

std::string executablePath() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return std::string();
    }
    return std::string(path, static_cast<size_t>(length));
}

struct Search {
    const char* fileName;
    bool found;
    bool isExecutable;
    std::string path;
};

int visit(dl_phdr_info* info, size_t, void* data) {
    Search& search = *static_cast<Search*>(data);
    // The loader names the main executable "" and the others by the path
    // they were loaded from.
    const bool isExecutable = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    const std::string path = isExecutable ? executablePath() : std::string(info->dlpi_name);
    if (path.empty() || !sameFileName(path.c_str(), search.fileName)) {
        return 0;
    }
    search.found = true;
    search.isExecutable = isExecutable;
    search.path = path;
    return 1;
}

ModuleHandle executableHandle() {
    // dlopen(nullptr) never loads anything: it names the program itself.
    static ModuleHandle const handle = dlopen(nullptr, RTLD_LAZY);
    return handle;
}

struct Script {
    std::deque<int32_t> messageBoxAnswers;
    std::vector<script::ShownMessage> shownMessages;
    std::deque<bool> beepResults;
    std::vector<uint32_t> beeps;
    WindowHandle activeWindow = nullptr;
    std::map<std::pair<WindowHandle, int32_t>, WindowHandle> dlgItems;
    std::set<WindowHandle> visibleWindows;
    std::vector<script::ShowWindowCall> showWindowCalls;
    std::map<std::pair<ModuleHandle, uint32_t>, std::string> strings;
};

Script& theScript() {
    static Script script;
    return script;
}

ModuleHandle stringTableOwner(ModuleHandle module) {
    return module != nullptr ? module : executableHandle();
}

} // namespace

ModuleHandle FindLoadedModule(const char* fileName) {
    if (fileName == nullptr || fileName[0] == '\0') {
        return nullptr;
    }
    Search search{fileName, false, false, std::string()};
    dl_iterate_phdr(visit, &search);
    if (!search.found) {
        return nullptr;
    }
    if (search.isExecutable) {
        return executableHandle();
    }
    // RTLD_NOLOAD only hands out a handle for an object that is already
    // there. Closing it again gives back the reference dlopen took, so the
    // handle is borrowed, as a Windows module handle is.
    ModuleHandle handle = dlopen(search.path.c_str(), RTLD_NOLOAD | RTLD_LAZY);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle;
}

void* FindExport(ModuleHandle module, const char* name) {
    // A null module would make dlsym search the whole process.
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    void* found = dlsym(module, name);
    if (found == nullptr) {
        return nullptr;
    }
    // dlsym also searches what the module depends on; GetProcAddress answers
    // only for the module's own exports, and so does this.
    link_map* moduleMap = nullptr;
    link_map* ownerMap = nullptr;
    Dl_info info;
    if (dlinfo(module, RTLD_DI_LINKMAP, &moduleMap) != 0 ||
        dladdr1(found, &info, reinterpret_cast<void**>(&ownerMap), RTLD_DL_LINKMAP) == 0 ||
        ownerMap != moduleMap) {
        return nullptr;
    }
    return found;
}

WindowHandle GetActiveWindow() { return theScript().activeWindow; }

int32_t MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t type) {
    Script& script = theScript();
    script.shownMessages.push_back(
        {owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", type});
    if (script.messageBoxAnswers.empty()) {
        return 1;
    }
    const int32_t answer = script.messageBoxAnswers.front();
    script.messageBoxAnswers.pop_front();
    return answer;
}

bool MessageBeep(uint32_t type) {
    Script& script = theScript();
    script.beeps.push_back(type);
    if (script.beepResults.empty()) {
        return true;
    }
    const bool result = script.beepResults.front();
    script.beepResults.pop_front();
    return result;
}

WindowHandle GetDlgItem(WindowHandle dialog, int32_t item) {
    const auto& items = theScript().dlgItems;
    const auto found = items.find({dialog, item});
    return found != items.end() ? found->second : nullptr;
}

bool ShowWindow(WindowHandle window, int32_t command) {
    Script& script = theScript();
    script.showWindowCalls.push_back({window, command});
    if (window == nullptr) {
        return false;
    }
    const bool wasVisible = script.visibleWindows.count(window) != 0;
    if (command != 0) {
        script.visibleWindows.insert(window);
    } else {
        script.visibleWindows.erase(window);
    }
    return wasVisible;
}

int32_t LoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    const auto& strings = theScript().strings;
    const auto found = strings.find({stringTableOwner(module), id});
    const size_t length = found == strings.end()
                              ? 0
                              : std::min(found->second.size(), static_cast<size_t>(capacity - 1));
    if (length > 0) {
        std::memcpy(buffer, found->second.data(), length);
    }
    buffer[length] = '\0';
    return static_cast<int32_t>(length);
}

namespace script {

void reset() { theScript() = Script(); }

void queueMessageBoxAnswer(int32_t answer) { theScript().messageBoxAnswers.push_back(answer); }

const std::vector<ShownMessage>& shownMessages() { return theScript().shownMessages; }

void queueBeepResult(bool result) { theScript().beepResults.push_back(result); }

const std::vector<uint32_t>& beeps() { return theScript().beeps; }

void setActiveWindow(WindowHandle window) { theScript().activeWindow = window; }

void setDlgItem(WindowHandle dialog, int32_t item, WindowHandle control) {
    theScript().dlgItems[{dialog, item}] = control;
}

const std::vector<ShowWindowCall>& showWindowCalls() { return theScript().showWindowCalls; }

void setString(ModuleHandle module, uint32_t id, std::string text) {
    theScript().strings[{stringTableOwner(module), id}] = std::move(text);
}

} // namespace script
} // namespace platform
