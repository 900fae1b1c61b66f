#include <functional>
#include <memory>

#include "framework/layout/measure.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

const uint32_t kMeasureTag = 0x534F4D53;
// Byte offsets of the three flag words within the 26-byte record, in the order in which FlagWords
// and the table rows list them.
const size_t kAux = 0x08, kMe = 0x0A, kNew = 0x10;

struct FlagWords {
    uint16_t aux, me, news;
};

Bytes MeasureRecord(FlagWords words) {
    Bytes record = Pattern(26);
    Put16(record, kAux, words.aux);
    Put16(record, kMe, words.me);
    Put16(record, kNew, words.news);
    return record;
}

struct ChangeCase {
    const char* name;
    uint32_t version;
    FlagWords before;
    // Receives the loaded measure and may make several calls; the save follows once it returns.
    std::function<void(FCMeasure&)> change;
    FlagWords after;
};

class MeasureChange : public LayoutTest, public ::testing::WithParamInterface<ChangeCase> {};

// Every change goes through a real load and save, and the saved record must
// differ from the loaded one in exactly the expected flag words.
TEST_P(MeasureChange, WritesOnlyItsBits) {
    const ChangeCase& c = GetParam();
    RunningFinaleVersion = c.version;
    sim::put(kMeasureTag, 7, 0, MeasureRecord(c.before));

    FCMeasure measure;
    ASSERT_TRUE(measure.Load(7));
    c.change(measure);
    ASSERT_TRUE(measure.Save());

    // Compares the whole record, so a setter that touched a byte outside its own word would fail
    // as well.
    EXPECT_EQ(Stored(kMeasureTag, 7), MeasureRecord(c.after));
}

// Both barline styles sit in bits 4 to 7 of their word: style 5 turns 0x8F3A into 0x8F5A. Key
// display 1 is me bit 0x0800 and 2 is aux bit 0x0020; time display uses 0x0400 and 0x0010 the same
// way, and setting one bit clears its partner. Values out of range change nothing. Full names is
// aux bit 0x0800, written from host version 0x10000000 on and ignored below it.
const ChangeCase kChanges[] = {
    {"barline5", 0x0F000200, {0, 0x8F3A, 0}, [](FCMeasure& m) { m.SetBarline(5); }, {0, 0x8F5A, 0}},
    {"barline7Ignored",
     0x0F000200,
     {0, 0x8F3A, 0},
     [](FCMeasure& m) { m.SetBarline(7); },
     {0, 0x8F3A, 0}},
    {"barlineNegativeIgnored",
     0x0F000200,
     {0, 0x8F3A, 0},
     [](FCMeasure& m) { m.SetBarline(-1); },
     {0, 0x8F3A, 0}},
    {"barline0", 0x0F000200, {0, 0xFFFF, 0}, [](FCMeasure& m) { m.SetBarline(0); }, {0, 0xFF0F, 0}},
    {"leftBarline3",
     0x0F000200,
     {0, 0, 0xFFFF},
     [](FCMeasure& m) { m.SetLeftBarline(3); },
     {0, 0, 0xFF3F}},
    {"leftBarline9Ignored",
     0x0F000200,
     {0, 0, 0x1234},
     [](FCMeasure& m) { m.SetLeftBarline(9); },
     {0, 0, 0x1234}},
    {"key1",
     0x0F000200,
     {0x0020, 0, 0},
     [](FCMeasure& m) { m.SetKeySignatureDisplay(1); },
     {0, 0x0800, 0}},
    {"key2",
     0x0F000200,
     {0, 0x0800, 0},
     [](FCMeasure& m) { m.SetKeySignatureDisplay(2); },
     {0x0020, 0, 0}},
    {"key0",
     0x0F000200,
     {0xFFFF, 0xFFFF, 0},
     [](FCMeasure& m) { m.SetKeySignatureDisplay(0); },
     {0xFFDF, 0xF7FF, 0}},
    {"key3Ignored",
     0x0F000200,
     {0x0020, 0x0800, 0},
     [](FCMeasure& m) { m.SetKeySignatureDisplay(3); },
     {0x0020, 0x0800, 0}},
    {"time1",
     0x0F000200,
     {0x0010, 0, 0},
     [](FCMeasure& m) { m.SetTimeSignatureDisplay(1); },
     {0, 0x0400, 0}},
    {"time2",
     0x0F000200,
     {0, 0x0400, 0},
     [](FCMeasure& m) { m.SetTimeSignatureDisplay(2); },
     {0x0010, 0, 0}},
    {"timeNegativeIgnored",
     0x0F000200,
     {0x0010, 0, 0},
     [](FCMeasure& m) { m.SetTimeSignatureDisplay(-1); },
     {0x0010, 0, 0}},
    {"positioning0",
     0x0F000200,
     {0xFFFF, 0, 0},
     [](FCMeasure& m) { m.SetPositioningNotesMode(0); },
     {0xFFFC, 0, 0}},
    {"positioning1",
     0x0F000200,
     {0xFFFF, 0, 0},
     [](FCMeasure& m) { m.SetPositioningNotesMode(1); },
     {0xFFF8, 0, 0}},
    {"positioning2",
     0x0F000200,
     {0x0001, 0, 0},
     [](FCMeasure& m) { m.SetPositioningNotesMode(2); },
     {0x0006, 0, 0}},
    {"positioning3Ignored",
     0x0F000200,
     {0x0005, 0, 0},
     [](FCMeasure& m) { m.SetPositioningNotesMode(3); },
     {0x0005, 0, 0}},
    {"meFlagOnOff",
     0x0F000200,
     {0, 0x1234, 0},
     [](FCMeasure& m) {
         // Bit 0x8000 is clear in 0x1234, so switching it on and off again must lead back to the
         // same word.
         m._SetMeFlag(0x8000, true);
         m._SetMeFlag(0x8000, false);
     },
     {0, 0x1234, 0}},
    {"rawFlags",
     0x0F000200,
     {0x0001, 0x0002, 0x0003},
     [](FCMeasure& m) {
         // Each raw setter works on its own word: 0x0001 gains 0x4000, 0x0002 loses its only bit,
         // and 0x0003 gains 0x0800.
         m._SetAuxFlag(0x4000, true);
         m._SetMeFlag(0x0002, false);
         m._SetNewFlag(0x0800, true);
     },
     {0x4001, 0, 0x0803}},
    {"fullNamesOldHostIgnored",
     0x0F000200,
     {0, 0, 0},
     [](FCMeasure& m) { m.SetShowFullNames(true); },
     {0, 0, 0}},
    {"fullNamesNewHost",
     0x10000000,
     {0x0001, 0, 0},
     [](FCMeasure& m) { m.SetShowFullNames(true); },
     {0x0801, 0, 0}},
    {"fullNamesOffNewHost",
     0x10000000,
     {0xFFFF, 0, 0},
     [](FCMeasure& m) { m.SetShowFullNames(false); },
     {0xF7FF, 0, 0}},
    // The marks a new piece puts on its first measure and on the one before.
    {"newPieceFirst",
     0x10000000,
     {0x0030, 0, 0},
     [](FCMeasure& m) {
         // The aux word starts as 0x0030, both displays at 2. Setting them to 1 clears those bits
         // and adds 0x0800 and 0x0400 to the me word, giving 0x8C00 with 0x8000; aux keeps only
         // 0x0800 and 0x8000, so 0x8800.
         m._SetMeFlag(0x8000, true);
         m.SetShowFullNames(true);
         m._SetAuxFlag(0x8000, true);
         m.SetKeySignatureDisplay(1);
         m.SetTimeSignatureDisplay(1);
     },
     {0x8800, 0x8C00, 0}},
    {"newPiecePrevious",
     0x0F000200,
     {0, 0x0010, 0},
     [](FCMeasure& m) {
         m._SetAuxFlag(0x4000, true);
         m._SetMeFlag(0x2000, true);
         // Replaces style 1 (0x0010) with style 5 (0x0050) and must keep the 0x2000 set just
         // before, which gives 0x2050.
         m.SetBarline(5);
     },
     {0x4000, 0x2050, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeasureChange, ::testing::ValuesIn(kChanges), ByName());

struct ReadCase {
    const char* name;
    uint32_t version;
    FlagWords words;
    // Expected getter results, in the order in which the test compares them.
    int barline, leftBarline, keyDisplay, timeDisplay, positioning;
    bool fullNames;
};

class MeasureRead : public LayoutTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MeasureRead, DecodesTheWords) {
    const ReadCase& c = GetParam();
    RunningFinaleVersion = c.version;
    sim::put(kMeasureTag, 3, 0, MeasureRecord(c.words));
    FCMeasure measure;
    ASSERT_TRUE(measure.Load(3));
    EXPECT_EQ(measure.GetBarline(), c.barline);
    EXPECT_EQ(measure.GetLeftBarline(), c.leftBarline);
    EXPECT_EQ(measure.GetKeySignatureDisplay(), c.keyDisplay);
    EXPECT_EQ(measure.GetTimeSignatureDisplay(), c.timeDisplay);
    EXPECT_EQ(measure.GetPositioningNotesMode(), c.positioning);
    EXPECT_EQ(measure.GetShowFullNames(), c.fullNames);
}

// Stored barline values beyond 6 read as 0: 0x00F0 holds 15 and 0x0070 holds 7. When both bits of
// a display are set, the aux bit wins and gives 2. Positioning reads 2 if aux bit 0x0001 or 0x0002
// is set, otherwise 0 with 0x0004 and 1 without it. The two versions around 0x10000000 show that a
// stored full names bit reads as false on the older host.
const ReadCase kReads[] = {
    {"plain", 0x0F000200, {0x0004, 0x0050, 0x0060}, 5, 6, 0, 0, 0, false},
    {"storedFifteenReadsZero", 0x0F000200, {0x0000, 0x00F0, 0x0070}, 0, 0, 0, 0, 1, false},
    {"bothKeyBitsGiveTwo", 0x0F000200, {0x0026, 0x0800, 0}, 0, 0, 2, 0, 2, false},
    {"meBitsGiveOne", 0x0F000200, {0x0004, 0x0C00, 0}, 0, 0, 1, 1, 0, false},
    {"auxTimeBitGivesTwo", 0x0F000200, {0x0015, 0x0400, 0}, 0, 0, 0, 2, 2, false},
    {"fullNamesHiddenOnOldHost", 0x0FFFFFFF, {0x0800, 0, 0}, 0, 0, 0, 0, 1, false},
    {"fullNamesOnNewHost", 0x10000000, {0x0806, 0, 0}, 0, 0, 0, 0, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeasureRead, ::testing::ValuesIn(kReads), ByName());

using MeasureRecordTest = LayoutTest;

TEST_F(MeasureRecordTest, BarlineMaskAcceptsOnlyTheSevenStyles) {
    FCMeasure measure;
    for (int style = -2; style <= 8; ++style) {
        // Starts from a value that no style gives, so the check shows that a refused style writes
        // 0 and does not leave the output untouched. An accepted style comes back unshifted, as 5
        // and not 0x50.
        uint16_t out = 0xBEEF;
        bool valid = style >= 0 && style <= 6;
        EXPECT_EQ(measure._GetBarlineMask(style, &out), valid) << style;
        EXPECT_EQ(out, valid ? style : 0) << style;
    }
}

TEST_F(MeasureRecordTest, LoadsByMeasureNumberWithItsOwnTagAndSize) {
    sim::put(kMeasureTag, 12, 0, Pattern(26));
    FCMeasure measure;
    // Cleared after the record is put in, so that the count and the last entry of the trace
    // describe the load alone.
    sim::clearTrace();
    ASSERT_TRUE(measure.Load(12));
    EXPECT_STREQ(measure.ClassName(), "FCMeasure");
    EXPECT_EQ(measure.GetLoadedSize(), 26);
    ASSERT_EQ(sim::countCalls("FX_LoadEData"), 1);
    const sim::Call& load = sim::trace().back();
    EXPECT_EQ(load.args[0], kMeasureTag);
    EXPECT_EQ(load.version, 0x0F000200u);
}

TEST_F(MeasureRecordTest, CloneCarriesTheWholeRecord) {
    sim::put(kMeasureTag, 4, 0, Pattern(26));
    FCMeasure measure;
    ASSERT_TRUE(measure.Load(4));
    // Changed in memory only; the measure itself is never saved, so the new style can reach the
    // host only through the clone.
    measure.SetBarline(2);
    std::unique_ptr<__FCBaseData> clone(measure.CreateClone());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->ClassName(), "FCMeasure");
    EXPECT_EQ(clone->GetLoadedSize(), 26);
    // The clone must have a buffer of its own, or changes to one object would show in the other.
    EXPECT_NE(clone->GetDataPtr(), measure.GetDataPtr());
    // Saving the clone writes the changed bytes to the same measure.
    ASSERT_TRUE(clone->Save());
    Bytes expected = Pattern(26);
    // The pattern holds 0xAA and 0xAB at this offset, read as 0xABAA. Clearing the style bits
    // leaves 0xAB0A, and style 2 makes it 0xAB2A.
    Put16(expected, kMe, static_cast<uint16_t>((Word(expected, kMe) & 0xFF0F) | 0x0020));
    EXPECT_EQ(Stored(kMeasureTag, 4), expected);
}

// Both arguments give null, and the empty trace shows that the host is not even asked, so callers
// must be ready for a null result.
TEST_F(MeasureRecordTest, BeatChartIsNeverBuilt) {
    FCMeasure measure;
    sim::clearTrace();
    EXPECT_EQ(measure.CreateBeatChart(true), nullptr);
    EXPECT_EQ(measure.CreateBeatChart(false), nullptr);
    EXPECT_TRUE(sim::trace().empty());
}

} // namespace
