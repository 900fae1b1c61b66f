// Staff lists: the staves an expression shows on besides its own.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/core/embeddedrecord.h"

// One staff of a staff list. The item number is the list's number, the
// incidences number its staves from 0. The host keeps four families of
// lists; the custom tag chooses one, 'otDC' when none is given.
class FCStaffListElement : public __FCEmbeddedRecord<__FCInciOther, 2> {
public:
    // 0: no list is consulted; 1 'otDC', 2 'otdc', 3 'otIO', 4 'otio'.
    using STAFFLIST_MODES = int;
    static constexpr uint32_t kDefaultTag = kStaffListDCTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    // The family's tag for a mode; 0 (no family: the default one answers)
    // for mode 0 and every value outside 1..4.
    static uint32_t ModeTag(STAFFLIST_MODES mode);

    int16_t GetStaff() const;
    void SetStaff(int16_t staff);
};

class FCStaffListElements : public __FCCollectionInciOther {
public:
    const char* ClassName() override;
    FCStaffListElement* CreateElement() override;
    // Whether some element holds the staff.
    bool HoldsStaff(int16_t staff) const;
};
