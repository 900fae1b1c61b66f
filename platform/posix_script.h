// The stand-in for the Windows user interface and string resources on POSIX.
//
// There is no window system or resource section to ask, so a test says
// beforehand what the "user" answers and what the modules hold, and reads
// back afterwards what the code under test showed. Everything lives for the
// whole process until reset().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::script {

// Forgets every answer, record, window and string: no active window, no
// dialog items, empty tables.
void reset();

// The next MessageBox returns answer; answers are used in the order queued.
// With none queued a box is answered IDOK (1).
void queueMessageBoxAnswer(int32_t answer);

struct ShownMessage {
    WindowHandle owner;
    std::string text;    // "" for a null text
    std::string caption; // "Error" for a null caption, as Windows shows it
    uint32_t type;
};
const std::vector<ShownMessage>& shownMessages();

// The next MessageBeep returns result; unqueued beeps succeed.
void queueBeepResult(bool result);
const std::vector<uint32_t>& beeps(); // the type of every MessageBeep call

void setActiveWindow(WindowHandle window);

// GetDlgItem(dialog, item) answers control; unset pairs answer null.
void setDlgItem(WindowHandle dialog, int32_t item, WindowHandle control);

struct ShowWindowCall {
    WindowHandle window;
    int32_t command;
};
const std::vector<ShowWindowCall>& showWindowCalls();

// String resource id of module (null: the process executable) holds text.
void setString(ModuleHandle module, uint32_t id, std::string text);

} // namespace platform::script
