// The state of the substitute host: its open documents and what it recorded.
//
// One process-wide instance; the FX_ exports and the control interface both work
// on it. Not for use outside simhost/.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "simhost/simhost.h"
#include "simhost/store.h"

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

    // The store that holds records of the tag in the current part's view.
    RecordStore& storeFor(uint32_t tag);
};

struct PartWalkScript {
    std::vector<int16_t> answers;
    size_t next = 0;
    bool forever = false;
};

struct Host {
    Host();
    std::map<int16_t, Document> documents;
    int16_t currentDocument = 1;

    std::vector<Call> trace;
    std::map<std::string, std::vector<int32_t>> faults; // calls still to come before each fault
    std::vector<std::string> alerts;
    int32_t openEdits = 0;

    std::map<uint32_t, uint32_t> loadSizeOverride;
    std::map<uint32_t, std::vector<uint32_t>> sizeQueryScript; // answers still to give, in order
    std::set<uint32_t> stalledNext;
    PartWalkScript partWalk;

    std::function<void(int16_t)> relayout;
    std::map<uint32_t, Region> clips; // what each live clip token holds
    uint32_t lastClipToken = 0;

    // The current document; recreated as number 1 if every document was closed.
    Document& doc();
};

Host& host();

// Every FX_ export starts here: the call goes into the trace and an injected fault
// is consumed. True when the call must fail without effect.
[[nodiscard]] bool
enterCall(const char* fn, std::vector<int64_t> args, uint32_t ver, std::string text = {});

// An address argument as the trace records it.
inline int64_t addressArg(const void* p) {
    return static_cast<int64_t>(reinterpret_cast<uintptr_t>(p));
}

// The tag and the three first words of an addressing block, normalized for the tag.
Key blockKey(uint32_t tag, const void* block);
// Writes the words of the key back into a block (the third only for detail tags).
void writeBlock(void* block, const Key& key);

} // namespace sim
