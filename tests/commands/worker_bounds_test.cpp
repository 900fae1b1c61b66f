// The per-part workers take the start measure as a 32-bit value, while every
// measure field they write is 16-bit: a start outside 2..32767 must not be
// cut down to a measure that exists (65543 would become 7). The workers are
// built into this suite from the plug-in's source, since the host can only
// reach them with a 16-bit selection.
#include <gtest/gtest.h>

#include "framework/layout/measurenumberregions.h"
#include "plugin/kxnewpiece.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

TEST(WorkerBounds, StartsThatNoMeasureFieldCanHoldChangeNothing) {
    for (int32_t start : {65543, 32768, 1, 0, -7, -65529}) {
        sim::reset();
        putMeasures(12);
        putSystems({{1, 9, 120}, {9, 13, 0}});
        putRest({4, 12});
        putNumberRegion({1, 12, 1});
        const Snapshot before = snapshot();

        FCPartSystemSplitter systemSplitter(start);
        FCPartMMRestSplitter restSplitter(start);
        FCMeasureNumberRegionSplitter numberingSplitter(start);
        EXPECT_TRUE(systemSplitter.Iterate(nullptr));
        EXPECT_TRUE(restSplitter.Iterate(nullptr));
        FCMeasureNumberRegions regions;
        regions.LoadAll();
        EXPECT_EQ(regions.ForEach(&numberingSplitter), 1);

        EXPECT_EQ(snapshot(), before) << start;
    }
}

TEST(WorkerBounds, TheLargestStartIsStillCut) {
    sim::reset();
    putMeasures(32766);
    putSystems({{1, 32767, 120}});
    putRest({10, 32767});
    FCPartSystemSplitter systemSplitter(32766);
    FCPartMMRestSplitter restSplitter(32766);
    EXPECT_TRUE(systemSplitter.Iterate(nullptr));
    EXPECT_TRUE(restSplitter.Iterate(nullptr));
    EXPECT_EQ(getSystem(2)->first, 32766);
    EXPECT_EQ(getSystem(2)->end, 32767);
    EXPECT_EQ(restsOfPart(), (std::map<int16_t, int16_t>{{10, 32766}, {32766, 32767}}));
}

} // namespace
} // namespace cmdtest
