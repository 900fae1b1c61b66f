// The freeze record that goes with a staff system.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

// Item = the first measure of its system. A new object is already a record
// (zero, word 0x02 = 1) and can be saved without loading.
class FCFreezeSystem : public __FCEmbeddedRecord<__FCNoInciOther, 12> {
public:
    static constexpr uint32_t kTag = kFreezeSystemTag;

    FCFreezeSystem();
    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;
    // Always false: freeze records are reached through their system.
    bool LoadFirst() override;

    // The system's end measure, exclusive.
    int16_t GetEndMeasure() const;
    void SetEndMeasure(int16_t measure);
};
