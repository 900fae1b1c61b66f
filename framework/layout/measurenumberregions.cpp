#include "framework/layout/measurenumberregions.h"

#include <cstring>

#include "framework/core/embeddedrecord.h"
#include "framework/core/fcstring.h"
#include "framework/text/fontinfo.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"

namespace {

// Hosts from this version on use the layout with separate parts settings.
const uint32_t kFirstSplitLayoutVersion = 0x0F000000;

const uint16_t kCountFromOne = 0x0080;
const uint16_t kNoZero = 0x0040;
const uint16_t kDoubleUp = 0x0020;
const uint16_t kUseScoreInfoForParts = 0x0002;

enum DisplayFlag { kSystemStart, kHideFirst, kTopStaff, kBottomStaff };

const int kSettingsSize = 66;
const int kPartsSettings = 0x42;
const int kTextField = 24;
const int kNone = -1;

// Counts come from 16-bit fields: from -32769 up to 98302. In base 2 that is
// at most 17 digits; a negative base stops after two.
const int kMostDigits = 32;

} // namespace

// Byte offsets of one layout. Settings offsets are relative to the settings
// block, which in the older layout starts at 0 and is the only one.
struct FCMeasureNumberRegion::Layout {
    int32_t size;
    uint32_t version;
    int startMeasure, endMeasure, startChar, base, startNumber, prefix, suffix, flags, id;
    bool partsSettings;
    int startVertical, multipleVertical, displayFlags;
    uint16_t displayBits[4];
    int startFont, multipleFont, multiMeasureFont, enclosure1, enclosure2;

    static const Layout kSplit;
    static const Layout kShared;
};

const FCMeasureNumberRegion::Layout FCMeasureNumberRegion::Layout::kSplit = {
    kRecordSize, FRAMEWORK_VERSION,
    0x84,        0x86,
    0x88,        0x8A,
    0x8C,        0x8E,
    0xA6,        0xBE,
    0xC0,        true,
    0x2C,        0x30,
    0x3E,        {0x0040, 0x0100, 0x2000, 0x4000},
    0x00,        0x06,
    0x0C,        0x12,
    0x1E};

const FCMeasureNumberRegion::Layout FCMeasureNumberRegion::Layout::kShared = {
    kLegacyRecordSize,
    0x0A000000,
    0x06,
    0x08,
    0x0C,
    0x0E,
    0x10,
    0x16,
    0x2E,
    0x52,
    0x56,
    false,
    0x14,
    0x14,
    0x52,
    {0x8000, 0x1000, 0x0008, 0x0004},
    0x00,
    kNone,
    kNone,
    0x46,
    0x46};

const FCMeasureNumberRegion::Layout& FCMeasureNumberRegion::_Layout() const {
    return RunningFinaleVersion >= kFirstSplitLayoutVersion ? Layout::kSplit : Layout::kShared;
}

int32_t FCMeasureNumberRegion::_ActiveSize() const { return _Layout().size; }

FCMeasureNumberRegion::FCMeasureNumberRegion() {
    std::memset(_record, 0, sizeof _record);
    _datablock = _record;
    _loadedsize = _ActiveSize();
}

FCMeasureNumberRegion::~FCMeasureNumberRegion() = default;

const char* FCMeasureNumberRegion::ClassName() { return "FCMeasureNumberRegion"; }
uint32_t FCMeasureNumberRegion::Tag() { return kTag; }
uint32_t FCMeasureNumberRegion::EnigmaVersion() { return _Layout().version; }
int32_t FCMeasureNumberRegion::DataSizeLoad() { return _ActiveSize(); }
void* FCMeasureNumberRegion::Allocate() { return _record; }
__FCBaseData* FCMeasureNumberRegion::CreateObject() { return new FCMeasureNumberRegion; }

void FCMeasureNumberRegion::CloneMemoryFrom(__FCBaseData* source) {
    auto* region = static_cast<FCMeasureNumberRegion*>(source);
    std::memcpy(_record, region->_record, _ActiveSize());
    _datablock = _record;
    _loadedsize = HeldCopySize(source->GetLoadedSize(), _ActiveSize());
}

int FCMeasureNumberRegion::_SettingsOffset(bool forParts) const {
    return forParts && _Layout().partsSettings ? kPartsSettings : 0;
}

int16_t FCMeasureNumberRegion::_Get(int offset) const { return le::i16(_record, offset); }

void FCMeasureNumberRegion::_Put(int offset, int16_t value) {
    le::put16(_record, offset, static_cast<uint16_t>(value));
}

bool FCMeasureNumberRegion::_GetBits(int offset, uint16_t mask) const {
    return (le::u16(_record, offset) & mask) != 0;
}

void FCMeasureNumberRegion::_SetBits(int offset, uint16_t mask, bool on) {
    uint16_t word = le::u16(_record, offset);
    Set16BitFlag(&word, mask, on);
    le::put16(_record, offset, word);
}

// ---- numbering --------------------------------------------------------------

void FCMeasureNumberRegion::SetStartMeasure(int16_t measure) {
    _Put(_Layout().startMeasure, measure);
}
int16_t FCMeasureNumberRegion::GetStartMeasure() const { return _Get(_Layout().startMeasure); }

void FCMeasureNumberRegion::SetEndMeasure(int16_t measure) {
    _Put(_Layout().endMeasure, static_cast<int16_t>(measure + 1));
}
int16_t FCMeasureNumberRegion::GetEndMeasure() const {
    return static_cast<int16_t>(_Get(_Layout().endMeasure) - 1);
}

void FCMeasureNumberRegion::SetStartNumber(int16_t number) {
    _Put(_Layout().startNumber, static_cast<int16_t>(number - 1));
}
int16_t FCMeasureNumberRegion::GetStartNumber() const {
    return static_cast<int16_t>(_Get(_Layout().startNumber) + 1);
}

void FCMeasureNumberRegion::SetBase(int16_t base) { _Put(_Layout().base, base); }
int16_t FCMeasureNumberRegion::GetBase() const { return _Get(_Layout().base); }
void FCMeasureNumberRegion::SetStartChar(int16_t character) {
    _Put(_Layout().startChar, character);
}
int16_t FCMeasureNumberRegion::GetStartChar() const { return _Get(_Layout().startChar); }
void FCMeasureNumberRegion::SetID(int16_t id) { _Put(_Layout().id, id); }
int16_t FCMeasureNumberRegion::GetID() const { return _Get(_Layout().id); }

void FCMeasureNumberRegion::SetCountFromOne(bool on) {
    _SetBits(_Layout().flags, kCountFromOne, on);
}
bool FCMeasureNumberRegion::GetCountFromOne() const {
    return _GetBits(_Layout().flags, kCountFromOne);
}
void FCMeasureNumberRegion::SetNoZero(bool on) { _SetBits(_Layout().flags, kNoZero, on); }
void FCMeasureNumberRegion::SetDoubleUp(bool on) { _SetBits(_Layout().flags, kDoubleUp, on); }
bool FCMeasureNumberRegion::GetDoubleUp() const { return _GetBits(_Layout().flags, kDoubleUp); }

void FCMeasureNumberRegion::SetUseScoreInfoForParts(bool on) {
    if (_Layout().partsSettings) _SetBits(_Layout().flags, kUseScoreInfoForParts, on);
}
bool FCMeasureNumberRegion::GetUseScoreInfoForParts() const {
    if (!_Layout().partsSettings) return true;
    return _GetBits(_Layout().flags, kUseScoreInfoForParts);
}

// ---- display settings -------------------------------------------------------

void FCMeasureNumberRegion::_SetDisplayFlag(int which, bool on, bool forParts) {
    const Layout& layout = _Layout();
    _SetBits(_SettingsOffset(forParts) + layout.displayFlags, layout.displayBits[which], on);
}

bool FCMeasureNumberRegion::_GetDisplayFlag(int which, bool forParts) const {
    const Layout& layout = _Layout();
    return _GetBits(_SettingsOffset(forParts) + layout.displayFlags, layout.displayBits[which]);
}

void FCMeasureNumberRegion::SetShowOnTopStaff(bool on, bool forParts) {
    _SetDisplayFlag(kTopStaff, on, forParts);
}
bool FCMeasureNumberRegion::GetShowOnTopStaff(bool forParts) const {
    return _GetDisplayFlag(kTopStaff, forParts);
}
bool FCMeasureNumberRegion::GetShowOnBottomStaff(bool forParts) const {
    return _GetDisplayFlag(kBottomStaff, forParts);
}
void FCMeasureNumberRegion::SetShowOnSystemStart(bool on, bool forParts) {
    _SetDisplayFlag(kSystemStart, on, forParts);
}
void FCMeasureNumberRegion::SetHideFirstNumber(bool on, bool forParts) {
    _SetDisplayFlag(kHideFirst, on, forParts);
}

void FCMeasureNumberRegion::SetStartVerticalPosition(int16_t position, bool forParts) {
    _Put(_SettingsOffset(forParts) + _Layout().startVertical, position);
}
void FCMeasureNumberRegion::SetMultipleVerticalPosition(int16_t position, bool forParts) {
    _Put(_SettingsOffset(forParts) + _Layout().multipleVertical, position);
}

void FCMeasureNumberRegion::_PutFont(int offset, FCFontInfo* font) {
    _Put(offset, font->GetNameByID());
    _Put(offset + 2, font->GetSize());
    le::put16(_record, offset + 4, font->GetEffects());
}

void FCMeasureNumberRegion::SetStartFontInfo(FCFontInfo* font, bool forParts) {
    _PutFont(_SettingsOffset(forParts) + _Layout().startFont, font);
}
void FCMeasureNumberRegion::SetMultipleFontInfo(FCFontInfo* font, bool forParts) {
    if (_Layout().multipleFont == kNone) return;
    _PutFont(_SettingsOffset(forParts) + _Layout().multipleFont, font);
}
void FCMeasureNumberRegion::SetMultiMeasureFontInfo(FCFontInfo* font, bool forParts) {
    if (_Layout().multiMeasureFont == kNone) return;
    _PutFont(_SettingsOffset(forParts) + _Layout().multiMeasureFont, font);
}

void FCMeasureNumberRegion::_GetText(int offset, FCString* text) const {
    // The field need not hold a zero: at most all 24 bytes are text.
    char buffer[kTextField + 1];
    std::memcpy(buffer, _record + offset, kTextField);
    buffer[kTextField] = '\0';
    text->SetCString(buffer);
}

void FCMeasureNumberRegion::GetPrefix(FCString* text) const { _GetText(_Layout().prefix, text); }
void FCMeasureNumberRegion::GetSuffix(FCString* text) const { _GetText(_Layout().suffix, text); }

FCEnclosure* FCMeasureNumberRegion::_Enclosure(int index) {
    // Re-pointed at each use because the layout may differ from the last call.
    const Layout& layout = _Layout();
    const int areas[4] = {_SettingsOffset(false) + layout.enclosure1,
                          _SettingsOffset(true) + layout.enclosure1,
                          _SettingsOffset(false) + layout.enclosure2,
                          _SettingsOffset(true) + layout.enclosure2};
    for (int i = 0; i < 4; ++i) _enclosures[i]._SetArea(_record + areas[i]);
    return &_enclosures[index];
}

FCEnclosure* FCMeasureNumberRegion::GetStartEnclosure(bool forParts) {
    return _Enclosure(forParts ? 1 : 0);
}
FCEnclosure* FCMeasureNumberRegion::GetMultipleEnclosure(bool forParts) {
    return _Enclosure(forParts ? 3 : 2);
}

// ---- displayed numbers ------------------------------------------------------

void FCMeasureNumberRegion::SetNumberingStyle(NUMBERINGSTYLE style) {
    if (style != 0) return;
    SetBase(10);
    SetStartChar('0');
    SetCountFromOne(true);
    SetNoZero(false);
    SetDoubleUp(false);
}

bool FCMeasureNumberRegion::ContainsMeasure(int16_t measure) const {
    return GetStartMeasure() <= measure && measure <= GetEndMeasure();
}

bool FCMeasureNumberRegion::GetDisplayedNumber(int16_t measure, FCString* text) const {
    if (!ContainsMeasure(measure)) return false;
    int32_t value = (static_cast<int32_t>(measure) - GetStartMeasure()) + GetStartNumber();
    int32_t count = GetCountFromOne() ? value : value - 1;
    int32_t base = GetBase();
    int16_t zero = GetStartChar();
    // Quotients truncate and remainders keep the count's sign, so a count
    // below zero is written with characters below the first digit.
    if (GetDoubleUp()) {
        if (base == 0) return false;
        int32_t run = count / base + 1;
        int16_t digit = static_cast<int16_t>(zero + count % base);
        text->SetCString("");
        // At most 98303 characters (base 1): room for all of them at once.
        if (run > 0) text->_ExpandStorageIfNecessary(run);
        for (int32_t i = 0; i < run; ++i) text->Append(digit);
        return true;
    }

    // Base 0 has no digits to divide by; in base 1 every digit is 0 and a
    // count above 0 never runs out of them. Neither gives a number.
    if (base == 0 || base == 1) return false;
    int16_t digits[kMostDigits];
    int used = 0;
    do {
        digits[used++] = static_cast<int16_t>(zero + count % base);
        count /= base;
    } while (count > 0);
    text->SetCString("");
    while (used > 0) text->Append(digits[--used]);
    return true;
}

FCString* FCMeasureNumberRegion::CreateDisplayedString(int16_t measure) const {
    FCString number;
    if (!GetDisplayedNumber(measure, &number)) return nullptr;
    FCString* result = new FCString;
    GetPrefix(result);
    result->Append(&number);
    FCString suffix;
    GetSuffix(&suffix);
    result->Append(&suffix);
    return result;
}

void FCMeasureNumberRegion::CloneFormattingFrom(FCMeasureNumberRegion* other,
                                                bool copyScore,
                                                bool copyParts) {
    if (!_Layout().partsSettings) return;
    if (copyScore) std::memcpy(_record, other->_record, kSettingsSize);
    if (copyParts) {
        int from = other->GetUseScoreInfoForParts() ? 0 : kPartsSettings;
        std::memcpy(_record + kPartsSettings, other->_record + from, kSettingsSize);
    }
}

const char* FCMeasureNumberRegions::ClassName() { return "FCMeasureNumberRegions"; }
FCMeasureNumberRegion* FCMeasureNumberRegions::CreateElement() { return new FCMeasureNumberRegion; }

int32_t FCMeasureNumberRegions::CalcMeasureNumber(int16_t measure, FCString* text) {
    for (int32_t i = 0; i < GetCount(); ++i) {
        auto* region = static_cast<FCMeasureNumberRegion*>(GetItemAt(i));
        if (region == nullptr || !region->ContainsMeasure(measure)) continue;
        if (!region->GetDisplayedNumber(measure, text)) text->SetInteger(measure);
        return i;
    }
    text->SetInteger(measure);
    return -1;
}
