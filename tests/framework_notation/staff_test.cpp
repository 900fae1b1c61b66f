#include <memory>
#include <string>

#include "framework/core/fcstring.h"
#include "framework/notation/staff.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

struct TranspositionCase {
    const char* name;
    uint16_t word;
    int32_t alteration, interval;
};

class Transposition : public LayoutTest, public ::testing::WithParamInterface<TranspositionCase> {};

TEST_P(Transposition, UnpacksBothPackings) {
    const TranspositionCase& c = GetParam();
    Bytes record = Pattern(114);
    // Byte 20 holds the transposition word; the pattern around it stays nonzero.
    Put16(record, 20, c.word);
    sim::put(FCStaff::kTag, 3, 0, record);
    FCStaff staff;
    ASSERT_TRUE(staff.Load(3));
    EXPECT_EQ(staff.GetTransposeAlteration(), c.alteration);
    EXPECT_EQ(staff.GetTransposeInterval(), c.interval);
}

// Both fields are signed. 0x2F05 has nibble F, which is -1 in four bits, and low byte 5. 0x0143
// lacks bit 0x2000, so its low six bits give alteration 3 and the next six give interval 5. In
// 0x0F80 the upper six bits are 111110, which is -2.
const TranspositionCase kTranspositions[] = {
    {"none", 0x0000, 0, 0},
    // Bit 0x2000: alteration in bits 8-11, interval in bits 0-7.
    {"shortAlterationMinusOne", 0x2F05, -1, 5},
    {"shortAlterationSeven", 0x2705, 7, 5},
    {"shortAlterationMinusEight", 0x2880, -8, -128},
    {"shortIntervalMax", 0x207F, 0, 127},
    {"shortIgnoresHighBits", 0xF301, 3, 1},
    // Otherwise: alteration in bits 0-5, interval in bits 6-11.
    {"longAllOnes", 0x0FFF, -1, -1},
    {"longAlterationMinus32", 0x0020, -32, 0},
    {"longAlteration31", 0x001F, 31, 0},
    {"longIntervalMinusTwo", 0x0F80, 0, -2},
    {"longIntervalFive", 0x0143, 3, 5},
    {"longIgnoresBitsAbove11", 0xD041, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Words, Transposition, ::testing::ValuesIn(kTranspositions), ByName{});

using StaffTest = LayoutTest;

TEST_F(StaffTest, StaffKeepsEveryByteAndUsesTheOlderVersionWord) {
    Bytes record = Pattern(114);
    sim::put(FCStaff::kTag, 2, 0, record);
    FCStaff staff;
    ASSERT_TRUE(staff.Load(2));
    EXPECT_STREQ(staff.ClassName(), "FCStaff");
    EXPECT_EQ(staff.GetFullNameBlock(), static_cast<int16_t>(0xBFBE));
    EXPECT_EQ(staff.GetAbbreviatedNameBlock(), static_cast<int16_t>(0xC1C0));
    staff.SetFullNameBlock(9);
    staff.SetAbbreviatedNameBlock(10);
    ASSERT_TRUE(staff.SaveAs(5));
    Put16(record, 30, 9);
    Put16(record, 32, 10);
    EXPECT_EQ(Stored(FCStaff::kTag, 5), record);
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_LoadEData" || call.fn == "FX_SaveEData") {
            EXPECT_EQ(call.version, 0x0F000000u) << call.fn;
        }
    }

    std::unique_ptr<__FCBaseData> clone(staff.CreateClone());
    auto* copy = static_cast<FCStaff*>(clone.get());
    EXPECT_EQ(copy->GetFullNameBlock(), 9);
    EXPECT_NE(copy->GetDataPtr(), staff.GetDataPtr());
}

const uint32_t kBlockText = 0x7478626C; // 'txbl'
const uint32_t kTextBlock = 0x534F5458; // 'SOTX'

Bytes TextOf(const std::string& chars) {
    Bytes bytes(chars.begin(), chars.end());
    bytes.push_back(0);
    return bytes;
}

// The first word of the 26-byte text block is the number of its raw text.
Bytes BlockFor(uint16_t rawText) {
    Bytes block = Zeros(26);
    Put16(block, 0, rawText);
    return block;
}

struct NameCase {
    const char* name;
    bool hasBlock;
    bool hasText;
    const char* stored;
    const char* full;
    const char* trimmed;
};

class StaffName : public StaffTest, public ::testing::WithParamInterface<NameCase> {};

// Staff 1 names text block 5, which names block text 8.
TEST_P(StaffName, ComesThroughItsTextBlock) {
    const NameCase& c = GetParam();
    Bytes record = Zeros(114);
    Put16(record, 30, 5);
    sim::put(FCStaff::kTag, 1, 0, record);
    // Leaving out the block or the text breaks the chain at that step, and both rows expect an
    // empty name.
    if (c.hasBlock) sim::put(kTextBlock, 5, 0, BlockFor(8));
    if (c.hasText) sim::put(kBlockText, 8, 0, TextOf(c.stored));
    // An expression text of the same number is not a staff name.
    sim::put(0x74787870, 8, 0, TextOf("wrong kind"));
    // Nor is the block text a block that failed to load would point at.
    sim::put(kBlockText, 0, 0, TextOf("stray"));

    FCStaff staff;
    ASSERT_TRUE(staff.Load(1));
    // The caller owns both strings. They are used without a null check, as a broken chain still
    // yields a string object.
    std::unique_ptr<FCString> full(staff.CreateFullNameString());
    std::unique_ptr<FCString> trimmed(staff.CreateTrimmedFullNameString());
    EXPECT_STREQ(full->GetCString(), c.full);
    EXPECT_STREQ(trimmed->GetCString(), c.trimmed);
}

// Staff 1 names block 5 for its full name and block 6, which names block text
// 9, for its abbreviated one; the two never stand in for each other.
TEST_P(StaffName, AbbreviatedNameComesThroughItsOwnBlock) {
    const NameCase& c = GetParam();
    Bytes record = Zeros(114);
    Put16(record, 30, 5);
    Put16(record, 32, 6);
    sim::put(FCStaff::kTag, 1, 0, record);
    sim::put(kTextBlock, 5, 0, BlockFor(8));
    sim::put(kBlockText, 8, 0, TextOf("Full"));
    if (c.hasBlock) sim::put(kTextBlock, 6, 0, BlockFor(9));
    if (c.hasText) sim::put(kBlockText, 9, 0, TextOf(c.stored));
    sim::put(kBlockText, 0, 0, TextOf("stray"));

    FCStaff staff;
    ASSERT_TRUE(staff.Load(1));
    EXPECT_EQ(staff.GetAbbreviatedNameBlock(), 6);
    std::unique_ptr<FCString> abbreviated(staff.CreateAbbreviatedNameString());
    std::unique_ptr<FCString> trimmed(staff.CreateTrimmedAbbreviatedNameString());
    std::unique_ptr<FCString> full(staff.CreateTrimmedFullNameString());
    EXPECT_STREQ(abbreviated->GetCString(), c.full);
    EXPECT_STREQ(trimmed->GetCString(), c.trimmed);
    EXPECT_STREQ(full->GetCString(), "Full");
}

// Trimming removes the font, size and nfx tags that lead the name. In "otherTagsStay" the size tag
// goes, while ^flat() inside the text remains.
const NameCase kNames[] = {
    {"tagged",
     true,
     true,
     "^fontTxt(Font3,4096)^size(12)^nfx(0)Violin",
     "^fontTxt(Font3,4096)^size(12)^nfx(0)Violin",
     "Violin"},
    {"plain", true, true, "Viola", "Viola", "Viola"},
    {"otherTagsStay",
     true,
     true,
     "^size(10)Flute ^flat()",
     "^size(10)Flute ^flat()",
     "Flute ^flat()"},
    {"noText", true, false, "", "", ""},
    {"noBlock", false, true, "Cello", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Names, StaffName, ::testing::ValuesIn(kNames), ByName{});

// After a failed load the name is an empty string, not null, even though a text block numbered 0
// is stored.
TEST_F(StaffTest, AStaffThatIsNotThereHasNoName) {
    sim::put(kTextBlock, 0, 0, BlockFor(1));
    FCStaff staff;
    EXPECT_FALSE(staff.Load(4));
    std::unique_ptr<FCString> name(staff.CreateTrimmedFullNameString());
    EXPECT_STREQ(name->GetCString(), "");
}

TEST_F(StaffTest, IsTheStaffRecordOfTheHost) {
    FCStaff staff;
    EXPECT_EQ(staff.Tag(), 0x534F4953u); // 'SOIS'
    EXPECT_EQ(staff.DataSizeLoad(), 114);
    EXPECT_EQ(staff.EnigmaVersion(), 0x0F000000u);
    staff.SetTranspositionWord(0x2F05);
    staff.SetFullNameBlock(7);
    // CreateObject makes a blank object of the same class, so the two values set above must not
    // appear in it; CreateClone is the one that copies.
    std::unique_ptr<__FCBaseData> made(staff.CreateObject());
    auto* fresh = static_cast<FCStaff*>(made.get());
    EXPECT_STREQ(fresh->ClassName(), "FCStaff");
    EXPECT_EQ(fresh->GetTranspositionWord(), 0);
    EXPECT_EQ(fresh->GetFullNameBlock(), 0);
}

} // namespace
