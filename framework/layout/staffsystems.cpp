#include "framework/layout/staffsystems.h"

#include <cmath>
#include <limits>
#include <memory>

#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"
#include "framework/core/hostarithmetic.h"
#include "framework/layout/measure.h"
#include "framework/layout/musicregion.h"

using hostarithmetic::Negate16;
using hostarithmetic::Wrap32;

namespace {

const int kTopWord = 0x00;
const int kIndent = 0x02;
const int kBottomWord = 0x06;
const int kFirstMeasure = 0x08;
const int kSystemFlags = 0x0A;
const int kEndMeasure = 0x0C;
const int kScaleA = 0x12;
const int kScaleB = 0x16;

const uint16_t kScaledFlag = 0x0002;
const uint16_t kOwnStaffListFlag = 0x4000;
// Hosts above this version keep a staff list for every system.
const uint32_t kLastVersionWithSharedLists = 0x0FFFFFFF;
// Factors A = 100 and B = 6144 leave the height as it is.
const double kScaleDivisor = 614400.0;
const uint16_t kPageBreakBit = 0x0800;

} // namespace

const char* FCStaffSystem::ClassName() { return "FCStaffSystem"; }
uint32_t FCStaffSystem::Tag() { return kTag; }
__FCBaseData* FCStaffSystem::CreateObject() { return new FCStaffSystem; }

int16_t FCStaffSystem::GetIndent() const { return le::i16(_record, kIndent); }
void FCStaffSystem::SetIndent(int16_t indent) {
    le::put16(_record, kIndent, static_cast<uint16_t>(indent));
}
int16_t FCStaffSystem::GetFirstMeasure() const { return le::i16(_record, kFirstMeasure); }
void FCStaffSystem::SetFirstMeasure(int16_t measure) {
    le::put16(_record, kFirstMeasure, static_cast<uint16_t>(measure));
}
int16_t FCStaffSystem::GetEndMeasure() const { return le::i16(_record, kEndMeasure); }
void FCStaffSystem::SetEndMeasure(int16_t measure) {
    le::put16(_record, kEndMeasure, static_cast<uint16_t>(measure));
}

bool FCStaffSystem::IsOptimized() {
    if (RunningFinaleVersion > kLastVersionWithSharedLists) return true;
    return (le::u16(_record, kSystemFlags) & kOwnStaffListFlag) != 0;
}

uint16_t FCStaffSystem::_StaffListItem() { return IsOptimized() ? GetItemNo() : 0; }

FCSystemStaves* FCStaffSystem::CreateSystemStaves() {
    FCSystemStaves* staves = new FCSystemStaves;
    staves->LoadAllForItem(_StaffListItem());
    return staves;
}

int16_t FCStaffSystem::GetTopStaff() {
    FCSystemStaff top;
    if (!top.Load(_StaffListItem(), 0)) return 0;
    return top.GetStaff();
}

int32_t FCStaffSystem::CalcStavesSpan() {
    std::unique_ptr<FCSystemStaves> staves(CreateSystemStaves());
    int count = staves->GetCount();
    if (count == 0) return 0;
    auto* last = static_cast<FCSystemStaff*>(staves->GetItemAt(count - 1));
    return Wrap32(-static_cast<int64_t>(last->GetVerticalPos()));
}

int32_t FCStaffSystem::CalcHeight(bool scaled) {
    int32_t top = Negate16(le::i16(_record, kTopWord));
    int32_t bottom = Negate16(le::i16(_record, kBottomWord));
    int64_t span = CalcStavesSpan();
    if (!(scaled && (le::u16(_record, kSystemFlags) & kScaledFlag))) {
        return Wrap32(static_cast<int64_t>(top) + span + bottom);
    }
    double v = static_cast<double>(Wrap32(span + bottom));
    // The top word is added before the range is checked: added after, it
    // would wrap a height held at the end of the range round to the other end.
    double height =
        std::trunc(v * le::i16(_record, kScaleB) * le::i16(_record, kScaleA) / kScaleDivisor) + top;
    // Out-of-range heights saturate instead of overflowing the conversion.
    const double lowest = std::numeric_limits<int32_t>::min();
    const double highest = std::numeric_limits<int32_t>::max();
    if (height < lowest) height = lowest;
    if (height > highest) height = highest;
    return static_cast<int32_t>(height);
}

bool FCStaffSystem::CalcRegion(FCMusicRegion* region) {
    if (!IsOptimized()) return false;
    int16_t first = GetFirstMeasure();
    int32_t last = static_cast<int32_t>(GetEndMeasure()) - 1;
    if (first == 0 || last < 0) return false;
    std::unique_ptr<FCSystemStaves> staves(CreateSystemStaves());
    int count = staves->GetCount();
    if (count == 0) return false;

    uint16_t list = GetItemNo();
    EREGION record = {};
    le::put16(record.bytes, 0, list);
    le::put16(record.bytes, 2, 1);
    le::put16(record.bytes, 4, static_cast<uint16_t>(first));
    le::put32(record.bytes, 6, 0);
    le::put16(record.bytes, 10, list);
    le::put16(record.bytes, 12, static_cast<uint16_t>(count));
    le::put16(record.bytes, 14, static_cast<uint16_t>(last));
    le::put32(record.bytes, 16, static_cast<uint32_t>(FCMusicRegion::kEndOfMeasure));
    region->SetEnigmaRegion(&record);
    return true;
}

bool FCStaffSystem::HasPageBreak() {
    FCMeasure measure;
    if (!measure.Load(static_cast<uint16_t>(GetFirstMeasure()))) return false;
    return measure._GetNewFlag(kPageBreakBit);
}

// The first measure from the system's start that has no record: the end of
// the document as far as this system is concerned.
int16_t FCStaffSystem::_ProbeEndMeasure() {
    FCMeasure measure;
    int32_t m = GetFirstMeasure();
    while (m < std::numeric_limits<int16_t>::max() && measure.Load(static_cast<uint16_t>(m))) ++m;
    return static_cast<int16_t>(m);
}

FCFreezeSystem* FCStaffSystem::CreateFreezeSystem(bool create) {
    int16_t first = GetFirstMeasure();
    std::unique_ptr<FCFreezeSystem> freeze(new FCFreezeSystem);
    if (freeze->Load(static_cast<uint16_t>(first))) return freeze.release();
    if (!create || first <= 0) return nullptr;

    freeze.reset(new FCFreezeSystem);
    freeze->SetBlockWord(0, static_cast<uint16_t>(first));
    freeze->SetBlockWord(1, 0);
    // Word 0x00 is an exclusive end everywhere; without a usable end measure
    // the first measure that has no record is that end.
    int16_t end = GetEndMeasure();
    freeze->SetEndMeasure(end >= 1 ? end : _ProbeEndMeasure());
    return freeze.release();
}

const char* FCStaffSystems::ClassName() { return "FCStaffSystems"; }
FCStaffSystem* FCStaffSystems::CreateElement() { return new FCStaffSystem; }

void FCStaffSystems::UpdateFullLayout() { FX_UpdateLayout(1, 0, FRAMEWORK_VERSION); }
