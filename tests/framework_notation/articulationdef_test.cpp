#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "framework/notation/articulationdef.h"
#include "framework/text/fontinfo.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

// Byte offsets of two words of flags. In the placement word, bit 0x0008 turns the automatic side
// on and the low three bits give its code. In the kinds word, 0x0002 and 0x0004 mark the main and
// the flipped symbol as no character.
const int32_t kPlacement = 10, kKinds = 22;

using Change = std::function<void(FCArticulationDef&)>;

void SetBits(FCArticulationDef& def, int32_t offset, uint16_t bits) {
    def.SetWord(offset, static_cast<uint16_t>(def.GetWord(offset) | bits));
}

// The exclusive or changes the word whether the bit was set or clear, so a step built on it
// differs from Typical in either case.
void Flip(FCArticulationDef& def, int32_t offset, uint16_t bits) {
    def.SetWord(offset, static_cast<uint16_t>(def.GetWord(offset) ^ bits));
}

class ArticulationTest : public LayoutTest {
protected:
    // Typical uses numbers 3 and 4. As 4 is the highest in the table, a new name gets 5, which the
    // setter test relies on.
    void SetUp() override {
        LayoutTest::SetUp();
        sim::setFont(0, "Times New Roman");
        sim::setFont(3, "Maestro");
        sim::setFont(4, "Petrucci");
    }
    // A definition with something in every word the comparison reads: main
    // symbol 'A' in font 3 size 24 with effects 0x01, flipped 'V' in font 4.
    static void Typical(FCArticulationDef& def) {
        // The low byte is the character, 0x41 for 'A', and the high byte the effects.
        def.SetWord(0, 0x0141);
        // The high byte is the size, 0x18 for 24, and the low byte the font number.
        def.SetWord(2, 0x1803);
        def.SetWord(kPlacement, 0x0009);
        def.SetWord(12, 0x0256);
        def.SetWord(14, 0x1004);
        // No two of these words are equal, and none is 1, the value the comparison steps write:
        // offset 36, for example, gets 0x124.
        for (int32_t offset : {16, 18, 20, 28, 30, 36, 38, 40, 42, 44, 46})
            def.SetWord(offset, static_cast<uint16_t>(0x100 + offset));
    }
};

TEST_F(ArticulationTest, MainSymbolFontComesFromTheHostUnlessTheSymbolIsNoCharacter) {
    FCArticulationDef def;
    Typical(def);
    char name[256];
    def.GetMainSymbolFont(&name);
    EXPECT_STREQ(name, "Maestro");
    const char maestro[256] = "Maestro";
    const char lower[256] = "maestro";
    EXPECT_TRUE(def.IsMainSymbolFont(&maestro));
    // The name comparison minds upper and lower case.
    EXPECT_FALSE(def.IsMainSymbolFont(&lower));

    std::unique_ptr<FCFontInfo> font(def.CreateMainSymbolFontInfo());
    EXPECT_STREQ(font->GetName(), "Maestro");
    EXPECT_EQ(font->GetSize(), 24);
    EXPECT_EQ(font->GetEffects(), 0x01);

    // Once the symbol is marked as no character, the name reads empty without a host call,
    // although word 2 still holds font 3.
    SetBits(def, kKinds, 0x0002);
    sim::clearTrace();
    def.GetMainSymbolFont(&name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(sim::countCalls("FX_FontNumToName"), 0);
}

// Whatever host is running, the font calls carry the framework's version word.
TEST_F(ArticulationTest, FontCallsNameTheFontAndTheFrameworkVersion) {
    RunningFinaleVersion = 0x11000000;
    FCArticulationDef def;
    Typical(def);
    char name[256];
    sim::clearTrace();
    def.GetMainSymbolFont(&name);
    ASSERT_EQ(sim::countCalls("FX_FontNumToName"), 1);
    EXPECT_EQ(sim::trace().back().args[0], 3);
    EXPECT_EQ(sim::trace().back().version, 0x0F000200u);
    const char petrucci[256] = "Petrucci";
    def.SetFlippedSymbolFont(&petrucci);
    ASSERT_EQ(sim::countCalls("FX_FontNameToNum"), 1);
    EXPECT_EQ(sim::trace().back().text, "Petrucci");
    EXPECT_EQ(sim::trace().back().version, 0x0F000200u);
}

TEST_F(ArticulationTest, AFontTheHostCannotNameReadsEmpty) {
    FCArticulationDef def;
    def.SetWord(2, 0x0C77); // font 0x77 is not in the table
    char name[256];
    // With the buffer full of 'x', a getter that left it alone would fail the check instead of
    // passing on a zero that happened to be there.
    std::memset(name, 'x', sizeof name);
    def.GetMainSymbolFont(&name);
    EXPECT_STREQ(name, "");
}

TEST_F(ArticulationTest, SettersTouchOnlyTheirByte) {
    FCArticulationDef def;
    Typical(def);
    const char petrucci[256] = "Petrucci";
    def.SetMainSymbolFont(&petrucci);
    EXPECT_EQ(def.GetWord(2), 0x1804);
    // 0x130 is cut to 0x30, which replaces the size 0x18 and leaves font 4 in the low byte.
    def.SetMainSymbolSize(0x130); // the low 8 bits
    EXPECT_EQ(def.GetWord(2), 0x3004);
    def.SetFlippedSymbolSize(9);
    EXPECT_EQ(def.GetWord(14), 0x0904);

    FCFontInfo font;
    font.SetName("Maestro");
    font.SetSize(14);
    font.SetEffects(0x0105);
    // One font info is spread over two words: font number and size go to word 14, and the effects
    // to the high byte of word 12. The effects 0x0105 are cut to 0x05, and the character in the
    // low byte stays.
    def.SetFlippedSymbolFontInfo(&font);
    EXPECT_EQ(def.GetWord(14), 0x0E03);
    EXPECT_EQ(def.GetWord(12), 0x0556); // character 'V', effects 0x05
    EXPECT_EQ(def.GetWord(2), 0x3004);
    def.SetMainSymbolFontInfo(&font);
    EXPECT_EQ(def.GetWord(2), 0x0E03);
    EXPECT_EQ(def.GetWord(0), 0x0541);

    // A name new to the document joins its table under the next number, 5.
    const char fresh[256] = "Engraver";
    def.SetMainSymbolFont(&fresh);
    EXPECT_EQ(def.GetWord(2), 0x0E05);
    // Null is accepted by both setters and changes nothing.
    def.SetMainSymbolFontInfo(nullptr);
    def.SetMainSymbolFont(nullptr);
    EXPECT_EQ(def.GetWord(2), 0x0E05);
}

// The number 300 does not fit in a byte. Cut to 8 bits it would become 44 and stand for a
// different font, so the setter keeps the old number 3.
TEST_F(ArticulationTest, AFontNumberBeyondTheByteLeavesTheByteAlone) {
    sim::setFont(300, "Wide");
    FCArticulationDef def;
    def.SetWord(2, 0x0C03);
    const char wide[256] = "Wide";
    def.SetMainSymbolFont(&wide);
    EXPECT_EQ(def.GetWord(2), 0x0C03);
}

struct SideCase {
    uint16_t word;
    int32_t side;
};

// Without bit 0x0008 the side is 0. With it, the low three bits choose: codes 0 to 4 give sides 2,
// 3, 5, 4 and 1, and codes 5 to 7 give 0. Higher bits play no part, so 0xFFFC reads like 0x000C.
TEST_F(ArticulationTest, AutomaticSideByItsCode) {
    const SideCase table[] = {
        {0x0000, 0},
        {0x0004, 0},
        {0x0008, 2},
        {0x0009, 3},
        {0x000A, 5},
        {0x000B, 4},
        {0x000C, 1},
        {0x000D, 0},
        {0x000E, 0},
        {0x000F, 0},
        {0xFFF4, 0},
        {0xFFFC, 1},
    };
    for (const SideCase& c : table) {
        FCArticulationDef def;
        def.SetWord(kPlacement, c.word);
        EXPECT_EQ(def.GetAutoPosSide(), c.side) << std::hex << c.word;
    }
}

struct StepCase {
    const char* name;
    Change change;
    // Whether the step comes after the font comparison, which asks the host
    // for both main fonts.
    bool afterFonts;
};

class ComparisonStep : public ArticulationTest, public ::testing::WithParamInterface<StepCase> {};

// Each step alone makes two otherwise identical definitions differ, and the
// steps before the font comparison decide without asking the host.
TEST_P(ComparisonStep, DifferenceInThisStepAloneMakesThemDiffer) {
    const StepCase& c = GetParam();
    FCArticulationDef a, b;
    Typical(a);
    Typical(b);
    // The pair has to match before the change, or the inequality below would prove nothing about
    // the step.
    ASSERT_TRUE(a.IsIdenticalTo(&b));
    c.change(b);
    // The check above looked up fonts as well, so the trace is emptied before the calls are
    // counted.
    sim::clearTrace();
    EXPECT_FALSE(a.IsIdenticalTo(&b));
    EXPECT_FALSE(b.IsIdenticalTo(&a));
    // Two comparisons that each look up two fonts make 4 calls; a difference found before the
    // fonts leaves the count at 0.
    EXPECT_EQ(sim::countCalls("FX_FontNumToName"), c.afterFonts ? 4 : 0);
}

// The last member is false for rows s01 to s05 and true from s06 on. Row s06_mainEffects writes
// 0x0241, which keeps the character 'A' and changes only the effects byte. In s16_autoSideCode the
// code goes from 1 to 4, so side 3 becomes side 1; s16_autoSideUnset clears bit 0x0008, which
// gives side 0.
const StepCase kSteps[] = {
    {"s01_placementBit0100", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0100); }, false},
    {"s02_mainNotCharacter", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0002); }, false},
    {"s03_mainCharacter", [](FCArticulationDef& d) { d.SetWord(0, 0x0142); }, false},
    {"s04_flippedNotCharacter", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0004); }, false},
    {"s05_flippedCharacter", [](FCArticulationDef& d) { d.SetWord(12, 0x0257); }, false},
    {"s06_mainFontNumber", [](FCArticulationDef& d) { d.SetWord(2, 0x1804); }, true},
    {"s06_mainSize", [](FCArticulationDef& d) { d.SetWord(2, 0x1903); }, true},
    {"s06_mainEffects", [](FCArticulationDef& d) { d.SetWord(0, 0x0241); }, true},
    {"s07_placementBit2000", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x2000); }, true},
    {"s07_placementBit4000", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x4000); }, true},
    {"s07_placementBit0040", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0040); }, true},
    {"s07_placementBit0020", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0020); }, true},
    {"s08_kindsBit0040", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0040); }, true},
    {"s08_kindsBit0010", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0010); }, true},
    {"s09_word36", [](FCArticulationDef& d) { d.SetWord(36, 1); }, true},
    {"s09_word38", [](FCArticulationDef& d) { d.SetWord(38, 1); }, true},
    {"s10_kindsBit0020", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0020); }, true},
    {"s11_word40", [](FCArticulationDef& d) { d.SetWord(40, 1); }, true},
    {"s11_word42", [](FCArticulationDef& d) { d.SetWord(42, 1); }, true},
    {"s12_kindsBit0008", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0008); }, true},
    {"s13_word44", [](FCArticulationDef& d) { d.SetWord(44, 1); }, true},
    {"s13_word46", [](FCArticulationDef& d) { d.SetWord(46, 1); }, true},
    {"s14_kindsBit0001", [](FCArticulationDef& d) { Flip(d, kKinds, 0x0001); }, true},
    {"s15_placementBit1000", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x1000); }, true},
    {"s15_placementBit0080", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0080); }, true},
    {"s15_placementBit0010", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0010); }, true},
    {"s15_placementBit0200", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0200); }, true},
    {"s16_autoSideCode", [](FCArticulationDef& d) { d.SetWord(kPlacement, 0x000C); }, true},
    {"s16_autoSideUnset", [](FCArticulationDef& d) { Flip(d, kPlacement, 0x0008); }, true},
    {"s17_word20", [](FCArticulationDef& d) { d.SetWord(20, 1); }, true},
    {"s17_word16", [](FCArticulationDef& d) { d.SetWord(16, 1); }, true},
    {"s17_word18", [](FCArticulationDef& d) { d.SetWord(18, 1); }, true},
    {"s17_word28", [](FCArticulationDef& d) { d.SetWord(28, 1); }, true},
    {"s17_word30", [](FCArticulationDef& d) { d.SetWord(30, 1); }, true},
};

INSTANTIATE_TEST_SUITE_P(Steps, ComparisonStep, ::testing::ValuesIn(kSteps), ByName{});

class ComparisonSame : public ArticulationTest, public ::testing::WithParamInterface<StepCase> {};

// Shares StepCase with the suite above but does not read afterFonts.
TEST_P(ComparisonSame, DifferenceOutsideTheComparisonKeepsThemTheSame) {
    const StepCase& c = GetParam();
    FCArticulationDef a, b;
    Typical(a);
    Typical(b);
    c.change(b);
    EXPECT_TRUE(a.IsIdenticalTo(&b));
    EXPECT_TRUE(b.IsIdenticalTo(&a));
}

// The flipped symbol counts by its kind and character alone, so its font, size and effects may
// differ. The value 0x7F56 keeps the character 'V', which row s05_flippedCharacter shows to be
// compared.
const StepCase kIgnored[] = {
    {"flippedFontNumber", [](FCArticulationDef& d) { d.SetWord(14, 0x1003); }, true},
    {"flippedSize", [](FCArticulationDef& d) { d.SetWord(14, 0x2004); }, true},
    {"flippedEffects", [](FCArticulationDef& d) { d.SetWord(12, 0x7F56); }, true},
    {"unreadWords",
     [](FCArticulationDef& d) {
         // These seven offsets are the ones that neither Typical nor a row of kSteps writes; with
         // the others they make up the 24 words of the record.
         for (int32_t o : {4, 6, 8, 24, 26, 32, 34}) d.SetWord(o, 7);
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Ignored, ComparisonSame, ::testing::ValuesIn(kIgnored), ByName{});

TEST_F(ArticulationTest, ADefinitionIsItselfAndNotNothing) {
    FCArticulationDef a;
    Typical(a);
    // An object compared with itself is settled before any font is looked up, so the count stays
    // 0.
    sim::clearTrace();
    EXPECT_TRUE(a.IsIdenticalTo(&a));
    EXPECT_EQ(sim::countCalls("FX_FontNumToName"), 0);
    EXPECT_FALSE(a.IsIdenticalTo(nullptr));
}

TEST_F(ArticulationTest, NoCharacterMainSymbolsCompareWithoutTheirCharacter) {
    FCArticulationDef a, b;
    Typical(a);
    Typical(b);
    SetBits(a, kKinds, 0x0002);
    SetBits(b, kKinds, 0x0002);
    // The effects stay 0x01, so only the character differs, and it is skipped because both symbols
    // carry the 0x0002 mark. With the mark on one side only, the kinds word itself would tell them
    // apart.
    b.SetWord(0, 0x0100 | 'Z');
    EXPECT_TRUE(a.IsIdenticalTo(&b));
}

TEST_F(ArticulationTest, LoadsAndSavesItsRecordWhole) {
    sim::put(FCArticulationDef::kTag, 4, 0, Pattern(48));
    FCArticulationDef def;
    ASSERT_TRUE(def.Load(4));
    // Bytes 2 and 3 of the pattern are 0xA2 and 0xA3, and the word is read low byte first.
    EXPECT_EQ(def.GetWord(2), 0xA3A2);
    def.SetMainSymbolSize(0x11);
    ASSERT_TRUE(def.Save());
    Bytes expected = Pattern(48);
    // The size is the high byte of word 2 and so byte 3 of the record; the other 47 bytes must be
    // saved as they were loaded.
    expected[3] = 0x11;
    EXPECT_EQ(Stored(FCArticulationDef::kTag, 4), expected);
    // The clone comes back as a base pointer that the caller owns, hence the unique_ptr and the
    // cast.
    std::unique_ptr<__FCBaseData> clone(def.CreateClone());
    EXPECT_TRUE(static_cast<FCArticulationDef*>(clone.get())->IsIdenticalTo(&def));
}

} // namespace
