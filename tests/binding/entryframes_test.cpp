// Entry frames handed back to the host are put in order first: every note
// gets a number of its own, its flags a copy of the number's low bits, the
// unused note slots are cleared and every rest gets a note record. The host
// is this suite's probe, which keeps the frame as it arrived.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"
#include "tests/binding/hostlookups.h"
#include "tests/binding/hostprobe.h"
#include "tests/binding/lowmemory.h"

namespace {

// The frame (EXTGF2005a) as far as the binding touches it.
const size_t kEntriesAddressAt = 14;
const size_t kEntryCountAt = 18;
const size_t kFirstEntryAt = 64; // where this suite puts the entries
const size_t kEntrySize = 146;
const size_t kEntryFlagsAt = 8;
const size_t kNoteCountAt = 14;
const size_t kSlotsAt = 16;
const size_t kSlotSize = 10;
const size_t kNumberAt = 4;
const size_t kNoteFlagsAt = 6;

// A frame of `entries` entries in low memory, every byte of its entries 0xEE.
class Frame {
public:
    explicit Frame(int16_t entries) : memory_(kFirstEntryAt + kEntrySize * 4) {
        for (size_t i = kFirstEntryAt; i < kFirstEntryAt + kEntrySize * 4; ++i) {
            memory_.data()[i] = 0xEE;
        }
        le::put32(memory_.data(), kEntriesAddressAt, memory_.address(kFirstEntryAt));
        le::put16(memory_.data(), kEntryCountAt, static_cast<uint16_t>(entries));
    }

    bool ready() const { return memory_.data() != nullptr; }
    void* address() const { return memory_.data(); }
    uint8_t* entry(size_t index) const {
        return memory_.data() + kFirstEntryAt + kEntrySize * index;
    }
    uint8_t* slot(size_t index, size_t slot) const {
        return entry(index) + kSlotsAt + kSlotSize * slot;
    }

    // Gives entry `index` these notes, numbered in slot order.
    void setNotes(size_t index, const std::vector<int16_t>& numbers) const {
        le::put16(entry(index), kNoteCountAt, static_cast<uint16_t>(numbers.size()));
        for (size_t k = 0; k < numbers.size(); ++k) {
            le::put16(slot(index, k), kNumberAt, static_cast<uint16_t>(numbers[k]));
        }
    }

    std::vector<int16_t> numbers(size_t index) const {
        std::vector<int16_t> found;
        for (int16_t k = 0; k < le::i16(entry(index), kNoteCountAt); ++k) {
            found.push_back(le::i16(slot(index, static_cast<size_t>(k)), kNumberAt));
        }
        return found;
    }

    std::vector<uint8_t> bytes() const {
        return std::vector<uint8_t>(memory_.data(),
                                    memory_.data() + kFirstEntryAt + kEntrySize * 4);
    }

private:
    LowMemory memory_;
};

// Read before any test runs: constant initialisation precedes this one.
const bool restsGetNoteRecordsAtLoad = CanAddNoteRecordToRests;

// The frame the probes copy (none: nothing to copy), and the copy: the frame
// as the host received it.
const Frame* handedOver = nullptr;
std::vector<uint8_t> seenByHost;

void keepFrame() {
    seenByHost = handedOver != nullptr ? handedOver->bytes() : std::vector<uint8_t>();
}

struct FrameFunction {
    const char* name;
    void* probe;
    void (**onCall)();
    std::function<int64_t(void* frame)> call;
    std::function<std::vector<int64_t>(void* frame)> forwarded;
    int64_t answered;
};

// The arguments a frame function hands the host: the frame, then the rest.
std::vector<int64_t> withFrame(void* frame, std::vector<int64_t> rest) {
    rest.insert(rest.begin(), probe::widened(frame));
    return rest;
}

const FrameFunction frameFunctions[] = {
    {"FX_SaveTGF",
     probe::Probe<&FX_SaveTGF>::address(),
     &probe::Probe<&FX_SaveTGF>::onCall,
     [](void* frame) { return int64_t(FX_SaveTGF(frame, 0x0F000200)); },
     [](void* frame) { return withFrame(frame, {0x0F000200}); },
     probe::Probe<&FX_SaveTGF>::answered()},
    {"FX_InsertEXENTRY",
     probe::Probe<&FX_InsertEXENTRY>::address(),
     &probe::Probe<&FX_InsertEXENTRY>::onCall,
     [](void* frame) { return int64_t(FX_InsertEXENTRY(frame, -7, 9, 0x0B000000)); },
     [](void* frame) {
         return withFrame(frame, {-7, 9, 0x0B000000});
     },
     probe::Probe<&FX_InsertEXENTRY>::answered()},
    {"FX_DeleteEXENTRY",
     probe::Probe<&FX_DeleteEXENTRY>::address(),
     &probe::Probe<&FX_DeleteEXENTRY>::onCall,
     [](void* frame) { return int64_t(FX_DeleteEXENTRY(frame, 3, -2, 0)); },
     [](void* frame) {
         return withFrame(frame, {3, -2, 0});
     },
     probe::Probe<&FX_DeleteEXENTRY>::answered()},
    {"FX_ReduceEntries",
     probe::Probe<&FX_ReduceEntries>::address(),
     &probe::Probe<&FX_ReduceEntries>::onCall,
     [](void* frame) { return int64_t(FX_ReduceEntries(frame, 0xFFFFFFFF)); },
     [](void* frame) { return withFrame(frame, {0xFFFFFFFF}); },
     probe::Probe<&FX_ReduceEntries>::answered()},
};

class EntryFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const FrameFunction& f : frameFunctions) {
            plantExport(f.name, f.probe);
            *f.onCall = keepFrame;
        }
    }

    void SetUp() override {
        CanAddNoteRecordToRests = true;
        handedOver = nullptr;
        probe::received().clear();
        seenByHost.clear();
    }

    // Saves frame through the host and returns it as the host received it.
    static std::vector<uint8_t> saved(const Frame& frame) {
        handedOver = &frame;
        FX_SaveTGF(frame.address(), 0x0F000200);
        return seenByHost;
    }
};

TEST_F(EntryFrames, EachFunctionCleansTheFrameThenForwardsEverything) {
    for (const FrameFunction& f : frameFunctions) {
        SCOPED_TRACE(f.name);
        Frame frame(1);
        ASSERT_TRUE(frame.ready());
        frame.setNotes(0, {0, 0});
        handedOver = &frame;
        probe::received().clear();
        seenByHost.clear();
        EXPECT_EQ(f.call(frame.address()), f.answered);
        ASSERT_EQ(probe::received().size(), 1u);
        EXPECT_EQ(probe::received()[0].probe, f.probe);
        EXPECT_EQ(probe::received()[0].args, f.forwarded(frame.address()));
        // Already cleaned when the host got it.
        EXPECT_EQ(seenByHost, frame.bytes());
        EXPECT_EQ(frame.numbers(0), (std::vector<int16_t>{1, 2}));
        EXPECT_EQ(exportLookups(f.name), 1);
    }
}

TEST_F(EntryFrames, EveryNoteGetsANumberOfItsOwn) {
    const struct {
        std::vector<int16_t> before;
        std::vector<int16_t> after;
    } cases[] = {
        {{0, 0}, {1, 2}},
        {{3, 3}, {4, 3}},
        {{2, 0, 2}, {3, 4, 2}},
        {{5, -3, 0}, {5, -3, 6}},
        {{-4, -4}, {1, -4}}, // the highest number starts from 0
        {{7}, {7}},
        {{0}, {1}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {{9, 9, 9}, {10, 11, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        Frame frame(2);
        ASSERT_TRUE(frame.ready());
        frame.setNotes(0, c.before);
        frame.setNotes(1, c.before);
        saved(frame);
        EXPECT_EQ(frame.numbers(0), c.after);
        EXPECT_EQ(frame.numbers(1), c.after);
    }
}

TEST_F(EntryFrames, NoteFlagsCarryTheLowFiveBitsOfTheNumber) {
    const struct {
        int16_t number;
        uint32_t before;
        uint32_t after;
    } cases[] = {
        {35, 0x12345678, 0x12235678},
        {1, 0xFFFFFFFF, 0xFFE1FFFF},
        {-1, 0x00000000, 0x001F0000},
        {32, 0x001F0000, 0x00000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Frame frame(1);
        ASSERT_TRUE(frame.ready());
        frame.setNotes(0, {c.number});
        le::put32(frame.slot(0, 0), kNoteFlagsAt, c.before);
        saved(frame);
        EXPECT_EQ(le::u32(frame.slot(0, 0), kNoteFlagsAt), c.after);
    }
}

// The notes keep their first two words; the slots past them become zeros.
TEST_F(EntryFrames, SlotsPastTheNotesAreCleared) {
    for (int16_t notes : {1, 2, 11, 12}) {
        SCOPED_TRACE(notes);
        Frame frame(1);
        ASSERT_TRUE(frame.ready());
        std::vector<int16_t> numbers;
        for (int16_t k = 1; k <= notes; ++k) numbers.push_back(k);
        frame.setNotes(0, numbers);
        saved(frame);
        for (size_t k = 0; k < 12; ++k) {
            SCOPED_TRACE(k);
            const uint8_t* slot = frame.slot(0, k);
            if (k < static_cast<size_t>(notes)) {
                EXPECT_EQ(le::u16(slot, 0), 0xEEEE);
                EXPECT_EQ(le::u16(slot, 2), 0xEEEE);
            } else {
                EXPECT_EQ(std::vector<uint8_t>(slot, slot + kSlotSize),
                          std::vector<uint8_t>(kSlotSize, 0));
            }
        }
        EXPECT_EQ(le::u32(frame.entry(0), kEntryFlagsAt), 0xEEEEEEEEu);
    }
}

TEST_F(EntryFrames, RestsGetANoteRecordWhileThatIsAllowed) {
    EXPECT_TRUE(restsGetNoteRecordsAtLoad);
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        CanAddNoteRecordToRests = allowed;
        Frame frame(1);
        ASSERT_TRUE(frame.ready());
        frame.setNotes(0, {});
        le::put32(frame.entry(0), kEntryFlagsAt, 0x00000005);
        saved(frame);
        EXPECT_EQ(le::u32(frame.entry(0), kEntryFlagsAt), allowed ? 0x01000005u : 0x00000005u);
        EXPECT_EQ(le::i16(frame.entry(0), kNoteCountAt), allowed ? 1 : 0);
        const uint8_t* first = frame.slot(0, 0);
        EXPECT_EQ(le::u16(first, 0), 0);
        EXPECT_EQ(le::u16(first, 2), 0);
        EXPECT_EQ(le::i16(first, kNumberAt), 0);
        EXPECT_EQ(le::u32(first, kNoteFlagsAt), allowed ? 0x80000000u : 0u);
        for (size_t k = 1; k < 12; ++k) {
            const uint8_t* slot = frame.slot(0, k);
            EXPECT_EQ(std::vector<uint8_t>(slot, slot + kSlotSize),
                      std::vector<uint8_t>(kSlotSize, 0))
                << k;
        }
    }
}

TEST_F(EntryFrames, FrameWithoutEntriesIsHandedOverUnchanged) {
    for (int16_t count : {0, -1}) {
        SCOPED_TRACE(count);
        Frame frame(count);
        ASSERT_TRUE(frame.ready());
        frame.setNotes(0, {0, 0});
        const std::vector<uint8_t> before = frame.bytes();
        EXPECT_EQ(saved(frame), before);
        EXPECT_EQ(frame.bytes(), before);
    }
    handedOver = nullptr;
    EXPECT_EQ(FX_SaveTGF(nullptr, 0x0F000200), probe::Probe<&FX_SaveTGF>::answered());
    EXPECT_EQ(probe::received().back().args, withFrame(nullptr, {0x0F000200}));
}

// A note count outside 0 to 12 would take the scan past the entry's twelve
// slots into the next entry; such an entry is left alone, the others are cleaned.
TEST_F(EntryFrames, EntriesClaimingMoreThanTwelveNotesAreLeftAlone) {
    for (int16_t count : {13, -1, 0x7FFF}) {
        SCOPED_TRACE(count);
        Frame frame(2);
        ASSERT_TRUE(frame.ready());
        le::put16(frame.entry(0), kNoteCountAt, static_cast<uint16_t>(count));
        frame.setNotes(1, {0, 0});
        const std::vector<uint8_t> firstBefore(frame.entry(0), frame.entry(0) + kEntrySize);
        saved(frame);
        EXPECT_EQ(std::vector<uint8_t>(frame.entry(0), frame.entry(0) + kEntrySize), firstBefore);
        EXPECT_EQ(frame.numbers(1), (std::vector<int16_t>{1, 2}));
    }
}

} // namespace
