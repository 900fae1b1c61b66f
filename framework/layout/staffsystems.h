// Staff systems of the current part: one row of the layout each, covering a
// consecutive range of measures; and the call that redoes the whole layout.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/core/embeddedrecord.h"
#include "framework/layout/freezesystem.h"
#include "framework/layout/systemstaff.h"

class FCMusicRegion;

// Item = system number (1, 2, 3 ... in layout order). The system covers
// first measure ... end measure - 1.
class FCStaffSystem : public __FCEmbeddedRecord<__FCNoInciOther, 28> {
public:
    static constexpr uint32_t kTag = kStaffSystemTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    int16_t GetIndent() const;
    void SetIndent(int16_t indent);
    int16_t GetFirstMeasure() const;
    void SetFirstMeasure(int16_t measure);
    // Exclusive: the first measure after the system.
    int16_t GetEndMeasure() const;
    void SetEndMeasure(int16_t measure);

    // Whether the system keeps a staff list of its own (always, on hosts
    // above 0x0FFFFFFF).
    bool IsOptimized();
    // The system's staff list (or the document-wide one); caller deletes it.
    FCSystemStaves* CreateSystemStaves();
    // Staff number at the top of the list; 0 when there is none.
    int16_t GetTopStaff();
    // Distance down to the last staff of the list; 0 for an empty list.
    int32_t CalcStavesSpan();
    // Height from the top and bottom words and the staves; scaled applies the
    // system's scale factors when its scaling flag is set.
    int32_t CalcHeight(bool scaled);
    // Fills region with the system's measures and staves; false (region
    // untouched) when the system has no own staff list, no measures or no staves.
    bool CalcRegion(FCMusicRegion* region);
    // The page-break bit of the first measure; false when it does not load.
    bool HasPageBreak();
    // The system's freeze record, or with create a fresh unsaved one for it;
    // null when there is none to give. Caller deletes it.
    FCFreezeSystem* CreateFreezeSystem(bool create);

private:
    uint16_t _StaffListItem();
    int16_t _ProbeEndMeasure();
};

// Every staff system of the current part, in the host's order.
class FCStaffSystems : public __FCCollectionData {
public:
    const char* ClassName() override;
    FCStaffSystem* CreateElement() override;
    // Asks the host to lay out the whole document again; uses no element.
    void UpdateFullLayout();
};
