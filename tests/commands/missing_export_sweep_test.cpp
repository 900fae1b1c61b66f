// A host that lacks one export the commands call. The binding keeps every
// lookup for the life of the process, so each such host is an executable of
// its own: this file is built once per swept export, against a substitute
// host without it. Each menu item runs once on each example document, then
// once more per host call that run made, with exactly that call failing as
// well. After every run the plug-in answered 1, or 0 having changed nothing
// (unless the host refused a write, which may be a put-back), the missing export
// was never called, the user's part is current, no edit or clipboard is left
// open, no record changed that the command does not write on purpose, every
// part's systems still cover every measure once, in order, each with the
// staff list of the system its measures came from, and every measure lies in
// as many number regions as before.
//
// One run per case costs milliseconds, so every case runs in every test run,
// the larger documents too; KX_SWEEP=all (./kx sweep) adds their runs with a
// failing call.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/commands/sweep_cases.h"
#include "tests/commands/sweep_checks.h"
#include "tests/support/hostexports.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

using kit::hostExports;

std::vector<std::string> lackingSweptExports() {
    std::vector<std::string> lacking;
    for (const std::string& name : sweptExports()) {
        if (!hostExports(name)) lacking.push_back(name);
    }
    return lacking;
}

// The walks over the parts cannot learn the user's part from a host without
// FX_GetCurrentPartID; they end in the score, the part a user can always
// work in. A command that stops before it switches parts leaves the user's
// part current.
int16_t partAfter(const SweepCase& row, const std::string& lacking) {
    const bool switched = sim::countCalls("FX_SetCurrentPartID") > 0;
    return lacking == "FX_GetCurrentPartID" && switched ? 0 : row.part;
}

// The document before a run, and what every run in this host must leave of it.
class SoundRun {
public:
    SoundRun(const SweepCase& row, std::string missing)
        : _row(row), _missing(std::move(missing)), _before(snapshot()),
          _layoutBefore(layoutOfEveryPart()), _numberingBefore(numberingOfDocument()),
          _deliberate(row) {}

    const std::string& missing() const { return _missing; }
    const Snapshot& before() const { return _before; }
    std::string exampleFault() const { return layoutFault(_layoutBefore); }

    // A command that cannot do all of its work in a host without the export
    // answers 0, and must then have changed nothing, unless a write was
    // refused (refusedPutBack), which may have been the putting back itself.
    void expectSound(const std::string& run, int32_t result, bool refusedPutBack) const {
        const std::set<RecordAt> changes = changed(_before, snapshot());
        const bool writesRefused = refusedPutBack || isPutBackExport(_missing);
        EXPECT_TRUE(result == 0 || result == 1) << run << ": result " << result;
        if (result == 0 && !writesRefused) {
            EXPECT_TRUE(changes.empty())
                << run << ": answered 0 after changing " << describe(*changes.begin());
        }
        EXPECT_EQ(sim::countCalls(_missing), 0) << run << ": the plug-in reached it all the same";
        EXPECT_EQ(sim::currentPart(), partAfter(_row, _missing)) << run;
        EXPECT_EQ(sim::openEdits(), 0) << run;
        EXPECT_EQ(sim::liveClipTokens(), 0) << run;
        for (const RecordAt& record : changes) {
            EXPECT_TRUE(_deliberate.covers(record))
                << run << ": " << describe(record) << " changed, which the command leaves alone";
        }
        EXPECT_EQ(layoutFault(_layoutBefore), "") << run;
        EXPECT_EQ(numberingFault(_numberingBefore), "") << run;
    }

private:
    SweepCase _row;
    std::string _missing;
    Snapshot _before;
    Layout _layoutBefore;
    Numbering _numberingBefore;
    DeliberateWrites _deliberate;
};

class MissingExportSweep : public ::testing::TestWithParam<SweepCase> {
protected:
    // This executable's missing export; empty, with a failure, when its host
    // does not lack exactly one swept export.
    static std::string lackingExport() {
        const std::vector<std::string> lacking = lackingSweptExports();
        EXPECT_EQ(lacking.size(), 1u)
            << "this executable's host must lack exactly one swept export";
        return lacking.size() == 1 ? lacking.front() : std::string();
    }
};

TEST_P(MissingExportSweep, TheCommandLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    const std::string missing = lackingExport();
    ASSERT_NE(missing, "");
    const SweepDocument document(row.document);
    ASSERT_TRUE(document.ok()) << document.error();

    document.restore(row.part);
    const SoundRun sound(row, missing);
    ASSERT_EQ(sound.exampleFault(), "") << "the example itself";
    const int32_t result = invoke(row.item, row.selection, row.hostVersion);
    sound.expectSound("without " + missing, result, false);
    if (result == 1) {
        EXPECT_EQ(fullResultFault(row, sound.before()), "") << "without " << missing;
    }
}

// The case run once in this host, then once per call of that run the filter
// keeps, with that call failing as well; every run judged as above.
void runWithEachKeptCallFailing(const SweepCase& row,
                                const std::string& missing,
                                const std::function<bool(const sim::Call&)>& keep) {
    const SweepDocument document(row.document);
    ASSERT_TRUE(document.ok()) << document.error();
    document.restore(row.part);
    const SoundRun sound(row, missing);
    sim::clearTrace();
    invoke(row.item, row.selection, row.hostVersion);
    std::vector<sim::Call> calls;
    for (const sim::Call& call : sim::trace()) {
        if (keep(call)) calls.push_back(call);
    }
    runWithEachCallFailing(row, document, calls, [&](const FailedRun& run) {
        sound.expectSound("without " + missing + ", " + run.name, run.result, run.refusedPutBack);
        if (run.result == 1) {
            EXPECT_EQ(fullResultFault(row, sound.before()), "")
                << "without " << missing << ", " << run.name;
        }
    });
}

// The export missing and, besides, one host call failing: each call the
// plain run made, in turn.
TEST_P(MissingExportSweep, EveryFailedHostCallLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    if (row.large && !sweepAll()) GTEST_SKIP() << "a larger document: KX_SWEEP=all sweeps it";
    const std::string missing = lackingExport();
    ASSERT_NE(missing, "");
    runWithEachKeptCallFailing(row, missing, [](const sim::Call&) { return true; });
}

// The part walk's own questions and switches, each call refused in turn, on
// every case, the larger documents too, whose linked parts the small examples
// lack: a refused step of the part walk reads like its end, a refused
// document question keeps the walk from switching into a part, and an
// ignored switch leaves the walk in the part it came from. Each must leave a
// sound document in every host, also one that cannot count its parts or name
// the current one (which cannot tell an ignored switch from one that took).
TEST_P(MissingExportSweep, EveryRefusedPartQuestionLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    const std::string missing = lackingExport();
    ASSERT_NE(missing, "");
    runWithEachKeptCallFailing(row, missing, [](const sim::Call& call) {
        return call.fn == "FX_GetNextPartID" || call.fn == "FX_GetCurrentEnigmaDocument" ||
               call.fn == "FX_CountParts" || call.fn == "FX_SetCurrentPartID";
    });
}

INSTANTIATE_TEST_SUITE_P(Examples,
                         MissingExportSweep,
                         ::testing::ValuesIn(sweepCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace cmdtest
