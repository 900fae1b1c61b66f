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
    // Whether a write (save, create, delete) was among the calls that
    // failed: the put-back of a failed command may then have been refused.
    bool refusedWrite;
};
using RunJudge = std::function<void(const FailedRun& run)>;

// Whether the export writes records: saves, creates or deletes one.
bool isWriteExport(const std::string& fn);

// The case run again once per call of its clean run's trace, on the document
// fresh from its file, with exactly that call (the nth of its function)
// failing; judge is called after each run.
void runWithEachCallFailing(const SweepCase& row,
                            const SweepDocument& document,
                            const std::vector<sim::Call>& clean,
                            const RunJudge& judge);

} // namespace cmdtest
