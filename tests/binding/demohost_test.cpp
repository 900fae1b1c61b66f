// A process where "FINALE.EXE" is not loaded and "FINDEMO.EXE" is: the
// binding takes the second name's module as the host and stays with it.
#include <gtest/gtest.h>

#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"
#include "simhost/simhost.h"

namespace {

class DemoHost : public ::testing::Test {
protected:
    // The substitute host plays the demo: its module answers to FINDEMO.EXE only.
    static void SetUpTestSuite() {
        answerModuleAs("FINALE.EXE", "");
        answerModuleAs("FINDEMO.EXE", "FINALE.EXE");
    }
};

TEST_F(DemoHost, FindemoIsTheHostWhenFinaleIsMissing) {
    const platform::ModuleHandle host = GetFinaleHandle();
    EXPECT_EQ(GetFinaleHandle(), host);
    EXPECT_EQ(moduleLookups("FINALE.EXE"), 1);
    EXPECT_EQ(moduleLookups("FINDEMO.EXE"), 1);
    EXPECT_NE(host, nullptr);
    EXPECT_EQ(host, platform::FindLoadedModule("FINDEMO.EXE"));
}

TEST_F(DemoHost, CallsReachTheDemoHost) {
    sim::reset();
    sim::addPart(4);
    EXPECT_EQ(FX_GetNextPartID(0, FRAMEWORK_VERSION), 4);
    EXPECT_EQ(sim::countCalls("FX_GetNextPartID"), 1);
    EXPECT_EQ(moduleLookups("FINALE.EXE"), 1);
}

} // namespace
