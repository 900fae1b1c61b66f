#include "simhost/internal/entryframes.h"

#include <algorithm>
#include <climits>

#include "abi/lebytes.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sim {

namespace {

// The frame header: the host's own notes of where the frame came from, then
// the two fields the plug-in reads, the entries' address and their count.
constexpr uint32_t kFrameSize = 24;
constexpr uint32_t kFrameSlotAt = 0;
constexpr uint32_t kFrameMeasureAt = 2;
constexpr uint32_t kFrameLayerAt = 4;
constexpr uint32_t kFrameStaffAt = 6;
constexpr uint32_t kFrameEntriesAt = 14;
constexpr uint32_t kFrameCountAt = 18;

// An entry: its duration and its place in the measure are the host's, the
// flags, the note count and the twelve note slots are shared with plug-ins.
constexpr uint32_t kEntrySize = 146;
constexpr uint32_t kEntryDurationAt = 0;
constexpr uint32_t kEntryPlaceAt = 4;
constexpr uint32_t kEntryFlagsAt = 8;
constexpr uint32_t kEntryNoteCountAt = 14;
constexpr uint32_t kEntrySlotsAt = 16;
constexpr int16_t kSlotsPerEntry = 12;

constexpr uint32_t kSlotSize = 10;
constexpr uint32_t kSlotPitchAt = 0;
constexpr uint32_t kSlotAlterationAt = 2;
constexpr uint32_t kSlotNumberAt = 4;
constexpr uint32_t kSlotFlagsAt = 6;

size_t pageSize() {
#if defined(_WIN32)
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

} // namespace

// `size` zeroed bytes in the low 4 GiB whose last byte is followed by a page
// without access.
class FrameBlock {
public:
    static std::unique_ptr<FrameBlock> make(size_t size) {
        const size_t page = pageSize();
        const size_t usable = (size + page - 1) / page * page;
        const size_t mapped = usable + page;
#if defined(_WIN32)
        // A 32-bit process has no address above 4 GiB to get.
        void* base = VirtualAlloc(nullptr, mapped, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (base == nullptr) return nullptr;
        DWORD was = 0;
        VirtualProtect(static_cast<uint8_t*>(base) + usable, page, PAGE_NOACCESS, &was);
#else
        int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(MAP_32BIT)
        flags |= MAP_32BIT;
#endif
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, flags, -1, 0);
        if (base == MAP_FAILED) return nullptr;
        if (reinterpret_cast<uintptr_t>(base) + mapped > 0xFFFFFFFFu) {
            munmap(base, mapped);
            return nullptr;
        }
        mprotect(static_cast<uint8_t*>(base) + usable, page, PROT_NONE);
#endif
        return std::unique_ptr<FrameBlock>(new FrameBlock(base, mapped, usable - size));
    }

    ~FrameBlock() {
#if defined(_WIN32)
        VirtualFree(base_, 0, MEM_RELEASE);
#else
        munmap(base_, mapped_);
#endif
    }
    FrameBlock(const FrameBlock&) = delete;
    FrameBlock& operator=(const FrameBlock&) = delete;

    uint8_t* data() const { return static_cast<uint8_t*>(base_) + start_; }

private:
    FrameBlock(void* base, size_t mapped, size_t start)
        : base_(base), mapped_(mapped), start_(start) {}
    void* base_;
    size_t mapped_;
    size_t start_;
};

namespace {

uint8_t* entryAt(uint8_t* frame, int16_t index) {
    return frame + kFrameSize + kEntrySize * static_cast<uint32_t>(index);
}

uint8_t* slotAt(uint8_t* entry, int16_t slot) {
    return entry + kEntrySlotsAt + kSlotSize * static_cast<uint32_t>(slot);
}

void writeEntry(uint8_t* entry, const Entry& e, int32_t place) {
    le::put32(entry, kEntryDurationAt, static_cast<uint32_t>(e.duration));
    le::put32(entry, kEntryPlaceAt, static_cast<uint32_t>(place));
    le::put32(entry, kEntryFlagsAt, e.flags);
    const auto notes =
        static_cast<int16_t>(std::min<size_t>(e.notes.size(), static_cast<size_t>(kSlotsPerEntry)));
    le::put16(entry, kEntryNoteCountAt, static_cast<uint16_t>(notes));
    for (int16_t k = 0; k < notes; ++k) {
        const EntryNote& n = e.notes[static_cast<size_t>(k)];
        uint8_t* slot = slotAt(entry, k);
        le::put16(slot, kSlotPitchAt, n.pitch);
        le::put16(slot, kSlotAlterationAt, n.alteration);
        le::put16(slot, kSlotNumberAt, static_cast<uint16_t>(n.number));
        le::put32(slot, kSlotFlagsAt, n.flags);
    }
}

Entry readEntry(uint8_t* entry, int16_t notes) {
    Entry e;
    e.duration = static_cast<int32_t>(le::u32(entry, kEntryDurationAt));
    e.flags = le::u32(entry, kEntryFlagsAt);
    for (int16_t k = 0; k < notes; ++k) {
        uint8_t* slot = slotAt(entry, k);
        e.notes.push_back(EntryNote{le::u16(slot, kSlotPitchAt),
                                    le::u16(slot, kSlotAlterationAt),
                                    le::i16(slot, kSlotNumberAt),
                                    le::u32(slot, kSlotFlagsAt)});
    }
    return e;
}

uintptr_t addressOf(const void* frame) { return reinterpret_cast<uintptr_t>(frame); }

} // namespace

FrameTable::FrameTable() = default;
FrameTable::~FrameTable() = default;
FrameTable::FrameTable(FrameTable&&) noexcept = default;
FrameTable& FrameTable::operator=(FrameTable&&) noexcept = default;

void* FrameTable::open(const LiveFrame& origin, const std::vector<Entry>& entries) {
    const auto count = static_cast<int16_t>(std::min<size_t>(entries.size(), INT16_MAX));
    std::unique_ptr<FrameBlock> block =
        FrameBlock::make(kFrameSize + kEntrySize * static_cast<uint32_t>(count));
    if (!block) return nullptr;
    uint8_t* frame = block->data();
    le::put16(frame, kFrameSlotAt, static_cast<uint16_t>(origin.slot));
    le::put16(frame, kFrameMeasureAt, static_cast<uint16_t>(origin.measure));
    le::put16(frame, kFrameLayerAt, static_cast<uint16_t>(origin.layer));
    le::put16(frame, kFrameStaffAt, static_cast<uint16_t>(origin.staff));
    le::put32(frame, kFrameEntriesAt, static_cast<uint32_t>(addressOf(entryAt(frame, 0))));
    le::put16(frame, kFrameCountAt, static_cast<uint16_t>(count));
    int64_t place = 0;
    for (int16_t i = 0; i < count; ++i) {
        const Entry& e = entries[static_cast<size_t>(i)];
        writeEntry(entryAt(frame, i), e, static_cast<int32_t>(std::min<int64_t>(place, INT32_MAX)));
        place += std::max(e.duration, 0);
    }
    frames_[addressOf(frame)] = Held{origin, count, ++handedOut_, std::move(block)};
    return frame;
}

const LiveFrame* FrameTable::origin(const void* frame) const {
    auto it = frames_.find(addressOf(frame));
    return it == frames_.end() ? nullptr : &it->second.origin;
}

std::optional<std::vector<Entry>> FrameTable::read(const void* frame) const {
    auto it = frames_.find(addressOf(frame));
    if (it == frames_.end()) return std::nullopt;
    uint8_t* data = it->second.block->data();
    const int16_t count = le::i16(data, kFrameCountAt);
    if (count < 0 || count > it->second.entries) return std::nullopt;
    std::vector<Entry> entries;
    for (int16_t i = 0; i < count; ++i) {
        const int16_t notes = le::i16(entryAt(data, i), kEntryNoteCountAt);
        if (notes < 0 || notes > kSlotsPerEntry) return std::nullopt;
        entries.push_back(readEntry(entryAt(data, i), notes));
    }
    return entries;
}

int32_t FrameTable::duration(const void* frame) const {
    auto it = frames_.find(addressOf(frame));
    if (it == frames_.end()) return 0;
    uint8_t* data = it->second.block->data();
    const int16_t count =
        std::min(std::max<int16_t>(le::i16(data, kFrameCountAt), 0), it->second.entries);
    int64_t total = 0;
    for (int16_t i = 0; i < count; ++i) {
        const auto d = static_cast<int32_t>(le::u32(entryAt(data, i), kEntryDurationAt));
        total = std::min<int64_t>(total + std::max(d, 0), INT32_MAX);
    }
    return static_cast<int32_t>(total);
}

bool FrameTable::close(const void* frame) { return frames_.erase(addressOf(frame)) == 1; }

std::vector<LiveFrame> FrameTable::live() const {
    std::vector<const Held*> held;
    for (const auto& [address, h] : frames_) held.push_back(&h);
    std::sort(held.begin(), held.end(), [](const Held* a, const Held* b) {
        return a->serial < b->serial;
    });
    std::vector<LiveFrame> origins;
    for (const Held* h : held) origins.push_back(h->origin);
    return origins;
}

} // namespace sim
