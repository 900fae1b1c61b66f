// The checks `kxhost validate` runs, and what each of them is handed.
//
// A check runs inside its own process, so it may load the plug-in, reset the
// substitute host and open documents as it likes; it reports every problem it
// finds and passes when it found none.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/kxhost/commands/validation.h"

namespace kxhost {

// Problems one check found, written as lines; after the first few only counted,
// so a sweep that fails everywhere stays readable.
class Findings {
public:
    explicit Findings(std::ostream& out) : out_(out) {}
    void problem(const std::string& text);
    bool any() const { return count_ > 0; }
    void close(); // writes how many went unwritten

private:
    std::ostream& out_;
    int32_t count_ = 0;
};

struct CheckContext {
    const ValidateOptions& options;
    std::vector<std::string> documents; // the bundled examples, then the given ones
    // Hands the host calls made so far to the trace file and empties the trace;
    // done before every reset of the host, which would lose them.
    void (*keepTrace)() = nullptr;
};

struct Check {
    const char* name;
    const char* what; // one line for the report
    void (*run)(const CheckContext& context, Findings& findings);
    bool forWindowsImage; // the binary checks depend on the file format
    bool forElfImage;
    // The report's line for a Linux module, where the check looks at something
    // else (an ELF module has no export ordinals); null: `what` holds for both.
    const char* whatForElf = nullptr;
};

// Every check, in the order they run.
const std::vector<Check>& allChecks();

// The groups, each in its own file.
void addBinaryChecks(std::vector<Check>& checks);
void addEntryPointChecks(std::vector<Check>& checks);
void addNewPieceChecks(std::vector<Check>& checks);

} // namespace kxhost
