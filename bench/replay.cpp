#include "bench/replay.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "simhost/exports/fxexports.h"

namespace bench {

namespace {

// The host functions a replay can make, with the positions of their
// arguments that are buffer addresses.
enum Fn {
    // A new function needs an enumerator here, a row in the table below and a case in run(); the
    // values themselves carry no meaning.
    kLoad,
    kSave,
    kCreate,
    kDelete,
    kNext,
    kPrevious,
    kUpdateLayout,
    kGetCurrentPart,
    kSetCurrentPart,
    kGetNextPart,
    kCountParts,
    kGetPartName,
    kGetCurERegions,
    kStartEdit,
    kEndEdit,
    kSlotToInst,
    kInstToSlot,
    kMeasureDuration,
    kAlert,
    kGetCurrentDocument,
    kSetCurrentDocument,
    kGetNextDocument,
    kCancelEdit,
};

struct Replayable {
    const char* name;
    Fn fn;
    std::vector<size_t> addresses;
};

// The last column drives differences(): a position left out there would compare raw addresses,
// which need not agree between two runs.
const Replayable replayable[] = {
    {"FX_LoadEData", kLoad, {4}},
    {"FX_SaveEData", kSave, {4}},
    {"FX_CreateEData", kCreate, {4}},
    {"FX_DeleteEData", kDelete, {}},
    {"FX_NextEData", kNext, {4}},
    {"FX_PreviousEData", kPrevious, {4}},
    {"FX_UpdateLayout", kUpdateLayout, {}},
    {"FX_GetCurrentPartID", kGetCurrentPart, {}},
    {"FX_SetCurrentPartID", kSetCurrentPart, {}},
    {"FX_GetNextPartID", kGetNextPart, {}},
    {"FX_CountParts", kCountParts, {}},
    {"FX_GetPartName", kGetPartName, {}},
    {"FX_GetCurERegions", kGetCurERegions, {0, 1, 2}},
    {"FX_StartFinaleEdit", kStartEdit, {}},
    {"FX_EndFinaleEdit", kEndEdit, {}},
    {"FX_SlotToInst", kSlotToInst, {}},
    {"FX_InstToSlot", kInstToSlot, {}},
    {"FX_GetMeasureDuration", kMeasureDuration, {}},
    {"FX_AlertMessage", kAlert, {}},
    {"FX_GetCurrentEnigmaDocument", kGetCurrentDocument, {}},
    {"FX_SetCurrentEnigmaDocument", kSetCurrentDocument, {}},
    {"FX_GetNextEnigmaDocument", kGetNextDocument, {}},
    {"FX_CancelFinaleEdit", kCancelEdit, {}},
};

// Exact match by linear search. The result points into the static table, so it stays valid and
// needs no freeing; null means the function cannot be replayed.
const Replayable* find(const std::string& name) {
    for (const Replayable& r : replayable)
        if (name == r.name) return &r;
    return nullptr;
}

// The addressing block a record call was given: its three traced words.
struct Block {
    // The three words fill the first six bytes and the last two stay zero.
    uint8_t bytes[8] = {};
    explicit Block(const std::vector<int64_t>& args) {
        // Reads args[1] to args[3] unchecked, so the call must have at least four arguments. Words
        // are stored low byte first whatever the machine: 0x0102 becomes 02 01, and a traced -1
        // becomes FF FF.
        for (int w = 0; w < 3; ++w) {
            const auto word = static_cast<uint16_t>(args[1 + w]);
            bytes[2 * w] = static_cast<uint8_t>(word);
            bytes[2 * w + 1] = static_cast<uint8_t>(word >> 8);
        }
    }
};

// Narrows a traced 64-bit value back to the parameter's own type; as<uint16_t>(-1) gives 65535.
template <typename T>
T as(int64_t value) {
    return static_cast<T>(value);
}

} // namespace

// On failure steps_ holds just the calls before the one that stopped it and scratch_ is not
// resized, so run() should follow only an empty result.
std::string Replay::record() {
    steps_.clear();
    recorded_ = sim::trace();
    // Starting at 64 keeps scratch_ from being empty, so a call recorded with a buffer is given a
    // non-null one again.
    size_t largest = 64;
    for (size_t i = 0; i < recorded_.size(); ++i) {
        const sim::Call& call = recorded_[i];
        const Replayable* r = find(call.fn);
        if (!r) return "cannot replay " + call.fn;
        Step step{r->fn, call.args, call.version, {}, call.text};
        // Calls that write need the bytes they wrote, since the trace holds just the address, and
        // the buffer behind it may have changed or gone. A call made with a null buffer has
        // nothing to keep.
        if (r->fn == kSave || r->fn == kCreate) {
            const std::vector<uint8_t>* written = sim::writtenRecord(i);
            if (call.args[4] != 0 && !written)
                return "no written record kept for call " + std::to_string(i);
            if (written) step.written = *written;
        }
        // One buffer serves all reading calls, so it has to fit the largest size asked for. A
        // negative size means no size was passed; it is raised to 0 first, as the cast to size_t
        // would make it enormous.
        if (r->fn == kLoad || r->fn == kNext || r->fn == kPrevious)
            largest =
                std::max<size_t>(largest, static_cast<size_t>(std::max<int64_t>(call.args[5], 0)));
        steps_.push_back(std::move(step));
    }
    scratch_.assign(largest, 0);
    return "";
}

// Results are dropped and nothing read is passed on: arguments come from the recording alone, so
// the sequence of calls stays the same whatever the host answers.
void Replay::run() {
    uint8_t* buffer = scratch_.data();
    for (const Step& s : steps_) {
        const std::vector<int64_t>& a = s.args;
        const uint32_t ver = s.version;
        // fn is stored as an int and there is no default, so an enumerator without a case would be
        // skipped silently and show up later as a call count that is too low.
        switch (s.fn) {
        case kLoad: {
            // Built anew for each step, so an address the host writes into the block, as stepping
            // to a next record does, cannot leak into a later call.
            Block block(a);
            // A local copy, because the host takes the size by pointer and may change it; the
            // recorded value must survive for another run().
            uint32_t size = as<uint32_t>(a[5]);
            FX_LoadEData(as<uint32_t>(a[0]),
                         block.bytes,
                         a[4] ? buffer : nullptr,
                         a[5] < 0 ? nullptr : &size,
                         ver);
            break;
        }
        case kSave:
        case kCreate: {
            Block block(a);
            // The steps are const in this loop while the host takes a plain pointer, hence the
            // cast.
            void* data = a[4] ? const_cast<uint8_t*>(s.written.data()) : nullptr;
            if (s.fn == kSave)
                FX_SaveEData(as<uint32_t>(a[0]), block.bytes, data, as<uint32_t>(a[5]), ver);
            else
                FX_CreateEData(as<uint32_t>(a[0]), block.bytes, data, as<uint32_t>(a[5]), ver);
            break;
        }
        case kDelete: {
            Block block(a);
            FX_DeleteEData(as<uint32_t>(a[0]), block.bytes, ver);
            break;
        }
        case kNext:
        case kPrevious: {
            Block block(a);
            void* data = a[4] ? buffer : nullptr;
            if (s.fn == kNext)
                FX_NextEData(as<uint32_t>(a[0]), block.bytes, data, as<uint32_t>(a[5]), ver);
            else
                FX_PreviousEData(as<uint32_t>(a[0]), block.bytes, data, as<uint32_t>(a[5]), ver);
            break;
        }
        case kUpdateLayout: FX_UpdateLayout(as<int16_t>(a[0]), as<int16_t>(a[1]), ver); break;
        case kGetCurrentPart: FX_GetCurrentPartID(ver); break;
        case kSetCurrentPart: FX_SetCurrentPartID(as<int16_t>(a[0]), ver); break;
        case kGetNextPart: FX_GetNextPartID(as<int16_t>(a[0]), ver); break;
        case kCountParts: FX_CountParts(ver); break;
        case kGetPartName: FX_GetPartName(as<int16_t>(a[0]), ver); break;
        case kGetCurERegions: {
            // Local space stands in for the caller's three outputs; an output the run left null is
            // null here too.
            uint8_t selection[32] = {};
            uint8_t whole[32] = {};
            uint32_t scratch = 0;
            FX_GetCurERegions(
                a[0] ? &scratch : nullptr, a[1] ? selection : nullptr, a[2] ? whole : nullptr, ver);
            break;
        }
        case kStartEdit: FX_StartFinaleEdit(s.text.c_str(), ver); break;
        case kEndEdit: FX_EndFinaleEdit(ver); break;
        case kCancelEdit: FX_CancelFinaleEdit(ver); break;
        case kGetCurrentDocument: FX_GetCurrentEnigmaDocument(ver); break;
        case kSetCurrentDocument: FX_SetCurrentEnigmaDocument(as<int16_t>(a[0]), ver); break;
        case kGetNextDocument: FX_GetNextEnigmaDocument(as<int16_t>(a[0]), ver); break;
        case kSlotToInst: FX_SlotToInst(as<int16_t>(a[0]), as<uint16_t>(a[1]), ver); break;
        case kInstToSlot: FX_InstToSlot(as<int16_t>(a[0]), as<uint16_t>(a[1]), ver); break;
        case kMeasureDuration:
            FX_GetMeasureDuration(as<int16_t>(a[0]), as<int16_t>(a[1]), ver);
            break;
        case kAlert:
            FX_AlertMessage(
                as<uint32_t>(a[0]), as<uint16_t>(a[1]), as<uint32_t>(a[2]), s.text.c_str(), ver);
            break;
        }
    }
}

// Stops at the first mismatch. Results and the bytes of written records are not compared.
std::string Replay::differences() const {
    const std::vector<sim::Call>& now = sim::trace();
    if (now.size() != recorded_.size()) {
        return "the replay made " + std::to_string(now.size()) + " calls, the run " +
               std::to_string(recorded_.size());
    }
    for (size_t i = 0; i < now.size(); ++i) {
        const sim::Call& a = recorded_[i];
        const sim::Call& b = now[i];
        std::vector<int64_t> argsA = a.args, argsB = b.args;
        if (const Replayable* r = find(a.fn)) {
            for (size_t at : r->addresses) {
                // Reduces an address to given (1) or not given (0), so 0x1000 and 0x2000 match but
                // 0x1000 and 0 do not.
                if (at < argsA.size()) argsA[at] = argsA[at] != 0;
                if (at < argsB.size()) argsB[at] = argsB[at] != 0;
            }
        }
        if (a.fn != b.fn || argsA != argsB || a.version != b.version || a.part != b.part ||
            a.text != b.text) {
            std::ostringstream out;
            // Only the names are printed, so the same name twice means that the arguments,
            // version, part or text differ.
            out << "call " << i << ": the run made " << a.fn << ", the replay " << b.fn;
            return out.str();
        }
    }
    return "";
}

} // namespace bench
