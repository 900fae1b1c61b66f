#include "simhost/internal/store.h"

#include <tuple>

namespace sim {

bool KeyOrder::operator()(const Key& a, const Key& b) const {
    return std::tie(a.tag, a.w0, a.w1, a.w2) < std::tie(b.tag, b.w0, b.w1, b.w2);
}

Key normalized(Key key) {
    if (!isDetailTag(key.tag)) key.w2 = 0;
    return key;
}

const Bytes* RecordStore::find(const Key& key) const {
    auto it = records_.find(normalized(key));
    return it == records_.end() ? nullptr : &it->second;
}

void RecordStore::put(const Key& key, Bytes bytes) { records_[normalized(key)] = std::move(bytes); }

void RecordStore::put(const Key& key, const uint8_t* data, size_t size) {
    records_[normalized(key)].assign(data, data + size);
}

bool RecordStore::erase(const Key& key) { return records_.erase(normalized(key)) > 0; }

std::optional<Key> RecordStore::after(const Key& key) const {
    auto it = records_.upper_bound(normalized(key));
    if (it == records_.end() || it->first.tag != key.tag) return std::nullopt;
    return it->first;
}

std::optional<Key> RecordStore::before(const Key& key) const {
    auto it = records_.lower_bound(normalized(key));
    if (it == records_.begin()) return std::nullopt;
    --it;
    if (it->first.tag != key.tag) return std::nullopt;
    return it->first;
}

std::vector<Key> RecordStore::keys(uint32_t tag) const {
    std::vector<Key> out;
    for (auto it = records_.lower_bound(Key{tag, 0, 0, 0});
         it != records_.end() && it->first.tag == tag;
         ++it)
        out.push_back(it->first);
    return out;
}

namespace {

// One above the highest ordinary value that `pick` finds among the records from
// `low` to `high` (both included); `first` when there is none. Only that span of
// the ordered store is read, so numbering an incidence costs no walk over every
// record of the tag.
template <typename Pick>
uint16_t oneAbove(
    const RecordStore::Map& records, const Key& low, const Key& high, uint16_t first, Pick pick) {
    int32_t highest = first - 1;
    const KeyOrder before;
    for (auto it = records.lower_bound(low); it != records.end() && !before(high, it->first);
         ++it) {
        const uint16_t v = pick(it->first);
        if (v <= kLastOrdinaryItem && v > highest) highest = v;
    }
    return static_cast<uint16_t>(highest + 1);
}

} // namespace

Key RecordStore::assignNumbers(Key key) const {
    key = normalized(key);
    const uint32_t tag = key.tag;
    if (key.w0 == kAssign)
        key.w0 = oneAbove(
            records_, Key{tag, 0, 0, 0}, Key{tag, kAssign, kAssign, kAssign}, 1, [](const Key& k) {
                return k.w0;
            });
    const uint16_t w0 = key.w0;
    if (!isDetailTag(tag)) {
        if (key.w1 == kAssign)
            key.w1 = oneAbove(
                records_, Key{tag, w0, 0, 0}, Key{tag, w0, kAssign, kAssign}, 0, [](const Key& k) {
                    return k.w1;
                });
        return key;
    }
    if (key.w1 == kAssign)
        key.w1 = oneAbove(
            records_, Key{tag, w0, 0, 0}, Key{tag, w0, kAssign, kAssign}, 1, [](const Key& k) {
                return k.w1;
            });
    const uint16_t w1 = key.w1;
    if (key.w2 == kAssign)
        key.w2 =
            oneAbove(records_, Key{tag, w0, w1, 0}, Key{tag, w0, w1, kAssign}, 0, [](const Key& k) {
                return k.w2;
            });
    return key;
}

} // namespace sim
