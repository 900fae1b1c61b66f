// The region operations that need the measure and staff records.
#include "framework/measure.h"
#include "framework/musicregion.h"

// The end measure must itself load, or a region reaching past the document would pass: with 40
// measures, an end of 40 gives true and 50 gives false.
bool FCMusicRegion::IsLastEndMeasure() {
    FCMeasure measure;
    if (!measure.Load(static_cast<uint16_t>(GetEndMeasure()))) return false;
    return !measure.Load(static_cast<uint16_t>(GetEndMeasure() + 1));
}

bool FCMusicRegion::IsFullDocumentWidth() {
    if (IsPartial()) return false;
    if (GetStartMeasure() != 1) return false;
    return IsLastEndMeasure();
}
