// An articulation definition: its main and flipped symbols and how it is placed.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

class FCFontInfo;

// Each symbol is a character with effects (one word: character low, effects
// high) and a font with a size (one word: font number low, size high); a
// flag bit per symbol says the symbol is no character at all and so has no
// font. Every byte the class does not name travels through unchanged.
class FCArticulationDef : public __FCEmbeddedRecord<__FCNoInciOther, 48> {
public:
    static constexpr uint32_t kTag = kArticulationDefTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    // The host's name for the main symbol's font; empty when the symbol is no
    // character. The buffer always ends up zero-terminated, also when the
    // host cannot name the font (then it is empty).
    void GetMainSymbolFont(char (*name)[256]);
    // Exactly that name, case-sensitive.
    bool IsMainSymbolFont(const char (*name)[256]);
    // Name, size and effects of the main symbol; the caller owns it.
    FCFontInfo* CreateMainSymbolFontInfo();

    // The font byte takes the host's number for the name. A number that does
    // not fit in the byte (or a null name) leaves the byte as it was: cut
    // down it would name some other font.
    void SetMainSymbolFont(const char (*name)[256]);
    // The size byte takes the size's low 8 bits.
    void SetMainSymbolSize(int16_t size);
    // Font, effects (their low 8 bits) and size; the character stays.
    void SetMainSymbolFontInfo(FCFontInfo* font);
    void SetFlippedSymbolFont(const char (*name)[256]);
    void SetFlippedSymbolSize(int16_t size);
    void SetFlippedSymbolFontInfo(FCFontInfo* font);

    // 0 when no automatic side is set, else the host's side code 1..5 (0 for
    // a stored code that names none).
    int32_t GetAutoPosSide();
    // Same main symbol (character, no-character flag, font), flipped character
    // and flag, and the same placement settings; the flipped symbol's font,
    // size and effects take no part. A null definition is not the same.
    bool IsIdenticalTo(FCArticulationDef* other);

    // Raw words of the record, for the callers that set one up by hand.
    uint16_t GetWord(int32_t offset) const;
    void SetWord(int32_t offset, uint16_t value);

private:
    void _SetFont(int32_t offset, const char (*name)[256]);
    void _SetHighByte(int32_t offset, uint8_t value);
    void _SetFontInfo(int32_t characterOffset, int32_t fontOffset, FCFontInfo* font);
    bool _SameBits(FCArticulationDef* other, int32_t offset, uint16_t mask) const;
    bool _SameWords(FCArticulationDef* other, std::initializer_list<int32_t> offsets) const;
    // The symbol's character, 0 when its no-character bit is set.
    uint8_t _Character(int32_t offset, uint16_t noCharacterBit) const;
};
