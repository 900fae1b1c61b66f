// `kxhost run`: one menu item of a plug-in on a selection of a document, and
// what it changed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "simhost/simhost.h"
#include "tools/kxhost/optionvalues.h"

namespace kxhost {

struct RunOptions {
    std::string plugin;
    std::string document;
    int16_t item = 0;
    // The item runs once per selection, in this order, on the same document.
    std::vector<Range> measures{{1, 1}};
    std::optional<Range> slots; // every staff of the document when not given
    int16_t part = 0;
    uint32_t hostVersion = 0;
    bool hostVersionGiven = false; // else a version the document records wins
    std::string output;            // where to write the resulting document; "" for nowhere
    bool hexFlags = false;         // measure flags as hexadecimal words, not in words
    // For a document that is no document file (an imported score): loads it into
    // the host in place of reading `document`, which then only names it.
    std::function<void()> openInput;
    // Writes the result to `output` in place of a document file.
    std::function<void(const std::string& output)> writeOutput;
};

// The selection as the host keeps it: both slots counted in the document's own
// staff list, from the start of the first measure to the end of the last.
sim::Region selectionOf(Range measures, Range slots);

// The selection as FinaleExtensionInvoke receives it: the host's 20-byte record.
std::vector<uint8_t> regionRecord(const sim::Region& region);

// Loads the plug-in and the document and runs the handshake; then for each
// selection of measures, in turn, selects them and the slots, makes the part
// current and invokes the item, and prints its result and layout requests;
// last the document before the first call and after the last side by side.
// Throws Failure for a document, plug-in or option that cannot be used, before
// the item is invoked at all.
void runCommand(const RunOptions& options, std::ostream& out);

} // namespace kxhost
