// Bounds-checked little-endian reads from a file image.
//
// A read past the end gives 0 and marks the reader failed, so a parser can
// walk a damaged file and report it once at the end instead of checking
// every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    uint8_t u8(size_t offset);
    uint16_t u16(size_t offset);
    uint32_t u32(size_t offset);
    uint64_t u64(size_t offset);
    // The zero-terminated 8-bit text at offset.
    std::string text(size_t offset);
    // The zero-terminated 16-bit text at offset, narrowed (ASCII only);
    // *end receives the offset just past its terminator.
    std::string wideText(size_t offset, size_t* end);

    bool failed() const { return failed_; }

private:
    bool has(size_t offset, size_t count);

    const std::vector<uint8_t>& bytes_;
    bool failed_ = false;
};
