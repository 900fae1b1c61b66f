// FinaleExtensionInvoke: which item runs for which index, what it returns, and
// the one layout request that follows a successful Start Rar Aveda.
#include <gtest/gtest.h>

#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

enum class Ran { Nothing, StartRarAveda, FixIndent };

// Systems 1 [1,9) and 2 [9,17): Start Rar Aveda at 5 adds a system, Fix
// Indent over 5..12 flattens system 2's indent.
void putScore() {
    sim::reset();
    putMeasures(16);
    putSystems({{1, 9, 100}, {9, 17, 60}});
}

Ran whatRan(const Snapshot& before) {
    if (snapshot() == before) return Ran::Nothing;
    if (sim::keys(kSystemTag).size() == 3) return Ran::StartRarAveda;
    if (getSystem(2)->indent == 0) return Ran::FixIndent;
    ADD_FAILURE() << "the document changed in an unexpected way";
    return Ran::Nothing;
}

struct IndexCase {
    int32_t index;
    int32_t result;
    Ran ran;
};

TEST(Dispatch, OnlyTheLowSixteenBitsOfTheIndexChooseTheItem) {
    const IndexCase cases[] = {
        {0, 1, Ran::StartRarAveda},
        {1, 1, Ran::FixIndent},
        {2, 0, Ran::Nothing},
        {-1, 0, Ran::Nothing},
        {0x7FFF, 0, Ran::Nothing},
        {-32768, 0, Ran::Nothing},
        {0x10000, 1, Ran::StartRarAveda},
        {0x10001, 1, Ran::FixIndent},
        {-65536, 1, Ran::StartRarAveda}, // 0xFFFF0000
        {0x7FFF0002, 0, Ran::Nothing},
    };
    for (const IndexCase& c : cases) {
        putScore();
        const Snapshot before = snapshot();
        EXPECT_EQ(invoke(c.index, {5, 12}), c.result) << "index " << c.index;
        EXPECT_EQ(whatRan(before), c.ran) << "index " << c.index;
    }
}

TEST(Dispatch, RefusedStartRequestsNoLayout) {
    for (Selection selection : {Selection{1, 4}, Selection{0, 0}, Selection{-5, 3}}) {
        putScore();
        const Snapshot before = snapshot();
        EXPECT_EQ(invoke(kStartRarAveda, selection), 0) << selection.start;
        EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), 0) << selection.start;
        EXPECT_EQ(sim::countCalls("FX_SaveEData") + sim::countCalls("FX_CreateEData"), 0);
        EXPECT_EQ(snapshot(), before) << selection.start;
    }
}

TEST(Dispatch, SuccessfulStartEndsWithAFullLayout) {
    putScore();
    ASSERT_EQ(invoke(kStartRarAveda, {5, 5}), 1);
    // The splitter lays the score out before and after its work; the dispatch once more.
    EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), 3);
    const sim::Call& last = sim::trace().back();
    EXPECT_EQ(last.fn, "FX_UpdateLayout");
    EXPECT_EQ(last.args, (std::vector<int64_t>{1, 0}));
    EXPECT_EQ(last.version, 0x0F000200u);
}

TEST(Dispatch, NoRegionRunsNothing) {
    putScore();
    for (int32_t index : {kStartRarAveda, kFixIndent}) {
        plugin().version(kHostVersion2012);
        EXPECT_EQ(plugin().invoke(0, index, nullptr, 0), 0);
        EXPECT_TRUE(sim::trace().empty()) << "index " << index;
    }
}

// Every host call in the trace came from the plug-in, which found the host's
// functions by their export names in the running FINALE.EXE.
TEST(Dispatch, ReachesTheHostThroughItsExportedFunctions) {
    putScore();
    ASSERT_EQ(invoke(kStartRarAveda, {5, 5}), 1);
    const auto& calls = sim::trace();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().fn, "FX_GetCurrentEnigmaDocument");
    for (const char* fn : {"FX_GetNextPartID",
                           "FX_GetCurrentPartID",
                           "FX_SetCurrentPartID",
                           "FX_LoadEData",
                           "FX_NextEData",
                           "FX_SaveEData",
                           "FX_CreateEData"}) {
        EXPECT_GT(sim::countCalls(fn), 0) << fn;
    }
    for (const sim::Call& call : calls) {
        if (call.fn == "FX_GetNextPartID" || call.fn == "FX_UpdateLayout") {
            EXPECT_EQ(call.version, 0x0F000200u) << call.fn;
        }
    }
}

} // namespace
} // namespace cmdtest
