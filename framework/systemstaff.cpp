#include "systemstaff.h"

#include <cstring>

#include "hostbinding/lebytes.h"

FCSystemStaff::FCSystemStaff() { std::memset(_record, 0, sizeof _record); }
FCSystemStaff::~FCSystemStaff() = default;

const char* FCSystemStaff::ClassName() { return "FCSystemStaff"; }
uint32_t FCSystemStaff::Tag() { return kTag; }
int32_t FCSystemStaff::DataSizeLoad() { return kRecordSize; }
void* FCSystemStaff::Allocate() { return _record; }
__FCBaseData* FCSystemStaff::CreateObject() { return new FCSystemStaff; }

void FCSystemStaff::CloneMemoryFrom(__FCBaseData* source) {
    std::memcpy(_record, static_cast<FCSystemStaff*>(source)->_record, kRecordSize);
    _datablock = _record;
    _loadedsize = kRecordSize;
}

int16_t FCSystemStaff::GetStaff() const { return le::i16(_record, 0x00); }
int32_t FCSystemStaff::GetVerticalPos() const { return le::i32(_record, 0x08); }

const char* FCSystemStaves::ClassName() { return "FCSystemStaves"; }
FCSystemStaff* FCSystemStaves::CreateElement() { return new FCSystemStaff; }
