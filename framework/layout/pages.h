// Pages of the current part's layout: which systems and measures each shows
// and how much height it leaves for music.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

// Item = page number (1 = first page).
class FCPage : public __FCEmbeddedRecord<__FCNoInciOther, 22> {
public:
    static constexpr uint32_t kTag = kPageTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    // System number of the first system on the page; 0 and -1 mean the page
    // shows none of its own (see CalcLastSystem).
    int16_t GetFirstSystem() const;
    void SetFirstSystem(int16_t system);
    int32_t GetHeight() const;
    void SetHeight(int32_t height);

    // Asks the host to lay out this page again and reloads it; the reload's
    // result.
    bool UpdateLayout(bool flag);
    // The last system on the page: the system before the next page's first
    // one, skipping following pages that say -1 and answering 0 for one that
    // says 0; on the last page, the last system that exists. A first system
    // of 0 or less is returned as it is, without asking the host.
    int16_t CalcLastSystem();
    // -1 when the system does not load.
    int16_t CalcFirstMeasure();
    int16_t CalcLastMeasure();
    // Page height less both margins; with scaled and the page's scaling flag,
    // divided by the page's scale percentage. A percentage of 0 cannot scale,
    // so such a page answers its unscaled height. Results wrap to 32 bits.
    int32_t CalcInteriorHeight(bool scaled);
};
