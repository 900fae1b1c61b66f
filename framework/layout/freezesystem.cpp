#include "framework/layout/freezesystem.h"

#include "abi/lebytes.h"

FCFreezeSystem::FCFreezeSystem() {
    le::put16(_record, 0x02, 1);
    _HoldRecord();
}

const char* FCFreezeSystem::ClassName() { return "FCFreezeSystem"; }
uint32_t FCFreezeSystem::Tag() { return kTag; }
__FCBaseData* FCFreezeSystem::CreateObject() { return new FCFreezeSystem; }

bool FCFreezeSystem::LoadFirst() { return false; }

int16_t FCFreezeSystem::GetEndMeasure() const { return le::i16(_record, 0x00); }
void FCFreezeSystem::SetEndMeasure(int16_t measure) {
    le::put16(_record, 0x00, static_cast<uint16_t>(measure));
}
