// Windows: every service is the system call of the same name.
#include <windows.h>

// windows.h maps these names to their A/W variants; ours are plain names.
#undef MessageBox
#undef LoadString

#include "platform/platform.h"

namespace platform {

ModuleHandle FindLoadedModule(const char* fileName) {
    // GetModuleHandleA(nullptr) would answer the executable; a missing name
    // finds nothing here, as on every other platform.
    if (fileName == nullptr) {
        return nullptr;
    }
    return ::GetModuleHandleA(fileName);
}

void* FindExport(ModuleHandle module, const char* name) {
    if (module == nullptr || name == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), name));
}

WindowHandle GetActiveWindow() { return ::GetActiveWindow(); }

int32_t MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t type) {
    return ::MessageBoxA(static_cast<HWND>(owner), text, caption, type);
}

bool MessageBeep(uint32_t type) { return ::MessageBeep(type) != 0; }

WindowHandle GetDlgItem(WindowHandle dialog, int32_t item) {
    return ::GetDlgItem(static_cast<HWND>(dialog), item);
}

bool ShowWindow(WindowHandle window, int32_t command) {
    return ::ShowWindow(static_cast<HWND>(window), command) != 0;
}

int32_t LoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    return ::LoadStringA(static_cast<HINSTANCE>(module), id, buffer, capacity);
}

} // namespace platform
