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

// The case run again once per call of its clean run's trace, on the document
// fresh from its file, with exactly that call (the nth of its function)
// failing; judge is called after each run with a name for it ("failing call
// 3 (FX_LoadEData #2)") and the command's answer.
void runWithEachCallFailing(
    const SweepCase& row,
    const SweepDocument& document,
    const std::vector<sim::Call>& clean,
    const std::function<void(const std::string& run, int32_t result)>& judge);

} // namespace cmdtest
