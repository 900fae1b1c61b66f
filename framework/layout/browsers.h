// Browsers: walks over host records that keep nothing. Where a collection
// clones every record it reaches, a browser loads one element object again
// and again and lends it to the handler for each record, or visits the cells
// of a region one at a time.
#pragma once

#include <cstdint>

#include "framework/core/basedata.h"
#include "framework/core/collection.h"

class FCMusicRegion;

class __FCBrowserBase : public __FCIteratorBase {
public:
    const char* ClassName() override;
};

// Walks every record of the element's tag in the host's order. The handler
// sees the same element object for every record and must copy what it keeps.
// A null handler walks nothing.
class __FCBrowserBaseData : public __FCBrowserBase {
public:
    const char* ClassName() override;
    // PreProcess; then, when a first record loads and PreProcessIfExist agrees,
    // Iterate per record until it says stop or no next record loads, and
    // PostProcessIfExist; then PostProcess. The number of records for which
    // Iterate returned true.
    int32_t ForEach(FCIteratorHandler* handler) override;
    // The walk of ForEach asking Match instead of Iterate. The element of the
    // first match is the caller's from then on (PostProcessIfExist is called,
    // PostProcess is not); null when nothing matched.
    __FCBase* FindFirst(FCIteratorHandler* handler) override;
    // A new default-constructed element of the browsed class; the caller owns it.
    virtual __FCBaseData* CreateElement() = 0;
};

// Browses records that have one incidence per item number.
class __FCBrowserNoInciOther : public __FCBrowserBaseData {
public:
    __FCNoInciOther* CreateElement() override = 0;
    // A new element holding that item's record, the caller's; null when it does
    // not load.
    __FCNoInciOther* LoadAnElement(uint16_t item);
    // Iterate from that item's record on, without any pre- or post-processing;
    // the number of records for which Iterate returned true (0 when the item
    // does not load).
    int32_t ToEndFrom(uint16_t item, FCIteratorHandler* handler);
    // The records reached from item number 1; 0 when item 1 does not exist,
    // whatever follows it.
    int32_t GetCount();
};

// Visits the cells of a region measure by measure and, within a measure, in
// ascending slot order. Each cell lives for its visit only. The handler's pre-
// and post-processing operations are not called.
class __FCBrowserRegionBase : public __FCBrowserBase {
public:
    // The whole document.
    int32_t ForEach(FCIteratorHandler* handler) override;
    // The number of cells whose visit returned true; the walk stops at the
    // first that returns false. An empty region visits measure 0 only.
    int32_t ForEachInRegion(FCIteratorHandler* handler, FCMusicRegion* region);
    // One cell's visit; false stops the region walk.
    virtual bool
    RegionIterateCellHandler(FCCell* cell, FCIteratorHandler* handler, FCMusicRegion* region) = 0;
};
