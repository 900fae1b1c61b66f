// Entry frames as the host may hand them over: any count, any entries, any
// note counts and numbers, with exactly as many entries behind the frame as
// it declares. CleanTGF stays inside them (the sanitizers watch the exact
// size), keeps the entry count, and leaves every note of an entry it may
// clean numbered apart from the others, its flags holding the number's low
// bits.
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>

#include "fuzz/fuzzinput.h"
#include "fuzz/invariant.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"
#include "hostbinding/tgfcleaning.h"
#include "simhost/simhost.h"

namespace {

constexpr size_t kFrameSize = 22;
constexpr size_t kEntriesAt = 14;
constexpr size_t kCountAt = 18;
constexpr size_t kEntrySize = 146;
constexpr size_t kNoteCountAt = 14;
constexpr size_t kSlotsAt = 16;
constexpr size_t kSlotSize = 10;
constexpr int16_t kSlots = 12;
constexpr int16_t kMostEntries = 64;

// The frame holds a 32-bit address of its entries, so they lie in the low
// 4 GiB, as the host's do. Room for the most entries, then a poisoned page:
// entries placed to end at the page make a read past them a report.
uint8_t* entriesEndingAtTheGuard(size_t bytes) {
    static uint8_t* const arena = [] {
        void* block = mmap(nullptr,
                           kEntrySize * kMostEntries + 4096,
                           PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT,
                           -1,
                           0);
        require(block != MAP_FAILED, "low memory for the entries");
        auto* base = static_cast<uint8_t*>(block);
        ASAN_POISON_MEMORY_REGION(base + kEntrySize * kMostEntries, 4096);
        return base;
    }();
    return arena + kEntrySize * kMostEntries - bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    sim::reset();
    CanAddNoteRecordToRests = in.u8() % 2 == 1;
    const int16_t declared = static_cast<int16_t>(in.u8() % (kMostEntries + 1));
    const size_t bytes = kEntrySize * static_cast<size_t>(declared);

    uint8_t* entries = entriesEndingAtTheGuard(bytes);
    for (size_t i = 0; i < bytes; ++i) entries[i] = in.u8();
    for (int16_t e = 0; e < declared; ++e) {
        uint8_t* entry = entries + kEntrySize * static_cast<size_t>(e);
        // Mostly note counts that a host would send, sometimes anything.
        const uint8_t shape = in.u8();
        if (shape % 4 != 0) le::put16(entry, kNoteCountAt, static_cast<uint16_t>(shape % 13));
    }
    uint8_t frame[kFrameSize];
    for (uint8_t& b : frame) b = in.u8();
    le::put32(frame, kEntriesAt, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entries)));
    le::put16(frame, kCountAt, static_cast<uint16_t>(declared));
    uint8_t frameBefore[kFrameSize];
    std::memcpy(frameBefore, frame, kFrameSize);

    CleanTGF(frame);

    require(std::memcmp(frame, frameBefore, kFrameSize) == 0, "the frame itself is left alone");
    for (int16_t e = 0; e < declared; ++e) {
        uint8_t* entry = entries + kEntrySize * static_cast<size_t>(e);
        const int16_t notes = le::i16(entry, kNoteCountAt);
        if (notes < 0 || notes > kSlots) continue;
        std::set<int16_t> numbers;
        for (int16_t slot = 0; slot < notes; ++slot) {
            const uint8_t* note = entry + kSlotsAt + kSlotSize * static_cast<size_t>(slot);
            const int16_t number = le::i16(note, 4);
            // A rest given a note record by the clean keeps number 0.
            if (notes == 1 && number == 0) continue;
            require(numbers.insert(number).second,
                    "every note of an entry has a number of its own");
            require(((le::u32(note, 6) >> 16) & 0x1F) == (static_cast<uint32_t>(number) & 0x1F),
                    "a note's flags hold its number's low bits");
        }
    }
    return 0;
}
