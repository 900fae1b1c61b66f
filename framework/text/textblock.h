// The record that places a text: it names the raw text holding the characters.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

class FCString;

// The host's text block record (26 bytes): which raw text holds the block's
// characters, and settings this system carries without interpreting them.
class FCTextBlock : public __FCEmbeddedRecord<__FCNoInciOther, 26> {
public:
    static constexpr uint32_t kTag = kTextBlockTag;
    // Text kind word of a block whose characters are expression text ('xp').
    static constexpr uint16_t kExpressionTextKind = 0x7870;

    // Holds a new block's record: zero but for 100 at offset 8 and the flags
    // 0x1A08 at offset 14.
    FCTextBlock();

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    // Item number of the raw text that holds the characters.
    int16_t GetRawTextNumber() const;
    void SetRawTextNumber(int16_t number);
    // The last two characters of the raw text's tag; 0 in a new block.
    uint16_t GetTextKind() const;
    void SetTextKind(uint16_t kind);

    // The block text ('txbl') the block's raw text number names, as a new
    // string the caller owns; empty when it cannot be loaded.
    FCString* CreateRawTextString();
};
