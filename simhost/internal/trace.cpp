#include "simhost/internal/trace.h"

#include <algorithm>

namespace sim {

void Trace::record(
    const char* fn, TraceArgs args, uint32_t version, int16_t part, std::string_view text) {
    ++arrived_;
    lastKept_ = entries_.size() < bound_;
    if (!lastKept_) return;
    entries_.push_back(Entry{fn,
                             version,
                             part,
                             static_cast<uint32_t>(args_.size()),
                             static_cast<uint32_t>(args.size()),
                             static_cast<uint32_t>(texts_.size()),
                             static_cast<uint32_t>(text.size())});
    args_.insert(args_.end(), args.begin(), args.end());
    texts_.append(text);
}

void Trace::recordWritten(const void* data, uint32_t size) {
    if (!keepWritten_ || !lastKept_) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    written_.emplace_back(entries_.size() - 1,
                          bytes ? std::vector<uint8_t>(bytes, bytes + size)
                                : std::vector<uint8_t>{});
}

const std::vector<Call>& Trace::calls() {
    for (size_t i = calls_.size(); i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const auto firstArg = args_.begin() + e.firstArg;
        calls_.push_back(Call{e.fn,
                              std::vector<int64_t>(firstArg, firstArg + e.argCount),
                              e.version,
                              e.part,
                              texts_.substr(e.firstText, e.textLength)});
    }
    return calls_;
}

int32_t Trace::count(std::string_view fn) const {
    return static_cast<int32_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return fn == e.fn; }));
}

void Trace::clear() {
    entries_.clear();
    args_.clear();
    texts_.clear();
    calls_.clear();
    written_.clear();
    arrived_ = 0;
    lastKept_ = false;
}

const std::vector<uint8_t>* Trace::written(size_t index) const {
    auto it = std::lower_bound(written_.begin(),
                               written_.end(),
                               index,
                               [](const auto& kept, size_t wanted) { return kept.first < wanted; });
    return it != written_.end() && it->first == index ? &it->second : nullptr;
}

} // namespace sim
