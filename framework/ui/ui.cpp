#include "framework/ui/ui.h"

#include <cstring>

#include "abi/regionrecord.h"
#include "framework/core/fcstring.h"
#include "framework/notation/staff.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"

namespace {

const uint32_t kErrorIcon = 0x10;
const uint32_t kInfoIcon = 0x40;
const uint32_t kPlainBox = 0x00;
const uint32_t kYesNoButtons = 0x04;
const int32_t kYes = 6;
const int32_t kNo = 7;

const int32_t kHostMenuCommand = 12106;

// The staff numbers MoveToMeasure tries when it is not given one.
const int32_t kLastProbedStaff = 101;

const uint32_t kWarningSound = 0x30;
const uint32_t kSimpleBeep = 0xFFFFFFFF;

// The host's window-information record. The host fills what it knows; the
// buffer is larger than the fields read so that a host writing a longer
// record than this one still writes inside it, and it is zeroed whole so
// that nothing read is left over from before.
const size_t kWindowInfoSize = 512;
const size_t kWindowHandle = 260;
const size_t kPageViewWord = 268;
const size_t kZoomWord = 270;
const size_t kPageWord = 272;
const int32_t kUnknownZoom = 100;

struct WindowInfo {
    bool ok;
    uint8_t bytes[kWindowInfoSize];
};

WindowInfo ReadWindowInfo() {
    WindowInfo info;
    std::memset(info.bytes, 0, sizeof info.bytes);
    info.ok = FX_GetCurrentWindowInfo(info.bytes, FRAMEWORK_VERSION) != 0;
    return info;
}

int32_t
ShowAlert(const char* text, const char* caption, const char* defaultCaption, uint32_t style) {
    return platform::MessageBox(
        platform::GetActiveWindow(), text, caption != nullptr ? caption : defaultCaption, style);
}

int32_t ShowAlert(FCString* text, FCString* caption, const char* defaultCaption, uint32_t style) {
    if (text == nullptr) return 0;
    return ShowAlert(text->GetCString(),
                     caption != nullptr ? caption->GetCString() : nullptr,
                     defaultCaption,
                     style);
}

} // namespace

int32_t FCUI::AlertError(const char* text, const char* caption) {
    return ShowAlert(text, caption, "Error", kErrorIcon);
}
int32_t FCUI::AlertError(FCString* text, FCString* caption) {
    return ShowAlert(text, caption, "Error", kErrorIcon);
}
int32_t FCUI::AlertInfo(const char* text, const char* caption) {
    return ShowAlert(text, caption, "Information", kInfoIcon);
}
int32_t FCUI::AlertInfo(FCString* text, FCString* caption) {
    return ShowAlert(text, caption, "Information", kInfoIcon);
}
int32_t FCUI::AlertNeutral(const char* text, const char* caption) {
    return ShowAlert(text, caption, "", kPlainBox);
}
int32_t FCUI::AlertNeutral(FCString* text, FCString* caption) {
    return ShowAlert(text, caption, "", kPlainBox);
}

int32_t FCUI::AlertYesNo(const char* text, const char* caption) {
    switch (ShowAlert(text, caption, "Error", kYesNoButtons)) {
    case kYes: return 0;
    case kNo: return 1;
    default: return 2;
    }
}

bool FCUI::MenuCommand(MENU_COMMANDS command) {
    if (command != MENUCMD_12106) return false;
    return FX_ExecuteMenuItem(kHostMenuCommand, FRAMEWORK_VERSION) != 0;
}

void FCUI::RedrawDocument() {
    uint32_t scratch = 0;
    EREGION selection = {}, wholeDocument = {};
    FX_GetCurERegions(&scratch, &selection, &wholeDocument, FRAMEWORK_VERSION);
    FX_RedrawMusic(&wholeDocument, FRAMEWORK_VERSION);
}

bool FCUI::IsPageView() {
    const WindowInfo info = ReadWindowInfo();
    return info.ok && le::i16(info.bytes, kPageViewWord) != 0;
}

int32_t FCUI::GetCurrentPage() {
    const WindowInfo info = ReadWindowInfo();
    if (!info.ok || le::i16(info.bytes, kPageViewWord) == 0) return 0;
    return le::i16(info.bytes, kPageWord);
}

int32_t FCUI::GetZoomLevel() {
    const WindowInfo info = ReadWindowInfo();
    return info.ok ? le::i16(info.bytes, kZoomWord) : kUnknownZoom;
}

platform::WindowHandle FCUI::GetDocumentWindow() {
    const WindowInfo info = ReadWindowInfo();
    if (!info.ok) return nullptr;
    return reinterpret_cast<platform::WindowHandle>(
        static_cast<uintptr_t>(le::u32(info.bytes, kWindowHandle)));
}

void FCUI::MoveToMeasure(int32_t measure, int32_t staff) {
    if (staff == 0) {
        FCStaff probe;
        for (int32_t number = 1; number <= kLastProbedStaff && staff == 0; ++number) {
            if (probe.Load(static_cast<uint16_t>(number))) staff = number;
        }
        if (staff == 0) return;
    }
    FX_ScrollTo(static_cast<int16_t>(measure), static_cast<int16_t>(staff), FRAMEWORK_VERSION);
}

bool FCUI::Beep() {
    if (platform::MessageBeep(kWarningSound)) return true;
    return platform::MessageBeep(kSimpleBeep);
}
