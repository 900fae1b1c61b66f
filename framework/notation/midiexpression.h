// The MIDI expression record of a cell, handed out by the region browsers.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

// Carried whole: the framework reads none of its fields. It is always saved
// as its full 10 bytes, so a new one creates a zero record.
class FCMidiExpression : public __FCEmbeddedRecord<__FCCellDetail, 10> {
public:
    static constexpr uint32_t kTag = kMidiExpressionTag;

    FCMidiExpression();
    const char* ClassName() override;
    uint32_t Tag() override;
    int32_t DataSizeSave() override;
    __FCBaseData* CreateObject() override;
};
