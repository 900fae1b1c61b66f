// Every host call a command makes can fail. For each menu item on each
// example document the command is run once cleanly, then once per call it
// made, with exactly that call failing. After every run the plug-in has
// returned, the part the user worked in is current again, no edit or
// clipboard is left open, no record is changed that the clean run did not
// change, every part's systems still cover every measure once, in order,
// each with the staff list of the system its measures came from, and every
// measure lies in as many number regions as before.
// The small examples run in every test run; KX_SWEEP=all (./kx sweep) adds
// the larger ones.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/commands/sweep_cases.h"
#include "tests/commands/sweep_checks.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryFailedHostCallLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    if (row.large && !sweepAll()) GTEST_SKIP() << "a larger document: KX_SWEEP=all sweeps it";
    const SweepDocument document(row.document);
    ASSERT_TRUE(document.ok()) << document.error();

    document.restore(row.part);
    const Snapshot before = snapshot();
    const auto layoutBefore = layoutOfEveryPart();
    ASSERT_EQ(layoutFault(layoutBefore), "") << "the example itself";
    const Numbering numberingBefore = numberingOfDocument();
    sim::clearTrace();
    ASSERT_EQ(invoke(row.item, row.selection, row.hostVersion), 1);
    const std::vector<sim::Call> calls = sim::trace();
    const auto written = changed(before, snapshot());

    runWithEachCallFailing(row, document, calls, [&](const std::string& run, int32_t result) {
        EXPECT_TRUE(result == 0 || result == 1) << run << ": result " << result;
        EXPECT_EQ(sim::currentPart(), row.part) << run;
        EXPECT_EQ(sim::openEdits(), 0) << run;
        EXPECT_EQ(sim::liveClipTokens(), 0) << run;
        for (const auto& record : changed(before, snapshot())) {
            EXPECT_TRUE(written.count(record))
                << run << ": " << describe(record) << " changed, which the command leaves alone";
        }
        EXPECT_EQ(layoutFault(layoutBefore), "") << run;
        EXPECT_EQ(numberingFault(numberingBefore), "") << run;
    });
}

INSTANTIATE_TEST_SUITE_P(Examples,
                         FaultSweep,
                         ::testing::ValuesIn(sweepCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The missing-export sweep judges its runs by what the full host's clean
// runs write: within what it takes for the command's own writes. Every case,
// the larger ones too, since the missing-export sweep runs them all.
TEST(CleanRuns, AreWhatTheMissingExportSweepAssumes) {
    for (const SweepCase& row : sweepCases()) {
        const SweepDocument document(row.document);
        ASSERT_TRUE(document.ok()) << document.error();
        document.restore(row.part);
        const Snapshot before = snapshot();
        const DeliberateWrites deliberate(row);
        ASSERT_EQ(invoke(row.item, row.selection, row.hostVersion), 1) << row.name;
        for (const RecordAt& record : changed(before, snapshot())) {
            EXPECT_TRUE(deliberate.covers(record))
                << row.name << ": " << describe(record) << " is written, but the missing-export "
                << "sweep would take it for a stray write";
        }
    }
}

// The exports the missing-export sweep builds a host without are those the
// commands call in any run of the fault sweep, clean or with a call failing:
// an export reached only on the way out of a failure is swept as well, one
// called nowhere would be swept for nothing. The larger documents' runs
// with a failing call, like their fault sweep, only with KX_SWEEP=all.
TEST(SweptExports, AreTheOnesTheFaultSweepsRunsCall) {
    std::map<std::string, std::string> calledFirstIn;
    const auto note = [&](const std::string& run) {
        for (const sim::Call& call : sim::trace()) calledFirstIn.emplace(call.fn, run);
    };
    for (const SweepCase& row : sweepCases()) {
        const SweepDocument document(row.document);
        ASSERT_TRUE(document.ok()) << document.error();
        document.restore(row.part);
        sim::clearTrace();
        ASSERT_EQ(invoke(row.item, row.selection, row.hostVersion), 1) << row.name;
        const std::vector<sim::Call> calls = sim::trace();
        note(std::string(row.name) + " clean");
        if (row.large && !sweepAll()) continue;
        runWithEachCallFailing(row, document, calls, [&](const std::string& run, int32_t) {
            note(std::string(row.name) + " " + run);
        });
    }
    const std::set<std::string> swept(sweptExports().begin(), sweptExports().end());
    for (const auto& [name, run] : calledFirstIn)
        EXPECT_TRUE(swept.count(name))
            << name << " is called (" << run << ") but not swept without";
    for (const std::string& name : swept)
        EXPECT_TRUE(calledFirstIn.count(name)) << name << " is swept without but never called";
}

} // namespace
} // namespace cmdtest
