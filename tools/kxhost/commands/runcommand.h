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
#include "tools/kxhost/commands/commandfiles.h"
#include "tools/kxhost/optionvalues.h"
#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

struct RunOptions {
    std::string plugin;
    std::string document;
    InputKind documentKind = kDocumentInput; // what `document` is read as
    CommandFiles files; // the other files the run reads and writes (a picture, part layouts)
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
    // The document `openInput` loads is held in memory (the local page's score),
    // so `document` is a name for messages and no file to check or read. Any
    // document read from a file, also through `openInput`, is checked first.
    bool documentInMemory = false;
    // Writes the result to `output` in place of a document file.
    std::function<void(const std::string& output)> writeOutput;
};

// One call of the item on one selection.
struct Invocation {
    Range measures{1, 1};
    int32_t result = 0;
    std::string refusal;             // why it did nothing, when the result is 0
    std::vector<std::string> alerts; // what the plug-in raised during the call
};

// What a run did, for what is made of it after the report it prints.
struct RunOutcome {
    int16_t item = 0;
    std::string itemName; // the item's short name, as the plug-in gave it
    Range slots{1, 1};
    int16_t part = 0;
    std::vector<Invocation> invocations; // one per selection, in order
    Snapshot before, after;              // before the first call, after the last
};

// The selection as the host keeps it: both slots counted in the document's own
// staff list, from the start of the first measure to the end of the last.
sim::Region selectionOf(Range measures, Range slots);

// The selection as FinaleExtensionInvoke receives it: the host's 20-byte record.
std::vector<uint8_t> regionRecord(const sim::Region& region);

// Checks every file the run reads and writes, then loads the plug-in and the
// document and runs the handshake; then for each selection of measures, in
// turn, selects them and the slots, makes the part current and invokes the
// item, and prints its result and layout requests; last the document before
// the first call and after the last side by side. Throws Failure for a
// document, plug-in or option that cannot be used, before the item is invoked
// at all.
RunOutcome runCommand(const RunOptions& options, std::ostream& out);

} // namespace kxhost
