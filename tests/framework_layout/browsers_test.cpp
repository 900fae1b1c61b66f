// Browsers: the order in which a record browser calls its handler, what it
// counts and hands over, and the cells a region browser visits.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/browsers.h"
#include "framework/measure.h"
#include "tests/framework_layout/regionfixture.h"

namespace {

constexpr uint32_t kSOMS = 0x534F4D53;

int32_t ItemOf(__FCBase* element) {
    auto* measure = dynamic_cast<FCMeasure*>(element);
    return measure ? measure->GetItemNo() : -1;
}

// Logs every call it gets, in order, with the item of the element handed over.
class LoggingHandler : public FCIteratorHandler {
public:
    std::vector<std::string> log;
    std::vector<__FCBase*> elements;
    bool preProcess = true;
    bool preProcessIfExist = true;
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
    bool Note(std::string call, bool answer) {
        log.push_back(std::move(call));
        return answer;
    }
    int32_t iterated_ = 0;
};

class MeasureBrowser : public __FCBrowserNoInciOther {
public:
    FCMeasure* CreateElement() override { return new FCMeasure; }
};

using Log = std::vector<std::string>;

class BrowserTest : public LayoutTest {
protected:
    static void PutMeasures(const std::vector<uint16_t>& items) {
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
    sim::stallNextEData(kSOMS);
    MeasureBrowser browser;
    LoggingHandler handler;
    EXPECT_EQ(browser.ForEach(&handler), 1);
    EXPECT_EQ(
        handler.log,
        (Log{"PreProcess", "PreProcessIfExist", "Iterate 1", "PostProcessIfExist", "PostProcess"}));
    EXPECT_EQ(browser.GetCount(), 1);
    LoggingHandler matcher;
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
        visits.emplace_back(cell->GetMeasure(), cell->GetStaff());
        return handler->Iterate(cell);
    }
};

using Visits = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(BrowserTest, ARegionIsVisitedMeasureByMeasureAndSlotBySlot) {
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
        EREGION record = c.region;
        FCMusicRegion region(&record);
        LoggingHandler handler;
        handler.stopAtIterate = c.stopAtIterate;
        CellVisitor browser;
        EXPECT_EQ(browser.ForEachInRegion(&handler, &region), c.result);
        EXPECT_EQ(browser.visits, c.visits);
        for (const std::string& call : handler.log) EXPECT_EQ(call.rfind("Iterate", 0), 0u) << call;
    }
}

TEST_F(BrowserTest, AnEmptyRegionVisitsMeasureZeroAndForEachTheWholeDocument) {
    PutList(0, {10, 20});
    PutMeasures({1, 2, 3});
    LoggingHandler handler;
    CellVisitor empty;
    FCMusicRegion nothing;
    EXPECT_EQ(empty.ForEachInRegion(&handler, &nothing), 1);
    ASSERT_EQ(empty.visits.size(), 1u);
    EXPECT_EQ(empty.visits[0].first, 0);

    CellVisitor whole;
    EXPECT_EQ(whole.ForEach(&handler), 6);
    EXPECT_EQ(whole.visits, (Visits{{1, 10}, {1, 20}, {2, 10}, {2, 20}, {3, 10}, {3, 20}}));

    CellVisitor idle;
    EXPECT_EQ(idle.ForEachInRegion(nullptr, &nothing), 0);
    EXPECT_EQ(idle.ForEachInRegion(&handler, nullptr), 0);
    EXPECT_TRUE(idle.visits.empty());
}

TEST_F(BrowserTest, BrowsersNameTheirClass) {
    MeasureBrowser records;
    CellVisitor cells;
    EXPECT_STREQ(records.ClassName(), "__FCBrowserBaseData");
    EXPECT_STREQ(cells.ClassName(), "__FCBrowserBase");
}

} // namespace
