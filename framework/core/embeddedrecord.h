// Storage for record classes whose host record has a fixed size: the record
// lives inside the object, so loading never allocates.
#pragma once

#include <cstdint>
#include <cstring>

#include "framework/core/basedata.h"

// Family is the record family (__FCNoInciOther, __FCInciOther, ...). The area
// starts zeroed; the object holds no record (data size 0) until it loads or
// clones one, unless the concrete class prepares one itself.
// What a copy of a record holding sourceSize bytes holds: as many, where the
// source holds part of the record; the whole record where it holds all of it,
// or nothing loaded (a prepared record of its class).
constexpr int32_t HeldCopySize(int32_t sourceSize, int32_t recordSize) {
    return sourceSize > 0 && sourceSize < recordSize ? sourceSize : recordSize;
}

template <class Family, int32_t Size>
class __FCEmbeddedRecord : public Family {
public:
    static constexpr int32_t kRecordSize = Size;

    int32_t DataSizeLoad() override { return Size; }
    void* Allocate() override { return _record; }
    // Takes the source's whole record; the source is of the same class. A
    // record the host delivered short stays as short in the copy, so that a
    // caller can tell it from a whole one and a save never writes the zeros
    // after it over the fields the host kept.
    void CloneMemoryFrom(__FCBaseData* source) override {
        std::memcpy(_record, static_cast<__FCEmbeddedRecord*>(source)->_record, Size);
        _HoldRecord();
        this->_loadedsize = HeldCopySize(source->GetLoadedSize(), Size);
    }

protected:
    __FCEmbeddedRecord() { std::memset(_record, 0, Size); }
    // Points the data buffer at the area and marks the whole record held.
    void _HoldRecord() {
        this->_datablock = _record;
        this->_loadedsize = Size;
    }

    uint8_t _record[Size];
};
