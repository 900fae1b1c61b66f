#include "framework/text/rawtext.h"

#include <cstring>
#include <string>

#include "framework/core/fcstring.h"

namespace {

constexpr int32_t kItemWord = 0;
// Asks the host to assign the number.
constexpr uint16_t kAssign = 0xFFFF;

} // namespace

const char* FCRawText::ClassName() { return "FCRawText"; }

uint32_t FCRawText::Tag() { return _customtag != 0 ? _customtag : kBlockTextTag; }

__FCBaseData* FCRawText::CreateObject() { return nullptr; }

bool FCRawText::LoadFirst() {
    SetBlockWord(kItemWord, 0);
    return LoadNext();
}

bool FCRawText::Load(int16_t number) {
    SetBlockWord(kItemWord, static_cast<uint16_t>(number));
    return LoadDataBlock();
}

bool FCRawText::SaveAs(int16_t number) {
    SetBlockWord(kItemWord, static_cast<uint16_t>(number));
    return Save();
}

bool FCRawText::SaveNew() {
    if (_loadedsize <= 0) return false;
    SetBlockWord(kItemWord, kAssign);
    return _CreateData();
}

void FCRawText::SetText(FCString* text) {
    const char* narrow = text ? text->GetCString() : "";
    const size_t length = std::strlen(narrow);
    // A record this object could not load again is not made either.
    if (length >= static_cast<size_t>(kLargestRecord)) {
        ClearData();
        return;
    }
    const int32_t size = static_cast<int32_t>(length + 1);
    uint8_t* buffer = _NewBuffer(size);
    if (!buffer) return;
    std::memcpy(buffer, narrow, length + 1);
    _loadedsize = size;
}

FCString* FCRawText::CreateString() {
    FCString* result = new FCString;
    if (_datablock && DataSizeSave() > 0) {
        const char* bytes = static_cast<const char*>(_datablock);
        const size_t size = static_cast<size_t>(DataSizeSave());
        const void* zero = std::memchr(bytes, 0, size);
        const size_t length = zero ? static_cast<const char*>(zero) - bytes : size;
        result->SetCString(std::string(bytes, length).c_str());
    }
    return result;
}
