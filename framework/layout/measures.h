// The measures of the document, or of a region, as one collection.
#pragma once

#include "framework/core/collection.h"
#include "framework/layout/measure.h"

class FCMusicRegion;

class FCMeasures : public __FCCollectionData {
public:
    const char* ClassName() override;
    FCMeasure* CreateElement() override;
    // Releases every element, then holds a copy of each measure from the
    // region's start to its end measure that loads (an empty region asks for
    // measure 0 only); measures that do not load are left out. A null region
    // leaves the collection empty.
    void LoadRegion(FCMusicRegion* region);
};
