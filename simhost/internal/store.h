// The record store of one document view: records keyed by tag and block words.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "simhost/control/records.h"

namespace sim {

using Bytes = std::vector<uint8_t>;

// Tag first, then the three words as unsigned 16-bit numbers: the walk order of
// FX_NextEData, so item -2 (0xFFFE) of the preferences sorts after every measure.
struct KeyOrder {
    bool operator()(const Key& a, const Key& b) const;
};

// Item records ignore the third word of the block; detail records use it as their
// incidence. Every key that enters the store goes through this first.
Key normalized(Key key);

// Items above this are the host's reserved numbers (-2 for preferences, -1 for
// "assign one"); a new item is numbered above every ordinary one.
constexpr uint16_t kLastOrdinaryItem = 0x7FFF;
constexpr uint16_t kAssign = 0xFFFF;

class RecordStore {
public:
    using Map = std::map<Key, Bytes, KeyOrder>;

    // The record at the key, or null.
    const Bytes* find(const Key& key) const;
    // Creates or replaces the record.
    void put(const Key& key, Bytes bytes);
    // The same from the caller's buffer; replacing a record reuses its storage.
    void put(const Key& key, const uint8_t* data, size_t size);
    // False when there was no such record.
    bool erase(const Key& key);
    // The first record of the same tag after (or before) the key, in walk order; the
    // key itself need not exist.
    std::optional<Key> after(const Key& key) const;
    std::optional<Key> before(const Key& key) const;
    std::vector<Key> keys(uint32_t tag) const;
    const Map& records() const { return records_; }

    // Fills the words of the key that hold 0xFFFF with fresh numbers: a new item (or
    // first item of a detail) above every ordinary one of the tag, starting at 1; a
    // second item above the others under the same first item; an incidence one above
    // the highest of the same item (0 when it has none).
    Key assignNumbers(Key key) const;

private:
    Map records_;
};

} // namespace sim
