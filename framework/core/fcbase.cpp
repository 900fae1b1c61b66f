#include "framework/core/fcbase.h"

const char* __FCBase::ClassName() { return "__FCBase"; }

bool __FCBase::IsIdentical(__FCBase*) { return true; }

void __FCBase::Set16BitFlag(uint16_t* field, uint16_t mask, bool state) {
    if (!field) return;
    *field = static_cast<uint16_t>(state ? (*field | mask) : (*field & ~mask));
}

void __FCBase::Set32BitFlag(uint32_t* field, uint32_t mask, bool state) {
    if (!field) return;
    *field = state ? (*field | mask) : (*field & ~mask);
}
