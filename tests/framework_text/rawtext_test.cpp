// Raw texts and text blocks against the substitute host: the two-step load of
// a record of dynamic size, creating and saving, the two kinds of raw text,
// and hosts whose records or size answers do not hold together.
#include <memory>
#include <string>

#include "framework/core/fcstring.h"
#include "framework/text/rawtext.h"
#include "framework/text/textblock.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

constexpr uint32_t kTxbl = 0x7478626C;
constexpr uint32_t kTxxp = 0x74787870;
constexpr uint32_t kSotx = 0x534F5458;

using RawTextTest = LayoutTest;
using TextBlockTest = LayoutTest;

// Adds no zero, so a test can store a record without its terminator.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
// The record of a sound raw text: the characters and a terminating zero.
Bytes Record(const std::string& text) {
    Bytes bytes = BytesOf(text);
    bytes.push_back(0);
    return bytes;
}

// The caller owns what CreateString returns, and it is used here without a null check. An object
// must therefore come back even after a failed load, when the expected text is "".
std::string TextOf(FCRawText& raw) {
    std::unique_ptr<FCString> text(raw.CreateString());
    return text->GetCString();
}

std::string TextOf(FCString* owned) {
    std::unique_ptr<FCString> text(owned);
    return text->GetCString();
}

// A text far longer than any fixed buffer of the framework, and not periodic
// in a way a wrong offset could hide.
std::string LongText(size_t n) {
    std::string text(n, ' ');
    // 7 shares no factor with 26, so each run of 26 characters holds every letter once, and i / 26
    // shifts the next run by one letter. Index 0 gives 'a', index 1 gives 'h', and index 26 gives
    // 183 % 26 = 1, so 'b'. The sequence starts over after 26 * 26 = 676 characters.
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return text;
}

TEST_F(RawTextTest, CustomTagChoosesTheKind) {
    FCRawText raw;
    EXPECT_STREQ(raw.ClassName(), "FCRawText");
    EXPECT_TRUE(raw.IsDynamicSize());
    EXPECT_EQ(raw.EnigmaVersion(), 0x0F000200u);
    const struct { uint32_t custom, tag; } cases[] = {{0, kTxbl}, {kTxxp, kTxxp}, {kTxbl, kTxbl}};
    for (const auto& c : cases) {
        raw.SetCustomTag(c.custom);
        EXPECT_EQ(raw.Tag(), c.tag) << std::hex << c.custom;
    }
}

TEST_F(RawTextTest, IsNeverCloned) {
    FCRawText raw;
    FCString text;
    text.SetCString("abc");
    // With text set, the null results below cannot come from the object being empty.
    raw.SetText(&text);
    EXPECT_EQ(raw.CreateObject(), nullptr);
    EXPECT_EQ(raw.CreateClone(), nullptr);
}

TEST_F(RawTextTest, LoadAsksTheSizeTwiceThenReads) {
    sim::put(kTxbl, 4, 0, Record("Allegro"));
    FCRawText raw;
    // Cleared after the put, so the three calls counted below belong to Load alone.
    sim::clearTrace();
    ASSERT_TRUE(raw.Load(4));
    EXPECT_EQ(raw.GetLoadedSize(), 8);
    EXPECT_EQ(TextOf(raw), "Allegro");
    const auto& calls = sim::trace();
    ASSERT_EQ(calls.size(), 3u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].fn, "FX_LoadEData");
        EXPECT_EQ(calls[i].args[0], kTxbl);
        EXPECT_EQ(calls[i].args[1], 4) << "item number";
        EXPECT_EQ(calls[i].args[2], 0) << "incidence";
        EXPECT_EQ(calls[i].version, 0x0F000200u);
    }
    // Two size queries without a buffer and with size 0, then the read with the size.
    EXPECT_EQ(calls[0].args[4], 0);
    EXPECT_EQ(calls[0].args[5], 0);
    EXPECT_EQ(calls[1].args[4], 0);
    EXPECT_EQ(calls[1].args[5], 0);
    EXPECT_NE(calls[2].args[4], 0);
    EXPECT_EQ(calls[2].args[5], 8);
}

TEST_F(RawTextTest, ExpressionTextComesFromItsOwnRecords) {
    // Both kinds hold a number 2, so only the tag can decide which text is loaded.
    sim::put(kTxbl, 2, 0, Record("block"));
    sim::put(kTxxp, 2, 0, Record("expression"));
    FCRawText raw;
    raw.SetCustomTag(kTxxp);
    ASSERT_TRUE(raw.Load(2));
    EXPECT_EQ(TextOf(raw), "expression");
    raw.SetCustomTag(0);
    ASSERT_TRUE(raw.Load(2));
    EXPECT_EQ(TextOf(raw), "block");
}

TEST_F(RawTextTest, AMissingTextLoadsNothing) {
    sim::put(kTxbl, 1, 0, Record("first"));
    FCRawText raw;
    ASSERT_TRUE(raw.Load(1));
    // The failed load must also drop "first", which the object still holds from number 1.
    EXPECT_FALSE(raw.Load(2));
    EXPECT_EQ(raw.GetLoadedSize(), 0);
    EXPECT_EQ(TextOf(raw), "");
    // Number 1 exists and loaded a moment ago, so the false result comes from the forced host
    // failure.
    sim::failCall("FX_LoadEData", 1);
    EXPECT_FALSE(raw.Load(1));
    EXPECT_EQ(TextOf(raw), "");
}

TEST_F(RawTextTest, WalksFromTheFirstTextAfterNumberZero) {
    // Number 0 is stored but the walk passes over it: LoadFirst gives 3, LoadNext gives 7 and then
    // fails. The gaps in the numbers do not end the walk.
    for (uint16_t n : {0, 3, 7}) sim::put(kTxbl, n, 0, Record("t" + std::to_string(n)));
    FCRawText raw;
    ASSERT_TRUE(raw.LoadFirst());
    EXPECT_EQ(raw.GetBlockWord(0), 3);
    EXPECT_EQ(TextOf(raw), "t3");
    ASSERT_TRUE(raw.LoadNext());
    EXPECT_EQ(TextOf(raw), "t7");
    EXPECT_FALSE(raw.LoadNext());
}

struct SetTextCase {
    const char* name;
    std::string text;
    Bytes record;
};

class RawTextSetText : public RawTextTest, public ::testing::WithParamInterface<SetTextCase> {};

// The data is the 8-bit text and its zero; SaveNew hands exactly that to the host.
TEST_P(RawTextSetText, CreatesTheTextAndItsZero) {
    const SetTextCase& c = GetParam();
    // Takes number 1, so the host has to hand out 2 for the new text.
    sim::put(kTxbl, 1, 0, Record("taken"));
    FCString text;
    text.SetCString(c.text.c_str());
    FCRawText raw;
    raw.SetText(&text);
    EXPECT_EQ(raw.GetLoadedSize(), static_cast<int32_t>(c.record.size()));
    EXPECT_EQ(raw.DataSizeSave(), static_cast<int32_t>(c.record.size()));
    ASSERT_TRUE(raw.SaveNew());
    EXPECT_EQ(raw.GetBlockWord(0), 2) << "the host's new number is written back";
    EXPECT_EQ(Stored(kTxbl, 2), c.record);
    EXPECT_EQ(TextOf(raw), c.text);
}

// An empty text still makes a one-byte record, and the byte 0xE9 passes through unchanged. Sizes
// are the characters plus one: "abc" gives 4.
const SetTextCase kSetTexts[] = {
    {"empty", "", {0}},
    {"abc", "abc", {'a', 'b', 'c', 0}},
    {"highByte", "Caf\xE9", {'C', 'a', 'f', 0xE9, 0}},
    {"tags", "^font(Arial,4096)^^x", Record("^font(Arial,4096)^^x")},
};

INSTANTIATE_TEST_SUITE_P(Cases, RawTextSetText, ::testing::ValuesIn(kSetTexts), ByName());

TEST_F(RawTextTest, TextEndsAtTheFirstUnitWithAZeroLowByte) {
    FCString text;
    text.SetCString("ab");
    // Narrowed to 8 bits, 0x0100 becomes 0 and ends the text, so "cd" is lost and the size is 2 +
    // 1 = 3.
    text.Append(static_cast<int16_t>(0x0100));
    text.Append("cd");
    FCRawText raw;
    raw.SetText(&text);
    EXPECT_EQ(raw.GetLoadedSize(), 3);
    EXPECT_EQ(TextOf(raw), "ab");
    // A null string counts as an empty text: only the terminating zero is left.
    raw.SetText(nullptr);
    EXPECT_EQ(raw.GetLoadedSize(), 1);
}

// One create call: the kind's tag, number 0xFFFF for the host to assign, the
// incidence word as it was, the whole text with its zero, the framework version.
TEST_F(RawTextTest, SaveNewAsksTheHostForANumberInOneCall) {
    FCString text;
    text.SetCString("dim.");
    for (uint32_t kind : {0u, kTxxp}) {
        // Done for each kind, so that the number written back is 1 in both rounds.
        sim::reset();
        FCRawText raw;
        raw.SetCustomTag(kind);
        raw.SetText(&text);
        // Word 0 is the item number and word 1 the incidence. SaveNew fills word 0 and passes word
        // 1 on, so the record ends up under incidence 3.
        raw.SetBlockWord(1, 3);
        sim::clearTrace();
        ASSERT_TRUE(raw.SaveNew()) << std::hex << kind;
        const auto& calls = sim::trace();
        ASSERT_EQ(calls.size(), 1u) << std::hex << kind;
        EXPECT_EQ(calls[0].fn, "FX_CreateEData");
        EXPECT_EQ(calls[0].args[0], kind ? kind : kTxbl);
        EXPECT_EQ(calls[0].args[1], 0xFFFF);
        EXPECT_EQ(calls[0].args[2], 3) << "the incidence is not touched";
        EXPECT_EQ(calls[0].args[5], 5);
        EXPECT_EQ(calls[0].version, 0x0F000200u);
        EXPECT_EQ(raw.GetBlockWord(0), 1) << "the host's number is written back";
        EXPECT_EQ(Stored(kind ? kind : kTxbl, 1, 3), Record("dim."));
    }
}

TEST_F(RawTextTest, SaveNewWithoutDataDoesNotCallTheHost) {
    // No SetText has run, which differs from setting an empty text: that gives one byte and can be
    // saved, while here there is no data at all.
    FCRawText raw;
    sim::clearTrace();
    EXPECT_FALSE(raw.SaveNew());
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_EQ(raw.GetBlockWord(0), 0);
}

TEST_F(RawTextTest, SaveAsReplacesTheNumberedText) {
    sim::put(kTxxp, 5, 0, Record("old"));
    FCString text;
    text.SetCString("new text");
    FCRawText raw;
    raw.SetCustomTag(kTxxp);
    raw.SetText(&text);
    ASSERT_TRUE(raw.SaveAs(5));
    EXPECT_EQ(Stored(kTxxp, 5), Record("new text"));
    EXPECT_FALSE(sim::get(kTxbl, 5, 0).has_value());
}

// The largest record that loads: a mebibyte, its zero included.
TEST_F(RawTextTest, ATextFarLongerThanAnyBufferRoundTrips) {
    // With the zero this makes 1048576 bytes, exactly the limit. One more character would be
    // refused.
    const std::string text = LongText((1 << 20) - 1);
    FCString in;
    in.SetCString(text.c_str());
    FCRawText writer;
    writer.SetText(&in);
    ASSERT_TRUE(writer.SaveNew());
    FCRawText reader;
    ASSERT_TRUE(reader.Load(static_cast<int16_t>(writer.GetBlockWord(0))));
    EXPECT_EQ(reader.GetLoadedSize(), 1 << 20);
    EXPECT_EQ(TextOf(reader), text);
}

TEST_F(RawTextTest, ARecordBeyondAMebibyteDoesNotLoad) {
    // 1048576 characters and the zero, one byte over the limit. The size query alone must end the
    // load.
    sim::put(kTxbl, 2, 0, Record(LongText(1 << 20)));
    FCRawText raw;
    sim::clearTrace();
    EXPECT_FALSE(raw.Load(2));
    EXPECT_EQ(raw.GetLoadedSize(), 0);
    EXPECT_EQ(TextOf(raw), "");
    for (const sim::Call& call : sim::trace())
        EXPECT_EQ(call.args[4], 0) << "only size queries: nothing is read into a buffer";
}

TEST_F(RawTextTest, ATextTooLongToLoadIsNotSaved) {
    FCString text;
    text.SetCString(LongText(1 << 20).c_str());
    FCRawText raw;
    raw.SetText(&text);
    // SetText applies the limit that Load applies: 1048577 bytes leave the object without data, so
    // both saves fail before reaching the host.
    EXPECT_EQ(raw.GetLoadedSize(), 0);
    sim::clearTrace();
    EXPECT_FALSE(raw.SaveNew());
    EXPECT_FALSE(raw.SaveAs(1));
    EXPECT_TRUE(sim::trace().empty());
}

struct HostileCase {
    const char* name;
    Bytes stored;
    // Left empty, no script is installed and the host answers for itself.
    std::vector<uint32_t> sizeAnswers; // the host's answers to the two size queries
    bool loads;
    std::string text;
};

class RawTextHostile : public RawTextTest, public ::testing::WithParamInterface<HostileCase> {};

// Whatever the host holds or answers, the read stays inside the buffer (the
// sanitizer build proves it) and the text is what the delivered bytes hold.
TEST_P(RawTextHostile, ReadsNoMoreThanTheBufferHolds) {
    const HostileCase& c = GetParam();
    sim::put(kTxbl, 9, 0, c.stored);
    if (!c.sizeAnswers.empty()) sim::scriptSizeQueries(kTxbl, c.sizeAnswers);
    FCRawText raw;
    EXPECT_EQ(raw.Load(9), c.loads);
    EXPECT_EQ(TextOf(raw), c.text);
    EXPECT_LE(raw.GetLoadedSize(), static_cast<int32_t>(c.stored.size()));
}

const std::string kFifty = LongText(50);

// The record of kFifty is 51 bytes. Answers of 5 then 51, or 51 then 5, both give five characters,
// so the smaller answer limits the read. A zero in either answer, or a first answer above 1048576,
// makes the load fail. Characters after a zero inside the record do not reach the text, and a
// record without a zero still gives all its characters.
const HostileCase kHostiles[] = {
    {"noTerminatingZero", BytesOf("abc"), {}, true, "abc"},
    {"zeroInside", {'a', 'b', 0, 'c', 'd', 0}, {}, true, "ab"},
    {"grewAfterTheFirstQuery", Record(kFifty), {5, 51}, true, kFifty.substr(0, 5)},
    {"shrankAfterTheFirstQuery", Record(kFifty), {51, 5}, true, kFifty.substr(0, 5)},
    {"firstAnswerZero", Record(kFifty), {0, 51}, false, ""},
    {"secondAnswerZero", Record(kFifty), {51, 0}, false, ""},
    {"answerBeyondTheLargestRecord", Record(kFifty), {(1u << 20) + 1, 51}, false, ""},
    {"answerBeyondTheSignedRange", Record(kFifty), {0x80000000u, 51}, false, ""},
    {"answerAllOnes", Record(kFifty), {0xFFFFFFFFu, 0xFFFFFFFFu}, false, ""},
    {"emptyRecord", Bytes{}, {}, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, RawTextHostile, ::testing::ValuesIn(kHostiles), ByName());

TEST_F(RawTextTest, AClaimedLoadSizeBeyondTheBufferIsCut) {
    sim::put(kTxbl, 3, 0, BytesOf("wxyz"));
    // The host claims 100000 bytes for a record of four. The loaded size must come out as 4, and
    // the text must end there although the record has no zero.
    sim::overrideLoadSize(kTxbl, 100000);
    FCRawText raw;
    ASSERT_TRUE(raw.Load(3));
    EXPECT_EQ(raw.GetLoadedSize(), 4);
    EXPECT_EQ(TextOf(raw), "wxyz");
}

TEST_F(RawTextTest, ALoadReplacesTheTextThatWasSet) {
    sim::put(kTxbl, 1, 0, Record("xy"));
    FCString text;
    text.SetCString(LongText(500).c_str());
    FCRawText raw;
    raw.SetText(&text);
    ASSERT_TRUE(raw.Load(1));
    EXPECT_EQ(raw.GetLoadedSize(), 3);
    EXPECT_EQ(TextOf(raw), "xy");
    // After this there is no buffer, yet CreateString must still return an empty string.
    raw.Deallocate();
    EXPECT_EQ(raw.GetLoadedSize(), 0);
    EXPECT_EQ(raw.GetDataPtr(), nullptr);
    EXPECT_EQ(TextOf(raw), "");
}

// --- text blocks ------------------------------------------------------

Bytes NewBlockRecord() {
    // The words at byte offsets 8 and 14 are the only ones not zero. The text number at 0 and the
    // kind at 24 therefore start as 0.
    Bytes bytes = Zeros(26);
    Put16(bytes, 8, 100);
    Put16(bytes, 14, 0x1A08);
    return bytes;
}

Bytes RecordOf(FCTextBlock& block) {
    const auto* p = static_cast<const uint8_t*>(block.GetDataPtr());
    return Bytes(p, p + block.GetLoadedSize());
}

TEST_F(TextBlockTest, ANewBlockHoldsTheHostsDefaults) {
    FCTextBlock block;
    EXPECT_STREQ(block.ClassName(), "FCTextBlock");
    EXPECT_EQ(block.Tag(), kSotx);
    EXPECT_EQ(block.DataSizeLoad(), 26);
    EXPECT_EQ(block.EnigmaVersion(), 0x0F000200u);
    ASSERT_EQ(block.GetLoadedSize(), 26);
    EXPECT_EQ(RecordOf(block), NewBlockRecord());
    EXPECT_EQ(block.GetRawTextNumber(), 0);
    EXPECT_EQ(block.GetTextKind(), 0);
    std::unique_ptr<__FCBaseData> made(block.CreateObject());
    // The unique_ptr keeps ownership; this pointer is only a typed view of the same object, null
    // if CreateObject built another type.
    auto* fresh = dynamic_cast<FCTextBlock*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(RecordOf(*fresh), NewBlockRecord());
}

TEST_F(TextBlockTest, FieldsAreItsOwnBytesAndTheRestIsCarried) {
    Bytes stored = Pattern(26);
    Put16(stored, 0, 0xFFF6); // text number -10
    // 0x7870 is the low half of kTxxp, and 0x626C, set below, is the low half of kTxbl.
    Put16(stored, 24, 0x7870);
    sim::put(kSotx, 3, 0, stored);
    FCTextBlock block;
    ASSERT_TRUE(block.Load(3));
    EXPECT_EQ(block.GetRawTextNumber(), -10);
    EXPECT_EQ(block.GetTextKind(), FCTextBlock::kExpressionTextKind);
    block.SetRawTextNumber(12);
    block.SetTextKind(0x626C);
    ASSERT_TRUE(block.SaveAs(4));
    // Starting from the stored bytes means that the 22 bytes outside the two words must come back
    // unchanged.
    Bytes expected = stored;
    Put16(expected, 0, 12);
    Put16(expected, 24, 0x626C);
    EXPECT_EQ(Stored(kSotx, 4), expected);
    std::unique_ptr<__FCBaseData> clone(block.CreateClone());
    auto* copy = dynamic_cast<FCTextBlock*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RecordOf(*copy), expected);
    EXPECT_NE(copy->GetDataPtr(), block.GetDataPtr());
}

TEST_F(TextBlockTest, SaveNewGetsANumberFromTheHost) {
    sim::put(kSotx, 1, 0, NewBlockRecord());
    FCTextBlock block;
    block.SetRawTextNumber(7);
    ASSERT_TRUE(block.SaveNew());
    EXPECT_EQ(block.GetItemNo(), 2);
    Bytes expected = NewBlockRecord();
    Put16(expected, 0, 7);
    EXPECT_EQ(Stored(kSotx, 2), expected);
}

TEST_F(TextBlockTest, RawTextStringIsTheBlockTextItNames) {
    // Both kinds have a text numbered 6, so a lookup under the wrong tag would return the wrong
    // text rather than none.
    sim::put(kTxbl, 6, 0, Record("^fontTxt(Font3,4096)Flute"));
    sim::put(kTxxp, 6, 0, Record("expression six"));
    FCTextBlock block;
    block.SetRawTextNumber(6);
    EXPECT_EQ(TextOf(block.CreateRawTextString()), "^fontTxt(Font3,4096)Flute");
    // The kind word does not redirect the block to expression text.
    block.SetTextKind(FCTextBlock::kExpressionTextKind);
    EXPECT_EQ(TextOf(block.CreateRawTextString()), "^fontTxt(Font3,4096)Flute");
    // No text has number 5. The result must be an empty string object, not null, since TextOf uses
    // it unchecked.
    block.SetRawTextNumber(5);
    EXPECT_EQ(TextOf(block.CreateRawTextString()), "");
}

} // namespace
