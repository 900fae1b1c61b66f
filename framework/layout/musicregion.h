// A rectangle of the score: measures (with positions inside the first and
// last one) by a range of staff slots, in the host's region layout.
#pragma once

#include <cstdint>

#include "abi/regionrecord.h"
#include "framework/core/fcbase.h"

class FCCell;
class FCIteratorHandler;

class FCMusicRegion : public __FCBase {
public:
    // End position meaning "to the end of the measure".
    static constexpr int32_t kEndOfMeasure = kRegionToMeasureEnd;

    // With a record: as SetEnigmaRegion. With null: an empty region whose
    // document is unknown until a region is set from the host.
    explicit FCMusicRegion(EREGION* region = nullptr);
    ~FCMusicRegion() override;
    const char* ClassName() override;

    // Copies the record and takes the host's current document as its own.
    void SetEnigmaRegion(EREGION* region);
    // The record as the host reads it; owned by the region.
    EREGION* GetEnigmaRegion() { return &_region; }

    int16_t GetStartInstrumentList() const;
    int16_t GetStartSlot() const;
    int16_t GetStartMeasure() const;
    int32_t GetStartMeasurePos() const;
    int16_t GetEndInstrumentList() const;
    int16_t GetEndSlot() const;
    int16_t GetEndMeasure() const;
    int32_t GetEndMeasurePos() const;
    // Start and end measure both 0.
    bool IsEmpty() const;

    // True when the host delivered a selection.
    bool SetCurrentSelection();
    // Always true.
    bool SetFullDocument();
    // Hands the region to the host as its selection; false (and nothing is
    // sent) when the region belongs to another document.
    bool SetInDocument();

    bool IsCurrentDocument();
    bool IsMeasureIncluded(int16_t measure);
    // Counted in the start instrument list; a staff in no slot is not included.
    bool IsStaffIncluded(int16_t staff);
    bool IsCellPosWithin(FCCell* cell, int32_t position);
    // Both ends inclusive.
    bool IsMeasurePosWithin(int32_t measure, int32_t position);
    bool IsPartial();
    // Overlapping measure span and at least one staff in common (slots of each
    // region counted in its own start list).
    bool IsOverlapping(FCMusicRegion* other);

    // Region walks over the document's measures (regionwalks.cpp).
    // The end measure loads and is the document's last one.
    bool IsLastEndMeasure();
    // Whole measures from the document's first measure to its last.
    bool IsFullDocumentWidth();
    // Hands the handler an FCStaff for each slot from start to end, loaded for
    // the staff in that slot of the start list (or empty when it does not
    // load); each staff lives only for its call. Stops after the first false;
    // counts every staff handed over, that one included.
    int32_t ForEachStaff(FCIteratorHandler* handler);

    // Total length in duration units of the staff in the start slot; 0 when empty.
    int32_t CalcDuration();
    void ConvertToGlobalInstrumentList();
    // Widens the staff range to every staff; false when empty or no staff exists.
    bool SetFullMeasureStack();

    // Clipboard: copy or cut hold a host token until ReleaseMusic succeeds; a
    // region holding one refuses another copy or cut. The destructor does not
    // release it.
    bool CopyMusic();
    bool CutMusic();
    // The held music may be pasted again and again.
    bool PasteMusic();
    bool ReleaseMusic();

private:
    void _SetInt16(int offset, int16_t value);
    bool _TakeClip(int16_t mode);
    void _BuildClipRecord(uint8_t* record28);

    EREGION _region;
    int16_t _document;
    uint32_t _cliptoken;
};
