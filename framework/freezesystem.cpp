#include "freezesystem.h"

#include <cstring>

#include "hostbinding/lebytes.h"

FCFreezeSystem::FCFreezeSystem() {
    std::memset(_record, 0, sizeof _record);
    le::put16(_record, 0x02, 1);
    _datablock = _record;
    _loadedsize = kRecordSize;
}

FCFreezeSystem::~FCFreezeSystem() = default;

const char* FCFreezeSystem::ClassName() { return "FCFreezeSystem"; }
uint32_t FCFreezeSystem::Tag() { return kTag; }
int32_t FCFreezeSystem::DataSizeLoad() { return kRecordSize; }
void* FCFreezeSystem::Allocate() { return _record; }
__FCBaseData* FCFreezeSystem::CreateObject() { return new FCFreezeSystem; }

void FCFreezeSystem::CloneMemoryFrom(__FCBaseData* source) {
    std::memcpy(_record, static_cast<FCFreezeSystem*>(source)->_record, kRecordSize);
    _datablock = _record;
    _loadedsize = kRecordSize;
}

bool FCFreezeSystem::LoadFirst() { return false; }

int16_t FCFreezeSystem::GetEndMeasure() const { return le::i16(_record, 0x00); }
void FCFreezeSystem::SetEndMeasure(int16_t measure) {
    le::put16(_record, 0x00, static_cast<uint16_t>(measure));
}
