// The runs every sweep makes: each menu item on each example document, and
// the document as its file holds it, put back in a fresh host before each run.
//
// The fault sweep (one failed host call per run) and the missing-export
// sweep (one export the host lacks, one executable per export) share them.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "simhost/simhost.h"
#include "tests/support/plugin_under_test.h"

namespace cmdtest {

struct SweepCase {
    const char* name;
    const char* document;
    int32_t item;
    Selection selection;
    int16_t part; // current when the command is chosen
    uint32_t hostVersion;
    bool large; // fault-swept only with KX_SWEEP=all
};

inline std::ostream& operator<<(std::ostream& os, const SweepCase& row) { return os << row.name; }

const std::vector<SweepCase>& sweepCases();

// The exports the commands call on these documents, each the lacking export
// of one missing-export sweep executable; one list, kept in the build.
const std::vector<std::string>& sweptExports();

// True when KX_SWEEP=all (./kx sweep) asks for the larger documents too.
bool sweepAll();

// The document as its file holds it, read once per case.
class SweepDocument {
public:
    explicit SweepDocument(const std::string& name);
    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }

    // A fresh host holding the document, with part current.
    void restore(int16_t part) const;

private:
    std::string _name;
    std::string _text;
    std::string _error;
    bool _ok = false;
};

// One run of a case with some host calls failing on purpose.
struct FailedRun {
    std::string name; // "failing call 3 (FX_LoadEData #2)"
    int32_t result;   // the command's answer
    // Whether a call a put-back needs was among those that failed: a write
    // (save, create, delete), or a question or switch that takes the walk
    // into a part. The put-back of a failed command, and the switch back to
    // the user's part, may then have been refused.
    bool refusedPutBack;
};
using RunJudge = std::function<void(const FailedRun& run)>;

// Whether putting records back needs the export: it saves, creates or
// deletes one, or makes a part current, or tells which part or document is.
bool isPutBackExport(const std::string& fn);

// The case run again once per call of its clean run's trace, on the document
// fresh from its file, with exactly that call (the nth of its function)
// failing; judge is called after each run.
void runWithEachCallFailing(const SweepCase& row,
                            const SweepDocument& document,
                            const std::vector<sim::Call>& clean,
                            const RunJudge& judge);

// The same, once per pair of consecutive calls of the clean run, both
// failing: a refusal read twice, a write and its put-back refused. every
// takes one pair in that many (1: every pair), for a cheap slice.
void runWithEachPairFailing(const SweepCase& row,
                            const SweepDocument& document,
                            const std::vector<sim::Call>& clean,
                            const RunJudge& judge,
                            size_t every = 1);

// The same, once per export the clean run called and each k up to the
// number of its calls there, with that export failing for good from its
// k-th call on: a host that has begun to refuse it. every as above.
void runWithEachExportFailingFrom(const SweepCase& row,
                                  const SweepDocument& document,
                                  const std::vector<sim::Call>& clean,
                                  const RunJudge& judge,
                                  size_t every = 1);

} // namespace cmdtest
