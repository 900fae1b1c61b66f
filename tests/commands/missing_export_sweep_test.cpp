// A host that lacks one export the commands call. The binding keeps every
// lookup for the life of the process, so each such host is an executable of
// its own: this file is built once per swept export, against a substitute
// host without it. Each menu item runs once on each example document; after
// every run the plug-in answered 1 (or 0 having changed nothing, where a split
// could not be put back), the user's part is current, no edit or
// clipboard is left open, no record changed that the command does not write
// on purpose, every part's systems still cover every measure once, in order,
// each with the staff list of the system its measures came from, and every
// measure lies in as many number regions as before.
//
// One run per case costs milliseconds, so every case runs in every test run,
// the larger documents too.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "tests/commands/sweep_cases.h"
#include "tests/commands/sweep_checks.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

// Whether this process's host module exports the name, found as the
// plug-in's binding finds it.
bool hostExports(const std::string& name) {
#if defined(_WIN32)
    HMODULE module = GetModuleHandleA("FINALE.EXE");
    return module && GetProcAddress(module, name.c_str()) != nullptr;
#else
    void* module = dlopen("FINALE.EXE", RTLD_NOW | RTLD_NOLOAD);
    if (!module) return false;
    const bool found = dlsym(module, name.c_str()) != nullptr;
    dlclose(module);
    return found;
#endif
}

std::vector<std::string> lackingSweptExports() {
    std::vector<std::string> lacking;
    for (const std::string& name : sweptExports()) {
        if (!hostExports(name)) lacking.push_back(name);
    }
    return lacking;
}

// The walks over the parts cannot learn the user's part from a host without
// FX_GetCurrentPartID; they end in the score, the part a user can always
// work in.
int16_t partAfter(const SweepCase& row, const std::string& lacking) {
    return lacking == "FX_GetCurrentPartID" ? 0 : row.part;
}

class MissingExportSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(MissingExportSweep, TheCommandLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    const std::vector<std::string> lacking = lackingSweptExports();
    ASSERT_EQ(lacking.size(), 1u) << "this executable's host must lack exactly one swept export";
    const std::string& missing = lacking.front();
    const SweepDocument document(row.document);
    ASSERT_TRUE(document.ok()) << document.error();

    document.restore(row.part);
    const Snapshot before = snapshot();
    const Layout layoutBefore = layoutOfEveryPart();
    ASSERT_EQ(layoutFault(layoutBefore), "") << "the example itself";
    const Numbering numberingBefore = numberingOfDocument();
    const DeliberateWrites deliberate(row);
    sim::clearTrace();
    const int32_t result = invoke(row.item, row.selection, row.hostVersion);

    const std::string run = "without " + missing;
    const std::set<RecordAt> changes = changed(before, snapshot());
    // The commands report failure for a selection they refuse, which none of
    // these is, and for a split whose writes the host refused and would not
    // let be put back. Without FX_SaveEData the first write of a split is
    // refused and so is putting it back: Start Rar Aveda may answer 0 there,
    // having changed nothing.
    if (row.item == kStartRarAveda && missing == "FX_SaveEData" && result == 0) {
        EXPECT_TRUE(changes.empty())
            << run << ": answered 0 after changing " << describe(*changes.begin());
    } else {
        EXPECT_EQ(result, 1) << run;
    }
    EXPECT_EQ(sim::countCalls(missing), 0) << run << ": the plug-in reached it all the same";
    EXPECT_EQ(sim::currentPart(), partAfter(row, missing)) << run;
    EXPECT_EQ(sim::openEdits(), 0) << run;
    EXPECT_EQ(sim::liveClipTokens(), 0) << run;
    for (const RecordAt& record : changes) {
        EXPECT_TRUE(deliberate.covers(record))
            << run << ": " << describe(record) << " changed, which the command leaves alone";
    }
    EXPECT_EQ(layoutFault(layoutBefore), "") << run;
    EXPECT_EQ(numberingFault(numberingBefore), "") << run;
}

INSTANTIATE_TEST_SUITE_P(Examples,
                         MissingExportSweep,
                         ::testing::ValuesIn(sweepCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace cmdtest
