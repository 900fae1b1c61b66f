// Entry frames as the host hands them out: blocks of host memory that hold one
// layer of one cell in the EXTGF2005a layout, from FX_LoadTGF to FX_FreeTGF.
//
// A frame carries the 32-bit address of its entries, so every block lies in the
// low 4 GiB, also in a 64-bit process. The entries end against a page nobody may
// touch: reading or writing past the last entry faults at once, in every build.
// The host never believes what a plug-in left in a frame's header: where the
// entries are and how many it handed out are kept here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "simhost/control/entries.h"

namespace sim {

class FrameBlock;

class FrameTable {
public:
    FrameTable();
    ~FrameTable();
    FrameTable(FrameTable&&) noexcept;
    FrameTable& operator=(FrameTable&&) noexcept;

    // A new frame holding the entries (at most 12 notes each are written), or
    // null when the system has no low memory left.
    void* open(const LiveFrame& origin, const std::vector<Entry>& entries);
    // Where the live frame at that address came from; null for any other address.
    const LiveFrame* origin(const void* frame) const;
    // The entries as the frame holds them now; nothing when its count is
    // negative or above what it was handed out with, or an entry claims notes
    // outside 0 to 12.
    std::optional<std::vector<Entry>> read(const void* frame) const;
    // The summed durations of the entries the frame counts, at most the ones it
    // was handed out with; entries of negative duration add nothing, and the sum
    // stops at the largest 32-bit number.
    int32_t duration(const void* frame) const;
    // Releases the live frame; false for any other address, a frame freed
    // before included.
    bool close(const void* frame);
    // The live frames in the order they were handed out.
    std::vector<LiveFrame> live() const;

private:
    struct Held {
        LiveFrame origin;
        int16_t entries;
        uint64_t serial;
        std::unique_ptr<FrameBlock> block;
    };
    std::map<uintptr_t, Held> frames_;
    uint64_t handedOut_ = 0;
};

} // namespace sim
