#include <cstring>
#include <memory>
#include <string>

#include "framework/notation/categorydef.h"
#include "framework/core/fcstring.h"
#include "framework/layout/measurenumberregions.h"
#include "framework/notation/textexpressiondef.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

using DefinitionTest = LayoutTest;

// Returns the bytes the object holds now, which may differ from those in the host. No buffer gives
// an empty result.
Bytes Held(FCTextExpressionDef& def) {
    const auto* p = static_cast<const uint8_t*>(def.GetDataPtr());
    return p ? Bytes(p, p + def.GetLoadedSize()) : Bytes{};
}

// The text starts filled, so a definition without a description has to clear it to pass.
std::string DescriptionOf(FCTextExpressionDef& def) {
    FCString text;
    text.SetCString("left over");
    def.GetDescription(&text);
    return text.GetCString();
}

// A stored definition: the fixed part from the pattern, then the text as given.
Bytes DefinitionRecord(const std::string& tail) {
    Bytes record = Pattern(34);
    record.insert(record.end(), tail.begin(), tail.end());
    return record;
}

// The 36 bytes are the fixed 34, the ending zero of an empty description and one spare byte. Mark
// style 0 makes no mark and must leave the caller's string alone.
TEST_F(DefinitionTest, NewDefinitionIsThirtySixZeroBytes) {
    FCTextExpressionDef def;
    EXPECT_STREQ(def.ClassName(), "FCTextExpressionDef");
    EXPECT_EQ(Held(def), Zeros(36));
    EXPECT_EQ(DescriptionOf(def), "");
    FCString mark;
    mark.SetCString("kept");
    EXPECT_FALSE(def.MakeRehearsalMark(1, &mark));
    EXPECT_STREQ(mark.GetCString(), "kept");
}

TEST_F(DefinitionTest, LoadTakesTheStoredSizeWithTheOlderVersionWord) {
    // The length is passed because a plain literal would stop at the first zero; here the two
    // zeros belong to the record, 43 bytes in all.
    const Bytes record = DefinitionRecord(std::string("Allegro\0\0", 9));
    sim::put(FCTextExpressionDef::kTag, 6, 0, record);
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(6));
    EXPECT_EQ(Held(def), record);
    EXPECT_EQ(DescriptionOf(def), "Allegro");
    EXPECT_EQ(def.GetItemNo(), 6);
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_LoadEData") {
            EXPECT_EQ(call.version, 0x0F000000u);
        }
    }

    // The next load replaces the buffer with one of the new record's size.
    sim::put(FCTextExpressionDef::kTag, 7, 0, DefinitionRecord(std::string("f\0", 2)));
    ASSERT_TRUE(def.Load(7));
    EXPECT_EQ(def.GetLoadedSize(), 36);
    EXPECT_EQ(DescriptionOf(def), "f");
    // A failed load also drops the buffer of record 7, so its description cannot be mistaken for
    // that of record 8.
    EXPECT_FALSE(def.Load(8));
    EXPECT_EQ(def.GetLoadedSize(), 0);
    EXPECT_EQ(DescriptionOf(def), "");
}

TEST_F(DefinitionTest, HostileRecordsAreReadOnlyWithinTheirBytes) {
    // A description without its zero ends with the record.
    sim::put(FCTextExpressionDef::kTag, 1, 0, DefinitionRecord("Presto"));
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(1));
    EXPECT_EQ(DescriptionOf(def), "Presto");

    // A record shorter than its fixed part: no description, fields beyond it
    // read 0, nothing is written past it, and no category is taken.
    sim::put(FCTextExpressionDef::kTag, 2, 0, Pattern(3));
    ASSERT_TRUE(def.Load(2));
    EXPECT_EQ(def.GetLoadedSize(), 3);
    EXPECT_EQ(DescriptionOf(def), "");
    EXPECT_EQ(def.GetRehearsalMarkStyle(), 0);
    // The word at byte 2 would cover bytes 2 and 3, and the record ends after byte 2. The write is
    // dropped whole, as the final comparison shows.
    def.SetWord(2, 0xFFFF);
    FCCategoryDef category;
    category.SetNumber(4);
    EXPECT_FALSE(def.AssignToCategory(&category));
    EXPECT_EQ(Held(def), Pattern(3));
}

TEST_F(DefinitionTest, ASizeThatGrowsBetweenTheQueriesIsReadOnlyAsFarAsTheBuffer) {
    const Bytes record = DefinitionRecord(std::string("Andante con moto\0\0", 18));
    sim::put(FCTextExpressionDef::kTag, 3, 0, record);
    // The first size query answers 38 and the second 52, the true size. The buffer was made for
    // 38, so the load must stop there: 34 fixed bytes and the four letters "Anda", with no ending
    // zero.
    sim::scriptSizeQueries(FCTextExpressionDef::kTag, {38, static_cast<uint32_t>(record.size())});
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(3));
    EXPECT_EQ(Held(def), Bytes(record.begin(), record.begin() + 38));
    EXPECT_EQ(DescriptionOf(def), "Anda");
    // Without the script the next load takes the whole record again.
    ASSERT_TRUE(def.Load(3));
    EXPECT_EQ(DescriptionOf(def), "Andante con moto");
}

TEST_F(DefinitionTest, SetDescriptionKeepsTheFixedPartAndAddsASpareByte) {
    sim::put(
        FCTextExpressionDef::kTag, 1, 0, DefinitionRecord(std::string("a much longer text\0", 19)));
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(1));
    FCString text;
    text.SetCString("Dolce");
    def.SetDescription(&text);
    // 34 fixed bytes, five letters, the ending zero and the spare byte make 41. The longer old
    // text leaves nothing behind.
    EXPECT_EQ(def.GetLoadedSize(), 41);
    EXPECT_EQ(Held(def), DefinitionRecord(std::string("Dolce\0\0", 7)));
    EXPECT_EQ(DescriptionOf(def), "Dolce");
    ASSERT_TRUE(def.Save());
    EXPECT_EQ(Stored(FCTextExpressionDef::kTag, 1), DefinitionRecord(std::string("Dolce\0\0", 7)));

    text.SetCString("");
    def.SetDescription(&text);
    EXPECT_EQ(Held(def), DefinitionRecord(std::string("\0\0", 2)));
    // Null counts as an empty text: the size is again 34 plus two zeros.
    def.SetDescription(nullptr);
    EXPECT_EQ(def.GetLoadedSize(), 36);
}

TEST_F(DefinitionTest, SetDescriptionOnAShortRecordZeroFillsTheFixedPart) {
    sim::put(FCTextExpressionDef::kTag, 2, 0, Pattern(3));
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(2));
    FCString text;
    text.SetCString("x");
    def.SetDescription(&text);
    // The result has 34 fixed bytes, the letter and two zeros, 37 in all. Bytes 0 to 2 come from
    // the short record, 3 to 33 are filled with zero, and the text starts at byte 34 as in a full
    // record.
    Bytes expected = Zeros(37);
    std::memcpy(expected.data(), Pattern(3).data(), 3);
    expected[34] = 'x';
    EXPECT_EQ(Held(def), expected);
}

TEST_F(DefinitionTest, CloneOwnsACopyOfTheWholeRecord) {
    sim::put(FCTextExpressionDef::kTag, 4, 0, DefinitionRecord(std::string("Lento\0", 6)));
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(4));
    std::unique_ptr<__FCBaseData> clone(def.CreateClone());
    auto* copy = static_cast<FCTextExpressionDef*>(clone.get());
    EXPECT_EQ(Held(*copy), Held(def));
    // Copy and original need separate buffers, because a new description or a load replaces the
    // buffer of one of them.
    EXPECT_NE(copy->GetDataPtr(), def.GetDataPtr());
    EXPECT_EQ(DescriptionOf(*copy), "Lento");
    // The copy can be given a new description and reloaded like any definition.
    FCString text;
    text.SetCString("Grave");
    copy->SetDescription(&text);
    EXPECT_EQ(DescriptionOf(*copy), "Grave");
    ASSERT_TRUE(copy->Load(4));
    EXPECT_EQ(DescriptionOf(*copy), "Lento");
}

TEST_F(DefinitionTest, CategoryNumberAndSettingsAreCopied) {
    FCCategoryDef category;
    sim::put(FCCategoryDef::kTag, 5, 0, Pattern(98));
    ASSERT_TRUE(category.Load(5));
    // Bit 0x4000 lies outside the 14 bits of a category number, so the definition must take 5 from
    // this.
    category.SetNumber(0x4005);

    FCTextExpressionDef def;
    // The low 14 bits are replaced and the top two kept: 0xC123 with category 5 becomes 0xC005.
    def.SetWord(26, 0xC123);
    def.SetWord(2, 0x7777);
    ASSERT_TRUE(def.AssignToCategory(&category));
    EXPECT_EQ(def.GetWord(26), 0xC005); // the top two bits stay
    EXPECT_EQ(def.GetCategoryNumber(), 5);
    const struct {
        int32_t definition, category;
    } copied[] = {{24, 92}, {30, 96}, {32, 94}, {14, 86}, {12, 88}, {16, 90}};
    for (const auto& c : copied)
        EXPECT_EQ(def.GetWord(c.definition), Word(Pattern(98), c.category)) << c.definition;
    EXPECT_EQ(def.GetWord(2), 0x7777);
    for (int32_t untouched : {0, 4, 6, 8, 10, 18, 20, 22, 28, 34})
        EXPECT_EQ(def.GetWord(untouched), 0);

    // Numbers 0 and below change nothing.
    const Bytes before = Held(def);
    // 0x8005 is negative as a signed number and is refused, although its low bits would read as 5.
    for (int16_t number : {int16_t{0}, int16_t{-1}, static_cast<int16_t>(0x8005)}) {
        category.SetNumber(number);
        EXPECT_FALSE(def.AssignToCategory(&category)) << number;
        EXPECT_EQ(Held(def), before);
    }
    EXPECT_FALSE(def.AssignToCategory(nullptr));
    // Both top bits of word 26 are already set at this point, so switching these on must not
    // change a byte.
    def.SetCategoryFontUse(true);
    def.SetCategoryPosUse(true);
    EXPECT_EQ(Held(def), before);
}

const uint32_t kExpressionText = 0x74787870; // 'txxp'
const uint32_t kTextBlock = 0x534F5458;      // 'SOTX'

TEST_F(DefinitionTest, TextIsTheExpressionTextOfItsBlock) {
    Bytes block = Zeros(26);
    Put16(block, 0, 9);
    sim::put(kTextBlock, 4, 0, block);
    sim::put(kExpressionText, 9, 0, Bytes{'A', 'l', 'l', 'e', 'g', 'r', 'o', 0});
    sim::put(0x7478626C, 9, 0, Bytes{'n', 'o', 't', ' ', 't', 'h', 'i', 's', 0});
    FCTextExpressionDef def;
    def.SetTextBlockNumber(4);
    std::unique_ptr<FCString> text(def.CreateTextString());
    EXPECT_STREQ(text->GetCString(), "Allegro");

    def.SetTextBlockNumber(5); // no such block
    text.reset(def.CreateTextString());
    EXPECT_STREQ(text->GetCString(), "");

    // A missing block would still name expression text 0 from its defaults,
    // and that text belongs to another definition.
    sim::put(kExpressionText, 0, 0, Bytes{'o', 't', 'h', 'e', 'r', 0});
    def.SetTextBlockNumber(6);
    text.reset(def.CreateTextString());
    EXPECT_STREQ(text->GetCString(), "");
}

TEST_F(DefinitionTest, NewTextBlockStoresTheTextAndPointsTheDefinitionAtIt) {
    // Block 1 is taken, so the new block must become number 2.
    sim::put(kTextBlock, 1, 0, Zeros(26));
    FCTextExpressionDef def;
    FCString text;
    text.SetCString("^fontTxt(Times,4096)rit.");
    ASSERT_TRUE(def.SaveNewTextBlock(&text));
    const uint16_t block = def.GetTextBlockNumber();
    EXPECT_EQ(block, 2);
    const Bytes stored = Stored(kTextBlock, block);
    ASSERT_EQ(stored.size(), 26u);
    // The block records the kind of its text here: 0x7870 is the low half of kExpressionText.
    EXPECT_EQ(Word(stored, 24), 0x7870);
    EXPECT_EQ(Word(stored, 8), 100);
    EXPECT_EQ(Word(stored, 14), 0x1A08);
    const std::string chars = "^fontTxt(Times,4096)rit.";
    Bytes expected(chars.begin(), chars.end());
    expected.push_back(0);
    // Word 0 of the block leads to the raw text, which is stored with its tags and an ending zero.
    EXPECT_EQ(Stored(kExpressionText, Word(stored, 0)), expected);
    std::unique_ptr<FCString> back(def.CreateTextString());
    EXPECT_STREQ(back->GetCString(), "^fontTxt(Times,4096)rit.");
}

TEST_F(DefinitionTest, NewTextBlockRefusedLeavesTheDefinitionAlone) {
    FCTextExpressionDef def;
    def.SetTextBlockNumber(7);
    FCString text;
    text.SetCString("a tempo");
    // The raw text refused: nothing is created.
    sim::failCall("FX_CreateEData", 1);
    EXPECT_FALSE(def.SaveNewTextBlock(&text));
    EXPECT_TRUE(sim::keys(kExpressionText).empty());
    EXPECT_TRUE(sim::keys(kTextBlock).empty());
    // The block refused: the raw text stays, the definition still names block 7.
    sim::failCall("FX_CreateEData", 2);
    EXPECT_FALSE(def.SaveNewTextBlock(&text));
    EXPECT_EQ(sim::keys(kExpressionText).size(), 1u);
    EXPECT_TRUE(sim::keys(kTextBlock).empty());
    EXPECT_EQ(def.GetTextBlockNumber(), 7);
}

// The definition's operations change the object only; saving it is the
// caller's step.
TEST_F(DefinitionTest, NoOperationSavesTheDefinition) {
    sim::put(FCTextExpressionDef::kTag, 3, 0, DefinitionRecord(std::string("Vivo\0", 5)));
    FCCategoryDef category;
    category.SetNumber(2);
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(3));
    // The load above carries the definition's own tag and would fail the check at the end.
    sim::clearTrace();
    FCString text;
    text.SetCString("Vivace");
    ASSERT_TRUE(def.SaveNewTextBlock(&text));
    def.SetDescription(&text);
    ASSERT_TRUE(def.AssignToCategory(&category));
    def.SetRehearsalMarkStyle(1);
    // This writes the mark into `text`, after the block and the description have taken "Vivace",
    // so the text read back below is still the earlier one.
    ASSERT_TRUE(def.MakeRehearsalMark(3, &text));
    std::unique_ptr<FCString> back(def.CreateTextString());
    EXPECT_STREQ(back->GetCString(), "Vivace");
    for (const sim::Call& call : sim::trace())
        EXPECT_NE(call.args[0], FCTextExpressionDef::kTag) << call.fn;
    EXPECT_EQ(Stored(FCTextExpressionDef::kTag, 3), DefinitionRecord(std::string("Vivo\0", 5)));
}

// When `made` is false, `text` repeats the "old" the string started with.
struct MarkCase {
    const char* name;
    int16_t style;
    int32_t n;
    bool made;
    const char* text;
};

class RehearsalMark : public DefinitionTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(RehearsalMark, ByStyle) {
    const MarkCase& c = GetParam();
    FCTextExpressionDef def;
    def.SetRehearsalMarkStyle(c.style);
    FCString text;
    text.SetCString("old");
    EXPECT_EQ(def.MakeRehearsalMark(c.n, &text), c.made);
    EXPECT_STREQ(text.GetCString(), c.text);
}

// With n - 1 divided by 26, the remainder picks the letter. Styles 1 and 3 repeat it quotient + 1
// times: 53 gives 2 remainder 0, so "AAA". Styles 2 and 4 append the quotient unless it is 0: 287
// gives 11 remainder 0, so "A11". Style 5 is the plain number. Style 6 needs a numbering region
// and has its own test below.
const MarkCase kMarks[] = {
    {"s1_1", 1, 1, true, "A"},          {"s1_26", 1, 26, true, "Z"},
    {"s1_27", 1, 27, true, "AA"},       {"s1_52", 1, 52, true, "ZZ"},
    {"s1_53", 1, 53, true, "AAA"},      {"s2_1", 2, 1, true, "A"},
    {"s2_26", 2, 26, true, "Z"},        {"s2_27", 2, 27, true, "A1"},
    {"s2_52", 2, 52, true, "Z1"},       {"s2_53", 2, 53, true, "A2"},
    {"s2_287", 2, 287, true, "A11"},    {"s3_1", 3, 1, true, "a"},
    {"s3_27", 3, 27, true, "aa"},       {"s3_53", 3, 53, true, "aaa"},
    {"s4_26", 4, 26, true, "z"},        {"s4_28", 4, 28, true, "b1"},
    {"s4_53", 4, 53, true, "a2"},       {"s5_7", 5, 7, true, "7"},
    {"s5_53", 5, 53, true, "53"},       {"style0", 0, 1, false, "old"},
    {"style7", 7, 1, false, "old"},     {"styleNegative", -1, 1, false, "old"},
    {"numberZero", 1, 0, false, "old"}, {"numberNegative", 5, -4, false, "old"},
};

INSTANTIATE_TEST_SUITE_P(Marks, RehearsalMark, ::testing::ValuesIn(kMarks), ByName{});

TEST_F(DefinitionTest, MeasureNumberStyleWritesTheDisplayedNumber) {
    FCMeasureNumberRegion region;
    region.SetStartMeasure(10);
    region.SetEndMeasure(20);
    region.SetStartNumber(1);
    region.SetNumberingStyle(0);
    region.SetBase(10);
    const auto* p = static_cast<const uint8_t*>(region.GetDataPtr());
    // The region goes into the host as a raw record, because MakeRehearsalMark is not handed a
    // region and has to find it there.
    sim::put(0x534F4D4E, 1, 0, Bytes(p, p + 196));

    FCTextExpressionDef def;
    def.SetRehearsalMarkStyle(6);
    const struct {
        int32_t n;
        const char* text;
    } table[] = {{12, "3"}, {10, "1"}, {5, "5"}, {40000, "40000"}};
    for (const auto& c : table) {
        FCString text;
        text.SetCString("old");
        EXPECT_TRUE(def.MakeRehearsalMark(c.n, &text));
        EXPECT_STREQ(text.GetCString(), c.text) << c.n;
    }
}

} // namespace
