// The entries of each cell and layer, the layers shown, and the entry frames the
// plug-in holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// One note of an entry. pitch and alteration are the host's own words of the
// note; number is the note's number within its entry, flags its flag word.
struct EntryNote {
    uint16_t pitch = 0;
    uint16_t alteration = 0;
    int16_t number = 0;
    uint32_t flags = 0;
};
SIM_API bool operator==(const EntryNote& a, const EntryNote& b);

// A note, chord or rest (no notes) of one layer of one cell, lasting `duration`
// units (4096 = a whole note). A document holds at most 12 notes per entry.
struct Entry {
    int32_t duration = 0;
    uint32_t flags = 0;
    std::vector<EntryNote> notes;
};
SIM_API bool operator==(const Entry& a, const Entry& b);

// The entries of a layer (0 = the first) of the cell (staff number, measure) of
// the current document, in order. Setting none removes the layer's entries.
SIM_API void setEntries(int16_t staff, int16_t measure, int16_t layer, std::vector<Entry> entries);
SIM_API std::vector<Entry> entries(int16_t staff, int16_t measure, int16_t layer);

// Layers the current document shows; every layer is shown unless hidden here.
SIM_API void setLayerShown(int16_t layer, bool shown);

// An entry frame FX_LoadTGF handed out and FX_FreeTGF has not taken back yet:
// where it came from. A frame still here after a command is a leak of the
// plug-in; the next reset releases it.
struct LiveFrame {
    int16_t document;
    int16_t staff;
    int16_t slot;
    int16_t measure;
    int16_t layer;
};
SIM_API std::vector<LiveFrame> liveEntryFrames();
// The report of one such frame: "entry frame of staff 2 (slot 1), measure 3,
// layer 0 never freed".
SIM_API std::string leakReport(const LiveFrame& frame);

} // namespace sim
