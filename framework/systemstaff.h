// The staves shown in a staff system, top to bottom.
#pragma once

#include <cstdint>

#include "basedata.h"
#include "collection.h"

// One staff of a system's staff list: item = the system number (0 = the
// document-wide list), incidence = position from the top.
class FCSystemStaff : public __FCInciOther {
public:
    static constexpr uint32_t kTag = 0x534F4975;  // 'SOIu'
    static constexpr int32_t kRecordSize = 24;

    FCSystemStaff();
    ~FCSystemStaff() override;
    const char* ClassName() override;
    uint32_t Tag() override;
    int32_t DataSizeLoad() override;
    void* Allocate() override;
    __FCBaseData* CreateObject() override;
    void CloneMemoryFrom(__FCBaseData* source) override;

    int16_t GetStaff() const;
    // The lowest staff has the most negative position.
    int32_t GetVerticalPos() const;

private:
    uint8_t _record[kRecordSize];
};

// A staff list, read and written per system number.
class FCSystemStaves : public __FCCollectionInciOther {
public:
    const char* ClassName() override;
    FCSystemStaff* CreateElement() override;
};
