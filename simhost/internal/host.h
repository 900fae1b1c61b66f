// The state of the substitute host: its open documents and what it recorded.
//
// One process-wide instance; the FX_ exports and the control interface both work
// on it. Not for use outside simhost/.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "simhost/internal/entryframes.h"
#include "simhost/simhost.h"
#include "simhost/internal/store.h"
#include "simhost/internal/trace.h"

namespace sim {

struct Part {
    std::string name;
    RecordStore layout; // the per-part tags
    int32_t layoutRequests = 0;
};

struct Document {
    Document();
    std::map<int16_t, Part> parts; // part 0, the score, always exists
    int16_t currentPart = 0;
    RecordStore shared; // every tag that is not per part
    std::string path;
    Region selection;
    std::map<int16_t, int32_t> measureDurations;
    std::map<int16_t, std::string> fonts;
    // (staff, measure, layer) -> the layer's entries; a layer without entries
    // has no key.
    std::map<std::tuple<int16_t, int16_t, int16_t>, std::vector<Entry>> entries;
    std::set<int16_t> hiddenLayers;
    // The host version the document belongs to, when its file records one.
    std::optional<uint32_t> hostVersion;

    // The store that holds records of the tag in the current part's view.
    RecordStore& storeFor(uint32_t tag);
};

// The layers a document offers, numbered from 0.
constexpr int16_t kHostLayers = 4;

// An edit bracket the host holds open: the document it began in, as it was then.
struct OpenEdit {
    int16_t document;
    std::string undoText;
    Document before;
};

// Scripted answers of a walk over numbers (parts, documents).
struct WalkScript {
    std::vector<int16_t> answers;
    size_t next = 0;
    bool forever = false;
};

struct Host {
    Host();
    std::map<int16_t, Document> documents;
    int16_t currentDocument = 1;

    Trace trace;
    // Calls still to come before each fault; looked up by the export's name
    // without making a string of it.
    std::map<std::string, std::vector<int32_t>, std::less<>> faults;
    // Calls still to come before each export fails for good (1: the next one).
    std::map<std::string, int32_t, std::less<>> failingFrom;
    // Calls still to come before each fault that takes the following call
    // (of any function) with it, and whether that following call is next.
    std::map<std::string, std::vector<int32_t>, std::less<>> pairFaults;
    bool failNextCall = false;
    std::vector<std::string> alerts;
    std::vector<OpenEdit> edits; // innermost last
    std::vector<UndoStep> undoSteps;
    WindowInfo window;
    std::vector<int32_t> menuCommands;
    int16_t maxLayers = kHostLayers;
    FrameTable frames;

    std::map<uint32_t, uint32_t> loadSizeOverride;
    std::map<uint32_t, std::vector<uint32_t>> sizeQueryScript; // answers still to give, in order
    std::set<uint32_t> stalledNext;
    WalkScript partWalk;
    WalkScript documentWalk;

    std::function<void(int16_t)> relayout;
    std::map<uint32_t, Region> clips; // what each live clip token holds
    uint32_t lastClipToken = 0;

    // The current document; recreated as number 1 if every document was closed.
    Document& doc();
};

Host& host();

// Every FX_ export starts here: the call goes into the trace and an injected fault
// is consumed. True when the call must fail without effect. fn is the export's
// name as a literal; args and text are only read during the call.
[[nodiscard]] bool
enterCall(const char* fn, TraceArgs args, uint32_t ver, std::string_view text = {});

// An address argument as the trace records it.
inline int64_t addressArg(const void* p) {
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p));
}

// The tag and the three first words of an addressing block, normalized for the tag.
Key blockKey(uint32_t tag, const void* block);
// Writes the words of the key back into a block (the third only for detail tags).
void writeBlock(void* block, const Key& key);

} // namespace sim
