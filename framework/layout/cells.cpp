#include "framework/layout/cells.h"

#include "framework/layout/musicregion.h"
#include "framework/layout/regioncells.h"
#include "hostbinding/finalepdk.h"

// Layers the cell counts: -1 every layer, 0 the layers the host shows, n the
// layer n alone. The host is asked for its layer count before every layer, as
// it may change under a command; its answer is a 16-bit count, so the walk is
// bounded whatever it says, and a count of 0 or less measures nothing.
int32_t FCCell::CalcEntryDuration(int32_t layer) {
    int32_t result = 0;
    for (int16_t i = 0; i < FX_GetMaxLayers(FRAMEWORK_VERSION); ++i) {
        const bool counted = layer == -1 ||
                             (layer == 0 && FX_GetShowLayer(i, FRAMEWORK_VERSION) != 0) ||
                             layer == i + 1;
        if (!counted) continue;
        const int16_t slot = FX_InstToSlot(static_cast<int16_t>(GetStaff()), 0, FRAMEWORK_VERSION);
        void* frame =
            FX_LoadTGF(0, slot, static_cast<int16_t>(GetMeasure()), i, 1, FRAMEWORK_VERSION);
        if (!frame) continue;
        const int32_t duration = FX_GetTGFDuration(frame, FRAMEWORK_VERSION);
        if (duration > result) result = duration;
        FX_FreeTGF(frame, FRAMEWORK_VERSION);
    }
    return result;
}

const char* FCCells::ClassName() { return "FCCells"; }

void FCCells::ApplyRegion(FCMusicRegion* region) {
    _FreeElements();
    if (!region) return;
    _WalkRegionCells(region, [this](int32_t measure, int16_t staff) {
        Add(new FCCell(measure, staff));
        return true;
    });
}

template <class Selected>
int32_t FCCells::_ForEachSelected(FCIteratorHandler* handler, Selected selected) {
    if (!handler) return 0;
    int32_t result = 0;
    // Re-reads the count like every collection walk.
    for (int32_t i = 0; i < GetCount(); ++i) {
        auto* cell = dynamic_cast<FCCell*>(GetItemAt(i));
        if (!cell || !selected(*cell)) continue;
        if (!handler->Iterate(cell)) break;
        ++result;
    }
    return result;
}

int32_t FCCells::ForEachAtMeasure(int32_t measure, FCIteratorHandler* handler) {
    return _ForEachSelected(handler, [measure](FCCell& c) { return c.GetMeasure() == measure; });
}

int32_t FCCells::ForEachAtStaff(int32_t staff, FCIteratorHandler* handler) {
    return _ForEachSelected(handler, [staff](FCCell& c) { return c.GetStaff() == staff; });
}
