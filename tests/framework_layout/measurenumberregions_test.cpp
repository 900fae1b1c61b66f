#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/fcstring.h"
#include "framework/text/fontinfo.h"
#include "framework/layout/measurenumberregions.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

const uint32_t kRegionTag = 0x534F4D4E;
// These two versions lie on either side of the layout switch at 0x0F000000. The tests also compare
// against kSplitLayoutHost to choose sizes, offsets and name suffixes, so a third host value would
// be treated as the shared layout there.
const uint32_t kSplitLayoutHost = 0x0F000200;
const uint32_t kSharedLayoutHost = 0x0E000000;

// The pointer leads into the region's own buffer, so it must not outlive the region, and later
// setter calls show through it.
const uint8_t* RecordOf(FCMeasureNumberRegion& region) {
    return static_cast<const uint8_t*>(region.GetDataPtr());
}

// Takes a copy, so the result stays fixed when the region changes afterwards. The size is not
// checked against the active layout: the caller passes 196 or 88 itself.
Bytes BytesOf(FCMeasureNumberRegion& region, size_t size) {
    return Bytes(RecordOf(region), RecordOf(region) + size);
}

// ---- displayed numbers ------------------------------------------------------

struct NumberCase {
    const char* name;
    // endMeasure is the last measure inside the region, and startNumber is the number of the first
    // measure when counting from one. With countFromOne off, the count is one lower.
    int16_t startMeasure, endMeasure, startNumber, base, startChar;
    bool countFromOne, doubleUp;
    int16_t measure;
    const char* shown; // null: no number
};

// Pairs a table row with a host version, so a failure in one layout is reported apart from the
// other.
struct NumberParam {
    NumberCase c;
    uint32_t host;
};

class DisplayedNumber : public LayoutTest, public ::testing::WithParamInterface<NumberParam> {};

// The same table runs in both record layouts, set up through the setters.
TEST_P(DisplayedNumber, IsWrittenInTheRegionsStyle) {
    const NumberCase& c = GetParam().c;
    // The version has to be set before the setters run, because they choose their offsets from it.
    // Set later, the values would sit at the other layout's offsets.
    RunningFinaleVersion = GetParam().host;
    FCMeasureNumberRegion region;
    region.SetStartMeasure(c.startMeasure);
    region.SetEndMeasure(c.endMeasure);
    region.SetStartNumber(c.startNumber);
    region.SetBase(c.base);
    region.SetStartChar(c.startChar);
    region.SetCountFromOne(c.countFromOne);
    region.SetDoubleUp(c.doubleUp);

    FCString text;
    // The marker text shows that a refused measure leaves the caller's string as it was, neither
    // cleared nor partly written.
    text.SetCString("untouched");
    EXPECT_EQ(region.GetDisplayedNumber(c.measure, &text), c.shown != nullptr);
    EXPECT_STREQ(text.GetCString(), c.shown != nullptr ? c.shown : "untouched");
    // The caller owns the returned string, and null stands for no number. This region has no
    // prefix or suffix, so only the null result is checked here; the joined text is covered by the
    // NumberRegionTexts tests.
    std::unique_ptr<FCString> full(region.CreateDisplayedString(c.measure));
    EXPECT_EQ(full != nullptr, c.shown != nullptr);
}

// The count is measure - startMeasure + startNumber, less one when countFromOne is off. Row
// letters66 gives 66 - 40 + 1 - 1 = 26, which is 1 and 0 in base 26, so "ba". Doubling instead
// writes the remainder's character count / base + 1 times: 26 gives "aa", 27 gives "bb" and 52
// gives "aaa". In baseOneDoubled the count 3 has remainder 0 and a run of 3 / 1 + 1 = 4, so
// "xxxx".
const NumberCase kNumbers[] = {
    {"standard12", 1, 40, 1, 10, '0', true, false, 12, "12"},
    {"standard1", 1, 40, 1, 10, '0', true, false, 1, "1"},
    {"fromZero1", 1, 40, 1, 10, '0', false, false, 1, "0"},
    {"fromZero12", 1, 40, 1, 10, '0', false, false, 12, "11"},
    {"startNumber5", 1, 40, 5, 10, '0', true, false, 3, "7"},
    {"letters40", 40, 200, 1, 26, 'a', false, false, 40, "a"},
    {"letters65", 40, 200, 1, 26, 'a', false, false, 65, "z"},
    {"letters66", 40, 200, 1, 26, 'a', false, false, 66, "ba"},
    {"doubled66", 40, 200, 1, 26, 'a', false, true, 66, "aa"},
    {"doubled67", 40, 200, 1, 26, 'a', false, true, 67, "bb"},
    {"doubled92", 40, 200, 1, 26, 'a', false, true, 92, "aaa"},
    {"binary", 1, 40, 1, 2, '0', true, false, 6, "110"},
    {"lastMeasure", 1, 40, 1, 10, '0', true, false, 40, "40"},
    {"afterTheEnd", 1, 40, 1, 10, '0', true, false, 41, nullptr},
    {"beforeTheStart", 5, 40, 1, 10, '0', true, false, 4, nullptr},
    {"startAfterEnd", 10, 5, 1, 10, '0', true, false, 7, nullptr},
    // Counts come from 16-bit fields but are worked out in 32 bits.
    {"wideCount", -30000, 32000, 30000, 10, '0', true, false, 30000, "90000"},
    // Remainders keep the count's sign: counts below zero write characters
    // below the first digit ('0' - 1 is '/', '0' - 3 is '-', '0' - 5 is '+').
    {"countBelowFirstDigit", 1, 40, 0, 10, '0', false, false, 1, "/"},
    {"negativeStartNumber", 1, 40, -5, 10, '0', true, false, 3, "-"},
    {"doubledBelowFirstDigit", 1, 40, 0, 10, '0', false, true, 1, "/"},
    // -30 / 26 is -1: a run of no characters.
    {"doubledEmptyRun", 1, 40, -30, 26, 'a', true, true, 1, ""},
    // 5 / -3 = -1 remainder 2; -15 / -10 = 1 remainder -5, then 1.
    {"baseNegative", 1, 40, 1, -3, '0', true, false, 5, "2"},
    {"baseNegativeTwoDigits", 1, 40, -15, -10, '0', true, false, 1, "1+"},
    {"baseNegativeDoubled", 1, 40, 5, -26, 'a', true, true, 1, "f"},
    // Bases that name no digits give no number instead of dividing by zero
    // or looping for ever.
    {"baseZero", 1, 40, 1, 0, '0', true, false, 5, nullptr},
    {"baseZeroDoubled", 1, 40, 1, 0, '0', true, true, 5, nullptr},
    {"baseOne", 1, 40, 1, 1, '0', true, false, 5, nullptr},
    {"baseOneAtZero", 1, 40, 1, 1, '0', false, false, 1, nullptr},
    {"baseOneDoubled", 1, 40, 1, 1, 'x', true, true, 3, "xxxx"},
};

std::vector<NumberParam> NumberParams() {
    std::vector<NumberParam> params;
    // Each row is added once per host, all split cases first. The rows are copied into the
    // parameters.
    for (uint32_t host : {kSplitLayoutHost, kSharedLayoutHost})
        for (const NumberCase& c : kNumbers) params.push_back({c, host});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         DisplayedNumber,
                         ::testing::ValuesIn(NumberParams()),
                         [](const auto& info) {
                             // GoogleTest needs unique test names within a suite, and each row
                             // name occurs twice here, so the host decides the suffix.
                             return std::string(info.param.c.name) +
                                    (info.param.host == kSplitLayoutHost ? "_split" : "_shared");
                         });

using DisplayedNumberRun = LayoutTest;

// The largest count the 16-bit fields can make, doubled up in base 1.
TEST_F(DisplayedNumberRun, LongestRunIsWrittenInFull) {
    // The first measure is -32768 and the last 32767, so the count is 32767 + 32768 + 32767 =
    // 98302. Base 1 leaves remainder 0, and the run is one longer than the count, 98303
    // characters. A 16-bit count or length would wrap long before that.
    FCMeasureNumberRegion region;
    region.SetStartMeasure(-32768);
    region.SetEndMeasure(32767);
    region.SetStartNumber(32767);
    region.SetBase(1);
    region.SetStartChar('x');
    region.SetCountFromOne(true);
    region.SetDoubleUp(true);
    FCString text;
    ASSERT_TRUE(region.GetDisplayedNumber(32767, &text));
    // The length must be right before the loop below, which reads by index up to GetLength and
    // would otherwise pass on a short text of nothing but 'x'.
    ASSERT_EQ(text.GetLength(), 65535 + 32767 + 1);
    // Wrong characters are added up and checked once, so a bad run yields a single failure and not
    // up to 98303 of them.
    int32_t others = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) others += text.GetItemAt(i) != 'x';
    EXPECT_EQ(others, 0);
}

// ---- texts ------------------------------------------------------------------

class NumberRegionTexts : public LayoutTest {
protected:
    // A stored standard region 1..40 with the given prefix and suffix fields.
    void Store(uint32_t host, const std::string& prefix, const std::string& suffix) {
        // The version comes first because Load asks the host for the size of the active layout.
        // Calling Store again replaces item 1 and reloads the same region, so nothing from the
        // previous texts may remain visible.
        RunningFinaleVersion = host;
        bool split = host == kSplitLayoutHost;
        Bytes record = Zeros(split ? 196 : 88);
        // The words are written in stored form. The end is kept as the measure after the last one,
        // so 41 means a region ending at 40. The start number is kept one lower than shown, so the
        // zero left in its field means 1. Flag 0x0080 counts from one.
        Put16(record, split ? 0x84 : 0x06, 1);
        Put16(record, split ? 0x86 : 0x08, 41);
        Put16(record, split ? 0x88 : 0x0C, '0');
        Put16(record, split ? 0x8A : 0x0E, 10);
        Put16(record, split ? 0xBE : 0x52, 0x0080);
        // Each text field has 24 bytes: 0x8E + 24 = 0xA6 and 0x16 + 24 = 0x2E, so the suffix
        // follows the prefix directly. Texts passed in must not exceed 24 characters, or the copy
        // runs into the next field. Shorter ones end at the zeros already in the record.
        std::copy(prefix.begin(), prefix.end(), record.begin() + (split ? 0x8E : 0x16));
        std::copy(suffix.begin(), suffix.end(), record.begin() + (split ? 0xA6 : 0x2E));
        sim::put(kRegionTag, 1, 0, record);
        // A fatal assertion leaves only this helper, not the calling test, which would carry on
        // with the region as it then is.
        ASSERT_TRUE(region.Load(1));
    }
    // Turns a missing text into "(null)" so that it can be compared like any other result. The
    // characters are copied into the returned string before the owning pointer frees the text.
    std::string Shown(int16_t measure) {
        std::unique_ptr<FCString> text(region.CreateDisplayedString(measure));
        return text ? text->GetCString() : "(null)";
    }
    FCMeasureNumberRegion region;
};

TEST_F(NumberRegionTexts, PrefixNumberSuffix) {
    for (uint32_t host : {kSplitLayoutHost, kSharedLayoutHost}) {
        Store(host, "m. ", "");
        EXPECT_EQ(Shown(12), "m. 12");
        // Measure 41 is the stored end value itself. It must be outside the region, and then not
        // even the prefix is shown.
        EXPECT_EQ(Shown(41), "(null)");
        Store(host, "(", ")");
        EXPECT_EQ(Shown(3), "(3)");
    }
}

// A field without a zero byte is read as its 24 bytes and no further.
TEST_F(NumberRegionTexts, TextFieldsStopAfterTwentyFourBytes) {
    for (uint32_t host : {kSplitLayoutHost, kSharedLayoutHost}) {
        // With both fields full there is no zero byte between them. A read that looked only for a
        // terminator would run from the prefix into the suffix, and from the suffix into the flag
        // word (split) or the enclosure (shared) behind it.
        Store(host, std::string(24, 'p'), std::string(24, 's'));
        FCString prefix, suffix;
        region.GetPrefix(&prefix);
        region.GetSuffix(&suffix);
        EXPECT_EQ(std::string(prefix.GetCString()), std::string(24, 'p'));
        EXPECT_EQ(std::string(suffix.GetCString()), std::string(24, 's'));
        EXPECT_EQ(Shown(7), std::string(24, 'p') + "7" + std::string(24, 's'));
    }
}

// ---- record layouts ---------------------------------------------------------

struct FieldWrite {
    // Counted in bytes from the start of the record. Each write covers two bytes.
    size_t offset;
    uint16_t value;
};

struct LayoutCase {
    const char* name;
    uint32_t host;
    // Takes the region by reference, so a case can make several calls in a row and the test sees
    // their combined effect.
    std::function<void(FCMeasureNumberRegion&)> change;
    // The words that differ from zero afterwards. An empty list means that the call must leave the
    // record untouched.
    std::vector<FieldWrite> writes;
};

class NumberRegionLayout : public LayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

// Starting from a new (zeroed) region, each setter must leave exactly its
// words changed.
TEST_P(NumberRegionLayout, SetterWritesItsField) {
    const LayoutCase& c = GetParam();
    RunningFinaleVersion = c.host;
    size_t size = c.host == kSplitLayoutHost ? 196 : 88;
    FCMeasureNumberRegion region;
    c.change(region);
    Bytes expected = Zeros(size);
    // The whole record is compared and not just the listed words, so a setter that also touches a
    // neighbouring field fails its case.
    for (const FieldWrite& w : c.writes) Put16(expected, w.offset, w.value);
    EXPECT_EQ(BytesOf(region, size), expected);
}

// Some values change on their way into the record: end measure 20 is stored as 21, start number 7
// as 6, and -30 as 0xFFE2, its 16-bit two's complement. In the split layout a parts setting lies
// 0x42 bytes behind its score twin, so start vertical moves from 0x2C to 0x6E and the flags from
// 0x3E to 0x80. In the shared layout the parts argument makes no difference to where a value goes.
const LayoutCase kLayouts[] = {
    {"startMeasure", kSplitLayoutHost, [](auto& r) { r.SetStartMeasure(5); }, {{0x84, 5}}},
    {"endMeasure", kSplitLayoutHost, [](auto& r) { r.SetEndMeasure(20); }, {{0x86, 21}}},
    {"startNumber", kSplitLayoutHost, [](auto& r) { r.SetStartNumber(7); }, {{0x8C, 6}}},
    {"startChar", kSplitLayoutHost, [](auto& r) { r.SetStartChar('a'); }, {{0x88, 'a'}}},
    {"base", kSplitLayoutHost, [](auto& r) { r.SetBase(26); }, {{0x8A, 26}}},
    {"id", kSplitLayoutHost, [](auto& r) { r.SetID(3); }, {{0xC0, 3}}},
    {"countFromOne", kSplitLayoutHost, [](auto& r) { r.SetCountFromOne(true); }, {{0xBE, 0x0080}}},
    {"noZero", kSplitLayoutHost, [](auto& r) { r.SetNoZero(true); }, {{0xBE, 0x0040}}},
    {"doubleUp", kSplitLayoutHost, [](auto& r) { r.SetDoubleUp(true); }, {{0xBE, 0x0020}}},
    {"scoreInfo",
     kSplitLayoutHost,
     [](auto& r) { r.SetUseScoreInfoForParts(true); },
     {{0xBE, 0x0002}}},
    {"flagOff",
     kSplitLayoutHost,
     [](auto& r) {
         // Two flags share one word. Switching one off must clear its bit alone: 0x0020 | 0x0040
         // becomes 0x0040.
         r.SetDoubleUp(true);
         r.SetNoZero(true);
         r.SetDoubleUp(false);
     },
     {{0xBE, 0x0040}}},
    {"topStaffScore",
     kSplitLayoutHost,
     [](auto& r) { r.SetShowOnTopStaff(true, false); },
     {{0x3E, 0x2000}}},
    {"topStaffParts",
     kSplitLayoutHost,
     [](auto& r) { r.SetShowOnTopStaff(true, true); },
     {{0x80, 0x2000}}},
    {"systemStart",
     kSplitLayoutHost,
     [](auto& r) { r.SetShowOnSystemStart(true, false); },
     {{0x3E, 0x0040}}},
    {"hideFirstParts",
     kSplitLayoutHost,
     [](auto& r) { r.SetHideFirstNumber(true, true); },
     {{0x80, 0x0100}}},
    {"startVertical",
     kSplitLayoutHost,
     [](auto& r) { r.SetStartVerticalPosition(-30, false); },
     {{0x2C, 0xFFE2}}},
    {"startVerticalParts",
     kSplitLayoutHost,
     [](auto& r) { r.SetStartVerticalPosition(-30, true); },
     {{0x6E, 0xFFE2}}},
    {"multipleVertical",
     kSplitLayoutHost,
     [](auto& r) { r.SetMultipleVerticalPosition(40, false); },
     {{0x30, 40}}},
    {"multipleVerticalParts",
     kSplitLayoutHost,
     [](auto& r) { r.SetMultipleVerticalPosition(40, true); },
     {{0x72, 40}}},
    {"numberingStyle",
     kSplitLayoutHost,
     [](auto& r) {
         // Both flags are set first so that the style has something to clear. Style 0 drops 0x0040
         // and 0x0020 and sets 0x0080, besides writing base 10 and first digit '0'.
         r.SetNoZero(true);
         r.SetDoubleUp(true);
         r.SetNumberingStyle(0);
     },
     {{0x8A, 10}, {0x88, '0'}, {0xBE, 0x0080}}},
    {"unknownStyle", kSplitLayoutHost, [](auto& r) { r.SetNumberingStyle(1); }, {}},

    {"startMeasure", kSharedLayoutHost, [](auto& r) { r.SetStartMeasure(5); }, {{0x06, 5}}},
    {"endMeasure", kSharedLayoutHost, [](auto& r) { r.SetEndMeasure(20); }, {{0x08, 21}}},
    {"startNumber", kSharedLayoutHost, [](auto& r) { r.SetStartNumber(7); }, {{0x10, 6}}},
    {"startChar", kSharedLayoutHost, [](auto& r) { r.SetStartChar('a'); }, {{0x0C, 'a'}}},
    {"base", kSharedLayoutHost, [](auto& r) { r.SetBase(26); }, {{0x0E, 26}}},
    {"id", kSharedLayoutHost, [](auto& r) { r.SetID(3); }, {{0x56, 3}}},
    {"countFromOne", kSharedLayoutHost, [](auto& r) { r.SetCountFromOne(true); }, {{0x52, 0x0080}}},
    {"noZero", kSharedLayoutHost, [](auto& r) { r.SetNoZero(true); }, {{0x52, 0x0040}}},
    {"doubleUp", kSharedLayoutHost, [](auto& r) { r.SetDoubleUp(true); }, {{0x52, 0x0020}}},
    {"scoreInfoIgnored", kSharedLayoutHost, [](auto& r) { r.SetUseScoreInfoForParts(true); }, {}},
    {"topStaff",
     kSharedLayoutHost,
     [](auto& r) { r.SetShowOnTopStaff(true, true); },
     {{0x52, 0x0008}}},
    {"systemStart",
     kSharedLayoutHost,
     [](auto& r) { r.SetShowOnSystemStart(true, false); },
     {{0x52, 0x8000}}},
    {"hideFirst",
     kSharedLayoutHost,
     [](auto& r) { r.SetHideFirstNumber(true, true); },
     {{0x52, 0x1000}}},
    {"startVertical",
     kSharedLayoutHost,
     [](auto& r) { r.SetStartVerticalPosition(-30, true); },
     {{0x14, 0xFFE2}}},
    // One field serves both positions.
    {"verticalShared",
     kSharedLayoutHost,
     [](auto& r) {
         // The second call overwrites the first, so -30 is gone and 12 remains. Code that sets
         // both positions in this layout keeps the last one.
         r.SetStartVerticalPosition(-30, false);
         r.SetMultipleVerticalPosition(12, false);
     },
     {{0x14, 12}}},
    {"numberingStyle",
     kSharedLayoutHost,
     [](auto& r) {
         // As in the split layout, the style must clear the double-up bit 0x0020 that was set
         // before it.
         r.SetDoubleUp(true);
         r.SetNumberingStyle(0);
     },
     {{0x0E, 10}, {0x0C, '0'}, {0x52, 0x0080}}},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         NumberRegionLayout,
                         ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             // Several row names appear for both hosts, so the suffix is needed
                             // here too to keep the test names unique.
                             return std::string(info.param.name) +
                                    (info.param.host == kSplitLayoutHost ? "_split" : "_shared");
                         });

using NumberRegionTest = LayoutTest;

struct LayoutChoice {
    const char* name;
    uint32_t host;
    // The record size in bytes, while version is what goes along with the host calls. That version
    // is one of two fixed values and not the running one: 0x11000000 still sends 0x0F000200.
    int32_t size;
    uint32_t version;
};

class NumberRegionLayoutChoice : public LayoutTest,
                                 public ::testing::WithParamInterface<LayoutChoice> {};

// What the host is asked for and sent: the active layout's size and version.
TEST_P(NumberRegionLayoutChoice, SizeAndVersionReachTheHost) {
    const LayoutChoice& c = GetParam();
    RunningFinaleVersion = c.host;
    // 196 bytes are stored even for hosts that use 88, so the test sees that a shared-layout load
    // takes just the first 88.
    sim::put(kRegionTag, 1, 0, Pattern(196));
    FCMeasureNumberRegion region;
    EXPECT_STREQ(region.ClassName(), "FCMeasureNumberRegion");
    EXPECT_EQ(region.Tag(), kRegionTag);
    // The size already follows the active layout before anything has been loaded.
    EXPECT_EQ(region.GetLoadedSize(), c.size);
    EXPECT_EQ(region.DataSizeLoad(), c.size);
    EXPECT_EQ(region.EnigmaVersion(), c.version);

    // Clearing the trace here leaves one entry each for Load, Save and SaveNew, in that order.
    sim::clearTrace();
    ASSERT_TRUE(region.Load(1));
    ASSERT_TRUE(region.Save());
    ASSERT_TRUE(region.SaveNew());
    const std::vector<sim::Call>& calls = sim::trace();
    ASSERT_EQ(calls.size(), 3u);
    for (const sim::Call& call : calls) {
        EXPECT_EQ(call.args[0], kRegionTag) << call.fn;
        EXPECT_EQ(call.args[5], c.size) << call.fn;
        EXPECT_EQ(call.version, c.version) << call.fn;
    }
    EXPECT_EQ(region.GetLoadedSize(), c.size);
    EXPECT_EQ(BytesOf(region, static_cast<size_t>(c.size)), Pattern(static_cast<size_t>(c.size)));
    // Save replaces the stored record, so under a shared-layout host item 1 shrinks from 196 to 88
    // bytes. SaveNew then puts the same bytes under item 2.
    EXPECT_EQ(Stored(kRegionTag, 1), Pattern(static_cast<size_t>(c.size)));
    EXPECT_EQ(Stored(kRegionTag, 2), Pattern(static_cast<size_t>(c.size)));
}

// The rows enclose the switch: 0x0EFFFFFF still gives 88 bytes and 0x0F000000 already gives 196.
const LayoutChoice kLayoutChoices[] = {
    {"olderHost", 0x0A000000, 88, 0x0A000000},
    {"lastSharedHost", 0x0EFFFFFF, 88, 0x0A000000},
    {"firstSplitHost", 0x0F000000, 196, 0x0F000200},
    {"frameworkHost", 0x0F000200, 196, 0x0F000200},
    {"newerHost", 0x11000000, 196, 0x0F000200},
};

INSTANTIATE_TEST_SUITE_P(Cases,
                         NumberRegionLayoutChoice,
                         ::testing::ValuesIn(kLayoutChoices),
                         ByName());

TEST_F(NumberRegionTest, ReadsBackWhatItWrites) {
    for (uint32_t host : {kSplitLayoutHost, kSharedLayoutHost}) {
        RunningFinaleVersion = host;
        FCMeasureNumberRegion region;
        region.SetStartMeasure(3);
        region.SetEndMeasure(20);
        region.SetStartNumber(9);
        region.SetBase(26);
        region.SetStartChar('A');
        // A negative ID shows that the 16-bit field is read back with its sign.
        region.SetID(-4);
        region.SetCountFromOne(true);
        region.SetDoubleUp(true);
        region.SetShowOnTopStaff(true, false);
        EXPECT_EQ(region.GetStartMeasure(), 3);
        EXPECT_EQ(region.GetEndMeasure(), 20);
        EXPECT_EQ(region.GetStartNumber(), 9);
        EXPECT_EQ(region.GetBase(), 26);
        EXPECT_EQ(region.GetStartChar(), 'A');
        EXPECT_EQ(region.GetID(), -4);
        EXPECT_TRUE(region.GetCountFromOne());
        EXPECT_TRUE(region.GetDoubleUp());
        EXPECT_TRUE(region.GetShowOnTopStaff(false));
        // The end measure is inclusive for callers although 21 is stored. A missing conversion in
        // either direction would move this boundary by one.
        EXPECT_TRUE(region.ContainsMeasure(20));
        EXPECT_FALSE(region.ContainsMeasure(21));
        EXPECT_TRUE(region.ContainsMeasure(3));
        EXPECT_FALSE(region.ContainsMeasure(2));
    }
}

TEST_F(NumberRegionTest, ScoreAndPartsSettingsAreApartOnlyInTheSplitLayout) {
    FCMeasureNumberRegion split;
    split.SetShowOnTopStaff(true, true);
    EXPECT_FALSE(split.GetShowOnTopStaff(false));
    EXPECT_TRUE(split.GetShowOnTopStaff(true));
    EXPECT_FALSE(split.GetUseScoreInfoForParts());
    split.SetUseScoreInfoForParts(true);
    EXPECT_TRUE(split.GetUseScoreInfoForParts());
    // The word is written directly, which also replaces any other score flags held at 0x3E. Bit
    // 0x4000 is the bottom staff setting.
    le::put16(split.GetDataPtr(), 0x3E, 0x4000);
    EXPECT_TRUE(split.GetShowOnBottomStaff(false));
    // Using the score settings for parts was switched on above, yet the parts getter still reports
    // its own block. Callers that want the effective setting must check that flag themselves.
    EXPECT_FALSE(split.GetShowOnBottomStaff(true));

    RunningFinaleVersion = kSharedLayoutHost;
    FCMeasureNumberRegion shared;
    // The shared layout has one set of fields for score and parts, so this holds even for a new
    // region whose record is zero.
    EXPECT_TRUE(shared.GetUseScoreInfoForParts());
    shared.SetShowOnTopStaff(true, true);
    EXPECT_TRUE(shared.GetShowOnTopStaff(false));
    // This replaces the entire flag word, so the top staff bit 0x0008 set above is lost and just
    // 0x0004 stays.
    le::put16(shared.GetDataPtr(), 0x52, 0x0004);
    EXPECT_TRUE(shared.GetShowOnBottomStaff(true));
    EXPECT_TRUE(shared.GetShowOnBottomStaff(false));
}

TEST_F(NumberRegionTest, FontSettersWriteNumberSizeAndEffects) {
    // The record keeps a font's number and not its name. Registering "Arial" as 7 makes the number
    // written below predictable.
    sim::setFont(7, "Arial");
    FCFontInfo font;
    font.SetName("Arial");
    font.SetSize(14);
    font.SetEffects(0x0003);

    FCMeasureNumberRegion split;
    split.SetStartFontInfo(&font, false);
    split.SetMultipleFontInfo(&font, true);
    split.SetMultiMeasureFontInfo(&font, true);
    Bytes expected = Zeros(196);
    // A font takes three words: number, size, effects. The start, multiple and multi-measure fonts
    // begin at 0x00, 0x06 and 0x0C, with 0x42 added for parts. Each setter is tried on one side,
    // so a write to the wrong block shows up.
    for (size_t at : {0x00, 0x42 + 0x06, 0x42 + 0x0C}) {
        Put16(expected, at, 7);
        Put16(expected, at + 2, 14);
        Put16(expected, at + 4, 0x0003);
    }
    EXPECT_EQ(BytesOf(split, 196), expected);

    RunningFinaleVersion = kSharedLayoutHost;
    FCMeasureNumberRegion shared;
    shared.SetStartFontInfo(&font, true);
    shared.SetMultipleFontInfo(&font, false);
    shared.SetMultiMeasureFontInfo(&font, false);
    Bytes sharedExpected = Zeros(88);
    // Three setter calls leave one font at offset 0. The zeros after it show that none of them
    // writes at a split-layout offset.
    Put16(sharedExpected, 0, 7);
    Put16(sharedExpected, 2, 14);
    Put16(sharedExpected, 4, 0x0003);
    EXPECT_EQ(BytesOf(shared, 88), sharedExpected);
}

TEST_F(NumberRegionTest, EnclosuresPointIntoTheActiveLayout) {
    FCMeasureNumberRegion region;
    // Enclosures are compared by address, because their area must lie inside the region's record
    // for edits to be saved with it.
    uint8_t* base = static_cast<uint8_t*>(region.GetDataPtr());
    EXPECT_EQ(region.GetStartEnclosure(false)->GetArea(), base + 0x12);
    EXPECT_EQ(region.GetStartEnclosure(true)->GetArea(), base + 0x42 + 0x12);
    EXPECT_EQ(region.GetMultipleEnclosure(false)->GetArea(), base + 0x1E);
    EXPECT_EQ(region.GetMultipleEnclosure(true)->GetArea(), base + 0x42 + 0x1E);

    // The same region object is used after the switch, so the offset must be worked out at each
    // call and not kept from construction. The buffer itself stays where it is.
    RunningFinaleVersion = kSharedLayoutHost;
    for (bool parts : {false, true}) {
        EXPECT_EQ(region.GetStartEnclosure(parts)->GetArea(), base + 0x46);
        EXPECT_EQ(region.GetMultipleEnclosure(parts)->GetArea(), base + 0x46);
    }
}

TEST_F(NumberRegionTest, NewRegionIsCreatedWithTheHostsNumber) {
    // Item 1 is taken beforehand, so the region must come back from SaveNew carrying item number
    // 2.
    sim::put(kRegionTag, 1, 0, Zeros(196));
    FCMeasureNumberRegion region;
    region.SetStartMeasure(17);
    region.SetEndMeasure(40);
    region.SetStartNumber(1);
    ASSERT_TRUE(region.SaveNew());
    EXPECT_EQ(region.GetItemNo(), 2);
    Bytes expected = Zeros(196);
    // The start number does not appear here because 1 is stored as 0.
    Put16(expected, 0x84, 17);
    Put16(expected, 0x86, 41);
    EXPECT_EQ(Stored(kRegionTag, 2), expected);
}

struct CloneCase {
    const char* name;
    // otherUsesScoreInfo is set on the source region. With it on, the source's score block also
    // supplies the formatting copied to the parts.
    bool otherUsesScoreInfo, copyScore, copyParts;
    uint8_t scoreFrom, partsFrom; // fill byte expected in each block; 0 = own
};

class NumberRegionFormatting : public NumberRegionTest,
                               public ::testing::WithParamInterface<CloneCase> {};

// The source's score block is filled with 0x11 and its parts block with
// 0x22; this region's own blocks hold 0x33 and 0x44.
TEST_P(NumberRegionFormatting, CopiesTheChosenBlocks) {
    const CloneCase& c = GetParam();
    FCMeasureNumberRegion other, region;
    // The layout is 0x42 bytes of score formatting, 0x42 bytes of parts formatting, then from 0x84
    // the measures, texts, flags and ID.
    uint8_t* from = static_cast<uint8_t*>(other.GetDataPtr());
    uint8_t* to = static_cast<uint8_t*>(region.GetDataPtr());
    std::fill(from, from + 0x42, 0x11);
    std::fill(from + 0x42, from + 0x84, 0x22);
    std::fill(from + 0x84, from + 196, 0x55);
    // This has to follow the fills, since the flag lies at 0xBE in the part filled with 0x55 and
    // would be overwritten.
    other.SetUseScoreInfoForParts(c.otherUsesScoreInfo);
    std::fill(to, to + 0x42, 0x33);
    std::fill(to + 0x42, to + 0x84, 0x44);
    // The tail is saved before the copy. It is zero here and 0x55 in the source, so a copy
    // reaching past 0x84 would show.
    Bytes tail = BytesOf(region, 196);
    tail.erase(tail.begin(), tail.begin() + 0x84);

    region.CloneFormattingFrom(&other, c.copyScore, c.copyParts);
    Bytes after = BytesOf(region, 196);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 0x42),
              Bytes(0x42, c.scoreFrom ? c.scoreFrom : 0x33));
    EXPECT_EQ(Bytes(after.begin() + 0x42, after.begin() + 0x84),
              Bytes(0x42, c.partsFrom ? c.partsFrom : 0x44));
    EXPECT_EQ(Bytes(after.begin() + 0x84, after.end()), tail);
}

const CloneCase kClones[] = {
    {"nothing", false, false, false, 0, 0},
    {"scoreOnly", false, true, false, 0x11, 0},
    {"partsFromParts", false, false, true, 0, 0x22},
    {"partsFromScore", true, false, true, 0, 0x11},
    {"both", false, true, true, 0x11, 0x22},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumberRegionFormatting, ::testing::ValuesIn(kClones), ByName());

TEST_F(NumberRegionTest, FormattingIsNotClonedInTheSharedLayout) {
    RunningFinaleVersion = kSharedLayoutHost;
    FCMeasureNumberRegion other, region;
    // The source differs from the target in each of its 88 bytes, so even a one-byte copy would be
    // noticed.
    std::fill(static_cast<uint8_t*>(other.GetDataPtr()),
              static_cast<uint8_t*>(other.GetDataPtr()) + 88,
              0x11);
    region.CloneFormattingFrom(&other, true, true);
    // Compares 196 bytes although 88 are active, which relies on the region's buffer having the
    // larger size in both layouts. It also catches writes behind the shared record.
    EXPECT_EQ(BytesOf(region, 196), Zeros(196));
}

TEST_F(NumberRegionTest, CloneCopiesTheActiveRecord) {
    sim::put(kRegionTag, 3, 0, Pattern(196));
    FCMeasureNumberRegion region;
    ASSERT_TRUE(region.Load(3));
    // The caller owns the clone. Its buffer must be separate from the original's, or edits to one
    // would change the other.
    std::unique_ptr<__FCBaseData> clone(region.CreateClone());
    auto* copy = static_cast<FCMeasureNumberRegion*>(clone.get());
    EXPECT_EQ(copy->GetItemNo(), 3);
    EXPECT_EQ(BytesOf(*copy, 196), Pattern(196));
    EXPECT_NE(copy->GetDataPtr(), region.GetDataPtr());
}

// ---- the collection ---------------------------------------------------------

class NumberRegionsTest : public LayoutTest {
protected:
    // Builds the record with the setters and puts it into the simulated host directly, so these
    // tests do not depend on Save. It writes 196 bytes and therefore needs the split layout to be
    // active.
    void StoreRegion(uint16_t item, int16_t start, int16_t end, int16_t startNumber, int16_t base) {
        FCMeasureNumberRegion region;
        region.SetStartMeasure(start);
        region.SetEndMeasure(end);
        region.SetStartNumber(startNumber);
        region.SetNumberingStyle(0);
        // The base must come after the numbering style, which sets it to 10 and would wipe out the
        // base 0 of the unusable region.
        region.SetBase(base);
        sim::put(kRegionTag, item, 0, BytesOf(region, 196));
    }
};

TEST_F(NumberRegionsTest, MeasureNumberComesFromTheFirstContainingRegion) {
    StoreRegion(1, 1, 16, 1, 10);
    StoreRegion(2, 17, 40, 1, 10);
    // Overlaps the previous region on measures 30 to 40, so the order of the collection decides
    // there.
    StoreRegion(3, 30, 60, 100, 10);
    StoreRegion(4, 100, 120, 1, 0); // names no usable digits
    FCMeasureNumberRegions regions;
    regions.LoadAll();
    EXPECT_STREQ(regions.ClassName(), "FCMeasureNumberRegions");
    ASSERT_EQ(regions.GetCount(), 4);

    struct Expected {
        int16_t measure;
        // Zero-based position in the collection, one less than the item number here, or -1 when no
        // region contains the measure.
        int32_t index;
        const char* text;
    };
    // Measure 35 lies in two regions and the earlier wins: 35 - 17 + 1 = 19. Measure 50 gives 50 -
    // 30 + 100 = 120. At 105 the region is found but has base 0, so its index is returned with the
    // plain measure number. Outside all regions the plain number is written too, sign included.
    const Expected table[] = {
        {5, 0, "5"},
        {17, 1, "1"},
        {35, 1, "19"},
        {50, 2, "120"},
        {105, 3, "105"},
        {200, -1, "200"},
        {-3, -1, "-3"},
    };
    for (const Expected& e : table) {
        FCString text;
        // Unlike GetDisplayedNumber, this call writes a text in each of these cases, so the old
        // one must be gone.
        text.SetCString("old");
        EXPECT_EQ(regions.CalcMeasureNumber(e.measure, &text), e.index) << e.measure;
        EXPECT_STREQ(text.GetCString(), e.text) << e.measure;
    }
}

} // namespace
