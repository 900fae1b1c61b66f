// Measure-number regions: how the measures of a range are counted and
// written, and the collection that turns a measure into its displayed number.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/notation/enclosure.h"

class FCFontInfo;
class FCString;

// The record has two host layouts; the host version picks one at every call:
// hosts from 0x0F000000 on keep score and parts settings apart (196 bytes),
// older ones share one set (88 bytes). Parameters named forParts pick the
// parts settings and are ignored in the older layout.
class FCMeasureNumberRegion : public __FCNoInciOther {
public:
    // 0 = plain decimal numbers counted from one; other values are not styles.
    using NUMBERINGSTYLE = int;

    static constexpr uint32_t kTag = kMeasureNumberRegionTag;
    static constexpr int32_t kRecordSize = 196;
    static constexpr int32_t kLegacyRecordSize = 88;

    // A zeroed record of the active layout, ready for SaveNew.
    FCMeasureNumberRegion();
    ~FCMeasureNumberRegion() override;

    const char* ClassName() override;
    uint32_t Tag() override;
    uint32_t EnigmaVersion() override;
    int32_t DataSizeLoad() override;
    void* Allocate() override;
    __FCBaseData* CreateObject() override;
    void CloneMemoryFrom(__FCBaseData* source) override;

    void SetStartMeasure(int16_t measure);
    int16_t GetStartMeasure() const;
    // Inclusive; the record keeps one more.
    void SetEndMeasure(int16_t measure);
    int16_t GetEndMeasure() const;
    // The number shown at the start measure; the record keeps one less.
    void SetStartNumber(int16_t number);
    int16_t GetStartNumber() const;
    // Number of digit values.
    void SetBase(int16_t base);
    int16_t GetBase() const;
    // Character code of digit 0.
    void SetStartChar(int16_t character);
    int16_t GetStartChar() const;
    void SetID(int16_t id);
    int16_t GetID() const;

    void SetCountFromOne(bool on);
    bool GetCountFromOne() const;
    void SetNoZero(bool on);
    void SetDoubleUp(bool on);
    bool GetDoubleUp() const;
    // The older layout has no parts settings: there the parts always use the
    // score's, and the setter does nothing.
    void SetUseScoreInfoForParts(bool on);
    bool GetUseScoreInfoForParts() const;

    void SetShowOnTopStaff(bool on, bool forParts);
    bool GetShowOnTopStaff(bool forParts) const;
    bool GetShowOnBottomStaff(bool forParts) const;
    void SetShowOnSystemStart(bool on, bool forParts);
    void SetHideFirstNumber(bool on, bool forParts);
    // In the older layout both positions are one field.
    void SetStartVerticalPosition(int16_t position, bool forParts);
    void SetMultipleVerticalPosition(int16_t position, bool forParts);
    // Each writes the host's number for the font name, the size and the
    // effects. The older layout has only the start font.
    void SetStartFontInfo(FCFontInfo* font, bool forParts);
    void SetMultipleFontInfo(FCFontInfo* font, bool forParts);
    void SetMultiMeasureFontInfo(FCFontInfo* font, bool forParts);
    // Up to the first zero byte, 24 characters at most.
    void GetPrefix(FCString* text) const;
    void GetSuffix(FCString* text) const;

    // Enclosures 1 and 2 (start, multiple) of the score or the parts
    // settings; the older layout has one enclosure for all four. Owned by
    // the region.
    FCEnclosure* GetStartEnclosure(bool forParts);
    FCEnclosure* GetMultipleEnclosure(bool forParts);

    void SetNumberingStyle(NUMBERINGSTYLE style);
    bool ContainsMeasure(int16_t measure) const;
    // Writes the number the region shows at measure. False, text untouched,
    // when the region does not contain measure or its base names no digits:
    // base 0, or base 1 without doubling up.
    bool GetDisplayedNumber(int16_t measure, FCString* text) const;
    // Prefix, number, suffix; null when GetDisplayedNumber gives no number.
    // Caller deletes it.
    FCString* CreateDisplayedString(int16_t measure) const;
    // Copies the score and/or parts display settings (newer layout only);
    // measures, numbering and texts stay.
    void CloneFormattingFrom(FCMeasureNumberRegion* other, bool copyScore, bool copyParts);

private:
    struct Layout;
    const Layout& _Layout() const;
    int32_t _ActiveSize() const;
    int _SettingsOffset(bool forParts) const;
    int16_t _Get(int offset) const;
    void _Put(int offset, int16_t value);
    bool _GetBits(int offset, uint16_t mask) const;
    void _SetBits(int offset, uint16_t mask, bool on);
    void _SetDisplayFlag(int which, bool on, bool forParts);
    bool _GetDisplayFlag(int which, bool forParts) const;
    void _PutFont(int offset, FCFontInfo* font);
    void _GetText(int offset, FCString* text) const;
    FCEnclosure* _Enclosure(int index);

    // One area serves both layouts (the older uses its first 88 bytes), so a
    // host version that changes between construction and load can never
    // send the host past the area the data buffer points at.
    uint8_t _record[kRecordSize];
    // Score start, parts start, score multiple, parts multiple.
    FCEnclosure _enclosures[4];
};

class FCMeasureNumberRegions : public __FCCollectionData {
public:
    const char* ClassName() override;
    FCMeasureNumberRegion* CreateElement() override;
    // Index of the first region containing measure, with its displayed
    // number in text; -1 and the plain decimal measure number when none
    // does. A containing region that cannot write a number gives the
    // decimal number and its own index.
    int32_t CalcMeasureNumber(int16_t measure, FCString* text);
};
