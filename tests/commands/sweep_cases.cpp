#include "tests/commands/sweep_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "simhost/simhost.h"

namespace cmdtest {

const std::vector<SweepCase>& sweepCases() {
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
    if (_ok) _text = sim::documentText();
}

void SweepDocument::restore(int16_t part) const {
    sim::reset();
    const sim::FileResult read = sim::readDocumentText(_text, _name);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_TRUE(sim::setCurrentPart(part));
}

bool isWriteExport(const std::string& fn) {
    return fn == "FX_SaveEData" || fn == "FX_CreateEData" || fn == "FX_DeleteEData";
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
        judge({"failing " + callName(clean, numbers, k), result, isWriteExport(clean[k].fn)});
    }
}

} // namespace cmdtest
