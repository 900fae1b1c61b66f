// Small record classes with made-up tags and the fixture the framework-core
// suites share: each test starts against a fresh substitute host.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "abi/fxtag.h"
#include "framework/finaleframework.h"
#include "hostbinding/finalepdk.h"
#include "simhost/simhost.h"

namespace testrec {

constexpr uint32_t kTenTag = fxtag('Z', 't', 'T', 'A');
constexpr uint32_t kInciTag = fxtag('Z', 't', 'I', 'N');
constexpr uint32_t kDynamicTag = fxtag('Z', 't', 'D', 'Y');
constexpr uint32_t kPrefsTag = fxtag('Z', 't', 'P', 'F');
// The host keys this tag by (first, second, incidence).
constexpr uint32_t kDetailTag = fxtag('d', 't', 'M', 'E');
constexpr uint32_t kVersion = 0x0F000200;

// A record embedded in the object, of family Family; clones are new Self.
// The custom tag replaces the class tag when set. CloneMemoryFrom is the base
// one, so clones carry owned heap copies.
template <class Self, class Family, uint32_t kTag, int32_t kSize>
class Embedded : public Family {
public:
    Embedded() { std::memset(_record, 0, sizeof _record); }
    uint32_t Tag() override { return this->_customtag ? this->_customtag : kTag; }
    int32_t DataSizeLoad() override { return kSize; }
    void* Allocate() override { return _record; }
    __FCBaseData* CreateObject() override { return new Self; }
    uint8_t* Area() { return _record; }
    // An empty record of full size, as classes that create records from scratch hold.
    void Prepare(uint8_t fill) {
        std::memset(_record, fill, sizeof _record);
        this->_datablock = _record;
        this->_loadedsize = kSize;
    }

private:
    uint8_t _record[kSize];
};

class TenByteRecord : public Embedded<TenByteRecord, __FCNoInciOther, kTenTag, 10> {};
class InciRecord : public Embedded<InciRecord, __FCInciOther, kInciTag, 6> {};

// Detail records; the tag is a parameter so that a custom tag can be told
// apart from the class tag on the one detail tag the host keys by three words.
template <uint32_t kTag>
class CellRecordOf : public Embedded<CellRecordOf<kTag>, __FCCellDetail, kTag, 4> {};
using CellRecord = CellRecordOf<kDetailTag>;

template <uint32_t kTag>
class PairRecordOf : public Embedded<PairRecordOf<kTag>, __FCNoInciDetail, kTag, 4> {
public:
    bool LoadFirst() override { return this->Load(1, 1); }
};
using PairRecord = PairRecordOf<kDetailTag>;

class PrefsRecord : public Embedded<PrefsRecord, __FCPrefsBase, kPrefsTag, 8> {
public:
    bool LoadInci(char c1, char c2, int16_t* record) { return _LoadPrefsInci(c1, c2, record); }
    bool SaveInci(char c1, char c2, int16_t* record) { return _SavePrefsInci(c1, c2, record); }
    bool InciStored(char c1, char c2) { return _IsPrefsInciStored(c1, c2); }
};

// Sized by the host at every load, like raw text.
class DynamicRecord : public __FCNoInciOther {
public:
    ~DynamicRecord() override { ClearData(); }
    uint32_t Tag() override { return kDynamicTag; }
    bool IsDynamicSize() override { return true; }
    int32_t DataSizeLoad() override {
        uint32_t size = 0;
        return FX_LoadEData(Tag(), _dataid, nullptr, &size, EnigmaVersion())
                   ? static_cast<int32_t>(size)
                   : 0;
    }
    void* Allocate() override {
        const int32_t size = DataSizeLoad();
        allocated.push_back(size);
        return size > 0 ? new uint8_t[size] : nullptr;
    }
    void Deallocate() override {
        ++released;
        delete[] static_cast<uint8_t*>(_datablock);
        _datablock = nullptr;
        _loadedsize = 0;
    }
    __FCBaseData* CreateObject() override { return new DynamicRecord; }
    // The sizes Allocate was asked for, and how often Deallocate ran.
    std::vector<int32_t> allocated;
    int32_t released = 0;
};

template <class Record>
class Records : public __FCCollectionData {
public:
    __FCBaseData* CreateElement() override { return new Record; }
};

class InciRecords : public __FCCollectionInciOther {
public:
    __FCInciOther* CreateElement() override { return new InciRecord; }
};

template <class Record>
class CellRecordsOf : public __FCCollectionCellDetail {
public:
    __FCCellDetail* CreateElement() override { return new Record; }
};
using CellRecords = CellRecordsOf<CellRecord>;

template <class Record>
class PairRecordsOf : public __FCCollectionNoInciDetail {
public:
    __FCNoInciDetail* CreateElement() override { return new Record; }
};
using PairRecords = PairRecordsOf<PairRecord>;

inline std::vector<uint8_t> Bytes(const void* data, int32_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(p, p + size);
}

// The traced calls of one host function, oldest first.
inline std::vector<sim::Call> CallsOf(const std::string& fn) {
    std::vector<sim::Call> calls;
    for (const sim::Call& call : sim::trace())
        if (call.fn == fn) calls.push_back(call);
    return calls;
}

// Record-call trace arguments start with the tag and the block's three words.
inline std::vector<int64_t> Address(const sim::Call& call) {
    return std::vector<int64_t>(call.args.begin(), call.args.begin() + 4);
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
};

} // namespace testrec
