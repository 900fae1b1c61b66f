#include "framework/core/basedata.h"

#include <algorithm>
#include <cstring>

#include "hostbinding/finalepdk.h"
#include "abi/fxtag.h"
#include "abi/lebytes.h"

namespace {

// Block words: item-number families use 0 (item) and 1 (incidence); detail
// families use 0 (first), 1 (second) and 2 (incidence).
constexpr int32_t kItemWord = 0;
constexpr int32_t kIncidenceWord = 1;
constexpr int32_t kSecondWord = 1;
constexpr int32_t kDetailIncidenceWord = 2;

// Asks the host to assign the number.
constexpr uint16_t kAssign = 0xFFFF;

// A load without a buffer only reports the size of the record stored there.
bool HostHolds(uint32_t tag, void* block, uint32_t version) {
    uint32_t size = 0;
    return FX_LoadEData(tag, block, nullptr, &size, version) != 0 && size > 0;
}

} // namespace

const char* __FCBaseData::ClassName() { return "__FCBaseData"; }

uint32_t __FCBaseData::EnigmaVersion() { return FRAMEWORK_VERSION; }

int32_t __FCBaseData::DataSizeSave() { return _loadedsize; }

void __FCBaseData::Deallocate() {}

bool __FCBaseData::IsDynamicSize() { return false; }

int32_t __FCBaseData::_BufferCapacity() {
    if (!_datablock) return 0;
    if (_datablock == _ownedcopy) return _ownedsize;
    // A dynamic buffer was sized for what the host reported; an embedded
    // area is the class's load size.
    return IsDynamicSize() ? _loadedsize : DataSizeLoad();
}

void __FCBaseData::_ReleaseOwnedCopy() {
    delete[] _ownedcopy;
    _ownedcopy = nullptr;
    _ownedsize = 0;
}

bool __FCBaseData::LoadDataBlock() {
    if (_datablock && IsDynamicSize()) ClearData();
    if (!_datablock) _datablock = Allocate();
    int32_t capacity = DataSizeLoad();
    if (_datablock && _datablock == _ownedcopy) capacity = std::min(capacity, _ownedsize);
    // A negative capacity would reach the host as a huge unsigned one.
    if (!_datablock || capacity <= 0) {
        _loadedsize = 0;
        return false;
    }
    const uint32_t tag = Tag();
    const uint32_t version = EnigmaVersion();
    // The host writes the size it delivered over the capacity it was
    // offered, here straight into the object's own size word: a size on the
    // stack would have every load guard its frame against overruns.
    auto* size = reinterpret_cast<uint32_t*>(&_loadedsize);
    *size = static_cast<uint32_t>(capacity);
    if (FX_LoadEData(tag, _dataid, _datablock, size, version) == 0 || *size == 0) {
        _loadedsize = 0;
        return false;
    }
    // The buffer holds no more than the capacity whatever the host claims;
    // a short record leaves the rest of the buffer zero, not a previous
    // record's bytes.
    if (*size < static_cast<uint32_t>(capacity)) {
        std::memset(static_cast<uint8_t*>(_datablock) + *size, 0, capacity - *size);
    } else {
        _loadedsize = capacity;
    }
    return true;
}

bool __FCBaseData::IsStored() { return HostHolds(Tag(), _dataid, EnigmaVersion()); }

bool __FCBaseData::Save() {
    if (_loadedsize <= 0) return false;
    const int32_t size = std::min(DataSizeSave(), _BufferCapacity());
    if (size <= 0) return false;
    return FX_SaveEData(Tag(), _dataid, _datablock, static_cast<uint32_t>(size), EnigmaVersion()) !=
           0;
}

bool __FCBaseData::LoadNext() {
    if (FX_NextEData(Tag(), _dataid, nullptr, 0, EnigmaVersion()) == 0) return false;
    return LoadDataBlock();
}

bool __FCBaseData::DeleteData() { return FX_DeleteEData(Tag(), _dataid, EnigmaVersion()) != 0; }

void __FCBaseData::ClearData() {
    if (_datablock && _datablock != _ownedcopy) Deallocate();
    _ReleaseOwnedCopy();
    _datablock = nullptr;
    _loadedsize = 0;
}

bool __FCBaseData::_CreateData() {
    const int32_t size = std::max(0, std::min(DataSizeSave(), _BufferCapacity()));
    return FX_CreateEData(
               Tag(), _dataid, _datablock, static_cast<uint32_t>(size), EnigmaVersion()) != 0;
}

void __FCBaseData::CloneMemoryFrom(__FCBaseData* source) {
    if (!source || source == this || !source->_datablock) return;
    const int32_t size = std::min(source->_loadedsize, source->_BufferCapacity());
    if (size <= 0) return;
    uint8_t* copy = new uint8_t[size];
    std::memcpy(copy, source->_datablock, size);
    // A dynamic buffer of this object's own would be lost behind the copy.
    if (_datablock && _datablock != _ownedcopy && IsDynamicSize()) Deallocate();
    _ReleaseOwnedCopy();
    _ownedcopy = copy;
    _ownedsize = size;
    _datablock = copy;
    _loadedsize = size;
}

void __FCBaseData::CloneFrom(__FCBaseData* source) {
    if (!source || source == this) return;
    std::memcpy(_dataid, source->_dataid, sizeof _dataid);
    _customtag = source->_customtag;
    CloneMemoryFrom(source);
}

__FCBaseData* __FCBaseData::CreateClone() {
    __FCBaseData* clone = CreateObject();
    if (clone) clone->CloneFrom(this);
    return clone;
}

// --- item number + incidence ------------------------------------------

const char* __FCOther::ClassName() { return "__FCOther"; }

const char* __FCNoInciOther::ClassName() { return "__FCNoInciOther"; }

bool __FCNoInciOther::Load(uint16_t item) {
    SetBlockWord(kItemWord, item);
    SetBlockWord(kIncidenceWord, 0);
    return LoadDataBlock();
}

bool __FCNoInciOther::SaveAs(uint16_t item) {
    SetBlockWord(kItemWord, item);
    SetBlockWord(kIncidenceWord, 0);
    return Save();
}

bool __FCNoInciOther::SaveNew() {
    if (_loadedsize <= 0) return false;
    SetBlockWord(kItemWord, kAssign);
    SetBlockWord(kIncidenceWord, kAssign);
    return _CreateData();
}

uint16_t __FCNoInciOther::GetItemNo() { return GetBlockWord(kItemWord); }

bool __FCNoInciOther::LoadFirst() { return Load(1); }

bool __FCInciOther::Load(uint16_t item, int16_t incidence) {
    SetBlockWord(kItemWord, item);
    SetBlockWord(kIncidenceWord, static_cast<uint16_t>(incidence));
    return LoadDataBlock();
}

bool __FCInciOther::SaveNew(uint16_t item) {
    if (_loadedsize <= 0) return false;
    SetBlockWord(kItemWord, item);
    SetBlockWord(kIncidenceWord, kAssign);
    return _CreateData();
}

bool __FCInciOther::LoadFirst() { return false; }

bool __FCInci::Load(uint16_t item, int16_t incidence) {
    SetBlockWord(kItemWord, item);
    SetBlockWord(kIncidenceWord, static_cast<uint16_t>(incidence));
    return LoadDataBlock();
}

bool __FCGlobals::Load(int16_t item) {
    SetBlockWord(kItemWord, static_cast<uint16_t>(item));
    return LoadDataBlock();
}

// --- details ----------------------------------------------------------

bool __FCNoInciDetail::Load(uint16_t item1, uint16_t item2) {
    SetBlockWord(kItemWord, item1);
    SetBlockWord(kSecondWord, item2);
    SetBlockWord(kDetailIncidenceWord, 0);
    return LoadDataBlock();
}

bool __FCNoInciDetail::SaveNew(uint16_t item1) {
    if (_loadedsize <= 0) return false;
    SetBlockWord(kItemWord, item1);
    SetBlockWord(kSecondWord, kAssign);
    SetBlockWord(kDetailIncidenceWord, 0);
    return _CreateData();
}

__FCCellDetail::__FCCellDetail() : _cell(nullptr) {}

const char* __FCCellDetail::ClassName() { return "__FCCellDetail"; }

bool __FCCellDetail::LoadFirst() {
    if (!_cell) return false;
    SetBlockWord(kItemWord, static_cast<uint16_t>(_cell->GetStaff()));
    SetBlockWord(kSecondWord, static_cast<uint16_t>(_cell->GetMeasure()));
    SetBlockWord(kDetailIncidenceWord, 0);
    return LoadDataBlock();
}

bool __FCCellDetail::LoadNext() {
    const int16_t incidence = static_cast<int16_t>(GetBlockWord(kDetailIncidenceWord));
    // Incidences are signed 16-bit: past the largest there is nothing to step to.
    if (incidence == INT16_MAX) return false;
    SetBlockWord(kDetailIncidenceWord, static_cast<uint16_t>(incidence + 1));
    if (LoadDataBlock()) return true;
    SetBlockWord(kDetailIncidenceWord, static_cast<uint16_t>(incidence));
    return false;
}

bool __FCCellDetail::SaveNew() {
    if (!_cell) return false;
    SetBlockWord(kItemWord, static_cast<uint16_t>(_cell->GetStaff()));
    SetBlockWord(kSecondWord, static_cast<uint16_t>(_cell->GetMeasure()));
    SetBlockWord(kDetailIncidenceWord, kAssign);
    return _CreateData();
}

// --- preferences ------------------------------------------------------

bool __FCPrefsBase::Load(int16_t item) {
    SetBlockWord(kItemWord, static_cast<uint16_t>(item));
    return LoadDataBlock();
}

bool __FCPrefsBase::LoadFirst() { return Load(1); }

namespace {

constexpr uint32_t kPrefsIncidenceSize = 12;
constexpr uint16_t kPrefsIncidenceItem = 0xFFFE; // item -2

uint32_t PrefsIncidenceTag(char c1, char c2) { return fxtag('o', 't', c1, c2); }

void PrefsIncidenceBlock(uint8_t (&block)[8]) {
    std::memset(block, 0, sizeof block);
    le::put16(block, 0, kPrefsIncidenceItem);
}

} // namespace

bool __FCPrefsBase::_LoadPrefsInci(char c1, char c2, int16_t* record) {
    if (!record) return false;
    uint8_t block[8];
    PrefsIncidenceBlock(block);
    uint32_t size = kPrefsIncidenceSize;
    return FX_LoadEData(PrefsIncidenceTag(c1, c2), block, record, &size, FRAMEWORK_VERSION) != 0 &&
           size >= kPrefsIncidenceSize;
}

bool __FCPrefsBase::_SavePrefsInci(char c1, char c2, int16_t* record) {
    if (!record) return false;
    uint8_t block[8];
    PrefsIncidenceBlock(block);
    return FX_SaveEData(
               PrefsIncidenceTag(c1, c2), block, record, kPrefsIncidenceSize, FRAMEWORK_VERSION) !=
           0;
}

bool __FCPrefsBase::_IsPrefsInciStored(char c1, char c2) {
    uint8_t block[8];
    PrefsIncidenceBlock(block);
    return HostHolds(PrefsIncidenceTag(c1, c2), block, FRAMEWORK_VERSION);
}

// --- cell -------------------------------------------------------------

FCCell::FCCell(int32_t measure, int32_t staff) : _measure(measure), _staff(staff) {}

FCCell::~FCCell() = default;

const char* FCCell::ClassName() { return "FCCell"; }
