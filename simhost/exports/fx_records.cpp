// The record functions: load, save, create, delete and the walk over a tag.
// Per-part tags address the current part.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "simhost/exports/fxexports.h"
#include "simhost/internal/host.h"
#include "abi/lebytes.h"

using namespace sim;

namespace {

// Trace arguments of a record call: the tag, the three block words, then the
// rest. Held in place: record calls are most of what a command asks.
struct RecordArgs {
    RecordArgs(uint32_t tag, const void* block, std::initializer_list<int64_t> rest) {
        values[count++] = tag;
        for (uint32_t at = 0; at < 6; at += 2) values[count++] = block ? le::u16(block, at) : -1;
        for (int64_t value : rest) values[count++] = value;
    }
    operator TraceArgs() const { return TraceArgs(values, count); }

    int64_t values[6] = {};
    size_t count = 0;
};

RecordArgs recordArgs(uint32_t tag, const void* block, std::initializer_list<int64_t> rest) {
    return RecordArgs(tag, block, rest);
}

// Copies at most `capacity` bytes of the record into the caller's buffer.
uint32_t deliver(const Bytes& record, void* data, uint32_t capacity) {
    const uint32_t n = std::min<uint32_t>(capacity, static_cast<uint32_t>(record.size()));
    if (n > 0) std::memcpy(data, record.data(), n);
    return n;
}

Bytes bytesOf(const void* data, uint32_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return Bytes(p, p + size);
}

// A record the caller hands in, kept beside its call when the trace keeps them.
void noteWritten(const void* data, uint32_t size) { host().trace.recordWritten(data, size); }

// Moves the block to the neighbour that `step` finds; a caller's buffer receives it.
template <typename Step>
int16_t walk(
    const char* fn, uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver, Step step) {
    if (enterCall(fn, recordArgs(tag, block, {addressArg(data), size}), ver) || !block) return 0;
    Host& h = host();
    if (h.stalledNext.count(tag)) return 1;
    RecordStore& store = h.doc().storeFor(tag);
    const std::optional<Key> to = step(store, blockKey(tag, block));
    if (!to) return 0;
    writeBlock(block, *to);
    if (data) deliver(*store.find(*to), data, size);
    return 1;
}

} // namespace

FX_EXPORT int16_t FXCALL
FX_LoadEData(uint32_t tag, void* block, void* data, uint32_t* size, uint32_t ver) {
    const int64_t capacity = size ? static_cast<int64_t>(*size) : -1;
    if (enterCall("FX_LoadEData", recordArgs(tag, block, {addressArg(data), capacity}), ver) ||
        !block)
        return 0;
    Host& h = host();
    const Bytes* record = h.doc().storeFor(tag).find(blockKey(tag, block));
    if (!record || !size) return 0;
    if (!data) {
        *size = static_cast<uint32_t>(record->size());
        auto script = h.sizeQueryScript.find(tag);
        if (script != h.sizeQueryScript.end() && !script->second.empty()) {
            *size = script->second.front();
            script->second.erase(script->second.begin());
        }
        return 1;
    }
    const uint32_t delivered = deliver(*record, data, *size);
    auto forced = h.loadSizeOverride.find(tag);
    *size = forced == h.loadSizeOverride.end() ? delivered : forced->second;
    return 1;
}

FX_EXPORT int16_t FXCALL
FX_SaveEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    if (enterCall("FX_SaveEData", recordArgs(tag, block, {addressArg(data), size}), ver) ||
        !block || (!data && size > 0))
        return 0;
    noteWritten(data, size);
    host().doc().storeFor(tag).put(blockKey(tag, block), static_cast<const uint8_t*>(data), size);
    return 1;
}

FX_EXPORT int16_t FXCALL
FX_CreateEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    if (enterCall("FX_CreateEData", recordArgs(tag, block, {addressArg(data), size}), ver) ||
        !block || (!data && size > 0))
        return 0;
    noteWritten(data, size);
    RecordStore& store = host().doc().storeFor(tag);
    const Key key = store.assignNumbers(blockKey(tag, block));
    // A create never overwrites: the caller asked for a new record.
    if (store.find(key)) return 0;
    store.put(key, bytesOf(data, size));
    writeBlock(block, key);
    return 1;
}

FX_EXPORT int16_t FXCALL FX_DeleteEData(uint32_t tag, void* block, uint32_t ver) {
    if (enterCall("FX_DeleteEData", recordArgs(tag, block, {}), ver) || !block) return 0;
    return host().doc().storeFor(tag).erase(blockKey(tag, block)) ? 1 : 0;
}

FX_EXPORT int16_t FXCALL
FX_NextEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    return walk(
        "FX_NextEData", tag, block, data, size, ver, [](const RecordStore& s, const Key& k) {
            return s.after(k);
        });
}

FX_EXPORT int16_t FXCALL
FX_PreviousEData(uint32_t tag, void* block, void* data, uint32_t size, uint32_t ver) {
    return walk(
        "FX_PreviousEData", tag, block, data, size, ver, [](const RecordStore& s, const Key& k) {
            return s.before(k);
        });
}
