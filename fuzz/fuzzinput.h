// A fuzzer's bytes, read front to back as little-endian numbers.
//
// Past the end every read gives 0, so a short input still describes a
// (small) case, and each byte keeps its meaning when the mutator appends.
#pragma once

#include <cstddef>
#include <cstdint>

class FuzzInput {
public:
    // The bytes stay the caller's and must outlive the reader.
    FuzzInput(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    uint8_t u8() { return _at < _size ? _data[_at++] : 0; }
    uint16_t u16() {
        const uint16_t low = u8();
        return static_cast<uint16_t>(low | (u8() << 8));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};
