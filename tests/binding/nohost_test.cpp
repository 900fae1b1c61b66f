// A process where neither "FINALE.EXE" nor "FINDEMO.EXE" is loaded: the host
// module is null for good, every lookup finds nothing, and every binding
// function gives its missing-export result.
#include <gtest/gtest.h>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"

namespace {

class NoHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        answerModuleAs("FINALE.EXE", "");
        answerModuleAs("FINDEMO.EXE", "");
    }
    void SetUp() override { sim::reset(); }
};

TEST_F(NoHost, TheMissingModuleIsSearchedOnce) {
    EXPECT_EQ(GetFinaleHandle(), nullptr);
    EXPECT_EQ(GetFinaleHandle(), nullptr);
    EXPECT_EQ(moduleLookups("FINALE.EXE"), 1);
    EXPECT_EQ(moduleLookups("FINDEMO.EXE"), 1);
}

// The substitute host is loaded and exports these, but under no name the
// binding looks for, so the binding must not reach it.
TEST_F(NoHost, BindingFunctionsGiveTheirMissingResults) {
    kit::Block block = kit::itemBlock(1);
    uint32_t size = 0;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(FX_GetNextPartID(0, FRAMEWORK_VERSION), -1);
        EXPECT_EQ(FX_GetCurrentPartID(FRAMEWORK_VERSION), -1);
        EXPECT_EQ(FX_GetMaxLayers(FRAMEWORK_VERSION), 4);
        EXPECT_STREQ(FX_GetPartName(0, FRAMEWORK_VERSION), " ");
        EXPECT_EQ(FX_LoadEData(0x70664D4D, block.data(), nullptr, &size, FRAMEWORK_VERSION), 0);
        FX_SetCurrentPartID(1, FRAMEWORK_VERSION);
    }
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_EQ(sim::currentPart(), 0);
    for (const char* name : {"FX_GetNextPartID",
                             "FX_GetCurrentPartID",
                             "FX_GetMaxLayers",
                             "FX_GetPartName",
                             "FX_LoadEData",
                             "FX_SetCurrentPartID"}) {
        EXPECT_EQ(exportLookups(name), 1) << name;
    }
    EXPECT_EQ(moduleLookups("FINALE.EXE"), 1);
}

} // namespace
