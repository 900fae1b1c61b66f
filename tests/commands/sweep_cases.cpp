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

bool isPutBackExport(const std::string& fn) {
    return fn == "FX_SaveEData" || fn == "FX_CreateEData" || fn == "FX_DeleteEData" ||
           fn == "FX_SetCurrentPartID" || fn == "FX_GetCurrentPartID" ||
           fn == "FX_GetCurrentEnigmaDocument";
}

namespace {

// Which call of its function each call of the trace is, from 1.
std::vector<int32_t> callNumbers(const std::vector<sim::Call>& calls) {
    std::map<std::string, int32_t> seen;
    std::vector<int32_t> numbers;
    numbers.reserve(calls.size());
    for (const sim::Call& call : calls) numbers.push_back(++seen[call.fn]);
    return numbers;
}

std::string
callName(const std::vector<sim::Call>& calls, const std::vector<int32_t>& numbers, size_t k) {
    return "call " + std::to_string(k + 1) + " (" + calls[k].fn + " #" +
           std::to_string(numbers[k]) + ")";
}

// The function of the call the host received right after the nth call of
// fn in the run just made; empty when there was none.
std::string callAfter(const std::string& fn, int32_t nth) {
    const std::vector<sim::Call>& calls = sim::trace();
    int32_t seen = 0;
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i].fn == fn && ++seen == nth) return calls[i + 1].fn;
    }
    return "";
}

} // namespace

void runWithEachCallFailing(const SweepCase& row,
                            const SweepDocument& document,
                            const std::vector<sim::Call>& clean,
                            const RunJudge& judge) {
    const std::vector<int32_t> numbers = callNumbers(clean);
    for (size_t k = 0; k < clean.size(); ++k) {
        document.restore(row.part);
        sim::failCall(clean[k].fn, numbers[k]);
        const int32_t result = invoke(row.item, row.selection, row.hostVersion);
        // A put-back the host refuses once is asked again, so no single
        // refusal may leave a failed command's writes behind.
        judge({"failing " + callName(clean, numbers, k), result, false});
    }
}

void runWithEachPairFailing(const SweepCase& row,
                            const SweepDocument& document,
                            const std::vector<sim::Call>& clean,
                            const RunJudge& judge,
                            size_t every) {
    const std::vector<int32_t> numbers = callNumbers(clean);
    for (size_t k = 0; k + 1 < clean.size(); k += every) {
        document.restore(row.part);
        // The second is the call the host receives right after the first,
        // which the first one's failure may have made another than in the
        // clean run.
        sim::failCallAndTheNext(clean[k].fn, numbers[k]);
        const int32_t result = invoke(row.item, row.selection, row.hostVersion);
        judge(
            {"failing " + callName(clean, numbers, k) + " and the call after it",
             result,
             isPutBackExport(clean[k].fn) || isPutBackExport(callAfter(clean[k].fn, numbers[k]))});
    }
}

void runWithEachExportFailingFrom(const SweepCase& row,
                                  const SweepDocument& document,
                                  const std::vector<sim::Call>& clean,
                                  const RunJudge& judge,
                                  size_t every) {
    std::map<std::string, int32_t> calls;
    for (const sim::Call& call : clean) ++calls[call.fn];
    size_t run = 0;
    for (const auto& [fn, count] : calls) {
        for (int32_t k = 1; k <= count; ++k) {
            if (run++ % every != 0) continue;
            document.restore(row.part);
            sim::failCallsFrom(fn, k);
            const int32_t result = invoke(row.item, row.selection, row.hostVersion);
            judge({fn + " failing from its call " + std::to_string(k) + " on",
                   result,
                   isPutBackExport(fn)});
        }
    }
}

} // namespace cmdtest
