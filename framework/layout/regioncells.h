// The cells of a region in the order every cell walk uses: measure by
// measure and, within a measure, slot by slot upward, each slot's staff
// counted in the region's start instrument list.
#pragma once

#include <cstdint>

#include "framework/layout/musicregion.h"
#include "hostbinding/finalepdk.h"

// Calls visit(measure, staff) per cell until it returns false; false then.
// An empty region has start and end measure 0, so measure 0 is visited.
template <class Visit>
bool _WalkRegionCells(FCMusicRegion* region, Visit visit) {
    const auto list = static_cast<uint16_t>(region->GetStartInstrumentList());
    for (int32_t measure = region->GetStartMeasure(); measure <= region->GetEndMeasure();
         ++measure) {
        for (int32_t slot = region->GetStartSlot(); slot <= region->GetEndSlot(); ++slot) {
            const int16_t staff =
                FX_SlotToInst(static_cast<int16_t>(slot), list, FRAMEWORK_VERSION);
            if (!visit(measure, staff)) return false;
        }
    }
    return true;
}
