// Pages: the systems and measures each shows, and its usable height.
#include <vector>

#include "framework/layout/pages.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

const uint32_t kPageTag = 0x534F5053;
const uint32_t kSystemTag = 0x534F5353;

// Sets the first system at offset 0x08 and leaves the other pattern bytes alone, so a later
// comparison can reveal a byte that was changed by accident.
Bytes PageRecord(int16_t firstSystem) {
    Bytes record = Pattern(22);
    Put16(record, 0x08, static_cast<uint16_t>(firstSystem));
    return record;
}

// System n covers measures first .. end - 1.
void PutSystem(uint16_t number, int16_t first, int16_t end) {
    Bytes record = Zeros(28);
    Put16(record, 0x08, static_cast<uint16_t>(first));
    Put16(record, 0x0C, static_cast<uint16_t>(end));
    sim::put(kSystemTag, number, 0, record);
}

// Entry i of firstSystems belongs to page i + 1. A positive value is a system number, 0 marks a
// page without systems and -1 a continued page.
struct LastSystemCase {
    const char* name;
    std::vector<int16_t> firstSystems; // of pages 1, 2, ...
    uint16_t systems;                  // systems 1 .. systems exist
    uint16_t page;
    int16_t last;
};

class LastSystemTest : public LayoutTest, public ::testing::WithParamInterface<LastSystemCase> {};

TEST_P(LastSystemTest, FollowsTheNextPagesOrProbesTheSystems) {
    const LastSystemCase& c = GetParam();
    for (size_t i = 0; i < c.firstSystems.size(); ++i)
        sim::put(kPageTag, static_cast<uint16_t>(i + 1), 0, PageRecord(c.firstSystems[i]));
    for (uint16_t s = 1; s <= c.systems; ++s) PutSystem(s, s, static_cast<int16_t>(s + 1));
    FCPage page;
    ASSERT_TRUE(page.Load(c.page));
    // Loading makes host calls too; clearing here makes the first trace entry the first call of
    // CalcLastSystem.
    sim::clearTrace();
    EXPECT_EQ(page.CalcLastSystem(), c.last);
    const auto& trace = sim::trace();
    // With no positive first system there is nothing to search: that value, 0 or -1, is the answer
    // itself and the host is not asked.
    if (page.GetFirstSystem() <= 0) {
        EXPECT_TRUE(trace.empty());
        return;
    }
    ASSERT_FALSE(trace.empty());
    // The layout update must come before the search, because the following pages' first systems
    // are only meaningful once the layout is current.
    EXPECT_EQ(trace[0].fn, "FX_UpdateLayout");
    EXPECT_EQ(trace[0].args, (std::vector<int64_t>{c.page, 0}));
}

// The next page decides: page 2 starts at system 4, so page 1 ends at 3. Pages holding -1 are
// skipped, so {1, -1, 5} gives 4, but a 0 ends the search with 0. If no later page gives a start,
// systems are probed upwards: from 7, systems 8 and 9 exist and 10 does not, so the answer is 9.
INSTANTIATE_TEST_SUITE_P(
    Layouts,
    LastSystemTest,
    ::testing::Values(LastSystemCase{"FirstPage", {1, 4, 7}, 9, 1, 3},
                      LastSystemCase{"MiddlePage", {1, 4, 7}, 9, 2, 6},
                      LastSystemCase{"LastPageProbesSystems", {1, 4, 7}, 9, 3, 9},
                      LastSystemCase{"LastPageWithItsOnlySystem", {1, 4, 7}, 7, 3, 7},
                      LastSystemCase{"ContinuedPageIsSkipped", {1, -1, 5}, 9, 1, 4},
                      LastSystemCase{"FollowingPagesAllContinued", {2, -1, -1, -1}, 4, 1, 4},
                      LastSystemCase{"FollowingPageWithoutSystems", {1, 0, 5}, 9, 1, 0},
                      LastSystemCase{"PageWithoutSystemsAsksNothing", {0, 4}, 9, 1, 0},
                      LastSystemCase{"ContinuedPageAsksNothing", {-1, 4}, 9, 1, -1}),
    ByName());

TEST_F(LayoutTest, PagesShowTheMeasuresOfTheirSystems) {
    sim::put(kPageTag, 1, 0, PageRecord(1));
    sim::put(kPageTag, 2, 0, PageRecord(4));
    PutSystem(1, 1, 4);
    PutSystem(2, 4, 7);
    PutSystem(3, 7, 10);
    PutSystem(4, 10, 14);
    PutSystem(5, 14, 20);
    FCPage first, second, missing;
    ASSERT_TRUE(first.Load(1));
    ASSERT_TRUE(second.Load(2));
    EXPECT_EQ(first.CalcFirstMeasure(), 1);
    EXPECT_EQ(first.CalcLastMeasure(), 9);
    EXPECT_EQ(second.CalcFirstMeasure(), 10);
    EXPECT_EQ(second.CalcLastMeasure(), 19);
    EXPECT_FALSE(missing.Load(3));
    // Page 3 is added only after page 2 has been checked, since a page starting at system 8 would
    // change where page 2 ends. System 8 has no record, so both measure answers are -1.
    sim::put(kPageTag, 3, 0, PageRecord(8));
    ASSERT_TRUE(missing.Load(3));
    EXPECT_EQ(missing.CalcFirstMeasure(), -1);
    EXPECT_EQ(missing.CalcLastMeasure(), -1);
}

TEST_F(LayoutTest, PageUpdatesItsLayoutAndReloads) {
    sim::put(kPageTag, 2, 0, PageRecord(4));
    FCPage page;
    ASSERT_TRUE(page.Load(2));
    EXPECT_STREQ(page.ClassName(), "FCPage");
    sim::clearTrace();
    // The simulated host rewrites the page while updating the layout. Reading 5 afterwards shows
    // that the object reloads itself after the update rather than keeping the 4 it had loaded.
    sim::onUpdateLayout([](int16_t) { sim::put(kPageTag, 2, 0, PageRecord(5)); });
    EXPECT_TRUE(page.UpdateLayout(true));
    EXPECT_EQ(sim::trace().front().args, (std::vector<int64_t>{2, 1}));
    for (const auto& call : sim::trace()) EXPECT_EQ(call.version, FRAMEWORK_VERSION);
    EXPECT_EQ(page.GetFirstSystem(), 5);
    // When the update removes the page, the reload fails and UpdateLayout returns false.
    sim::onUpdateLayout([](int16_t) { sim::erase(kPageTag, 2, 0); });
    EXPECT_FALSE(page.UpdateLayout(false));
}

TEST_F(LayoutTest, PageSavesTheBytesItDoesNotInterpret) {
    sim::put(kPageTag, 1, 0, PageRecord(3));
    FCPage page;
    ASSERT_TRUE(page.Load(1));
    page.SetFirstSystem(6);
    page.SetHeight(9000);
    ASSERT_TRUE(page.Save());
    // The expected record differs from the stored one just in the 32-bit height at offset 0 and
    // the first system at 0x08; all other pattern bytes must come back unchanged.
    Bytes expected = PageRecord(6);
    Put32(expected, 0, 9000);
    EXPECT_EQ(Stored(kPageTag, 1), expected);
}

struct HeightCase {
    const char* name;
    int32_t height;
    int16_t marginA, marginB, percent;
    bool scalingFlag;
    int32_t scaled, unscaled;
};

class InteriorHeightTest : public LayoutTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(InteriorHeightTest, SubtractsTheMarginsAndScales) {
    const HeightCase& c = GetParam();
    Bytes record = Pattern(22);
    Put32(record, 0x00, static_cast<uint32_t>(c.height));
    // The two values are exact complements: either bit 0x0002 alone or every bit except it. The
    // result can therefore depend on no other flag.
    Put16(record, 0x0A, c.scalingFlag ? 0x0002 : 0xFFFD);
    Put16(record, 0x0C, static_cast<uint16_t>(c.marginA));
    Put16(record, 0x10, static_cast<uint16_t>(c.marginB));
    Put16(record, 0x14, static_cast<uint16_t>(c.percent));
    sim::put(kPageTag, 1, 0, record);
    FCPage page;
    ASSERT_TRUE(page.Load(1));
    EXPECT_EQ(page.CalcInteriorHeight(true), c.scaled);
    EXPECT_EQ(page.CalcInteriorHeight(false), c.unscaled);
}

// Margin A is negated, then both margins are subtracted: 11000 - 500 - 400 = 10100, and at 50
// percent 10100 * 100 / 50 = 20200. Negation happens in 16 bits, so -32768 stays itself and
// subtracting it gives +32768. Division drops the fraction toward zero: -1001 * 100 / 300 is -333,
// not -334. At 1 percent the product exceeds 32 bits and wraps to -100.
INSTANTIATE_TEST_SUITE_P(
    Pages,
    InteriorHeightTest,
    ::testing::Values(
        HeightCase{"HalfScale", 11000, -500, 400, 50, true, 20200, 10100},
        HeightCase{"DoubleScale", 11000, -500, 400, 200, true, 5050, 10100},
        HeightCase{"NoScalingFlag", 11000, -500, 400, 50, false, 10100, 10100},
        HeightCase{"ZeroPercentStaysUnscaled", 11000, -500, 400, 0, true, 10100, 10100},
        HeightCase{"TruncatesTowardZero", 1000, 0, 1, 300, true, 333, 999},
        HeightCase{"NegativeTruncatesTowardZero", -1000, 0, 1, 300, true, -333, -1001},
        HeightCase{"SmallestMarginANegatesToItself", 0, -32768, 0, 100, true, 32768, 32768},
        HeightCase{"ResultWrapsTo32Bits", 0x7FFFFFFF, 0, 0, 1, true, -100, 0x7FFFFFFF}),
    ByName());

// Each part lays out its own pages; a document file names them readably.
TEST_F(LayoutTest, EachPartHasItsOwnPages) {
    const char* const text = R"({
      "format": "kx-document", "version": 1,
      "parts": [
        {"id": 0,
         "systems": [{"system": 1, "firstMeasure": 1, "endMeasure": 5},
                     {"system": 2, "firstMeasure": 5, "endMeasure": 9}],
         "pages": [{"page": 1, "height": 11000, "firstSystem": 1, "flags": "0x0002",
                    "marginA": -500, "marginB": 400, "scale": 50}]},
        {"id": 1,
         "systems": [{"system": 1, "firstMeasure": 1, "endMeasure": 3},
                     {"system": 2, "firstMeasure": 3, "endMeasure": 7},
                     {"system": 3, "firstMeasure": 7, "endMeasure": 9}],
         "pages": [{"page": 1, "height": 8000, "firstSystem": 1},
                   {"page": 2, "height": 8000, "firstSystem": 3}]}
      ]
    })";
    ASSERT_TRUE(sim::readDocumentText(text, "pages.json").ok);
    struct Case {
        int16_t part;
        uint16_t page;
        int16_t lastSystem, firstMeasure, lastMeasure;
        int32_t scaledHeight;
    };
    for (const Case& c :
         {Case{0, 1, 2, 1, 8, 20200}, Case{1, 1, 2, 1, 6, 8000}, Case{1, 2, 3, 7, 8, 8000}}) {
        SCOPED_TRACE(c.part * 10 + c.page);
        // The part has to be current before Load, because the same page number names a different
        // page in another part. Page 1 ends at measure 8 in part 0 but at measure 6 in part 1.
        sim::setCurrentPart(c.part);
        FCPage page;
        ASSERT_TRUE(page.Load(c.page));
        EXPECT_EQ(page.CalcLastSystem(), c.lastSystem);
        EXPECT_EQ(page.CalcFirstMeasure(), c.firstMeasure);
        EXPECT_EQ(page.CalcLastMeasure(), c.lastMeasure);
        EXPECT_EQ(page.CalcInteriorHeight(true), c.scaledHeight);
    }
    // Page 2 exists in part 1 alone, so loading it from part 0 must fail instead of falling back
    // to the other part's page.
    sim::setCurrentPart(0);
    FCPage absent;
    EXPECT_FALSE(absent.Load(2));
}

// A layout whose page and system numbers run to the last 16-bit number: the
// walks stop there instead of wrapping round to the first.
TEST_F(LayoutTest, LastSystemProbesEndAtTheLastNumber) {
    sim::put(kPageTag, 0xFFF0, 0, PageRecord(0x7FFF));
    // The counter is 32 bits wide on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would never end. The same holds for the systems below.
    for (uint32_t number = 0xFFF1; number <= 0xFFFF; ++number)
        sim::put(kPageTag, static_cast<uint16_t>(number), 0, PageRecord(-1));
    for (uint32_t number = 0x7FFF; number <= 0xFFFF; ++number)
        PutSystem(static_cast<uint16_t>(number), 1, 2);
    // Where walks that wrapped round would go on and answer something else.
    sim::put(kPageTag, 0, 0, PageRecord(5));
    // A page walk that wrapped would find page 0 starting at system 5 and answer 4; a system probe
    // that wrapped would find system 0 and carry on.
    PutSystem(0, 1, 2);
    FCPage page;
    ASSERT_TRUE(page.Load(0xFFF0));
    EXPECT_EQ(page.CalcLastSystem(), -1); // system 0xFFFF, as a signed number
}

} // namespace
