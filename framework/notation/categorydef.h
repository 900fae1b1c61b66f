// An expression category: the number and the settings a definition takes from it.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

// The record starts with the category's own number; the six words a text
// expression definition copies lie at offsets 86 to 96. The other bytes
// belong to the host and travel through unchanged.
class FCCategoryDef : public __FCEmbeddedRecord<__FCNoInciOther, 98> {
public:
    static constexpr uint32_t kTag = kCategoryDefTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    int16_t GetNumber() const;
    void SetNumber(int16_t number);
    // Raw words of the record; 0 (and nothing written) outside it.
    uint16_t GetWord(int32_t offset) const;
    void SetWord(int32_t offset, uint16_t value);
};
