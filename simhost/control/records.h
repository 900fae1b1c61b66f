// The records of the current document, by tag and addressing block.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// A record address: the tag and the first three words of the addressing block.
// Item records use w0 = item, w1 = incidence and keep w2 at 0; detail records
// ('dtME') use w0 = first item, w1 = second item, w2 = incidence.
struct Key {
    uint32_t tag;
    uint16_t w0, w1, w2;
};
SIM_API bool operator==(const Key& a, const Key& b);

// True for tags addressed by (first, second, incidence) rather than (item, incidence).
SIM_API bool isDetailTag(uint32_t tag);
// True for the layout tags each part keeps for itself ('SOSS', 'SOIu', 'otFM',
// 'SOPS', the multimeasure rest 0x4F025849); every other tag is shared by all parts.
SIM_API bool isPerPartTag(uint32_t tag);

// Stores (creating or replacing) a record in the current document, in the current
// part's view: per-part tags go to the current part, all others to the shared store.
SIM_API void put(uint32_t tag, uint16_t w0, uint16_t w1, std::vector<uint8_t> bytes);
SIM_API void put(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2, std::vector<uint8_t> bytes);
// The bytes at the key in the current part's view, or nothing.
SIM_API std::optional<std::vector<uint8_t>>
get(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2 = 0);
// Removes the record; false when there was none.
SIM_API bool erase(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2 = 0);
// Every record of the tag in the current part's view, in the order FX_NextEData walks
// them: words compared as unsigned 16-bit numbers, w0 first, then w1, then w2.
SIM_API std::vector<Key> keys(uint32_t tag);
// Hands `visit` every record of the tag in the current part's view, in the
// same order, without a copy or a search for each: what keys() and get() of
// each key give. `visit` must not change the document.
SIM_API void
forEachRecord(uint32_t tag,
              const std::function<void(const Key&, const std::vector<uint8_t>&)>& visit);
// Every record in the current part's view, of every tag: the part's own
// layout records, then the ones every part shares.
SIM_API std::vector<Key> allKeys();

} // namespace sim
