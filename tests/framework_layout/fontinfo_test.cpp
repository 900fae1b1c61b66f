#include <string>

#include "framework/core/fcstring.h"
#include "framework/text/fontinfo.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

using FontInfoTest = LayoutTest;

std::string EnigmaStringOf(FCFontInfo& font) {
    FCString text;
    // Old text is put in first so that the comparisons also show that MakeEnigmaString replaces
    // the content and does not append to it.
    text.SetCString("old content");
    font.MakeEnigmaString(&text);
    return text.GetCString();
}

TEST_F(FontInfoTest, NewDescriptionIsTimesTwelvePlain) {
    FCFontInfo font;
    EXPECT_STREQ(font.GetName(), "Times New Roman");
    EXPECT_EQ(font.GetSize(), 12);
    EXPECT_EQ(font.GetEffects(), 0);
    EXPECT_STREQ(font.ClassName(), "__FCBase");
    EXPECT_EQ(EnigmaStringOf(font), "^font(Times New Roman,4096)^size(12)^nfx(0)");
}

TEST_F(FontInfoTest, EnigmaStringWritesSignedSizeAndUnsignedEffects) {
    FCFontInfo font;
    font.SetName("Arial");
    font.SetSize(-1);
    font.SetEffects(0xFFFF);
    EXPECT_EQ(EnigmaStringOf(font), "^font(Arial,4096)^size(-1)^nfx(65535)");
    // The name goes in byte for byte, whatever its bytes.
    font.SetName("Caf\xE9 (Sans), 2");
    // -32768 and 0x8000 are the same sixteen bits, yet they print as -32768 for the size and 32768
    // for the effects.
    font.SetSize(-32768);
    font.SetEffects(0x8000);
    EXPECT_EQ(EnigmaStringOf(font), "^font(Caf\xE9 (Sans), 2,4096)^size(-32768)^nfx(32768)");
}

TEST_F(FontInfoTest, LongNamesAreCutAt255Characters) {
    FCFontInfo font;
    font.SetName(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(font.GetName()), std::string(255, 'x'));
    // A null name is accepted and leaves an empty name, not the default one.
    font.SetName(nullptr);
    EXPECT_STREQ(font.GetName(), "");
}

struct IdentityCase {
    const char* name;
    const char* otherName;
    int16_t otherSize;
    uint16_t otherEffects;
    bool identical;
};

class FontIdentity : public FontInfoTest, public ::testing::WithParamInterface<IdentityCase> {};

// The reference is "Times New Roman", 12, effects 0x0041.
TEST_P(FontIdentity, ComparesNameSizeAndSixEffectBits) {
    const IdentityCase& c = GetParam();
    FCFontInfo reference, other;
    // With bits 01 and 40 set in the reference, the table can show a counted bit being cleared
    // (0x0040, 0x0001) as well as set (0x0043).
    reference.SetEffects(0x0041);
    other.SetName(c.otherName);
    other.SetSize(c.otherSize);
    other.SetEffects(c.otherEffects);
    // Compared both ways round, since the answer must not depend on which description is asked.
    EXPECT_EQ(reference.IsIdenticalTo(&other), c.identical);
    EXPECT_EQ(other.IsIdenticalTo(&reference), c.identical);
}

// Each row departs from the reference in one respect at most. The bits that count are 01, 02, 04,
// 20, 40 and 80; 08, 10 and the whole high byte do not. The last row drops only the final letter,
// so a comparison by prefix would fail it.
const IdentityCase kIdentities[] = {
    {"same", "Times New Roman", 12, 0x0041, true},
    {"bit08Ignored", "Times New Roman", 12, 0x0049, true},
    {"bit10Ignored", "Times New Roman", 12, 0x0051, true},
    {"highBitsIgnored", "Times New Roman", 12, 0xFF41, true},
    {"bit01Counts", "Times New Roman", 12, 0x0040, false},
    {"bit02Counts", "Times New Roman", 12, 0x0043, false},
    {"bit04Counts", "Times New Roman", 12, 0x0045, false},
    {"bit20Counts", "Times New Roman", 12, 0x0061, false},
    {"bit40Counts", "Times New Roman", 12, 0x0001, false},
    {"bit80Counts", "Times New Roman", 12, 0x00C1, false},
    {"sizeCounts", "Times New Roman", 11, 0x0041, false},
    {"caseCounts", "times new roman", 12, 0x0041, false},
    {"nameCounts", "Times New Roma", 12, 0x0041, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, FontIdentity, ::testing::ValuesIn(kIdentities), ByName());

TEST_F(FontInfoTest, GetNameByIdGivesTheHostsNumberForTheName) {
    sim::setFont(5, "Arial");
    FCFontInfo font;
    font.SetName("Arial");
    // A newer running version is set to show that the call passes a fixed 0x0F000200 and does not
    // follow the running host.
    RunningFinaleVersion = 0x11000000;
    sim::clearTrace();
    EXPECT_EQ(font.GetNameByID(), 5);
    ASSERT_EQ(sim::countCalls("FX_FontNameToNum"), 1);
    EXPECT_EQ(sim::trace().back().text, "Arial");
    EXPECT_EQ(sim::trace().back().version, 0x0F000200u);
}

TEST_F(FontInfoTest, GetNameByIdPassesAnUnknownNamesAnswerThrough) {
    FCFontInfo font;
    font.SetName("No Such Font");
    // The expected value is asked from the host directly, with the same name and version, so the
    // test assumes no particular number for an unknown font.
    EXPECT_EQ(font.GetNameByID(), FX_FontNameToNum("No Such Font", 0x0F000200));
}

TEST_F(FontInfoTest, SetNameByIdTakesTheHostsNameOrFallsBack) {
    sim::setFont(5, "Arial");
    RunningFinaleVersion = 0x11000000;
    FCFontInfo font;
    sim::clearTrace();
    font.SetNameByID(5);
    EXPECT_STREQ(font.GetName(), "Arial");
    ASSERT_EQ(sim::countCalls("FX_FontNumToName"), 1);
    EXPECT_EQ(sim::trace().back().args[0], 5);
    EXPECT_EQ(sim::trace().back().version, 0x0F000200u);
    font.SetNameByID(99);
    EXPECT_STREQ(font.GetName(), "Times New Roman");
    // The name must differ from the fallback before the failing call; otherwise the last check
    // would pass even if SetNameByID left the name alone.
    font.SetName("Arial");
    sim::failCall("FX_FontNumToName", 1);
    font.SetNameByID(5);
    EXPECT_STREQ(font.GetName(), "Times New Roman");
}

} // namespace
