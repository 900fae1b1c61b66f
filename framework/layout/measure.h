// One measure of the document: the host's per-measure record.
#pragma once

#include <cstdint>

#include "hostbinding/recordtags.h"
#include "framework/core/basedata.h"
#include "framework/core/embeddedrecord.h"

// Named access to the bits of the measure's three flag words that the
// system uses; every other byte of the record travels through unchanged.
// Changes stay in memory until Save.
class FCMeasure : public __FCEmbeddedRecord<__FCNoInciOther, 26> {
public:
    // Values 0..6, stored as themselves in a 4-bit field.
    using BARLINE_STYLES = int;
    // 0 = neither bit, 1 = the me-word bit alone, 2 = the aux-word bit alone.
    using DISPLAY_STATES = int;
    // 0, 1, 2, stored as the codes 4, 0, 6.
    using POSITIONING_MODES = int;

    static constexpr uint32_t kTag = kMeasureTag;

    const char* ClassName() override;
    uint32_t Tag() override;
    __FCBaseData* CreateObject() override;

    // Raw flag words: on sets every bit of mask, off clears them.
    void _SetAuxFlag(uint16_t mask, bool on);
    void _SetMeFlag(uint16_t mask, bool on);
    void _SetNewFlag(uint16_t mask, bool on);
    // True when every bit of mask is set in the word.
    bool _GetAuxFlag(uint16_t mask) const;
    bool _GetMeFlag(uint16_t mask) const;
    bool _GetNewFlag(uint16_t mask) const;

    // Out-of-range states leave the record unchanged.
    void SetKeySignatureDisplay(DISPLAY_STATES state);
    DISPLAY_STATES GetKeySignatureDisplay();
    void SetTimeSignatureDisplay(DISPLAY_STATES state);
    DISPLAY_STATES GetTimeSignatureDisplay();

    // Field value of a style; false (and 0) for a style outside 0..6.
    bool _GetBarlineMask(BARLINE_STYLES style, uint16_t* out);
    // A stored value outside 0..6 reads as 0; out-of-range styles are ignored.
    void SetBarline(BARLINE_STYLES style);
    BARLINE_STYLES GetBarline();
    void SetLeftBarline(BARLINE_STYLES style);
    BARLINE_STYLES GetLeftBarline();

    // Hosts up to 0x0FFFFFFF have no full-name bit: the setter does nothing
    // and the getter says false there.
    void SetShowFullNames(bool on);
    bool GetShowFullNames();

    void SetPositioningNotesMode(POSITIONING_MODES mode);
    // An unknown code reads as 2.
    POSITIONING_MODES GetPositioningNotesMode();

    // Beat charts are not provided: always null, nothing is built.
    __FCBaseData* CreateBeatChart(bool create);

private:
    uint16_t _Word(int offset) const;
    void _SetBits(int offset, uint16_t mask, bool on);
    void _SetDisplay(uint16_t auxBit, uint16_t meBit, DISPLAY_STATES state);
    DISPLAY_STATES _GetDisplay(uint16_t auxBit, uint16_t meBit) const;
    void _SetBarlineField(int offset, BARLINE_STYLES style);
    BARLINE_STYLES _GetBarlineField(int offset) const;
};
