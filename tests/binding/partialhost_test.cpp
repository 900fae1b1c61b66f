// A host that lacks only FX_CountParts and FX_StartFinaleEdit.
#include <gtest/gtest.h>

#include "hostbinding/finalepdk.h"
#include "simhost/simhost.h"

namespace {

TEST(PartialHost, CountPartsIsMinusOneWithoutTheExport) {
    sim::reset();
    sim::addPart(1);
    EXPECT_EQ(FX_CountParts(FRAMEWORK_VERSION), -1);
    EXPECT_TRUE(sim::trace().empty());
}

// The end still reaches the host that has it, though the start never did.
TEST(PartialHost, EndAfterAStartWithoutExportGoesToTheHost) {
    sim::reset();
    FinaleEditDepth = 0;
    EXPECT_EQ(FX_StartFinaleEdit("Split", FRAMEWORK_VERSION), 0);
    EXPECT_EQ(FinaleEditDepth, 1);
    EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 0); // the host has nothing open
    EXPECT_EQ(FinaleEditDepth, 0);
    EXPECT_EQ(sim::countCalls("FX_EndFinaleEdit"), 1);
    EXPECT_EQ(sim::trace().size(), 1u);
}

} // namespace
