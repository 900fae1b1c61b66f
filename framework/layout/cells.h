// Cells gathered from a region, and what a cell's entries measure.
#pragma once

#include <cstdint>

#include "framework/core/basedata.h"
#include "framework/core/collection.h"

class FCMusicRegion;

// Owns heap FCCell objects.
class FCCells : public __FCCollection {
public:
    const char* ClassName() override;
    // Releases every cell, then appends one per cell of the region in the
    // order of a region walk; a null region leaves the collection empty.
    void ApplyRegion(FCMusicRegion* region);
    // The walk of ForEach over the cells of that measure (or staff) only; the
    // others are neither handed over nor counted.
    int32_t ForEachAtMeasure(int32_t measure, FCIteratorHandler* handler);
    int32_t ForEachAtStaff(int32_t staff, FCIteratorHandler* handler);

private:
    template <class Selected>
    int32_t _ForEachSelected(FCIteratorHandler* handler, Selected selected);
};
