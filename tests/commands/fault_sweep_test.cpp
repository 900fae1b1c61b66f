// Every host call a command makes can fail. For each menu item on each
// example document the command is run once cleanly, then once per call it
// made, with exactly that call failing. After every run the plug-in has
// returned, the part the user worked in is current again, no edit or
// clipboard is left open, no record is changed that the clean run did not
// change, and every part's systems still cover every measure once, in order.
//
// The small examples run in every test run; KX_SWEEP=all (./kx sweep) adds
// the larger ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/commands/named_cases.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

struct SweepCase {
    const char* name;
    const char* document;
    int32_t item;
    Selection selection;
    int16_t part; // current when the command is chosen
    uint32_t hostVersion;
    bool large; // swept only with KX_SWEEP=all
};

const SweepCase kSweeps[] = {
    {"SongSecondVerse", "song.json", kStartRarAveda, {17, 17}, 0, kHostVersion2012, false},
    {"SongFixIndent", "song.json", kFixIndent, {1, 32}, 0, kHostVersion2012, false},
    {"HymnOlderHost", "hymn-older-host.json", kStartRarAveda, {9, 9}, 0, 0x0E000000, false},
    {"HymnFixIndent", "hymn-older-host.json", kFixIndent, {1, 16}, 0, 0x0E000000, false},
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

bool sweepAll() {
    const char* sweep = std::getenv("KX_SWEEP");
    return sweep != nullptr && std::string(sweep) == "all";
}

// The document as its file holds it, read once per case.
class Document {
public:
    explicit Document(const std::string& name) : _name(name) {
        sim::reset();
        const sim::FileResult opened = sim::openDocument(std::string(KX_EXAMPLES_DIR) + "/" + name);
        _ok = opened.ok;
        _error = opened.error;
        if (_ok) _text = sim::documentText();
    }
    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }

    // A fresh host holding the document, with part current.
    void restore(int16_t part) const {
        sim::reset();
        const sim::FileResult read = sim::readDocumentText(_text, _name);
        ASSERT_TRUE(read.ok) << read.error;
        ASSERT_TRUE(sim::setCurrentPart(part));
    }

private:
    std::string _name;
    std::string _text;
    std::string _error;
    bool _ok = false;
};

// The records whose bytes differ between two snapshots, or that only one holds.
std::set<std::pair<int16_t, std::vector<uint32_t>>> changed(const Snapshot& before,
                                                            const Snapshot& after) {
    std::set<std::pair<int16_t, std::vector<uint32_t>>> keys;
    for (const auto& [part, records] : after) {
        const auto old = before.find(part);
        for (const auto& [key, bytes] : records) {
            if (old == before.end() || !old->second.count(key) || old->second.at(key) != bytes)
                keys.insert({part, key});
        }
    }
    for (const auto& [part, records] : before) {
        const auto now = after.find(part);
        for (const auto& [key, bytes] : records) {
            if (now == after.end() || !now->second.count(key)) keys.insert({part, key});
        }
    }
    return keys;
}

// Empty when every part's systems, in number order, follow on from each
// other from the same first measure to the same end as before; otherwise
// what is wrong.
std::string layoutFault(const std::map<int16_t, std::map<uint16_t, System>>& before) {
    const int16_t current = sim::currentPart();
    std::string fault;
    for (const auto& [part, systems] : before) {
        sim::setCurrentPart(part);
        const std::map<uint16_t, System> now = systemsOfPart();
        const std::string where = "part " + std::to_string(part) + ": ";
        if (now.empty() != systems.empty()) {
            fault += where + "systems lost or made; ";
            continue;
        }
        if (now.empty()) continue;
        if (now.begin()->second.first != systems.begin()->second.first)
            fault += where + "the first system moved; ";
        if (now.rbegin()->second.end != systems.rbegin()->second.end)
            fault += where + "the last system ends elsewhere; ";
        int16_t next = now.begin()->second.first;
        for (const auto& [number, system] : now) {
            if (system.first != next)
                fault += where + "system " + std::to_string(number) + " begins at " +
                         std::to_string(system.first) + " instead of " + std::to_string(next) +
                         "; ";
            next = system.end;
        }
    }
    sim::setCurrentPart(current);
    return fault;
}

std::map<int16_t, std::map<uint16_t, System>> layoutOfEveryPart() {
    const int16_t current = sim::currentPart();
    std::map<int16_t, std::map<uint16_t, System>> layout;
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        layout[part] = systemsOfPart();
    }
    sim::setCurrentPart(current);
    return layout;
}

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryFailedHostCallLeavesASoundDocument) {
    const SweepCase& row = GetParam();
    if (row.large && !sweepAll()) GTEST_SKIP() << "a larger document: KX_SWEEP=all sweeps it";
    const Document document(row.document);
    ASSERT_TRUE(document.ok()) << document.error();

    document.restore(row.part);
    const Snapshot before = snapshot();
    const auto layoutBefore = layoutOfEveryPart();
    ASSERT_EQ(layoutFault(layoutBefore), "") << "the example itself";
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
                << run << ": part " << record.first << " record " << std::hex << record.second[0]
                << " " << std::dec << record.second[1] << "." << record.second[2]
                << " changed, which the command leaves alone";
        }
        EXPECT_EQ(layoutFault(layoutBefore), "") << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, FaultSweep, ::testing::ValuesIn(kSweeps), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
} // namespace cmdtest
