// The staves shown in a staff system, top to bottom.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/core/embeddedrecord.h"

// One staff of a system's staff list: item = the system number (0 = the
// document-wide list), incidence = position from the top.
class FCSystemStaff : public __FCEmbeddedRecord<__FCInciOther, 24> {
public:
    static constexpr uint32_t kTag = kSystemStaffTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    int16_t GetStaff() const;
    // The lowest staff has the most negative position.
    int32_t GetVerticalPos() const;
};

// A staff list, read and written per system number.
class FCSystemStaves : public __FCCollectionInciOther {
public:
    const char* ClassName() override;
    FCSystemStaff* CreateElement() override;
};
