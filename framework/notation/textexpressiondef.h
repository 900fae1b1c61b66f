// A text expression definition: the text, category settings, description and
// rehearsal-mark style that every placement of the expression shares.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/dynamicrecord.h"

class FCCategoryDef;
class FCString;

// The record has a fixed part of 34 bytes followed by a zero-terminated
// description, so its size is whatever the host stored. The object owns its
// buffer; a new definition holds 36 zero bytes. Nothing here saves the
// definition: the caller does.
//
// A record from the host may be shorter than its fixed part or hold a
// description without its zero. Fields beyond the record read 0 and are not
// written, and the description ends at the record's end.
class FCTextExpressionDef : public __FCDynamicRecord<__FCNoInciOther> {
public:
    static constexpr uint32_t kTag = kTextExpressionDefTag;

    FCTextExpressionDef();

    const char* ClassName() override;
    uint32_t Tag() override;
    uint32_t EnigmaVersion() override;
    __FCBaseData* CreateObject() override;

    // The expression's text (its 'txxp' raw text through its text block), empty
    // when either cannot be found; the caller owns it.
    FCString* CreateTextString();
    // Stores the text as a new expression text and a new text block pointing
    // at it, and points this definition at the block. False when either cannot
    // be created; a raw text created before a refused block stays.
    bool SaveNewTextBlock(FCString* text);
    // The description up to its zero or the record's end.
    void GetDescription(FCString* out);
    // Keeps the fixed part and replaces the description (and the record size).
    void SetDescription(FCString* description);
    // Copies the category's number and six settings; false when the number is
    // 0 or less, or the record is shorter than its fixed part.
    bool AssignToCategory(FCCategoryDef* category);
    // Accepted and not stored: the record has no place for these choices.
    void SetCategoryFontUse(bool use);
    void SetCategoryPosUse(bool use);
    // The rehearsal mark of number n (1 or more) in this definition's style:
    // 1 A..Z AA.., 2 A..Z A1.., 3 and 4 the same in small letters, 5 the
    // number, 6 the displayed number of measure n. False (and the output as it
    // was) for any other style, for n below 1 and for a null output.
    bool MakeRehearsalMark(int32_t n, FCString* out);

    uint16_t GetTextBlockNumber() const;
    void SetTextBlockNumber(uint16_t block);
    int16_t GetRehearsalMarkStyle() const;
    void SetRehearsalMarkStyle(int16_t style);
    // The low 14 bits of the category word.
    int16_t GetCategoryNumber() const;
    // Raw words of the record; 0 (and nothing written) beyond it.
    uint16_t GetWord(int32_t offset) const;
    void SetWord(int32_t offset, uint16_t value);

protected:
    // A zero-filled buffer of size bytes becomes the data buffer and size;
    // size 0 leaves no buffer and the data size as it was.
    void _AllocateMemory(int32_t size);
};
