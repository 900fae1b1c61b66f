#include <windows.h>

#include <deque>

#include "tests/framework_ui/alertcapture.h"

namespace alertcapture {
namespace {

// The static control that holds a message box's text.
const int kTextControl = 0xFFFF;

struct Capture {
    HHOOK hook = nullptr;
    std::deque<int32_t> answers;
    std::vector<Shown> boxes;
};

Capture& capture() {
    static Capture state;
    return state;
}

// Runs on this thread as each box is about to become active: reads what it
// shows and closes it with the queued answer, so the modal loop ends at once.
LRESULT CALLBACK closeEachBox(int code, WPARAM wParam, LPARAM lParam) {
    Capture& state = capture();
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char caption[512] = {};
        char text[512] = {};
        GetWindowTextA(box, caption, sizeof caption);
        GetDlgItemTextA(box, kTextControl, text, sizeof text);
        state.boxes.push_back(Shown{text, caption, false, 0});
        int32_t answer = IDOK;
        if (!state.answers.empty()) {
            answer = state.answers.front();
            state.answers.pop_front();
        }
        EndDialog(box, answer);
        return 0;
    }
    return CallNextHookEx(state.hook, code, wParam, lParam);
}

void installHook() {
    Capture& state = capture();
    if (state.hook == nullptr)
        state.hook = SetWindowsHookExA(WH_CBT, closeEachBox, nullptr, GetCurrentThreadId());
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
