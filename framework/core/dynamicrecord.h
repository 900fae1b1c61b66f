// Storage for record classes whose host record has no fixed size: the record
// lives in a heap buffer sized by what the host reports at each load.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "framework/core/basedata.h"
#include "hostbinding/finalepdk.h"

// Family is the record family (__FCBaseData, __FCNoInciOther, ...). The object
// owns its buffer and releases it at the next load, at Deallocate and when it
// is destroyed.
//
// A load asks the host for the size twice (once to allocate, once as the
// capacity of the read), and a host may answer differently the second time:
// the record can change in between. The capacity is therefore never more than
// the buffer the first answer paid for, so the read stays inside it.
//
// A host that claims a record of gigabytes would have the plug-in allocate
// (and clear) all of it for nothing. No text or definition comes near a
// mebibyte, so a larger answer counts as no answer: such a record does not
// load, and nothing of it can be saved back cut short.
template <class Family>
class __FCDynamicRecord : public Family {
public:
    static constexpr int32_t kLargestRecord = 1 << 20;

    ~__FCDynamicRecord() override { this->ClearData(); }

    // The record's stored size as the host reports it when asked without a
    // buffer; 0 when the host refuses or reports more than kLargestRecord.
    // While a buffer of this object is in place, no more than that buffer
    // holds.
    int32_t DataSizeLoad() override {
        uint32_t size = 0;
        if (FX_LoadEData(this->Tag(), this->_dataid, nullptr, &size, this->EnigmaVersion()) == 0)
            return 0;
        if (size > static_cast<uint32_t>(kLargestRecord)) return 0;
        int32_t answer = static_cast<int32_t>(size);
        if (_buffer && this->_datablock == _buffer && answer > _buffersize) answer = _buffersize;
        return answer;
    }
    // A zero-filled buffer of the size the host reports; null when it reports
    // nothing or the memory cannot be had, which leaves the object empty.
    void* Allocate() override {
        this->ClearData();
        return _NewBuffer(DataSizeLoad());
    }
    void Deallocate() override {
        if (this->_datablock == _buffer) this->_datablock = nullptr;
        delete[] _buffer;
        _buffer = nullptr;
        _buffersize = 0;
        this->_loadedsize = 0;
    }
    bool IsDynamicSize() override { return true; }

protected:
    __FCDynamicRecord() : _buffer(nullptr), _buffersize(0) {}

    // Releases whatever the object holds and gives it a zero-filled buffer of
    // size bytes (null for a size of 0 or less, or when memory runs out). The
    // buffer becomes the data buffer; the data size is left to the caller.
    uint8_t* _NewBuffer(int32_t size) {
        this->ClearData();
        if (size <= 0) return nullptr;
        _buffer = new (std::nothrow) uint8_t[size];
        if (!_buffer) return nullptr;
        std::memset(_buffer, 0, size);
        _buffersize = size;
        this->_datablock = _buffer;
        return _buffer;
    }

private:
    uint8_t* _buffer;
    int32_t _buffersize;
};
