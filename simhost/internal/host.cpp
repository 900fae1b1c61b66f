#include "simhost/internal/host.h"

#include <algorithm>

#include "abi/lebytes.h"

namespace sim {

Document::Document() { parts[0].name = "Score"; }

RecordStore& Document::storeFor(uint32_t tag) {
    return isPerPartTag(tag) ? parts[currentPart].layout : shared;
}

Host::Host() { documents[1]; }

Document& Host::doc() {
    auto it = documents.find(currentDocument);
    if (it != documents.end()) return it->second;
    currentDocument = documents.empty() ? 1 : documents.begin()->first;
    return documents[currentDocument];
}

Host& host() {
    static Host instance;
    return instance;
}

bool enterCall(const char* fn, TraceArgs args, uint32_t ver, std::string_view text) {
    Host& h = host();
    h.trace.record(fn, args, ver, h.doc().currentPart, text);
    if (h.faults.empty() && h.failingFrom.empty() && h.pairFaults.empty() && !h.failNextCall)
        return false;
    bool fails = h.failNextCall;
    h.failNextCall = false;
    if (auto pair = h.pairFaults.find(std::string_view(fn)); pair != h.pairFaults.end()) {
        auto& pending = pair->second;
        for (int32_t& remaining : pending) --remaining;
        const auto due = std::remove(pending.begin(), pending.end(), 0);
        if (due != pending.end()) {
            fails = true;
            h.failNextCall = true;
        }
        pending.erase(due, pending.end());
    }
    if (auto from = h.failingFrom.find(std::string_view(fn)); from != h.failingFrom.end()) {
        if (from->second > 1) {
            --from->second;
        } else {
            fails = true;
        }
    }
    auto it = h.faults.find(std::string_view(fn));
    if (it == h.faults.end()) return fails;
    auto& pending = it->second;
    for (int32_t& remaining : pending) --remaining;
    const auto due = std::remove(pending.begin(), pending.end(), 0);
    fails = fails || due != pending.end();
    pending.erase(due, pending.end());
    return fails;
}

Key blockKey(uint32_t tag, const void* block) {
    return normalized(Key{tag, le::u16(block, 0), le::u16(block, 2), le::u16(block, 4)});
}

void writeBlock(void* block, const Key& key) {
    le::put16(block, 0, key.w0);
    le::put16(block, 2, key.w1);
    if (isDetailTag(key.tag)) le::put16(block, 4, key.w2);
}

} // namespace sim
