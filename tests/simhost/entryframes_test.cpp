// Entry frames as the host hands them out, measures, saves and takes back, and
// the layers it offers. The frame is read here byte by byte at the offsets a
// plug-in uses, so a layout the host gets wrong shows up.
#include <cstring>
#include <string>
#include <vector>

#include "abi/lebytes.h"
#include "tests/simhost/hostfixture.h"

namespace {

// Tag of the staff list records, through which the slot passed to FX_LoadTGF leads to a staff.
constexpr uint32_t kSOIu = 0x534F4975;

// The frame and entry layout a plug-in reads.
constexpr uint32_t kEntriesAt = 14;
// Directly behind the 4-byte address of the entries, which starts at 14.
constexpr uint32_t kCountAt = 18;
// The step from one entry to the next. Twelve note slots of 10 bytes behind the first 16 bytes end
// at 136, so 10 more bytes follow before the next entry; entry 2 starts at 292.
constexpr uint32_t kEntrySize = 146;
constexpr uint32_t kDurationAt = 0;
constexpr uint32_t kEntryFlagsAt = 8;
constexpr uint32_t kNotesAt = 14;
constexpr uint32_t kSlotsAt = 16;
constexpr uint32_t kSlotSize = 10;

using sim::Entry;
using sim::EntryNote;

// A chord of the given note numbers, a rest, and a single note.
const std::vector<Entry> kMeasure = {
    {1024, 0x00000040, {{3, 0, 1, 0x00010000}, {5, 0xFFFF, 2, 0x00020000}}},
    {512, 0, {}},
    {2048, 0x80000000, {{0xFFF9, 1, 7, 0}}},
};

// Staff 20 is in slot 2 of the document's list, staff 10 in slot 1.
void putStaffList() {
    const int16_t staves[] = {10, 20};
    // Records are numbered from 0 but slots from 1: staff 10 in record 0 is slot 1, and staff 20
    // in record 1 is slot 2.
    for (uint16_t i = 0; i < 2; ++i) {
        std::vector<uint8_t> record(24, 0);
        // Only the first two bytes of the 24 carry the staff number; the rest stay zero.
        le::put16(record.data(), 0, static_cast<uint16_t>(staves[i]));
        sim::put(kSOIu, 0, i, record);
    }
}

// Widens the 32-bit address in the frame to a pointer. On a 64-bit build this works only because
// the host places the entries below 4 GB.
uint8_t* entriesOf(void* frame) {
    return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(le::u32(frame, kEntriesAt)));
}

// Reads the address from the frame on each call, so it cannot be used once a test has overwritten
// that field.
uint8_t* entryOf(void* frame, int index) { return entriesOf(frame) + kEntrySize * index; }

// Changes only the count in the header; the entries behind it stay as they are.
void setCount(void* frame, int16_t count) {
    le::put16(frame, kCountAt, static_cast<uint16_t>(count));
}

// Stores kMeasure for staff 20, measure 3, layer 1. Tests reach it with list 0 and slot 2, the
// slot that putStaffList gives to staff 20, and then read or change the frame's raw bytes before
// handing it back to the host.
class EntryFrameTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        putStaffList();
        sim::setEntries(20, 3, 1, kMeasure);
    }
};

TEST_F(EntryFrameTest, AFrameHoldsTheLayersEntriesAtARealLowAddress) {
    void* frame = FX_LoadTGF(0, 2, 3, 1, 1, kVer);
    ASSERT_NE(frame, nullptr);
    // The 32-bit field is the whole address on this build too.
    EXPECT_LE(reinterpret_cast<uintptr_t>(frame), 0xFFFFFFFFu);
    EXPECT_NE(le::u32(frame, kEntriesAt), 0u);
    // Must stop the test on a mismatch, as the loop below reads three entries from the frame. The
    // note count is asserted for the same reason before its slots are read.
    ASSERT_EQ(le::i16(frame, kCountAt), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Entry& want = kMeasure[i];
        uint8_t* entry = entryOf(frame, i);
        EXPECT_EQ(static_cast<int32_t>(le::u32(entry, kDurationAt)), want.duration);
        EXPECT_EQ(le::u32(entry, kEntryFlagsAt), want.flags);
        ASSERT_EQ(le::i16(entry, kNotesAt), static_cast<int16_t>(want.notes.size()));
        for (size_t k = 0; k < want.notes.size(); ++k) {
            // The slots lie one after another from byte 16 of the entry, so the second note of the
            // chord is at 26.
            const uint8_t* slot = entry + kSlotsAt + kSlotSize * k;
            EXPECT_EQ(le::u16(slot, 0), want.notes[k].pitch);
            EXPECT_EQ(le::u16(slot, 2), want.notes[k].alteration);
            EXPECT_EQ(le::i16(slot, 4), want.notes[k].number);
            EXPECT_EQ(le::u32(slot, 6), want.notes[k].flags);
        }
    }
    // The rest counts as well as the notes, which gives 3584.
    EXPECT_EQ(FX_GetTGFDuration(frame, kVer), 1024 + 512 + 2048);
    EXPECT_EQ(FX_FreeTGF(frame, kVer), 1);
}

TEST_F(EntryFrameTest, NoFrameWhereThereAreNoEntries) {
    const struct {
        const char* name;
        uint16_t list;
        int16_t slot, measure, layer;
    } cases[] = {
        {"another layer", 0, 2, 3, 0},
        {"another measure", 0, 2, 4, 1},
        {"another staff", 0, 1, 3, 1},
        {"slot 0", 0, 0, 3, 1},
        {"a slot past the list", 0, 3, 3, 1},
        {"a list without staves", 5, 2, 3, 1},
        {"layer -1", 0, 2, 3, -1},
        {"layer past the host's four", 0, 2, 3, 4},
    };
    // Each case differs in one value from the call that finds kMeasure: list 0, slot 2, measure 3,
    // layer 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FX_LoadTGF(c.list, c.slot, c.measure, c.layer, 1, kVer), nullptr);
    }
    // The same call would succeed without the fault.
    sim::failCall("FX_LoadTGF", 1);
    EXPECT_EQ(FX_LoadTGF(0, 2, 3, 1, 1, kVer), nullptr);
    // None of the refused loads may leave a frame registered as live.
    EXPECT_TRUE(sim::liveEntryFrames().empty());
}

TEST_F(EntryFrameTest, FramesAreKnownByTheAddressTheyWereHandedOutAt) {
    // Gives staff 10 an entry of its own, so that two different frames can be live at once.
    sim::setEntries(10, 3, 0, {{4096, 0, {}}});
    void* first = FX_LoadTGF(0, 2, 3, 1, 1, kVer);
    void* second = FX_LoadTGF(0, 1, 3, 0, 1, kVer);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    std::vector<sim::LiveFrame> live = sim::liveEntryFrames();
    ASSERT_EQ(live.size(), 2u);
    // The report gives both the staff and the slot it was loaded through, and live frames are
    // listed in the order they were loaded.
    EXPECT_EQ(sim::leakReport(live[0]),
              "entry frame of staff 20 (slot 2), measure 3, layer 1 never freed");
    EXPECT_EQ(sim::leakReport(live[1]),
              "entry frame of staff 10 (slot 1), measure 3, layer 0 never freed");

    // A buffer the host never handed out. Free, duration and save each refuse it with 0.
    uint8_t stranger[64] = {};
    EXPECT_EQ(FX_FreeTGF(stranger, kVer), 0);
    EXPECT_EQ(FX_FreeTGF(nullptr, kVer), 0);
    EXPECT_EQ(FX_GetTGFDuration(stranger, kVer), 0);
    EXPECT_EQ(FX_SaveTGF(stranger, kVer), 0);
    EXPECT_EQ(FX_FreeTGF(first, kVer), 1);
    EXPECT_EQ(FX_FreeTGF(first, kVer), 0); // freed before: refused, not freed twice
    // Freeing the first frame twice must not release the second one.
    ASSERT_EQ(sim::liveEntryFrames().size(), 1u);
    EXPECT_EQ(sim::liveEntryFrames()[0].staff, 10);
    sim::reset(); // releases what a plug-in left behind
    EXPECT_TRUE(sim::liveEntryFrames().empty());
}

// The header is the plug-in's to scribble on; the host goes by what it handed out.
TEST_F(EntryFrameTest, DurationCountsOnlyTheEntriesTheFrameWasHandedOutWith) {
    const struct {
        const char* name;
        int16_t count;
        int32_t duration;
    } cases[] = {
        {"as handed out", 3, 3584},
        {"fewer", 1, 1024},
        {"none", 0, 0},
        {"negative", -1, 0},
        {"more than the frame", 4, 3584},
        {"the largest count", 0x7FFF, 3584},
    };
    // The count in the header can lower the total but not raise it: 1 gives 1024, while 4 still
    // gives the 3584 of the three entries handed out. A negative count is taken as none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* frame = FX_LoadTGF(0, 2, 3, 1, 1, kVer);
        ASSERT_NE(frame, nullptr);
        setCount(frame, c.count);
        le::put32(frame, kEntriesAt, 0); // a damaged address is not followed
        EXPECT_EQ(FX_GetTGFDuration(frame, kVer), c.duration);
        // The frame is found by its own address, so it can be freed in spite of its damaged
        // header.
        EXPECT_EQ(FX_FreeTGF(frame, kVer), 1);
    }
}

TEST_F(EntryFrameTest, DurationNeverGoesNegativeNorWraps) {
    // Two entries of the largest signed 32-bit duration. Their sum would wrap, so the total stops
    // at 0x7FFFFFFF.
    sim::setEntries(10, 1, 0, {{0x7FFFFFFF, 0, {}}, {0x7FFFFFFF, 0, {}}});
    void* frame = FX_LoadTGF(0, 1, 1, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FX_GetTGFDuration(frame, kVer), 0x7FFFFFFF);
    // Now the first duration is the lowest negative value. It adds nothing to the total; a plain
    // sum with the second entry would give -1.
    le::put32(entryOf(frame, 0), kDurationAt, 0x80000000u);
    EXPECT_EQ(FX_GetTGFDuration(frame, kVer), 0x7FFFFFFF);
    le::put32(entryOf(frame, 1), kDurationAt, 0xFFFFFC00u); // -1024
    // With both durations negative nothing is left to add, and the result is 0.
    EXPECT_EQ(FX_GetTGFDuration(frame, kVer), 0);
    FX_FreeTGF(frame, kVer);
}

TEST_F(EntryFrameTest, ASavedFrameReplacesTheLayersEntries) {
    void* frame = FX_LoadTGF(0, 2, 3, 1, 1, kVer);
    ASSERT_NE(frame, nullptr);
    // Turns the rest into an entry of one note by writing the note count, the number and the flags
    // into the frame. Pitch and alteration are left alone and are expected back as 0, so this
    // relies on the host handing out unused slots zeroed.
    uint8_t* rest = entryOf(frame, 1);
    le::put16(rest, kNotesAt, 1);
    le::put16(rest + kSlotsAt, 4, 9);
    le::put32(rest + kSlotsAt, 6, 0x00090000);
    setCount(frame, 2); // the last entry is dropped
    EXPECT_EQ(FX_SaveTGF(frame, kVer), 1);
    const std::vector<Entry> want = {kMeasure[0], {512, 0, {{0, 0, 9, 0x00090000}}}};
    EXPECT_EQ(sim::entries(20, 3, 1), want);

    // A count of 0 is a valid save that empties the layer, after which there is nothing to load.
    // The frame saved from is still live and can be saved again, but must still be freed.
    setCount(frame, 0);
    EXPECT_EQ(FX_SaveTGF(frame, kVer), 1);
    EXPECT_TRUE(sim::entries(20, 3, 1).empty());
    EXPECT_EQ(FX_LoadTGF(0, 2, 3, 1, 1, kVer), nullptr);
    FX_FreeTGF(frame, kVer);
}

TEST_F(EntryFrameTest, AFrameThatClaimsMoreThanItHoldsIsNotSaved) {
    const struct {
        const char* name;
        int16_t count;
        int16_t notes; // of the first entry
    } cases[] = {
        {"a negative entry count", -1, 2},
        {"more entries than the frame", 4, 2},
        {"an entry of 13 notes", 3, 13},
        {"an entry of -1 notes", 3, -1},
    };
    // Each case has one wrong value: 3 entries and 2 notes in the first entry would be right.
    // Thirteen notes are one more than an entry has slots for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* frame = FX_LoadTGF(0, 2, 3, 1, 1, kVer);
        ASSERT_NE(frame, nullptr);
        setCount(frame, c.count);
        le::put16(entryOf(frame, 0), kNotesAt, static_cast<uint16_t>(c.notes));
        EXPECT_EQ(FX_SaveTGF(frame, kVer), 0);
        // A refused save changes nothing, not even for the entries that were in order.
        EXPECT_EQ(sim::entries(20, 3, 1), kMeasure);
        FX_FreeTGF(frame, kVer);
    }
}

TEST_F(EntryFrameTest, AnEntryOfTwelveNotesFillsItsSlotsAndNoMore) {
    std::vector<EntryNote> notes;
    // Numbers the notes 1 to 12, so the last slot can be told from the others.
    for (int16_t n = 1; n <= 12; ++n) notes.push_back({0, 0, n, 0});
    // The second entry, with note 99, would show if the twelfth slot of the first ran over into
    // it.
    sim::setEntries(10, 2, 0, {{1024, 0, notes}, {1024, 0, {{0, 0, 99, 0}}}});
    void* frame = FX_LoadTGF(0, 1, 2, 0, 1, kVer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(le::i16(entryOf(frame, 0), kNotesAt), 12);
    // Slot 11 starts at 16 + 110 = 126 and ends at 136, still inside the 146 bytes of the entry.
    EXPECT_EQ(le::i16(entryOf(frame, 0) + kSlotsAt + kSlotSize * 11, 4), 12);
    EXPECT_EQ(le::i16(entryOf(frame, 1) + kSlotsAt, 4), 99);
    EXPECT_EQ(FX_SaveTGF(frame, kVer), 1);
    EXPECT_EQ(sim::entries(10, 2, 0)[0].notes, notes);
    FX_FreeTGF(frame, kVer);
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
// The page after the last entry may not be touched, so a plug-in that reads
// past its frame fails where it does it.
TEST_F(EntryFrameTest, ReadingPastTheLastEntryFaults) {
    void* frame = FX_LoadTGF(0, 2, 3, 1, 1, kVer);
    ASSERT_NE(frame, nullptr);
    // Byte 145 of the third entry, the last one that may be read. It is volatile so that the
    // compiler cannot drop the reads, whose values are otherwise not needed.
    volatile uint8_t* last = entryOf(frame, 2) + kEntrySize - 1;
    EXPECT_EQ(*last, 0);
    // The faulting read happens in a child process, so the frame is still there to be freed
    // afterwards.
    EXPECT_DEATH((void)*(last + 1), "");
    FX_FreeTGF(frame, kVer);
}
#endif

TEST_F(EntryFrameTest, LayersAreShownUnlessTheDocumentHidesThem) {
    sim::setLayerShown(2, false);
    EXPECT_EQ(FX_GetMaxLayers(kVer), 4);
    std::vector<int16_t> shown;
    // Asks one layer beyond each end, so the first and last results are 0 for layers that do not
    // exist. The 0 in the fourth place is the hidden layer 2.
    for (int16_t layer = -1; layer <= 4; ++layer) shown.push_back(FX_GetShowLayer(layer, kVer));
    EXPECT_EQ(shown, (std::vector<int16_t>{0, 1, 1, 0, 1, 0}));
    sim::setLayerShown(2, true);
    EXPECT_EQ(FX_GetShowLayer(2, kVer), 1);

    // With no layers offered, even the entries stored in SetUp can no longer be loaded, and no
    // layer counts as shown.
    sim::setMaxLayers(0);
    EXPECT_EQ(FX_GetMaxLayers(kVer), 0);
    EXPECT_EQ(FX_GetShowLayer(0, kVer), 0);
    EXPECT_EQ(FX_LoadTGF(0, 2, 3, 1, 1, kVer), nullptr);
    // Takes the limit back to four, so the override lasts only until the hooks are cleared.
    sim::clearHooks();
    EXPECT_EQ(FX_GetMaxLayers(kVer), 4);
}

} // namespace

namespace {

// Entries in a document file: readable per cell and layer, and written back as read.
const char* const kLayersText = R"({
  "format": "kx-document",
  "version": 1,
  "layers": [
    {
      "staff": 1,
      "measure": 2,
      "layer": 0,
      "entries": [
        {
          "duration": 1024,
          "flags": "0x00000000",
          "notes": [
            {
              "number": 1,
              "pitch": -2,
              "alteration": 1,
              "flags": "0x00010000"
            },
            {
              "number": 2,
              "pitch": 3,
              "alteration": 0,
              "flags": "0x00020000"
            }
          ]
        },
        {
          "duration": 3072,
          "flags": "0x00000040",
          "notes": []
        }
      ]
    }
  ],
  "hiddenLayers": [1, 3],
  "parts": [
    {
      "id": 0,
      "name": "Score"
    }
  ]
}
)";

// The final comparison is character by character, so kLayersText has to keep exactly the form the
// host writes: indentation, order of members, the parts list and the closing line break. A change
// to the writer's format needs the same change there.
TEST(EntriesInDocuments, AreReadPerCellAndLayerAndWrittenBackAsRead) {
    // These tests do not use the HostTest fixture, so they clear the host themselves.
    sim::reset();
    const sim::FileResult read = sim::readDocumentText(kLayersText, "layers.json");
    ASSERT_TRUE(read.ok) << read.error;
    // Pitch -2 in the file is held as the unsigned 16-bit value 0xFFFE, and the flags given as
    // hexadecimal text become numbers. The entry with an empty notes list is a rest.
    const std::vector<Entry> want = {
        {1024, 0, {{0xFFFE, 1, 1, 0x00010000}, {3, 0, 2, 0x00020000}}},
        {3072, 0x40, {}},
    };
    EXPECT_EQ(sim::entries(1, 2, 0), want);
    // The file hides layers 1 and 3; a layer it does not list, such as 0, is shown.
    EXPECT_EQ(FX_GetShowLayer(0, kVer), 1);
    EXPECT_EQ(FX_GetShowLayer(1, kVer), 0);
    EXPECT_EQ(FX_GetShowLayer(3, kVer), 0);
    EXPECT_EQ(sim::documentText(), kLayersText);
}

TEST(EntriesInDocuments, ABadLayerIsNamedWithItsPlace) {
    // Thirteen empty objects separated by commas, one more than the limit. They need no members,
    // since the expected error is about their number.
    const std::string thirteen = [] {
        std::string notes;
        for (int n = 1; n <= 13; ++n) notes += (n > 1 ? ", " : "") + std::string("{}");
        return notes;
    }();
    // An expected error holds the name given to readDocumentText, then the path to the faulty
    // place with indexes from 0, then the reason. A cell given twice is reported at its second
    // appearance, /layers/1.
    const struct {
        const char* name;
        std::string layers;
        const char* error;
    } cases[] = {
        {"13 notes",
         R"([{"staff": 1, "measure": 1, "layer": 0, "entries": [{"duration": 1, "notes": [)" +
             thirteen + "]}]}]",
         "bad.json: /layers/0/entries/0/notes: an entry holds at most 12 notes"},
        {"layer 4",
         R"([{"staff": 1, "measure": 1, "layer": 4, "entries": [{"duration": 1}]}])",
         "bad.json: /layers/0/layer: 4 is out of range (0 to 3)"},
        {"no duration",
         R"([{"staff": 1, "measure": 1, "layer": 0, "entries": [{}]}])",
         "bad.json: /layers/0/entries/0: \"duration\" is missing"},
        {"no entries",
         R"([{"staff": 1, "measure": 1, "layer": 0, "entries": []}])",
         "bad.json: /layers/0/entries: a layer without entries is left out"},
        {"a cell twice",
         R"([{"staff": 1, "measure": 1, "layer": 0, "entries": [{"duration": 1}]},
             {"staff": 1, "measure": 1, "layer": 0, "entries": [{"duration": 2}]}])",
         "bad.json: /layers/1: staff 1, measure 1, layer 0 is given twice"},
        {"a misspelt member",
         R"([{"staff": 1, "measure": 1, "layer": 0, "entries": [{"duration": 1, "note": []}]}])",
         "bad.json: /layers/0/entries/0/note: unknown member \"note\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::reset();
        // An entry in a cell that none of the texts mention. It would be lost if the reader
        // cleared the document before finding the error.
        sim::setEntries(5, 5, 0, {{7, 0, {}}});
        // Wraps the case's layer list in a valid header, so the layers are the only thing that can
        // be refused.
        const std::string text =
            R"({"format": "kx-document", "version": 1, "layers": )" + c.layers + "}";
        const sim::FileResult result = sim::readDocumentText(text, "bad.json");
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(sim::entries(5, 5, 0).size(), 1u); // the document stays as it was
    }
}

} // namespace
