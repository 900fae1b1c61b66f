#include "framework/layout/mmrests.h"

#include "abi/lebytes.h"

namespace {

const int kRestEndMeasure = 0x02;

// The raw record 'o','t','8','3' that holds the preference flag in word 0x08.
const char kFlagRecordC1 = '8';
const char kFlagRecordC2 = '3';
const int kFlagRecordWords = 6;
const int kFlagWord = 0x08;

} // namespace

const char* FCMultiMeasureRest::ClassName() { return "FCMultiMeasureRest"; }
uint32_t FCMultiMeasureRest::Tag() { return kTag; }
__FCBaseData* FCMultiMeasureRest::CreateObject() { return new FCMultiMeasureRest; }

bool FCMultiMeasureRest::LoadFirst() {
    // Item 0 holds no rest; loading it only puts the block where the host's
    // walk starts.
    Load(0);
    return LoadNext();
}

bool FCMultiMeasureRest::SaveNew() { return false; }

int16_t FCMultiMeasureRest::GetStartMeasure() { return static_cast<int16_t>(GetItemNo()); }
void FCMultiMeasureRest::SetStartMeasure(int16_t measure) {
    SetBlockWord(0, static_cast<uint16_t>(measure));
}
int16_t FCMultiMeasureRest::GetEndMeasure() const { return le::i16(_record, kRestEndMeasure); }
void FCMultiMeasureRest::SetEndMeasure(int16_t measure) {
    le::put16(_record, kRestEndMeasure, static_cast<uint16_t>(measure));
}

const char* FCMultiMeasureRests::ClassName() { return "FCMultiMeasureRests"; }
FCMultiMeasureRest* FCMultiMeasureRests::CreateElement() { return new FCMultiMeasureRest; }

FCMultiMeasureRestPrefs::FCMultiMeasureRestPrefs() : _prefsflag(false) {}

const char* FCMultiMeasureRestPrefs::ClassName() { return "FCMultiMeasureRestPrefs"; }
uint32_t FCMultiMeasureRestPrefs::Tag() { return kTag; }
__FCBaseData* FCMultiMeasureRestPrefs::CreateObject() { return new FCMultiMeasureRestPrefs; }

void FCMultiMeasureRestPrefs::CloneMemoryFrom(__FCBaseData* source) {
    __FCEmbeddedRecord::CloneMemoryFrom(source);
    _prefsflag = static_cast<FCMultiMeasureRestPrefs*>(source)->_prefsflag;
}

bool FCMultiMeasureRestPrefs::Load(int16_t item) {
    if (!__FCPrefsBase::Load(item)) return false;
    int16_t flags[kFlagRecordWords] = {};
    if (!_LoadPrefsInci(kFlagRecordC1, kFlagRecordC2, flags)) return false;
    _prefsflag = le::u16(flags, kFlagWord) != 0;
    return true;
}

bool FCMultiMeasureRestPrefs::Save() {
    if (!__FCPrefsBase::Save()) return false;
    int16_t flags[kFlagRecordWords] = {};
    if (!_LoadPrefsInci(kFlagRecordC1, kFlagRecordC2, flags)) return false;
    le::put16(flags, kFlagWord, _prefsflag ? 1 : 0);
    return _SavePrefsInci(kFlagRecordC1, kFlagRecordC2, flags);
}

bool FCMultiMeasureRestPrefs::IsFlagStored() {
    return _IsPrefsInciStored(kFlagRecordC1, kFlagRecordC2);
}
