#include "framework/layout/musicregion.h"

#include <cstring>
#include <vector>

#include "framework/core/basedata.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"

namespace {

const int16_t kCopyMode = 1;
const int16_t kCutMode = 2;
const uint8_t kPasteMode = 1;

// Slots are 16-bit: no list can hold more, whatever a host answers.
const int16_t kHighestSlot = 0x7FFF;

} // namespace

FCMusicRegion::FCMusicRegion(EREGION* region) : _document(0), _cliptoken(0) {
    std::memset(&_region, 0, sizeof _region);
    if (region != nullptr) SetEnigmaRegion(region);
}

FCMusicRegion::~FCMusicRegion() = default;

const char* FCMusicRegion::ClassName() { return "FCMusicRegion"; }

void FCMusicRegion::SetEnigmaRegion(EREGION* region) {
    std::memcpy(&_region, region, sizeof _region);
    _document = FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION);
}

int16_t FCMusicRegion::GetStartInstrumentList() const {
    return le::i16(_region.bytes, kRegionStartListAt);
}
int16_t FCMusicRegion::GetStartSlot() const { return le::i16(_region.bytes, kRegionStartSlotAt); }
int16_t FCMusicRegion::GetStartMeasure() const {
    return le::i16(_region.bytes, kRegionStartMeasureAt);
}
int32_t FCMusicRegion::GetStartMeasurePos() const {
    return le::i32(_region.bytes, kRegionStartPosAt);
}
int16_t FCMusicRegion::GetEndInstrumentList() const {
    return le::i16(_region.bytes, kRegionEndListAt);
}
int16_t FCMusicRegion::GetEndSlot() const { return le::i16(_region.bytes, kRegionEndSlotAt); }
int16_t FCMusicRegion::GetEndMeasure() const { return le::i16(_region.bytes, kRegionEndMeasureAt); }
int32_t FCMusicRegion::GetEndMeasurePos() const { return le::i32(_region.bytes, kRegionEndPosAt); }

bool FCMusicRegion::IsEmpty() const { return GetStartMeasure() == 0 && GetEndMeasure() == 0; }

void FCMusicRegion::_SetInt16(int offset, int16_t value) {
    le::put16(_region.bytes, offset, static_cast<uint16_t>(value));
}

bool FCMusicRegion::SetCurrentSelection() {
    uint32_t scratch = 0;
    EREGION selection = {}, whole = {};
    bool delivered = FX_GetCurERegions(&scratch, &selection, &whole, FRAMEWORK_VERSION) != 0;
    _region = selection;
    _document = FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION);
    return delivered;
}

bool FCMusicRegion::SetFullDocument() {
    uint32_t scratch = 0;
    EREGION selection = {}, whole = {};
    FX_GetCurERegions(&scratch, &selection, &whole, FRAMEWORK_VERSION);
    _region = whole;
    _document = FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION);
    return true;
}

bool FCMusicRegion::SetInDocument() {
    if (!IsCurrentDocument()) return false;
    FX_SetCurERegion(&_region, FRAMEWORK_VERSION);
    // The host gives no answer; handing the region over is all there is to it.
    return true;
}

bool FCMusicRegion::IsCurrentDocument() {
    return _document == FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION);
}

bool FCMusicRegion::IsMeasureIncluded(int16_t measure) {
    return GetStartMeasure() <= measure && measure <= GetEndMeasure();
}

bool FCMusicRegion::IsStaffIncluded(int16_t staff) {
    int16_t slot =
        FX_InstToSlot(staff, static_cast<uint16_t>(GetStartInstrumentList()), FRAMEWORK_VERSION);
    return slot > 0 && GetStartSlot() <= slot && slot <= GetEndSlot();
}

bool FCMusicRegion::IsMeasurePosWithin(int32_t measure, int32_t position) {
    if (measure < GetStartMeasure() || measure > GetEndMeasure()) return false;
    if (measure == GetStartMeasure() && position < GetStartMeasurePos()) return false;
    if (measure == GetEndMeasure() && position > GetEndMeasurePos()) return false;
    return true;
}

bool FCMusicRegion::IsCellPosWithin(FCCell* cell, int32_t position) {
    if (!IsMeasurePosWithin(cell->GetMeasure(), position)) return false;
    return IsStaffIncluded(static_cast<int16_t>(cell->GetStaff()));
}

bool FCMusicRegion::IsPartial() {
    return GetStartMeasurePos() != 0 || GetEndMeasurePos() != kEndOfMeasure;
}

bool FCMusicRegion::IsOverlapping(FCMusicRegion* other) {
    if (GetEndMeasure() < other->GetStartMeasure()) return false;
    if (GetStartMeasure() > other->GetEndMeasure()) return false;
    if (GetEndMeasure() == other->GetStartMeasure() &&
        GetEndMeasurePos() < other->GetStartMeasurePos())
        return false;
    if (GetStartMeasure() == other->GetEndMeasure() &&
        GetStartMeasurePos() > other->GetEndMeasurePos())
        return false;

    // Each of this region's staves is asked of the host once, not once per
    // slot of the other region.
    std::vector<int16_t> mine;
    uint16_t myList = static_cast<uint16_t>(GetStartInstrumentList());
    for (int32_t slot = GetStartSlot(); slot <= GetEndSlot(); ++slot) {
        int16_t staff = FX_SlotToInst(static_cast<int16_t>(slot), myList, FRAMEWORK_VERSION);
        // A slot without a staff shares nothing with anything.
        if (staff > 0) mine.push_back(staff);
    }
    if (mine.empty()) return false;
    uint16_t theirList = static_cast<uint16_t>(other->GetStartInstrumentList());
    for (int32_t slot = other->GetStartSlot(); slot <= other->GetEndSlot(); ++slot) {
        int16_t staff = FX_SlotToInst(static_cast<int16_t>(slot), theirList, FRAMEWORK_VERSION);
        for (int16_t candidate : mine)
            if (candidate == staff) return true;
    }
    return false;
}

int32_t FCMusicRegion::CalcDuration() {
    if (IsEmpty()) return 0;
    int16_t staff = FX_SlotToInst(
        GetStartSlot(), static_cast<uint16_t>(GetStartInstrumentList()), FRAMEWORK_VERSION);
    // Summed wide and wrapped once at the end, as the host's 32-bit sum would.
    int64_t total = 0;
    for (int32_t m = GetStartMeasure(); m <= GetEndMeasure(); ++m) {
        int64_t length = FX_GetMeasureDuration(staff, static_cast<int16_t>(m), FRAMEWORK_VERSION);
        int64_t last = length - 1;
        if (m == GetEndMeasure() && GetEndMeasurePos() != kEndOfMeasure) last = GetEndMeasurePos();
        int64_t first = m == GetStartMeasure() ? GetStartMeasurePos() : 0;
        total += last - first + 1;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(total));
}

void FCMusicRegion::ConvertToGlobalInstrumentList() {
    int16_t first = FX_SlotToInst(
        GetStartSlot(), static_cast<uint16_t>(GetStartInstrumentList()), FRAMEWORK_VERSION);
    int16_t last = FX_SlotToInst(
        GetEndSlot(), static_cast<uint16_t>(GetEndInstrumentList()), FRAMEWORK_VERSION);
    _SetInt16(kRegionStartListAt, 0);
    _SetInt16(kRegionEndListAt, 0);
    _SetInt16(kRegionStartSlotAt, FX_InstToSlot(first, 0, FRAMEWORK_VERSION));
    _SetInt16(kRegionEndSlotAt, FX_InstToSlot(last, 0, FRAMEWORK_VERSION));
}

bool FCMusicRegion::SetFullMeasureStack() {
    if (IsEmpty()) return false;
    uint16_t list = static_cast<uint16_t>(GetStartInstrumentList());
    if (FX_SlotToInst(1, list, FRAMEWORK_VERSION) <= 0) return false;
    int16_t last = 1;
    while (last < kHighestSlot &&
           FX_SlotToInst(static_cast<int16_t>(last + 1), list, FRAMEWORK_VERSION) > 0)
        ++last;
    _SetInt16(kRegionStartSlotAt, 1);
    _SetInt16(kRegionEndSlotAt, last);
    return true;
}

void FCMusicRegion::_BuildClipRecord(uint8_t* record28) {
    std::memcpy(record28, _region.bytes, sizeof _region.bytes);
    le::put32(record28, kClipFirstWordAt, 1);
    le::put32(record28, kClipSecondWordAt, 1);
}

bool FCMusicRegion::_TakeClip(int16_t mode) {
    if (_cliptoken != 0 || IsEmpty()) return false;
    uint8_t record[kClipRecordSize];
    _BuildClipRecord(record);
    _cliptoken = FX_CopyCutMusic(record, mode, FRAMEWORK_VERSION);
    return _cliptoken != 0;
}

bool FCMusicRegion::CopyMusic() { return _TakeClip(kCopyMode); }
bool FCMusicRegion::CutMusic() { return _TakeClip(kCutMode); }

bool FCMusicRegion::PasteMusic() {
    if (_cliptoken == 0 || IsEmpty()) return false;
    uint8_t record[kClipRecordSize];
    _BuildClipRecord(record);
    return FX_InsertMergeMusic(_cliptoken, record, kPasteMode, FRAMEWORK_VERSION) != 0;
}

bool FCMusicRegion::ReleaseMusic() {
    if (_cliptoken == 0) return false;
    bool released = FX_DisposeFinClipFileToken(_cliptoken, FRAMEWORK_VERSION) != 0;
    if (released) _cliptoken = 0;
    return released;
}
