#include "framework/notation/articulationdef.h"

#include <cstring>

#include "framework/text/fontinfo.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"

namespace {

const int32_t kMainCharacter = 0;
const int32_t kMainFont = 2;
const int32_t kPlacement = 10;
const int32_t kFlippedCharacter = 12;
const int32_t kFlippedFont = 14;
const int32_t kSymbolKinds = 22;

const uint16_t kAutoSideSet = 0x0008;
const uint16_t kAutoSideCode = 0x0007;
const uint16_t kMainNotCharacter = 0x0002;
const uint16_t kFlippedNotCharacter = 0x0004;

const int32_t kNameCapacity = 256;

// The host's side codes by the three stored bits; 5..7 name no side.
const int32_t kSides[8] = {2, 3, 5, 4, 1, 0, 0, 0};

} // namespace

const char* FCArticulationDef::ClassName() { return "FCArticulationDef"; }
uint32_t FCArticulationDef::Tag() { return kTag; }
__FCBaseData* FCArticulationDef::CreateObject() { return new FCArticulationDef; }

uint16_t FCArticulationDef::GetWord(int32_t offset) const {
    if (offset < 0 || offset > kRecordSize - 2) return 0;
    return le::u16(_record, offset);
}

void FCArticulationDef::SetWord(int32_t offset, uint16_t value) {
    if (offset < 0 || offset > kRecordSize - 2) return;
    le::put16(_record, offset, value);
}

void FCArticulationDef::_SetHighByte(int32_t offset, uint8_t value) {
    SetWord(offset, static_cast<uint16_t>((GetWord(offset) & 0x00FF) | (value << 8)));
}

void FCArticulationDef::GetMainSymbolFont(char (*name)[256]) {
    if (!name) return;
    (*name)[0] = '\0';
    if (GetWord(kSymbolKinds) & kMainNotCharacter) return;
    FX_FontNumToName(GetWord(kMainFont) & 0xFF, *name, FRAMEWORK_VERSION);
    (*name)[kNameCapacity - 1] = '\0';
}

bool FCArticulationDef::IsMainSymbolFont(const char (*name)[256]) {
    if (!name) return false;
    char mine[kNameCapacity];
    GetMainSymbolFont(&mine);
    return std::strncmp(mine, *name, kNameCapacity) == 0;
}

FCFontInfo* FCArticulationDef::CreateMainSymbolFontInfo() {
    char name[kNameCapacity];
    GetMainSymbolFont(&name);
    FCFontInfo* font = new FCFontInfo;
    font->SetName(name);
    font->SetEffects(GetWord(kMainCharacter) >> 8);
    font->SetSize(static_cast<int16_t>(GetWord(kMainFont) >> 8));
    return font;
}

void FCArticulationDef::_SetFont(int32_t offset, const char (*name)[256]) {
    if (!name) return;
    char bounded[kNameCapacity];
    std::memcpy(bounded, *name, kNameCapacity);
    bounded[kNameCapacity - 1] = '\0';
    const int16_t number = FX_FontNameToNum(bounded, FRAMEWORK_VERSION);
    if (number < 0 || number > 0xFF) return;
    SetWord(offset, static_cast<uint16_t>((GetWord(offset) & 0xFF00) | number));
}

void FCArticulationDef::SetMainSymbolFont(const char (*name)[256]) { _SetFont(kMainFont, name); }
void FCArticulationDef::SetFlippedSymbolFont(const char (*name)[256]) {
    _SetFont(kFlippedFont, name);
}

void FCArticulationDef::SetMainSymbolSize(int16_t size) {
    _SetHighByte(kMainFont, static_cast<uint8_t>(size));
}
void FCArticulationDef::SetFlippedSymbolSize(int16_t size) {
    _SetHighByte(kFlippedFont, static_cast<uint8_t>(size));
}

void FCArticulationDef::_SetFontInfo(int32_t characterOffset,
                                     int32_t fontOffset,
                                     FCFontInfo* font) {
    if (!font) return;
    char name[kNameCapacity] = {};
    std::memcpy(name, font->GetName(), strnlen(font->GetName(), kNameCapacity - 1));
    _SetFont(fontOffset, &name);
    _SetHighByte(characterOffset, static_cast<uint8_t>(font->GetEffects()));
    _SetHighByte(fontOffset, static_cast<uint8_t>(font->GetSize()));
}

void FCArticulationDef::SetMainSymbolFontInfo(FCFontInfo* font) {
    _SetFontInfo(kMainCharacter, kMainFont, font);
}
void FCArticulationDef::SetFlippedSymbolFontInfo(FCFontInfo* font) {
    _SetFontInfo(kFlippedCharacter, kFlippedFont, font);
}

int32_t FCArticulationDef::GetAutoPosSide() {
    const uint16_t placement = GetWord(kPlacement);
    if (!(placement & kAutoSideSet)) return 0;
    return kSides[placement & kAutoSideCode];
}

bool FCArticulationDef::_SameBits(FCArticulationDef* other, int32_t offset, uint16_t mask) const {
    return ((GetWord(offset) ^ other->GetWord(offset)) & mask) == 0;
}

bool FCArticulationDef::_SameWords(FCArticulationDef* other,
                                   std::initializer_list<int32_t> offsets) const {
    for (int32_t offset : offsets)
        if (GetWord(offset) != other->GetWord(offset)) return false;
    return true;
}

uint8_t FCArticulationDef::_Character(int32_t offset, uint16_t noCharacterBit) const {
    if (GetWord(kSymbolKinds) & noCharacterBit) return 0;
    return static_cast<uint8_t>(GetWord(offset) & 0xFF);
}

bool FCArticulationDef::IsIdenticalTo(FCArticulationDef* other) {
    if (other == this) return true;
    if (!other) return false;
    // The cheap checks first: the font comparison asks the host for two names.
    if (!_SameBits(other, kPlacement, 0x0100)) return false;
    if (!_SameBits(other, kSymbolKinds, kMainNotCharacter)) return false;
    if (_Character(kMainCharacter, kMainNotCharacter) !=
        other->_Character(kMainCharacter, kMainNotCharacter))
        return false;
    if (!_SameBits(other, kSymbolKinds, kFlippedNotCharacter)) return false;
    if (_Character(kFlippedCharacter, kFlippedNotCharacter) !=
        other->_Character(kFlippedCharacter, kFlippedNotCharacter))
        return false;
    FCFontInfo* mine = CreateMainSymbolFontInfo();
    FCFontInfo* theirs = other->CreateMainSymbolFontInfo();
    const bool sameFont = mine->IsIdenticalTo(theirs);
    delete mine;
    delete theirs;
    if (!sameFont) return false;
    if (!_SameBits(other, kPlacement, 0x2000 | 0x4000 | 0x0040 | 0x0020)) return false;
    if (!_SameBits(other, kSymbolKinds, 0x0040 | 0x0010)) return false;
    if (!_SameWords(other, {36, 38})) return false;
    if (!_SameBits(other, kSymbolKinds, 0x0020)) return false;
    if (!_SameWords(other, {40, 42})) return false;
    if (!_SameBits(other, kSymbolKinds, 0x0008)) return false;
    if (!_SameWords(other, {44, 46})) return false;
    if (!_SameBits(other, kSymbolKinds, 0x0001)) return false;
    if (!_SameBits(other, kPlacement, 0x1000 | 0x0080 | 0x0010 | 0x0200)) return false;
    if (GetAutoPosSide() != other->GetAutoPosSide()) return false;
    return _SameWords(other, {20, 16, 18, 28, 30});
}
