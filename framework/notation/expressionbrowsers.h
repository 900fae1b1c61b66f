// Region browsers over the expressions of each cell: the text expressions and
// the MIDI expressions that lie inside the region.
#pragma once

#include "framework/layout/browsers.h"

// Hands each text expression attached to a visited cell whose position lies
// inside the region to Iterate, in incidence order. Each cell's expressions are
// loaded for its visit and released after it.
class FCBrowserExpressions : public __FCBrowserRegionBase {
public:
    // Always null: a browser keeps nothing to hand out.
    __FCBase* FindFirst(FCIteratorHandler* handler) override;
    // False when Iterate said stop.
    bool RegionIterateCellHandler(FCCell* cell,
                                  FCIteratorHandler* handler,
                                  FCMusicRegion* region) override;
};

// The same for the MIDI expressions of each cell; the handler sees one object,
// reloaded for every record of the cell.
class FCBrowserMidiExpressions : public __FCBrowserRegionBase {
public:
    __FCBase* FindFirst(FCIteratorHandler* handler) override;
    bool RegionIterateCellHandler(FCCell* cell,
                                  FCIteratorHandler* handler,
                                  FCMusicRegion* region) override;
};
