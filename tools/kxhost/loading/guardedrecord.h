// A record kxhost hands the plug-in, laid between guard bytes: a write past
// either end lands in them, not in kxhost's own memory, and shows once the
// call is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kxhost {

class GuardedRecord {
public:
    // A record of size zero bytes, or a copy of the given bytes.
    explicit GuardedRecord(size_t size);
    explicit GuardedRecord(const std::vector<uint8_t>& bytes);

    uint8_t* data() { return bytes_.data() + kGuardBytes; }
    const uint8_t* data() const { return bytes_.data() + kGuardBytes; }
    size_t size() const { return size_; }

    // "wrote byte 196, past the record" for the first guard byte changed,
    // counted from the record's start ("byte -4, before the record"); empty
    // while both guards are whole.
    std::string strayWrite() const;

private:
    // Room for a plug-in that writes a whole record too far.
    static constexpr size_t kGuardBytes = 1024;
    // A pattern that tells a guard byte from every single value written over it.
    static uint8_t guardByte(size_t at) { return static_cast<uint8_t>(at * 37 + 0x5B); }

    std::vector<uint8_t> bytes_;
    size_t size_;
};

} // namespace kxhost
