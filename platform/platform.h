// The operating-system services the plug-in needs, and nothing more.
//
// win32.cpp forwards each call to Windows. posix.cpp gives the same answers
// on a POSIX system from the dynamic loader, and answers the user-interface
// and resource calls from a script that tests fill (posix_script.h), since
// there is no window system to ask.
#pragma once

#include <cstdint>

namespace platform {

using ModuleHandle = void*;
using WindowHandle = void*;

// The module already loaded in this process whose file name is fileName,
// compared ASCII-case-insensitively as Windows compares module names; the
// main executable counts. Never loads anything; null when there is none.
// The handle is borrowed: valid for as long as the module stays loaded.
ModuleHandle FindLoadedModule(const char* fileName);

// The address of the export called name in module; null when module or name
// is null or the module has no such export.
void* FindExport(ModuleHandle module, const char* name);

WindowHandle GetActiveWindow();

// Shows a modal message box and returns the button the user chose (IDOK 1,
// IDYES 6, IDNO 7, ...), 0 when no box could be shown. A null caption shows
// the system's default caption, "Error".
int32_t MessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t type);

// Plays the sound for type (0xFFFFFFFF: the simple beep); false on failure.
bool MessageBeep(uint32_t type);

WindowHandle GetDlgItem(WindowHandle dialog, int32_t item);

// Shows (command 1) or hides (command 0) a window; true when the window was
// visible before.
bool ShowWindow(WindowHandle window, int32_t command);

// Copies string resource id of module (null: the process executable) into
// buffer, cut to capacity - 1 bytes and always zero-terminated when capacity
// is positive. Returns the number of bytes copied, 0 when there is no such
// string (buffer then holds the empty text).
int32_t LoadString(ModuleHandle module, uint32_t id, char* buffer, int32_t capacity);

} // namespace platform
