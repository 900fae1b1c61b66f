/*
 * Turns byte offsets into little-endian values, with each read going through has(), the one place
 * that sets failed_. A failed read gives zero or the text so far and the flag stays set, so
 * callers can read on and ask once.
 */
#include "tools/binimage/bytereader.h"

bool ByteReader::has(size_t offset, size_t count) {
    // The second test subtracts rather than adds, so a huge count cannot wrap: with 10 bytes,
    // offset 8 and count 4 fail because 4 > 2.
    if (offset > bytes_.size() || count > bytes_.size() - offset) {
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t ByteReader::u8(size_t offset) { return has(offset, 1) ? bytes_[offset] : 0; }

uint16_t ByteReader::u16(size_t offset) {
    if (!has(offset, 2)) {
        return 0;
    }
    return static_cast<uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

uint32_t ByteReader::u32(size_t offset) {
    if (!has(offset, 4)) {
        return 0;
    }
    return static_cast<uint32_t>(u16(offset)) | (static_cast<uint32_t>(u16(offset + 2)) << 16);
}

uint64_t ByteReader::u64(size_t offset) {
    if (!has(offset, 8)) {
        return 0;
    }
    return static_cast<uint64_t>(u32(offset)) | (static_cast<uint64_t>(u32(offset + 4)) << 32);
}

std::string ByteReader::text(size_t offset) {
    std::string result;
    for (size_t at = offset; has(at, 1); ++at) {
        if (bytes_[at] == 0) {
            return result;
        }
        result.push_back(static_cast<char>(bytes_[at]));
    }
    return result;
}

std::string ByteReader::wideText(size_t offset, size_t* end) {
    std::string result;
    size_t at = offset;
    for (; has(at, 2); at += 2) {
        const uint16_t unit = u16(at);
        if (unit == 0) {
            at += 2;
            break;
        }
        // A unit outside ASCII becomes one '?'.
        result.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    *end = at;
    return result;
}
