// Cells: the duration of a cell's entries layer by layer, the cells of a
// region, and the measures of a region.
#include <memory>
#include <vector>

#include "framework/layout/cells.h"
#include "framework/layout/measures.h"
#include "tests/framework_layout/regionfixture.h"

namespace {

constexpr uint32_t kSOMS = 0x534F4D53;

// Gives copies of the matching calls in the order they were made, so a test can check the sequence
// as well as the number.
std::vector<sim::Call> CallsOf(const std::string& fn) {
    std::vector<sim::Call> calls;
    for (const sim::Call& call : sim::trace())
        if (call.fn == fn) calls.push_back(call);
    return calls;
}

// Only the duration differs between entries here; the remaining fields are the same in each one.
sim::Entry Lasting(int32_t duration) { return sim::Entry{duration, 0, {{0, 0, 1, 0}}}; }

// Staff 20 sits in slot 2. Its measure 3 has layers 0 (three entries, 3072
// in all), 1 (4096, hidden) and 2 (1024); layer 3 is empty.
class EntryDurationTest : public LayoutTest {
protected:
    // The base set-up has to come first: it resets the host, which would drop a staff list or
    // entries put in earlier.
    void SetUp() override {
        LayoutTest::SetUp();
        PutList(0, {10, 20});
        sim::setEntries(20, 3, 0, {Lasting(1024), Lasting(1024), Lasting(1024)});
        sim::setEntries(20, 3, 1, {Lasting(4096)});
        sim::setEntries(20, 3, 2, {Lasting(512), Lasting(512)});
        // Hiding layer 1 matters only to the argument 0, which asks for the shown layers. The
        // layer still gives 4096 when it is asked for by number or when all layers are measured.
        sim::setLayerShown(1, false);
    }
};

TEST_F(EntryDurationTest, TheLongestCountedLayerIsTheCellsDuration) {
    const struct {
        int32_t layer;
        int32_t duration;
        std::vector<int64_t> loadedLayers;
        int32_t frames;    // handed out, measured and freed
        int32_t showAsked; // only the shown layers ask whether a layer shows
    } cases[] = {
        {-1, 4096, {0, 1, 2, 3}, 3, 0},
        {0, 3072, {0, 2, 3}, 2, 4}, // the shown layers
        {1, 3072, {0}, 1, 0},
        {2, 4096, {1}, 1, 0},
        {3, 1024, {2}, 1, 0},
        {4, 0, {3}, 0, 0},
        {5, 0, {}, 0, 0},
        {-2, 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        sim::clearTrace();
        FCCell cell(3, 20);
        EXPECT_EQ(cell.CalcEntryDuration(c.layer), c.duration);
        std::vector<int64_t> layers;
        for (const sim::Call& load : CallsOf("FX_LoadTGF")) {
            EXPECT_EQ(load.args, (std::vector<int64_t>{0, 2, 3, load.args[3], 1}));
            EXPECT_EQ(load.version, 0x0F000200u);
            layers.push_back(load.args[3]);
        }
        EXPECT_EQ(layers, c.loadedLayers);
        // Asked again before every layer, and once more to end.
        EXPECT_EQ(sim::countCalls("FX_GetMaxLayers"), 5);
        EXPECT_EQ(sim::countCalls("FX_FreeTGF"), c.frames);
        EXPECT_EQ(sim::countCalls("FX_GetTGFDuration"), c.frames);
        EXPECT_EQ(sim::countCalls("FX_GetShowLayer"), c.showAsked);
    }
}

// At most one frame is held at a time. The sequence ends in a load without a free because layer 3
// is empty and gives no frame to release.
TEST_F(EntryDurationTest, EachFrameIsFreedBeforeTheNextIsLoaded) {
    FCCell cell(3, 20);
    cell.CalcEntryDuration(-1);
    std::vector<std::string> order;
    for (const sim::Call& call : sim::trace())
        if (call.fn == "FX_LoadTGF" || call.fn == "FX_FreeTGF") order.push_back(call.fn);
    EXPECT_EQ(order,
              (std::vector<std::string>{"FX_LoadTGF",
                                        "FX_FreeTGF",
                                        "FX_LoadTGF",
                                        "FX_FreeTGF",
                                        "FX_LoadTGF",
                                        "FX_FreeTGF",
                                        "FX_LoadTGF"}));
}

TEST_F(EntryDurationTest, AHostWithoutLayersOrFramesMeasuresNothing) {
    FCCell cell(3, 20);
    sim::setMaxLayers(0);
    EXPECT_EQ(cell.CalcEntryDuration(-1), 0);
    EXPECT_EQ(sim::countCalls("FX_LoadTGF"), 0);
    // A negative layer count has to act like zero and not start the loop.
    sim::setMaxLayers(-3);
    EXPECT_EQ(cell.CalcEntryDuration(-1), 0);
    // Puts the normal layer count back; the next expectation needs the layers to be walked again.
    sim::clearHooks();

    // A layer that fails to load is passed over and the walk goes on: with the 4096 of layer 1
    // gone, the longest left is the 3072 of layer 0.
    sim::failCall("FX_LoadTGF", 2); // layer 1, the longest, gives no frame
    EXPECT_EQ(cell.CalcEntryDuration(-1), 3072);
    // No entries were set for measure 4, nor for staff 10 below, so both cells come out as 0
    // without an error.
    FCCell empty(4, 20);
    EXPECT_EQ(empty.CalcEntryDuration(-1), 0);
    FCCell elsewhere(3, 10);
    EXPECT_EQ(elsewhere.CalcEntryDuration(-1), 0);
}

class CellsTest : public LayoutTest {};

using Cells = std::vector<std::pair<int32_t, int32_t>>;

Cells CellsOf(FCCells& cells) {
    Cells out;
    for (int32_t i = 0; i < cells.GetCount(); ++i) {
        auto* cell = dynamic_cast<FCCell*>(cells.GetItemAt(i));
        out.emplace_back(cell->GetMeasure(), cell->GetStaff());
    }
    return out;
}

// Counts the cells it is handed and stops at the given one.
class CellCounter : public FCIteratorHandler {
public:
    // The default of 0 never stops a walk, since the size is compared after the cell has been
    // added and is then at least 1.
    explicit CellCounter(int32_t stopAt = 0) : stopAt_(stopAt) {}
    Cells seen;
    bool Iterate(__FCBase* element) override {
        auto* cell = dynamic_cast<FCCell*>(element);
        seen.emplace_back(cell->GetMeasure(), cell->GetStaff());
        // False ends the walk. The cell that causes the stop is already in seen.
        return static_cast<int32_t>(seen.size()) != stopAt_;
    }

private:
    int32_t stopAt_;
};

TEST_F(CellsTest, ARegionBecomesItsCellsInWalkOrder) {
    PutList(0, {3, 7, 3});
    // Slots 1 to 3 and measures 4 to 5. The walk takes all slots of one measure before the next
    // measure, and staff 3 yields two cells per measure because it fills slots 1 and 3: two
    // measures by three slots make six cells.
    EREGION record = Span(0, 1, 3, 4, 5);
    FCMusicRegion region(&record);
    FCCells cells;
    cells.ApplyRegion(&region);
    EXPECT_EQ(CellsOf(cells), (Cells{{4, 3}, {4, 7}, {4, 3}, {5, 3}, {5, 7}, {5, 3}}));

    // Slot 2 alone, in measure 1, which holds staff 7.
    EREGION one = Span(0, 2, 2, 1, 1);
    FCMusicRegion single(&one);
    cells.ApplyRegion(&single); // the earlier cells are released
    EXPECT_EQ(CellsOf(cells), (Cells{{1, 7}}));
    // A default region is not the same as no region: it still gives one cell, at measure 0,
    // whereas a null region leaves the collection empty.
    FCMusicRegion nothing;
    cells.ApplyRegion(&nothing);
    ASSERT_EQ(cells.GetCount(), 1);
    EXPECT_EQ(CellsOf(cells)[0].first, 0);
    cells.ApplyRegion(nullptr);
    EXPECT_EQ(cells.GetCount(), 0);
}

TEST_F(CellsTest, WalksAtOneMeasureOrOneStaffSkipTheOthers) {
    PutList(0, {3, 7, 3});
    EREGION record = Span(0, 1, 3, 4, 5);
    FCMusicRegion region(&record);
    FCCells cells;
    cells.ApplyRegion(&region);
    const struct {
        const char* name;
        bool byStaff;
        int32_t value;
        int32_t stopAt;
        Cells seen;
        // The number of cells the handler accepted. A cell whose Iterate returns false is not
        // counted, so a walk stopped at the second cell gives 1 although two were seen.
        int32_t result;
    } cases[] = {
        {"staff 3", true, 3, 0, {{4, 3}, {4, 3}, {5, 3}, {5, 3}}, 4},
        {"staff 7", true, 7, 0, {{4, 7}, {5, 7}}, 2},
        {"staff 3, stopped at the second", true, 3, 2, {{4, 3}, {4, 3}}, 1},
        {"staff 9", true, 9, 0, {}, 0},
        {"measure 5", false, 5, 0, {{5, 3}, {5, 7}, {5, 3}}, 3},
        {"measure 6", false, 6, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellCounter counter(c.stopAt);
        const int32_t result = c.byStaff ? cells.ForEachAtStaff(c.value, &counter)
                                         : cells.ForEachAtMeasure(c.value, &counter);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(counter.seen, c.seen);
    }
    // Without a handler nothing is walked and the count is 0, even though four cells match staff
    // 3.
    EXPECT_EQ(cells.ForEachAtStaff(3, nullptr), 0);
}

// Measure numbers with no stored record are left out, and a gap does not end the load: with 3
// missing, the span 1 to 5 still reaches 4 and 5. The all-zero region covers measure 0 alone, so
// only that record is held.
TEST_F(CellsTest, ARegionsMeasuresAreTheOnesThatLoad) {
    const struct {
        const char* name;
        std::vector<uint16_t> stored;
        EREGION region;
        std::vector<uint16_t> held;
    } cases[] = {
        {"measures 1-10 of five", {1, 2, 3, 4, 5}, Span(0, 1, 1, 1, 10), {1, 2, 3, 4, 5}},
        {"a gap", {1, 2, 4, 5}, Span(0, 1, 1, 1, 5), {1, 2, 4, 5}},
        {"inside", {1, 2, 3, 4, 5}, Span(0, 1, 1, 2, 3), {2, 3}},
        {"empty", {0, 1, 2}, EREGION{}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets the host once per test, not once per row; without this, measures
        // stored by an earlier row would still load here.
        sim::reset();
        for (uint16_t m : c.stored) sim::put(kSOMS, m, 0, Pattern(26));
        EREGION record = c.region;
        FCMusicRegion region(&record);
        FCMeasures measures;
        measures.LoadRegion(&region);
        measures.LoadRegion(&region); // a reload replaces, it does not add
        std::vector<uint16_t> held;
        for (int32_t i = 0; i < measures.GetCount(); ++i) {
            auto* measure = dynamic_cast<FCMeasure*>(measures.GetItemAt(i));
            held.push_back(measure->GetItemNo());
            EXPECT_EQ(Bytes(static_cast<uint8_t*>(measure->GetDataPtr()),
                            static_cast<uint8_t*>(measure->GetDataPtr()) + 26),
                      Pattern(26));
        }
        EXPECT_EQ(held, c.held);
    }
    FCMeasures measures;
    measures.LoadRegion(nullptr);
    EXPECT_EQ(measures.GetCount(), 0);
}

} // namespace
