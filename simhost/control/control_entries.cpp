// The control interface of simhost.h over entries, entry frames and layers.
#include "simhost/internal/host.h"
#include "simhost/simhost.h"

namespace sim {

bool operator==(const EntryNote& a, const EntryNote& b) {
    return a.pitch == b.pitch && a.alteration == b.alteration && a.number == b.number &&
           a.flags == b.flags;
}

bool operator==(const Entry& a, const Entry& b) {
    return a.duration == b.duration && a.flags == b.flags && a.notes == b.notes;
}

void setEntries(int16_t staff, int16_t measure, int16_t layer, std::vector<Entry> entries) {
    auto& cells = host().doc().entries;
    if (entries.empty()) {
        cells.erase({staff, measure, layer});
    } else {
        cells[{staff, measure, layer}] = std::move(entries);
    }
}

std::vector<Entry> entries(int16_t staff, int16_t measure, int16_t layer) {
    const auto& cells = host().doc().entries;
    auto it = cells.find({staff, measure, layer});
    return it == cells.end() ? std::vector<Entry>{} : it->second;
}

void setLayerShown(int16_t layer, bool shown) {
    auto& hidden = host().doc().hiddenLayers;
    if (shown) {
        hidden.erase(layer);
    } else {
        hidden.insert(layer);
    }
}

std::vector<LiveFrame> liveEntryFrames() { return host().frames.live(); }

std::string leakReport(const LiveFrame& f) {
    return "entry frame of staff " + std::to_string(f.staff) + " (slot " + std::to_string(f.slot) +
           "), measure " + std::to_string(f.measure) + ", layer " + std::to_string(f.layer) +
           " never freed";
}

void setMaxLayers(int16_t count) { host().maxLayers = count; }

} // namespace sim
