#include "framework/text/fontinfo.h"

#include <cstring>

#include "framework/core/fcstring.h"
#include "hostbinding/finalepdk.h"

namespace {

const char kFallbackFont[] = "Times New Roman";
// The effect bits a font comparison looks at; the others are host bookkeeping.
const uint16_t kComparedEffects = 0x01 | 0x02 | 0x04 | 0x20 | 0x40 | 0x80;
// Second argument of the font tag; readers skip it.
const char kFontTagTail[] = ",4096)";

} // namespace

FCFontInfo::FCFontInfo() : _size(12), _effects(0) { SetName(kFallbackFont); }

void FCFontInfo::SetName(const char* name) {
    if (name == nullptr) name = "";
    size_t length = std::strlen(name);
    if (length > kNameCapacity - 1) length = kNameCapacity - 1;
    std::memcpy(_name, name, length);
    _name[length] = '\0';
}

void FCFontInfo::MakeEnigmaString(FCString* text) {
    text->SetCString("^font(");
    text->Append(_name);
    text->Append(kFontTagTail);
    text->Append("^size(");
    text->AppendInteger(_size);
    text->Append(")^nfx(");
    text->AppendInteger(_effects);
    text->Append(")");
}

int16_t FCFontInfo::GetNameByID() { return FX_FontNameToNum(_name, FRAMEWORK_VERSION); }

void FCFontInfo::SetNameByID(int16_t font) {
    char buffer[kNameCapacity] = {};
    if (FX_FontNumToName(font, buffer, FRAMEWORK_VERSION) != 0) {
        // The host fills at most 256 bytes; a name without its zero is cut.
        buffer[kNameCapacity - 1] = '\0';
        SetName(buffer);
    } else {
        SetName(kFallbackFont);
    }
}

bool FCFontInfo::IsIdenticalTo(FCFontInfo* other) {
    if (((_effects ^ other->_effects) & kComparedEffects) != 0) return false;
    if (_size != other->_size) return false;
    return std::strcmp(_name, other->_name) == 0;
}
