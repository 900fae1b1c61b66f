// `kxhost validate`: a battery of named checks of one plug-in binary, each run in
// a process of its own, ending with "N passed, N failed".
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kxhost {

struct ValidateOptions {
    std::string plugin;
    std::vector<std::string> documents; // besides the bundled examples
    std::vector<std::string> checks;    // only these; every check when empty
    bool onlyFailed = false;            // leave passing checks out of the report
    std::string traceDir;               // "" for no trace files
    uint32_t seed = 1;                  // picks the selection ends and current parts of the sweeps
    uint32_t hostVersion = 0;           // for documents that record none
    bool hostVersionGiven = false;      // then it is used for every document
    int32_t timeLimit = 60;             // seconds one check may take
    std::string checkProgram; // Windows: the kxhost executable a check runs in ("" for this one)
};

// Runs the checks, prints a line per check and the summary; the exit status is
// 0 when every check passed, 1 otherwise. Throws Failure for a check name it
// does not know.
int32_t validateCommand(const ValidateOptions& options, std::ostream& out);

// The inside of one check process: runs the named check and writes its findings
// and verdict to `out`.
void runCheckHere(const ValidateOptions& options, const std::string& check, std::ostream& out);

} // namespace kxhost
