// The freeze record that goes with a staff system.
#pragma once

#include <cstdint>

#include "basedata.h"

// Item = the first measure of its system. A new object is already a record
// (zero, word 0x02 = 1) and can be saved without loading.
class FCFreezeSystem : public __FCNoInciOther {
public:
    static constexpr uint32_t kTag = 0x6F74464D;  // 'otFM'
    static constexpr int32_t kRecordSize = 12;

    FCFreezeSystem();
    ~FCFreezeSystem() override;
    const char* ClassName() override;
    uint32_t Tag() override;
    int32_t DataSizeLoad() override;
    void* Allocate() override;
    __FCBaseData* CreateObject() override;
    void CloneMemoryFrom(__FCBaseData* source) override;
    // Always false: freeze records are reached through their system.
    bool LoadFirst() override;

    // The system's end measure, exclusive.
    int16_t GetEndMeasure() const;
    void SetEndMeasure(int16_t measure);

private:
    uint8_t _record[kRecordSize];
};
