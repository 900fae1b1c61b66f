#include "simhost/store.h"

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
       it != records_.end() && it->first.tag == tag; ++it)
    out.push_back(it->first);
  return out;
}

namespace {

// One above the highest ordinary value that `pick` finds among the records of the
// tag accepted by `belongs`; `first` when there is none.
template <typename Belongs, typename Pick>
uint16_t oneAbove(const RecordStore& store, uint32_t tag, uint16_t first, Belongs belongs,
                  Pick pick) {
  int32_t highest = first - 1;
  for (const Key& k : store.keys(tag)) {
    const uint16_t v = pick(k);
    if (belongs(k) && v <= kLastOrdinaryItem && v > highest) highest = v;
  }
  return static_cast<uint16_t>(highest + 1);
}

}  // namespace

Key RecordStore::assignNumbers(Key key) const {
  key = normalized(key);
  const auto any = [](const Key&) { return true; };
  if (key.w0 == kAssign)
    key.w0 = oneAbove(*this, key.tag, 1, any, [](const Key& k) { return k.w0; });
  const uint16_t w0 = key.w0;
  const auto sameFirst = [w0](const Key& k) { return k.w0 == w0; };
  if (!isDetailTag(key.tag)) {
    if (key.w1 == kAssign)
      key.w1 = oneAbove(*this, key.tag, 0, sameFirst, [](const Key& k) { return k.w1; });
    return key;
  }
  if (key.w1 == kAssign)
    key.w1 = oneAbove(*this, key.tag, 1, sameFirst, [](const Key& k) { return k.w1; });
  const uint16_t w1 = key.w1;
  if (key.w2 == kAssign)
    key.w2 = oneAbove(*this, key.tag, 0, [w0, w1](const Key& k) { return k.w0 == w0 && k.w1 == w1; },
                      [](const Key& k) { return k.w2; });
  return key;
}

}  // namespace sim
