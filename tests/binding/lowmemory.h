// Memory whose addresses fit in 32 bits. An entry frame holds the address of
// its entries in a 32-bit field, so a frame a test builds must lie there, as
// the host's frames do, on a 64-bit build as well.
#pragma once

#include <cstddef>
#include <cstdint>

class LowMemory {
public:
    // size zero bytes; data() is null when the system has no such memory to give.
    explicit LowMemory(size_t size);
    ~LowMemory();
    LowMemory(const LowMemory&) = delete;
    LowMemory& operator=(const LowMemory&) = delete;

    uint8_t* data() const { return data_; }
    // The 32-bit address of the byte at offset.
    uint32_t address(size_t offset) const;

private:
    uint8_t* data_;
    size_t size_;
};
