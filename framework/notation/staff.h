// One staff of the document: its transposition and its names.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

class FCString;

// The staff record is addressed by staff number. Every byte the class does
// not name travels through unchanged.
class FCStaff : public __FCEmbeddedRecord<__FCNoInciOther, 114> {
public:
    static constexpr uint32_t kTag = kStaffTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    uint32_t EnigmaVersion() override;
    __FCBaseData* CreateObject() override;

    // The transposition word comes in two packings, told apart by bit 0x2000:
    // with it, a 4-bit alteration (bits 8-11) and an 8-bit interval (bits
    // 0-7); without it, a 6-bit alteration (bits 0-5) and a 6-bit interval
    // (bits 6-11). All fields are signed.
    int32_t GetTransposeAlteration();
    int32_t GetTransposeInterval();

    // The full name with its text tags, through the full-name text block; empty
    // when the block or its text cannot be loaded. The caller owns it.
    FCString* CreateFullNameString();
    // The same without its font tags: the name as it reads. The caller owns it.
    FCString* CreateTrimmedFullNameString();
    // The abbreviated name, shown where a system does not show full names, in
    // the same two forms.
    FCString* CreateAbbreviatedNameString();
    FCString* CreateTrimmedAbbreviatedNameString();

    uint16_t GetTranspositionWord() const;
    void SetTranspositionWord(uint16_t word);
    // The text block that holds the full name.
    int16_t GetFullNameBlock() const;
    void SetFullNameBlock(int16_t block);
    // The text block that holds the abbreviated name.
    int16_t GetAbbreviatedNameBlock() const;
    void SetAbbreviatedNameBlock(int16_t block);

private:
    FCString* CreateNameString(int16_t block);
};
