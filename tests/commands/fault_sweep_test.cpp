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

#include <cstdio>
#include <map>
#include <memory>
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

// The document a case starts from, and the rule every run of it with some
// host calls failing is judged by: the plug-in answered 0 or 1, the user's
// part is current, no edit or clipboard is open, no record changed that the
// clean run did not change, the layout and the numbering are sound; an
// answer of 1 comes with the command's whole result, an answer of 0 with the
// document as it was, unless a write was refused, which may have been a
// put-back (such runs are counted).
class SweptCase {
public:
    explicit SweptCase(const SweepCase& row) : _row(row), _document(row.document) {}

    // The clean run; false, with a failure, where it does not succeed.
    bool runClean() {
        if (!_document.ok()) {
            ADD_FAILURE() << _document.error();
            return false;
        }
        _document.restore(_row.part);
        _before = snapshot();
        _deliberate = std::make_unique<DeliberateWrites>(_row);
        _layoutBefore = layoutOfEveryPart();
        EXPECT_EQ(layoutFault(_layoutBefore), "") << "the example itself";
        _numberingBefore = numberingOfDocument();
        sim::clearTrace();
        const int32_t result = invoke(_row.item, _row.selection, _row.hostVersion);
        EXPECT_EQ(result, 1);
        _calls = sim::trace();
        _written = changed(_before, snapshot());
        EXPECT_EQ(fullResultFault(_row, _before), "") << "the clean run";
        return result == 1;
    }

    const SweepDocument& document() const { return _document; }
    const std::vector<sim::Call>& calls() const { return _calls; }

    RunJudge judge() {
        return [this](const FailedRun& run) { judge(run); };
    }

    // How many runs answered 1, 0 with the document as it was, and 0 with a
    // refused write left in it.
    std::string tally() const {
        return std::to_string(_done) + " done, " + std::to_string(_unchanged) + " refused, " +
               std::to_string(_putBackRefused) + " with a put-back refused";
    }

private:
    void judge(const FailedRun& run) {
        EXPECT_TRUE(run.result == 0 || run.result == 1) << run.name << ": result " << run.result;
        // A host that refuses to switch parts may keep the walk from coming back.
        if (!run.refusedPutBack) {
            EXPECT_EQ(sim::currentPart(), _row.part) << run.name;
        }
        EXPECT_EQ(sim::openEdits(), 0) << run.name;
        EXPECT_EQ(sim::liveClipTokens(), 0) << run.name;
        const std::set<RecordAt> changes = changed(_before, snapshot());
        if (run.result == 0 && !changes.empty()) {
            // Only a refused put-back leaves a change behind an answer of 0,
            // and then the records are what the refusals made of them: any
            // the command writes on purpose, even those its clean run wrote
            // back as they were.
            ++_putBackRefused;
            EXPECT_TRUE(run.refusedPutBack)
                << run.name << ": answered 0 after changing " << describe(*changes.begin());
            for (const auto& record : changes) {
                EXPECT_TRUE(_deliberate->covers(record))
                    << run.name << ": " << describe(record) << " changed, which the command "
                    << "leaves alone";
            }
            return;
        }
        for (const auto& record : changes) {
            EXPECT_TRUE(_written.count(record)) << run.name << ": " << describe(record)
                                                << " changed, which the command leaves alone";
        }
        EXPECT_EQ(layoutFault(_layoutBefore), "") << run.name;
        EXPECT_EQ(numberingFault(_numberingBefore), "") << run.name;
        if (run.result == 1) {
            ++_done;
            EXPECT_EQ(fullResultFault(_row, _before), "") << run.name << ": answered 1";
        } else {
            ++_unchanged;
        }
    }

    SweepCase _row;
    SweepDocument _document;
    Snapshot _before;
    Layout _layoutBefore;
    Numbering _numberingBefore;
    std::vector<sim::Call> _calls;
    std::set<RecordAt> _written;
    std::unique_ptr<DeliberateWrites> _deliberate;
    int _done = 0, _unchanged = 0, _putBackRefused = 0;
};

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryFailedHostCallLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    if (row.large && !sweepAll()) GTEST_SKIP() << "a larger document: KX_SWEEP=all sweeps it";
    SweptCase swept(row);
    ASSERT_TRUE(swept.runClean());
    runWithEachCallFailing(row, swept.document(), swept.calls(), swept.judge());
    std::printf("[ figures  ] %s, one call failing: %s\n", row.name, swept.tally().c_str());
}

// Two consecutive calls failing: a refusal read as the end of a walk and the
// read that checks it refused too, a write refused and its put-back with it.
// ./kx test sweeps one pair in kSlice on the small examples; KX_SWEEP=all
// every pair on every example.
constexpr size_t kSlice = 7;

size_t sliceEvery() { return sweepAll() ? 1 : kSlice; }

TEST_P(FaultSweep, EveryPairOfConsecutiveFailedCallsLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    if (row.large && !sweepAll()) GTEST_SKIP() << "a larger document: KX_SWEEP=all sweeps it";
    SweptCase swept(row);
    ASSERT_TRUE(swept.runClean());
    runWithEachPairFailing(row, swept.document(), swept.calls(), swept.judge(), sliceEvery());
    std::printf("[ figures  ] %s, two calls failing: %s\n", row.name, swept.tally().c_str());
}

// A host that has begun to refuse an export: each export the clean run
// calls, failing for good from each of its calls on.
TEST_P(FaultSweep, EveryExportFailingForGoodLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    if (row.large && !sweepAll()) GTEST_SKIP() << "a larger document: KX_SWEEP=all sweeps it";
    SweptCase swept(row);
    ASSERT_TRUE(swept.runClean());
    runWithEachExportFailingFrom(row, swept.document(), swept.calls(), swept.judge(), sliceEvery());
    std::printf(
        "[ figures  ] %s, an export failing for good: %s\n", row.name, swept.tally().c_str());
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
        runWithEachCallFailing(row, document, calls, [&](const FailedRun& run) {
            note(std::string(row.name) + " " + run.name);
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
