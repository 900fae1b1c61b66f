#include "plugin/kxnewpiece.h"

#include "hostbinding/lebytes.h"

namespace {

struct MenuItem {
    const char* fullName;
    const char* description;
    const char* shortName;
};

// Item indexes are positions in this table.
constexpr MenuItem kMenu[] = {
    {"KX Start Rar Aveda", "Starts a new piece at beginning of the selection.", "Start Rar Aveda"},
    {"Fix Indent (KX Start Rar Aveda)", "Fixes indentation within the selected measure span.", "Fix Indent"},
};
constexpr int16_t kMenuSize = static_cast<int16_t>(sizeof kMenu / sizeof kMenu[0]);

// The text's bytes, then zeros up to the field's end; a text that fills the
// field is cut there and is left without a terminating zero.
void putTextField(void* record, uint32_t offset, const char* text) {
    char* field = static_cast<char*>(record) + offset;
    uint32_t i = 0;
    for (; i < kItemTextSize && text[i] != '\0'; ++i) {
        field[i] = text[i];
    }
    for (; i < kItemTextSize; ++i) {
        field[i] = '\0';
    }
}

}  // namespace

uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion) {
    SetFinaleFrameworkVersion(hostVersion);
    return 0x10000000;
}

int32_t FXCALL FinaleExtensionInit(fxword, uint32_t* flags) {
    if (flags == nullptr) {
        return 0;
    }
    *flags |= 1;
    return 1;
}

int32_t FXCALL FinaleExtensionEnumerate(fxword, int16_t index, void* itemRecord) {
    if (itemRecord == nullptr || index >= kMenuSize) {
        return 0;
    }
    const MenuItem& item = kMenu[index < 0 ? 0 : index];
    putTextField(itemRecord, kItemFullNameAt, item.fullName);
    putTextField(itemRecord, kItemDescriptionAt, item.description);
    putTextField(itemRecord, kItemShortNameAt, item.shortName);
    le::put16(itemRecord, kItemFirstWordAt, 1);
    le::put16(itemRecord, kItemSecondWordAt, 0);
    return 1;
}

int32_t FXCALL FinaleExtensionInvoke(fxword, int32_t, void*, fxword) {
    return 0;
}

void FXCALL FinaleExtensionTerminate(fxword) {}

int32_t FXCALL FinaleExtensionGetMenuStatus(fxword) {
    return 1;
}
