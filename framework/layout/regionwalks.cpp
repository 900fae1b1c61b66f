// The region operations that need the measure and staff records.
#include "framework/core/collection.h"
#include "framework/layout/measure.h"
#include "framework/layout/musicregion.h"
#include "framework/notation/staff.h"
#include "hostbinding/finalepdk.h"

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

int32_t FCMusicRegion::ForEachStaff(FCIteratorHandler* handler) {
    if (handler == nullptr) return 0;
    int32_t handed = 0;
    // Slots are 16-bit, so the walk ends there whatever the region says.
    for (int32_t slot = GetStartSlot(); slot <= GetEndSlot(); ++slot) {
        FCStaff staff;
        staff.Load(
            static_cast<uint16_t>(FX_SlotToInst(static_cast<int16_t>(slot),
                                                static_cast<uint16_t>(GetStartInstrumentList()),
                                                FRAMEWORK_VERSION)));
        ++handed;
        if (!handler->Iterate(&staff)) break;
    }
    return handed;
}
