#include <windows.h>

#include <cstring>
#include <deque>

#include "tests/framework_ui/alertcapture.h"

namespace alertcapture {
namespace {

// The static control that holds a message box's text, and the window class
// of every dialog, message boxes included.
const int kTextControl = 0xFFFF;
const char* const kDialogClass = "#32770";

struct Capture {
    HHOOK hook = nullptr;
    std::deque<int32_t> answers;
    std::vector<Shown> boxes;
};

Capture& capture() {
    static Capture state;
    return state;
}

// Runs on this thread after every window procedure call. When a message box
// has set itself up (WM_INITDIALOG), it reads what the box shows and ends the
// box with the queued answer: a dialog ended before it is shown never shows,
// so its modal loop returns at once.
LRESULT CALLBACK closeEachBox(int code, WPARAM wParam, LPARAM lParam) {
    Capture& state = capture();
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    char className[16] = {};
    if (code == HC_ACTION && call->message == WM_INITDIALOG &&
        GetClassNameA(call->hwnd, className, sizeof className) > 0 &&
        std::strcmp(className, kDialogClass) == 0) {
        char caption[512] = {};
        char text[512] = {};
        GetWindowTextA(call->hwnd, caption, sizeof caption);
        GetDlgItemTextA(call->hwnd, kTextControl, text, sizeof text);
        state.boxes.push_back(Shown{text, caption, false, 0});
        int32_t answer = IDOK;
        if (!state.answers.empty()) {
            answer = state.answers.front();
            state.answers.pop_front();
        }
        EndDialog(call->hwnd, answer);
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

void installHook() {
    Capture& state = capture();
    if (state.hook == nullptr)
        state.hook =
            SetWindowsHookExA(WH_CALLWNDPROCRET, closeEachBox, nullptr, GetCurrentThreadId());
}

void forget() {
    capture().answers.clear();
    capture().boxes.clear();
}

struct Probe {
    bool opened;
    int32_t failure;
};

// One box shown once tells whether boxes open here, and what one returns when
// it cannot.
const Probe& probe() {
    static const Probe result = [] {
        installHook();
        forget();
        const int32_t answer = MessageBoxA(nullptr, "probe", "probe", MB_OK);
        return Probe{!capture().boxes.empty(), answer};
    }();
    return result;
}

} // namespace

void reset() {
    installHook();
    probe();
    forget();
}

void answerNext(int32_t answer) { capture().answers.push_back(answer); }

const std::vector<Shown>& shown() { return capture().boxes; }

bool boxesOpen() { return probe().opened; }

int32_t resultFor(int32_t answer) { return probe().opened ? answer : probe().failure; }

} // namespace alertcapture
