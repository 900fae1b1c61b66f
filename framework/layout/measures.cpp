#include "framework/layout/measures.h"

#include <memory>

#include "framework/layout/musicregion.h"

const char* FCMeasures::ClassName() { return "FCMeasures"; }

FCMeasure* FCMeasures::CreateElement() { return new FCMeasure; }

void FCMeasures::LoadRegion(FCMusicRegion* region) {
    _FreeElements();
    std::unique_ptr<FCMeasure> prototype(_Prepared(CreateElement()));
    if (!region) return;
    for (int32_t m = region->GetStartMeasure(); m <= region->GetEndMeasure(); ++m) {
        if (prototype->Load(static_cast<uint16_t>(m))) _AddCloneOf(prototype.get());
    }
}
