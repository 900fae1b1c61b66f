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

    std::map<std::string, int32_t> seen;
    for (size_t k = 0; k < calls.size(); ++k) {
        const std::string& fn = calls[k].fn;
        const int32_t nth = ++seen[fn];
        const std::string run =
            "failing call " + std::to_string(k + 1) + " (" + fn + " #" + std::to_string(nth) + ")";
        document.restore(row.part);
        sim::failCall(fn, nth);
        const int32_t result = invoke(row.item, row.selection, row.hostVersion);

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
    }
}

INSTANTIATE_TEST_SUITE_P(Examples,
                         FaultSweep,
                         ::testing::ValuesIn(sweepCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The missing-export sweep judges its runs by what the full host's clean
// runs do: the exports they call are the ones it builds a host without (a
// command calling another would go unswept, one no longer called would be
// swept for nothing), and the records they change are within what it takes
// for the command's own writes. Every case, the larger ones too, since the
// missing-export sweep runs them all.
TEST(CleanRuns, AreWhatTheMissingExportSweepAssumes) {
    std::set<std::string> called;
    for (const SweepCase& row : sweepCases()) {
        const SweepDocument document(row.document);
        ASSERT_TRUE(document.ok()) << document.error();
        document.restore(row.part);
        const Snapshot before = snapshot();
        const DeliberateWrites deliberate(row);
        sim::clearTrace();
        ASSERT_EQ(invoke(row.item, row.selection, row.hostVersion), 1) << row.name;
        for (const sim::Call& call : sim::trace()) called.insert(call.fn);
        for (const RecordAt& record : changed(before, snapshot())) {
            EXPECT_TRUE(deliberate.covers(record))
                << row.name << ": " << describe(record) << " is written, but the missing-export "
                << "sweep would take it for a stray write";
        }
    }
    const std::set<std::string> swept(sweptExports().begin(), sweptExports().end());
    for (const std::string& name : called)
        EXPECT_TRUE(swept.count(name)) << name << " is called but not swept without";
    for (const std::string& name : swept)
        EXPECT_TRUE(called.count(name)) << name << " is swept without but never called";
}

} // namespace
} // namespace cmdtest
