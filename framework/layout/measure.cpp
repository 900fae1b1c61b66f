#include "framework/layout/measure.h"

#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"

namespace {

const int kAuxWord = 0x08;
const int kMeWord = 0x0A;
const int kNewWord = 0x10;

const uint16_t kBarlineField = 0x00F0;
const int kBarlineShift = 4;
const int16_t kHighestBarline = 6;

const uint16_t kKeyAuxBit = 0x0020;
const uint16_t kKeyMeBit = 0x0800;
const uint16_t kTimeAuxBit = 0x0010;
const uint16_t kTimeMeBit = 0x0400;
const uint16_t kFullNamesBit = 0x0800;
// Hosts above this version know the full-name bit.
const uint32_t kLastVersionWithoutFullNames = 0x0FFFFFFF;

const uint16_t kPositioningField = 0x0007;
const uint16_t kPositioningCodes[] = {4, 0, 6};

} // namespace

const char* FCMeasure::ClassName() { return "FCMeasure"; }
uint32_t FCMeasure::Tag() { return kTag; }
__FCBaseData* FCMeasure::CreateObject() { return new FCMeasure; }

uint16_t FCMeasure::_Word(int offset) const { return le::u16(_record, offset); }

void FCMeasure::_SetBits(int offset, uint16_t mask, bool on) {
    uint16_t word = _Word(offset);
    Set16BitFlag(&word, mask, on);
    le::put16(_record, offset, word);
}

void FCMeasure::_SetAuxFlag(uint16_t mask, bool on) { _SetBits(kAuxWord, mask, on); }
void FCMeasure::_SetMeFlag(uint16_t mask, bool on) { _SetBits(kMeWord, mask, on); }
void FCMeasure::_SetNewFlag(uint16_t mask, bool on) { _SetBits(kNewWord, mask, on); }

bool FCMeasure::_GetAuxFlag(uint16_t mask) const { return (_Word(kAuxWord) & mask) == mask; }
bool FCMeasure::_GetMeFlag(uint16_t mask) const { return (_Word(kMeWord) & mask) == mask; }
bool FCMeasure::_GetNewFlag(uint16_t mask) const { return (_Word(kNewWord) & mask) == mask; }

void FCMeasure::_SetDisplay(uint16_t auxBit, uint16_t meBit, DISPLAY_STATES state) {
    if (state < 0 || state > 2) return;
    _SetAuxFlag(auxBit, state == 2);
    _SetMeFlag(meBit, state == 1);
}

FCMeasure::DISPLAY_STATES FCMeasure::_GetDisplay(uint16_t auxBit, uint16_t meBit) const {
    if (_GetAuxFlag(auxBit)) return 2;
    if (_GetMeFlag(meBit)) return 1;
    return 0;
}

void FCMeasure::SetKeySignatureDisplay(DISPLAY_STATES state) {
    _SetDisplay(kKeyAuxBit, kKeyMeBit, state);
}
FCMeasure::DISPLAY_STATES FCMeasure::GetKeySignatureDisplay() {
    return _GetDisplay(kKeyAuxBit, kKeyMeBit);
}
void FCMeasure::SetTimeSignatureDisplay(DISPLAY_STATES state) {
    _SetDisplay(kTimeAuxBit, kTimeMeBit, state);
}
FCMeasure::DISPLAY_STATES FCMeasure::GetTimeSignatureDisplay() {
    return _GetDisplay(kTimeAuxBit, kTimeMeBit);
}

bool FCMeasure::_GetBarlineMask(BARLINE_STYLES style, uint16_t* out) {
    if (style < 0 || style > kHighestBarline) {
        *out = 0;
        return false;
    }
    *out = static_cast<uint16_t>(style);
    return true;
}

void FCMeasure::_SetBarlineField(int offset, BARLINE_STYLES style) {
    uint16_t value;
    if (!_GetBarlineMask(style, &value)) return;
    uint16_t word =
        static_cast<uint16_t>((_Word(offset) & ~kBarlineField) | (value << kBarlineShift));
    le::put16(_record, offset, word);
}

FCMeasure::BARLINE_STYLES FCMeasure::_GetBarlineField(int offset) const {
    int stored = (_Word(offset) & kBarlineField) >> kBarlineShift;
    return stored > kHighestBarline ? 0 : stored;
}

void FCMeasure::SetBarline(BARLINE_STYLES style) { _SetBarlineField(kMeWord, style); }
FCMeasure::BARLINE_STYLES FCMeasure::GetBarline() { return _GetBarlineField(kMeWord); }
void FCMeasure::SetLeftBarline(BARLINE_STYLES style) { _SetBarlineField(kNewWord, style); }
FCMeasure::BARLINE_STYLES FCMeasure::GetLeftBarline() { return _GetBarlineField(kNewWord); }

void FCMeasure::SetShowFullNames(bool on) {
    if (RunningFinaleVersion > kLastVersionWithoutFullNames) _SetAuxFlag(kFullNamesBit, on);
}

bool FCMeasure::GetShowFullNames() {
    if (RunningFinaleVersion <= kLastVersionWithoutFullNames) return false;
    return _GetAuxFlag(kFullNamesBit);
}

void FCMeasure::SetPositioningNotesMode(POSITIONING_MODES mode) {
    if (mode < 0 || mode > 2) return;
    uint16_t word =
        static_cast<uint16_t>((_Word(kAuxWord) & ~kPositioningField) | kPositioningCodes[mode]);
    le::put16(_record, kAuxWord, word);
}

FCMeasure::POSITIONING_MODES FCMeasure::GetPositioningNotesMode() {
    uint16_t code = _Word(kAuxWord) & kPositioningField;
    if (code == kPositioningCodes[0]) return 0;
    if (code == kPositioningCodes[1]) return 1;
    return 2;
}

__FCBaseData* FCMeasure::CreateBeatChart(bool) { return nullptr; }
