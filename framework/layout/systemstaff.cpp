#include "framework/layout/systemstaff.h"

#include "abi/lebytes.h"

const char* FCSystemStaff::ClassName() { return "FCSystemStaff"; }
uint32_t FCSystemStaff::Tag() { return kTag; }
__FCBaseData* FCSystemStaff::CreateObject() { return new FCSystemStaff; }

int16_t FCSystemStaff::GetStaff() const { return le::i16(_record, 0x00); }
int32_t FCSystemStaff::GetVerticalPos() const { return le::i32(_record, 0x08); }

const char* FCSystemStaves::ClassName() { return "FCSystemStaves"; }
FCSystemStaff* FCSystemStaves::CreateElement() { return new FCSystemStaff; }
