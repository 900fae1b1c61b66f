#include "framework/notation/categorydef.h"

#include "abi/lebytes.h"

const char* FCCategoryDef::ClassName() { return "FCCategoryDef"; }
uint32_t FCCategoryDef::Tag() { return kTag; }
__FCBaseData* FCCategoryDef::CreateObject() { return new FCCategoryDef; }

int16_t FCCategoryDef::GetNumber() const { return static_cast<int16_t>(GetWord(0)); }
void FCCategoryDef::SetNumber(int16_t number) { SetWord(0, static_cast<uint16_t>(number)); }

uint16_t FCCategoryDef::GetWord(int32_t offset) const {
    if (offset < 0 || offset > kRecordSize - 2) return 0;
    return le::u16(_record, offset);
}

void FCCategoryDef::SetWord(int32_t offset, uint16_t value) {
    if (offset < 0 || offset > kRecordSize - 2) return;
    le::put16(_record, offset, value);
}
