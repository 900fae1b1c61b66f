/*
 * Supplies the sweep tests with their cases, the swept export names and a way to repeat a command
 * from an identical document. A SweepDocument reads its example from disk once and keeps it as
 * text; each restore resets the simulated host and reads that text again, so no run sees what the
 * one before it changed. runWithEachCallFailing builds on this, restoring the document before each
 * failing call.
 */
#include "tests/commands/sweep_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "simhost/simhost.h"

namespace cmdtest {

const std::vector<SweepCase>& sweepCases() {
    // The last value marks a larger document, whose failing-call runs are skipped unless
    // sweepAll() is true. The number after the selection is the part the user works in.
    static const std::vector<SweepCase> cases = {
        {"SongSecondVerse", "song.json", kStartRarAveda, {17, 17}, 0, kHostVersion2012, false},
        {"SongFixIndent", "song.json", kFixIndent, {1, 32}, 0, kHostVersion2012, false},
        {"HymnOlderHost", "hymn-older-host.json", kStartRarAveda, {9, 9}, 0, 0x0E000000, false},
        {"HymnFixIndent", "hymn-older-host.json", kFixIndent, {1, 16}, 0, 0x0E000000, false},
        // Texts, expressions and staff lists beside the layout: none of them may move.
        {"QuartetMidSystem",
         "quartet-expressions.json",
         kStartRarAveda,
         {7, 7},
         0,
         kHostVersion2012,
         false},
        {"QuartetFixIndent",
         "quartet-expressions.json",
         kFixIndent,
         {1, 16},
         0,
         kHostVersion2012,
         false},
        {"SuiteSecondMovementInAPart",
         "suite-three-movements.json",
         kStartRarAveda,
         {25, 25},
         2,
         kHostVersion2012,
         true},
        {"SuiteThirdMovement",
         "suite-three-movements.json",
         kStartRarAveda,
         {49, 60},
         0,
         kHostVersion2012,
         true},
        {"SuiteFixIndent",
         "suite-three-movements.json",
         kFixIndent,
         {1, 72},
         1,
         kHostVersion2012,
         true},
    };
    return cases;
}

const std::vector<std::string>& sweptExports() {
    static const std::vector<std::string> exports = [] {
        // The build defines the names as one string separated by white space; it is split once, on
        // first use.
        std::istringstream list(KX_SWEPT_EXPORTS);
        std::vector<std::string> names;
        for (std::string name; list >> name;) names.push_back(name);
        return names;
    }();
    return exports;
}

bool sweepAll() {
    const char* sweep = std::getenv("KX_SWEEP");
    return sweep != nullptr && std::string(sweep) == "all";
}

SweepDocument::SweepDocument(const std::string& name) : _name(name) {
    sim::reset();
    const sim::FileResult opened = sim::openDocument(std::string(KX_EXAMPLES_DIR) + "/" + name);
    _ok = opened.ok;
    _error = opened.error;
    // The text is taken only after a successful opening, so callers check ok() before they
    // restore.
    if (_ok) _text = sim::documentText();
}

void SweepDocument::restore(int16_t part) const {
    sim::reset();
    const sim::FileResult read = sim::readDocumentText(_text, _name);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_TRUE(sim::setCurrentPart(part));
}

void runWithEachCallFailing(
    const SweepCase& row,
    const SweepDocument& document,
    const std::vector<sim::Call>& clean,
    const std::function<void(const std::string& run, int32_t result)>& judge) {
    std::map<std::string, int32_t> seen;
    for (size_t k = 0; k < clean.size(); ++k) {
        const std::string& fn = clean[k].fn;
        // Failures are addressed by function and count, not by position in the trace: if the fifth
        // call is the second FX_SaveEData, nth is 2.
        const int32_t nth = ++seen[fn];
        document.restore(row.part);
        sim::failCall(fn, nth);
        const int32_t result = invoke(row.item, row.selection, row.hostVersion);
        // The verdict has to come before the next restore, which wipes the state it inspects.
        judge("failing call " + std::to_string(k + 1) + " (" + fn + " #" + std::to_string(nth) +
                  ")",
              result);
    }
}

} // namespace cmdtest
