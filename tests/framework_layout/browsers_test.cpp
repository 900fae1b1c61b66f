// Browsers: the order in which a record browser calls its handler, what it
// counts and hands over, and the cells a region browser visits.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/layout/browsers.h"
#include "framework/notation/expression.h"
#include "framework/notation/expressionbrowsers.h"
#include "framework/notation/midiexpression.h"
#include "framework/layout/measure.h"
#include "tests/framework_layout/regionfixture.h"

namespace {

// Runs browsers against a simulated host and compares the exact calls their handlers receive. A
// record browser loads elements from the host and passes them to the handler, whose answers decide
// whether the walk goes on or a match is found. A region browser goes through cells, measure by
// measure and staff by staff, and the expression browsers hand over the records found in each
// cell. The records live in host state shared by all browsers, so they must be put before a walk
// and reset between cases that need different ones. An element or cell where the handler stops is
// visited but not counted.
constexpr uint32_t kSOMS = 0x534F4D53;

// Anything that is not a measure gives -1, so the cells of a region walk are logged as "Iterate
// -1".
int32_t ItemOf(__FCBase* element) {
    auto* measure = dynamic_cast<FCMeasure*>(element);
    return measure ? measure->GetItemNo() : -1;
}

// Logs every call it gets, in order, with the item of the element handed over.
class LoggingHandler : public FCIteratorHandler {
public:
    std::vector<std::string> log;
    // Not owned, and possibly deleted once a walk ends, so the tests only compare these addresses.
    std::vector<__FCBase*> elements;
    bool preProcess = true;
    bool preProcessIfExist = true;
    // The default 0 never stops a walk, because the call count is already at least 1 when it is
    // compared.
    int32_t stopAtIterate = 0; // this Iterate call (1 = the first) says stop
    int32_t matchItem = 0;

    bool PreProcess() override { return Note("PreProcess", preProcess); }
    bool PreProcessIfExist() override { return Note("PreProcessIfExist", preProcessIfExist); }
    void PostProcess() override { Note("PostProcess", true); }
    void PostProcessIfExist() override { Note("PostProcessIfExist", true); }
    bool Iterate(__FCBase* element) override {
        elements.push_back(element);
        ++iterated_;
        return Note("Iterate " + std::to_string(ItemOf(element)), iterated_ != stopAtIterate);
    }
    bool Match(__FCBase* element) override {
        elements.push_back(element);
        return Note("Match " + std::to_string(ItemOf(element)), ItemOf(element) == matchItem);
    }

private:
    // Logs before answering, so a call that refuses or stops still appears as the last one of its
    // stage.
    bool Note(std::string call, bool answer) {
        log.push_back(std::move(call));
        return answer;
    }
    // Runs on for the life of the handler; one used for a second walk does not start again from 1.
    int32_t iterated_ = 0;
};

// Counts the elements it creates: a walk the handler refuses creates none.
class MeasureBrowser : public __FCBrowserNoInciOther {
public:
    int32_t created = 0;
    FCMeasure* CreateElement() override {
        ++created;
        return new FCMeasure;
    }
};

using Log = std::vector<std::string>;

class BrowserTest : public LayoutTest {
protected:
    static void PutMeasures(const std::vector<uint16_t>& items) {
        // Only the item number tells the records apart; their 26 bytes are all zero.
        for (uint16_t item : items) sim::put(kSOMS, item, 0, Zeros(26));
    }
};

struct ForEachCase {
    const char* name;
    std::vector<uint16_t> measures;
    bool preProcess;
    bool preProcessIfExist;
    int32_t stopAtIterate;
    Log log;
    // The number of Iterate calls that answered true, so stopping at the second element gives 1.
    int32_t result;
};

TEST_F(BrowserTest, ForEachCallsTheHandlerInItsOrder) {
    const ForEachCase cases[] = {
        {"PreProcess refuses", {1, 2}, false, true, 0, {"PreProcess"}, 0},
        {"no records", {}, true, true, 0, {"PreProcess", "PostProcess"}, 0},
        {"no first record", {2, 3}, true, true, 0, {"PreProcess", "PostProcess"}, 0},
        {"PreProcessIfExist refuses",
         {1, 2},
         true,
         false,
         0,
         {"PreProcess", "PreProcessIfExist", "PostProcess"},
         0},
        {"every record",
         {1, 2, 3},
         true,
         true,
         0,
         {"PreProcess",
          "PreProcessIfExist",
          "Iterate 1",
          "Iterate 2",
          "Iterate 3",
          "PostProcessIfExist",
          "PostProcess"},
         3},
        {"Iterate stops at the second",
         {1, 2, 3},
         true,
         true,
         2,
         {"PreProcess",
          "PreProcessIfExist",
          "Iterate 1",
          "Iterate 2",
          "PostProcessIfExist",
          "PostProcess"},
         1},
    };
    for (const ForEachCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::reset();
        PutMeasures(c.measures);
        LoggingHandler handler;
        handler.preProcess = c.preProcess;
        handler.preProcessIfExist = c.preProcessIfExist;
        handler.stopAtIterate = c.stopAtIterate;
        MeasureBrowser browser;
        EXPECT_EQ(browser.ForEach(&handler), c.result);
        EXPECT_EQ(handler.log, c.log);
        EXPECT_EQ(browser.created, c.preProcess ? 1 : 0);
        // One element object, reloaded for every record.
        for (__FCBase* element : handler.elements) EXPECT_EQ(element, handler.elements[0]);
    }
}

TEST_F(BrowserTest, FindFirstHandsTheMatchToTheCaller) {
    const struct {
        const char* name;
        bool preProcess;
        bool preProcessIfExist;
        int32_t matchItem;
        Log log;
    } cases[] = {
        {"a match",
         true,
         true,
         2,
         {"PreProcess", "PreProcessIfExist", "Match 1", "Match 2", "PostProcessIfExist"}},
        {"no match",
         true,
         true,
         9,
         {"PreProcess", "PreProcessIfExist", "Match 1", "Match 2", "Match 3", "PostProcess"}},
        {"PreProcess refuses", false, true, 2, {"PreProcess"}},
        {"PreProcessIfExist refuses",
         true,
         false,
         2,
         {"PreProcess", "PreProcessIfExist", "PostProcess"}},
    };
    PutMeasures({1, 2, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingHandler handler;
        handler.preProcess = c.preProcess;
        handler.preProcessIfExist = c.preProcessIfExist;
        handler.matchItem = c.matchItem;
        MeasureBrowser browser;
        std::unique_ptr<__FCBase> found(browser.FindFirst(&handler));
        EXPECT_EQ(handler.log, c.log);
        EXPECT_EQ(browser.created, c.preProcess ? 1 : 0);
        const bool matched = c.log.back() == "PostProcessIfExist";
        ASSERT_EQ(found != nullptr, matched);
        // The caller owns the element the handler saw (the sanitizers see a
        // double or missing delete).
        if (matched) {
            EXPECT_EQ(found.get(), handler.elements.back());
            EXPECT_EQ(ItemOf(found.get()), 2);
        }
    }
}

TEST_F(BrowserTest, CountingStartsAtItemOne) {
    // Gaps do not end the count, so items 1, 3 and 7 give 3, but without item 1 the result is 0
    // whatever follows.
    const struct {
        std::vector<uint16_t> measures;
        int32_t count;
    } cases[] = {
        {{1, 2, 3}, 3},
        {{1, 3, 7}, 3},
        {{2, 3}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.measures));
        sim::reset();
        PutMeasures(c.measures);
        MeasureBrowser browser;
        EXPECT_EQ(browser.GetCount(), c.count);
    }
}

TEST_F(BrowserTest, ElementsLoadedByItemAndWalksFromAnItem) {
    PutMeasures({1, 2, 3});
    MeasureBrowser browser;
    // Each loaded element is a new object that the caller must delete; a missing item gives null.
    std::unique_ptr<__FCNoInciOther> second(browser.LoadAnElement(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetItemNo(), 2);
    EXPECT_EQ(browser.LoadAnElement(9), nullptr);

    const struct {
        uint16_t from;
        int32_t stopAtIterate;
        Log log;
        int32_t result;
    } cases[] = {
        {2, 0, {"Iterate 2", "Iterate 3"}, 2},
        {1, 2, {"Iterate 1", "Iterate 2"}, 1},
        {3, 1, {"Iterate 3"}, 0},
        {9, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        LoggingHandler handler; // no pre- or post-processing here
        handler.stopAtIterate = c.stopAtIterate;
        EXPECT_EQ(browser.ToEndFrom(c.from, &handler), c.result);
        EXPECT_EQ(handler.log, c.log);
    }
}

// A host that says it moved on but did not would make every record walk endless.
TEST_F(BrowserTest, AHostThatDoesNotMoveOnEndsTheWalk) {
    PutMeasures({1, 2, 3});
    // From here the host reports success for the next measure but stays on the same record. The
    // walk has to notice the repeated item and end as if the records had run out, closing calls
    // included.
    sim::stallNextEData(kSOMS);
    MeasureBrowser browser;
    LoggingHandler handler;
    EXPECT_EQ(browser.ForEach(&handler), 1);
    EXPECT_EQ(
        handler.log,
        (Log{"PreProcess", "PreProcessIfExist", "Iterate 1", "PostProcessIfExist", "PostProcess"}));
    // The stall still holds, so counting, searching and walking from an item must each end after
    // the first measure.
    EXPECT_EQ(browser.GetCount(), 1);
    LoggingHandler matcher;
    // Measure 3 exists, so the null result shows that the search ended before reaching it.
    matcher.matchItem = 3;
    EXPECT_EQ(browser.FindFirst(&matcher), nullptr);
    EXPECT_EQ(browser.ToEndFrom(1, &handler), 1);
}

// Records (measure, staff) of every visit; the handler decides whether to go on.
class CellVisitor : public __FCBrowserRegionBase {
public:
    std::vector<std::pair<int32_t, int32_t>> visits;
    __FCBase* FindFirst(FCIteratorHandler*) override { return nullptr; }
    bool
    RegionIterateCellHandler(FCCell* cell, FCIteratorHandler* handler, FCMusicRegion*) override {
        // The cell is noted before the handler answers, so a stop at the third cell leaves three
        // visits but a result of 2.
        visits.emplace_back(cell->GetMeasure(), cell->GetStaff());
        return handler->Iterate(cell);
    }
};

using Visits = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(BrowserTest, ARegionIsVisitedMeasureByMeasureAndSlotBySlot) {
    // Puts staves 10, 20, 30 and 40 in slots 1 to 4. A region names slots while a cell reports the
    // staff, so slots 1-3 appear as 10, 20 and 30.
    PutList(0, {10, 20, 30, 40});
    const struct {
        const char* name;
        EREGION region;
        int32_t stopAtIterate;
        Visits visits;
        int32_t result;
    } cases[] = {
        {"measures 4-5 on slots 1-3",
         Span(0, 1, 3, 4, 5),
         0,
         {{4, 10}, {4, 20}, {4, 30}, {5, 10}, {5, 20}, {5, 30}},
         6},
        {"stopped at the third cell", Span(0, 1, 3, 4, 5), 3, {{4, 10}, {4, 20}, {4, 30}}, 2},
        {"one cell", Span(0, 4, 4, 2, 2), 0, {{2, 40}}, 1},
        {"reversed measures", Span(0, 1, 3, 5, 4), 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // FCMusicRegion takes a pointer to a record it may change, so it gets a local copy of the
        // const case, which must outlive it.
        EREGION record = c.region;
        FCMusicRegion region(&record);
        LoggingHandler handler;
        handler.stopAtIterate = c.stopAtIterate;
        CellVisitor browser;
        EXPECT_EQ(browser.ForEachInRegion(&handler, &region), c.result);
        EXPECT_EQ(browser.visits, c.visits);
        // rfind with position 0 tests for a prefix: a region walk calls Iterate and none of the
        // pre- or post-processing methods.
        for (const std::string& call : handler.log) EXPECT_EQ(call.rfind("Iterate", 0), 0u) << call;
    }
}

TEST_F(BrowserTest, AnEmptyRegionVisitsMeasureZeroAndForEachTheWholeDocument) {
    PutList(0, {10, 20});
    PutMeasures({1, 2, 3});
    LoggingHandler handler;
    CellVisitor empty;
    FCMusicRegion nothing;
    // A default region still yields one cell, in measure 0. Only the measure is checked; the staff
    // is left open.
    EXPECT_EQ(empty.ForEachInRegion(&handler, &nothing), 1);
    ASSERT_EQ(empty.visits.size(), 1u);
    EXPECT_EQ(empty.visits[0].first, 0);

    CellVisitor whole;
    // Three measures on two staves give 6 cells. The staff list and the measures together set the
    // extent, as no region is passed.
    EXPECT_EQ(whole.ForEach(&handler), 6);
    EXPECT_EQ(whole.visits, (Visits{{1, 10}, {1, 20}, {2, 10}, {2, 20}, {3, 10}, {3, 20}}));

    CellVisitor idle;
    // Without a handler or without a region nothing is visited and the result is 0.
    EXPECT_EQ(idle.ForEachInRegion(nullptr, &nothing), 0);
    EXPECT_EQ(idle.ForEachInRegion(&handler, nullptr), 0);
    EXPECT_TRUE(idle.visits.empty());
}

TEST_F(BrowserTest, BrowsersNameTheirClass) {
    MeasureBrowser records;
    CellVisitor cells;
    FCBrowserExpressions expressions;
    FCBrowserMidiExpressions midiExpressions;
    EXPECT_STREQ(records.ClassName(), "__FCBrowserBaseData");
    EXPECT_STREQ(cells.ClassName(), "__FCBrowserBase");
    EXPECT_STREQ(expressions.ClassName(), "__FCBrowserBase");
    EXPECT_STREQ(midiExpressions.ClassName(), "__FCBrowserBase");
}

} // namespace

namespace {

// Text expressions are stored under the first tag by measure and incidence, with the staff inside
// the record. MIDI expressions use the second, stored by staff, measure and incidence.
constexpr uint32_t kSODY = 0x534F4459;
constexpr uint32_t kDtME = 0x64744D45;

// A text expression of a measure attached to a staff, its position given as
// the two words the host keeps: the high half at byte 16, the low at byte 2.
void PutExpressionWords(
    uint16_t measure, uint16_t incidence, int16_t staff, uint16_t high, uint16_t low) {
    Bytes record = Zeros(24);
    Put16(record, 8, static_cast<uint16_t>(staff));
    Put16(record, 2, low);
    Put16(record, 16, high);
    sim::put(kSODY, measure, incidence, record);
}

void PutExpression(uint16_t measure, uint16_t incidence, int16_t staff, int32_t position) {
    PutExpressionWords(measure,
                       incidence,
                       staff,
                       static_cast<uint16_t>(static_cast<uint32_t>(position) >> 16),
                       static_cast<uint16_t>(position & 0xFFFF));
}

void PutMidiExpression(uint16_t staff, uint16_t measure, uint16_t incidence, int32_t position) {
    Bytes record = Zeros(10);
    // Here the position is a single 32-bit value at the start of the record; staff and measure are
    // only in the key.
    Put32(record, 0, static_cast<uint32_t>(position));
    sim::put(kDtME, staff, measure, incidence, record);
}

// Notes what it is handed as "m<measure> s<staff> p<position>".
class ExpressionLog : public FCIteratorHandler {
public:
    explicit ExpressionLog(int32_t stopAt = 0) : stopAt_(stopAt) {}
    std::vector<std::string> seen;
    std::vector<__FCBase*> objects;
    bool Iterate(__FCBase* element) override {
        objects.push_back(element);
        auto* data = dynamic_cast<__FCBaseData*>(element);
        const auto* record = static_cast<const uint8_t*>(data->GetDataPtr());
        std::string text;
        if (dynamic_cast<FCExpression*>(element)) {
            const int32_t position = static_cast<int32_t>(le::i16(record, 16)) * 65536 +
                                     static_cast<int32_t>(le::i16(record, 2));
            text = "m" + std::to_string(data->GetBlockWord(0)) + " s" +
                   std::to_string(le::i16(record, 8)) + " p" + std::to_string(position);
        } else {
            text = "m" + std::to_string(data->GetBlockWord(1)) + " s" +
                   std::to_string(data->GetBlockWord(0)) + " p" +
                   std::to_string(le::i32(record, 0));
        }
        seen.push_back(text);
        return static_cast<int32_t>(seen.size()) != stopAt_;
    }

private:
    int32_t stopAt_;
};

// Staves 10 and 20 in slots 1 and 2; the region runs from position 480 of
// measure 4 to position 70000 of measure 5.
class ExpressionBrowserTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        PutList(0, {10, 20});
        // Measure 6 exists, so an expression there is left out because of the region and not
        // because its measure is missing.
        PutMeasures({4, 5, 6});
        record_ = MakeRegion(0, 1, 4, 480, 0, 2, 5, 70000);
    }

    // A handler stopping at its stopAt-th element (0: never) is handed seen, and
    // the walk counts cells whole visits.
    struct WalkCase {
        int32_t stopAt;
        std::vector<std::string> seen;
        // Includes cells without any expression, but not the cell in which the handler stopped.
        int32_t cells;
    };
    template <class Browser>
    void ExpectWalks(const std::vector<WalkCase>& cases) {
        FCMusicRegion region(&record_);
        for (const WalkCase& c : cases) {
            SCOPED_TRACE(c.stopAt);
            // A new handler for each case, because its stop position is counted over everything it
            // has seen.
            ExpressionLog handler(c.stopAt);
            Browser browser;
            EXPECT_EQ(browser.ForEachInRegion(&handler, &region), c.cells);
            EXPECT_EQ(handler.seen, c.seen);
            // These browsers do not search: FindFirst gives null even though the region holds
            // expressions.
            EXPECT_EQ(browser.FindFirst(&handler), nullptr);
        }
    }

    EREGION record_;
};

TEST_F(ExpressionBrowserTest, TextExpressionsInsideTheRegionAreHandedOver) {
    PutExpression(4, 0, 10, 0); // before the region starts
    PutExpression(4, 1, 10, 480);
    PutExpression(4, 2, 30, 480); // a staff outside the region
    PutExpression(4, 3, 20, 960);
    PutExpression(5, 0, 20, 0);
    PutExpression(5, 1, 10, 65536);  // the high word counts
    PutExpression(5, 2, 10, 131072); // past the region's end
    PutExpression(6, 0, 10, 0);      // a measure outside the region
    // Both words are signed: a low word of 0xFFFF is -1, before the region's
    // start, and 1:0x8000 is 65536 - 32768, well before its end.
    PutExpressionWords(4, 4, 10, 0x0000, 0xFFFF);
    PutExpressionWords(5, 3, 20, 0x0001, 0x8000);
    ExpectWalks<FCBrowserExpressions>({
        {0, {"m4 s10 p480", "m4 s20 p960", "m5 s10 p65536", "m5 s20 p0", "m5 s20 p32768"}, 4},
        {2, {"m4 s10 p480", "m4 s20 p960"}, 1},
    });
}

TEST_F(ExpressionBrowserTest, MidiExpressionsInsideTheRegionAreHandedOver) {
    PutMidiExpression(10, 4, 0, 0);
    PutMidiExpression(10, 4, 1, 480);
    PutMidiExpression(10, 4, 2, 600);
    PutMidiExpression(20, 5, 0, 100);
    // One past the region's end at 70000, so it must be left out.
    PutMidiExpression(20, 5, 1, 70001);
    PutMidiExpression(10, 6, 0, 0);
    // All four cells count, including the two without MIDI expressions. The third element lies in
    // the last cell, so stopping there counts 3; stopping at the first, in the first cell, counts
    // 0.
    ExpectWalks<FCBrowserMidiExpressions>({
        {0, {"m4 s10 p480", "m4 s10 p600", "m5 s20 p100"}, 4},
        {3, {"m4 s10 p480", "m4 s10 p600", "m5 s20 p100"}, 3},
        {1, {"m4 s10 p480"}, 0},
    });
    // One object per cell, reloaded for each of its records.
    ExpressionLog handler;
    FCMusicRegion region(&record_);
    FCBrowserMidiExpressions browser;
    browser.ForEachInRegion(&handler, &region);
    // Guards the indexing below. The first two elements, at 480 and 600, belong to the same cell,
    // so they must share one address.
    ASSERT_GE(handler.objects.size(), 2u);
    EXPECT_EQ(handler.objects[0], handler.objects[1]);
}

} // namespace
