#include "tools/kxhost/loading/guardedrecord.h"

#include <algorithm>

#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

GuardedRecord::GuardedRecord(size_t size) : bytes_(size + 2 * kGuardBytes), size_(size) {
    for (size_t at = 0; at < bytes_.size(); ++at) bytes_[at] = guardByte(at);
    std::fill(data(), data() + size_, 0);
}

GuardedRecord::GuardedRecord(const std::vector<uint8_t>& bytes) : GuardedRecord(bytes.size()) {
    std::copy(bytes.begin(), bytes.end(), data());
}

std::string GuardedRecord::strayWrite() const {
    for (size_t at = kGuardBytes; at-- > 0;) {
        if (bytes_[at] != guardByte(at))
            return format("wrote byte -%u, before the record",
                          static_cast<uint32_t>(kGuardBytes - at));
    }
    for (size_t at = kGuardBytes + size_; at < bytes_.size(); ++at) {
        if (bytes_[at] != guardByte(at))
            return format("wrote byte %u, past the record",
                          static_cast<uint32_t>(at - kGuardBytes));
    }
    return "";
}

} // namespace kxhost
