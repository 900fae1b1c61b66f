#include "tools/kxhost/loading/handshake.h"

#include <cstring>

#include "abi/lebytes.h"
#include "tools/kxhost/loading/guardedrecord.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

namespace {

// A text field filled by a bounded copy: up to the first zero byte, or all 64
// bytes when the plug-in left none.
std::string field(const uint8_t* record, uint32_t at) {
    const uint8_t* text = record + at;
    size_t n = 0;
    while (n < kItemTextSize && text[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(text), n);
}

} // namespace

Handshake startPlugin(const EntryPoints& entry, uint32_t hostVersion) {
    Handshake h;
    h.hostVersion = hostVersion;
    h.pluginVersion = entry.version(hostVersion);
    h.initResult = entry.init(0, &h.initFlags);
    for (int16_t index = 0;; ++index) {
        if (index == kMaxMenuItems) {
            h.gaveUp = true;
            break;
        }
        // Between guard bytes: a plug-in that writes past the record must not
        // write over kxhost's own stack.
        GuardedRecord guarded(kItemRecordSize);
        uint8_t* record = guarded.data();
        const int32_t answer = entry.enumerate(0, index, record);
        const std::string stray = guarded.strayWrite();
        if (!stray.empty() && h.strayWrite.empty())
            h.strayWrite = format("Enumerate of item %d ", index) + stray;
        if (answer == 0) break;
        MenuItem item;
        item.index = index;
        item.fullName = field(record, kItemFullNameAt);
        item.description = field(record, kItemDescriptionAt);
        item.shortName = field(record, kItemShortNameAt);
        item.word1 = le::u16(record, kItemFirstWordAt);
        item.word2 = le::u16(record, kItemSecondWordAt);
        h.items.push_back(item);
    }
    return h;
}

void printHandshake(const Handshake& h, std::ostream& out) {
    out << format(
        "version   host 0x%08X, plug-in answered 0x%08X\n", h.hostVersion, h.pluginVersion);
    out << format("init      result %d, flags 0x%08X\n", h.initResult, h.initFlags);
    out << format("menu      %u item%s\n",
                  static_cast<uint32_t>(h.items.size()),
                  h.items.size() == 1 ? "" : "s");
    for (const MenuItem& item : h.items) {
        out << format("  [%d] ", item.index) << printable(item.shortName) << " / "
            << printable(item.fullName) << format("   (words %u %u)\n", item.word1, item.word2);
        out << "      " << printable(item.description) << "\n";
    }
    if (h.gaveUp)
        out << format("  ... the plug-in still answered at index %d; kxhost stopped asking\n",
                      kMaxMenuItems);
}

} // namespace kxhost
