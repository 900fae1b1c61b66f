// Selections, slots, measure lengths, fonts, layout requests and clip tokens.
#include <cstring>
#include <string>
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Sets up the host through the sim calls and asks it through the FX_ calls, or the reverse, so
// that each side checks the other. Regions cross that border as packed records, which decoded
// unpacks by offset. Staff lists are stored one record per slot and belong to the part that is
// current when they are put. Checks on the last trace entry must come before another FX_ call is
// made.
constexpr uint32_t kSOIu = 0x534F4975;
constexpr uint32_t kSOIS = 0x534F4953;

class RegionsTest : public HostTest {
protected:
    // A system staff record naming `staff` at offset 0.
    static Bytes systemStaff(int16_t staff) {
        Bytes r(24, 0);
        r[0] = static_cast<uint8_t>(staff);
        // Going through unsigned avoids shifting a negative number; -1 becomes FF FF.
        r[1] = static_cast<uint8_t>(static_cast<uint16_t>(staff) >> 8);
        return r;
    }
    // The position becomes the incidence, so slot 1 is incidence 0. Records past the end of a
    // shorter new list are not removed.
    void putList(uint16_t list, std::vector<int16_t> staves) {
        for (size_t i = 0; i < staves.size(); ++i)
            sim::put(kSOIu, list, static_cast<uint16_t>(i), systemStaff(staves[i]));
    }
};

// The cast brings the sign back: FE FF is 0xFFFE, which becomes -2.
int16_t s16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned first, since shifting an int left by 24 would overflow for a
// top byte of 0x80 or more.
int32_t s32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

// The region record read at its own offsets, independently of the host's code.
sim::Region decoded(const uint8_t* r) {
    // The start half takes bytes 0 to 9 and the end half bytes 10 to 19. The 32-bit value at
    // offset 6 is not aligned, which is why the fields are put together from bytes.
    return sim::Region{s16(r + 0),
                       s16(r + 2),
                       s16(r + 4),
                       s32(r + 6),
                       s16(r + 10),
                       s16(r + 12),
                       s16(r + 14),
                       s32(r + 16)};
}

TEST_F(RegionsTest, WithoutSelectionTheHostReportsTheWholeDocumentOnly) {
    for (uint16_t m = 1; m <= 12; ++m) sim::put(kSOMS, m, 0, Bytes(26, 0));
    putList(0, {3, 1});
    uint32_t scratch = 0;
    uint8_t selection[20], whole[20];
    // The fill shows that the call writes the selection record, as zeros, even when it returns 0.
    std::memset(selection, 0xAA, 20);
    EXPECT_EQ(FX_GetCurERegions(&scratch, selection, whole, kVer), 0);
    EXPECT_EQ(decoded(selection), sim::Region{});
    // The slots run from 1 to 2 because list 0 has two entries; the staff numbers 3 and 1 do not
    // appear. The measures run from 1 to 12.
    EXPECT_EQ(decoded(whole), (sim::Region{0, 1, 1, 0, 0, 2, 12, 0x7FFFFFFF}));
}

TEST_F(RegionsTest, TheSelectionGoesBothWays) {
    sim::setSelection(sim::Region{0, 2, 5, 512, 0, 3, 7, 1023});
    uint32_t scratch = 0;
    uint8_t selection[20], whole[20];
    EXPECT_EQ(FX_GetCurERegions(&scratch, selection, whole, kVer), 1);
    EXPECT_EQ(decoded(selection), (sim::Region{0, 2, 5, 512, 0, 3, 7, 1023}));
    EXPECT_EQ(sim::wholeDocument(), sim::Region{}); // no measures, nothing to cover

    // Only the low byte changes, from 5 to 9; the high byte at offset 5 is already 0.
    selection[4] = 9; // start measure 9
    FX_SetCurERegion(selection, kVer);
    EXPECT_EQ(sim::selection().startMeasure, 9);
    EXPECT_EQ(sim::trace().back().args, (std::vector<int64_t>{0, 2, 9, 512, 0, 3, 7, 1023}));
}

TEST_F(RegionsTest, SlotsCountInTheListOfTheSystemInTheCurrentPart) {
    putList(0, {5, 2, 9});
    putList(3, {9, 5});
    sim::addPart(1);
    // Staff lists are kept per part, so this second list 0 leaves the three entries of part 0
    // alone.
    sim::setCurrentPart(1);
    putList(0, {2});
    sim::setCurrentPart(0);
    struct Case {
        int16_t slot;
        uint16_t list;
        int16_t staff;
    };
    // Slots count from 1 and 0 means no such slot or staff. In {5, 2, 9} slot 3 is staff 9 and
    // slot 4 is past the end. List 4 has no records and gives 0 rather than falling back to list
    // 0.
    for (const Case c : {Case{1, 0, 5},
                         Case{3, 0, 9},
                         Case{4, 0, 0},
                         Case{0, 0, 0},
                         Case{-1, 0, 0},
                         Case{1, 3, 9},
                         Case{2, 3, 5},
                         Case{1, 4, 0}}) {
        EXPECT_EQ(FX_SlotToInst(c.slot, c.list, kVer), c.staff) << c.slot << " in " << c.list;
        if (c.staff > 0) {
            EXPECT_EQ(FX_InstToSlot(c.staff, c.list, kVer), c.slot);
        }
    }
    EXPECT_EQ(FX_InstToSlot(7, 0, kVer), 0);
    FX_SetCurrentPartID(1, kVer);
    EXPECT_EQ(FX_SlotToInst(1, 0, kVer), 2);
    EXPECT_EQ(FX_SlotToInst(2, 0, kVer), 0);
}

TEST_F(RegionsTest, WithoutADocumentWideListTheStavesGiveTheGlobalOrder) {
    // The staves are put as 4, 1, 2 but listed by number, so slot 3 is staff 4. Only list 0 is
    // filled in this way; list 1 stays empty.
    for (uint16_t staff : {4, 1, 2}) sim::put(kSOIS, staff, 0, Bytes(114, 0));
    EXPECT_EQ(sim::instrumentList(0), (std::vector<int16_t>{1, 2, 4}));
    EXPECT_EQ(FX_SlotToInst(3, 0, kVer), 4);
    EXPECT_TRUE(sim::instrumentList(1).empty());
}

TEST_F(RegionsTest, MeasureDurationComesFromTheDocument) {
    sim::put(kSOMS, 1, 0, Bytes(26, 0));
    sim::put(kSOMS, 2, 0, Bytes(26, 0));
    sim::setMeasureDuration(2, 3072);
    // A stored measure with no length set reports 4096, while measures 3 and 0 have no record and
    // report 0.
    EXPECT_EQ(FX_GetMeasureDuration(1, 1, kVer), 4096);
    EXPECT_EQ(FX_GetMeasureDuration(1, 2, kVer), 3072);
    EXPECT_EQ(FX_GetMeasureDuration(1, 3, kVer), 0);
    EXPECT_EQ(FX_GetMeasureDuration(1, 0, kVer), 0);
}

TEST_F(RegionsTest, FontsTranslateBothWaysAndNewNamesJoinTheTable) {
    sim::setFont(0, "Times New Roman");
    sim::setFont(3, "Serif Display");
    char name[256] = "untouched";
    EXPECT_EQ(FX_FontNumToName(3, name, kVer), 1);
    EXPECT_STREQ(name, "Serif Display");
    std::strcpy(name, "untouched");
    EXPECT_EQ(FX_FontNumToName(5, name, kVer), 0);
    EXPECT_STREQ(name, "untouched");
    // Here 0 is a real font number, not a sign of failure.
    EXPECT_EQ(FX_FontNameToNum("Times New Roman", kVer), 0);
    // A new name takes the number above the highest, 3 + 1, and not the free 1 or 2. Asking again
    // finds that entry, so the table ends with three fonts.
    EXPECT_EQ(FX_FontNameToNum("Fresh Sans", kVer), 4);
    EXPECT_EQ(FX_FontNameToNum("Fresh Sans", kVer), 4);
    EXPECT_EQ(sim::fonts().size(), 3u);
    EXPECT_EQ(sim::trace().back().text, "Fresh Sans");
}

TEST_F(RegionsTest, LayoutRequestsAreCountedPerPartAndReachTheHook) {
    sim::addPart(2);
    // Without a hook the host's layout is the records as stored: a request
    // leaves every one of them as it was.
    const Bytes system(28, 0x5A);
    sim::put(kSOSS, 1, 0, system);
    FX_UpdateLayout(1, 0, kVer);
    EXPECT_EQ(sim::get(kSOSS, 1, 0), system);
    EXPECT_EQ(sim::keys(kSOSS).size(), 1u);
    EXPECT_EQ(sim::layoutRequests(0), 1);
    std::vector<int16_t> relaid;
    sim::onUpdateLayout([&](int16_t part) { relaid.push_back(part); });
    FX_UpdateLayout(1, 0, kVer);
    FX_SetCurrentPartID(2, kVer);
    FX_UpdateLayout(1, 0, kVer);
    FX_UpdateLayout(1, 1, kVer);
    EXPECT_EQ(sim::layoutRequests(0), 2);
    EXPECT_EQ(sim::layoutRequests(2), 2);
    // The first request came before the hook was set, so part 0 appears once here although its
    // count is 2.
    EXPECT_EQ(relaid, (std::vector<int16_t>{0, 2, 2}));
    EXPECT_EQ(sim::trace().back().args, (std::vector<int64_t>{1, 1}));
    // The 1 counts from this line, not from the start of the test, which has already made four of
    // these calls. The failed request is not counted, so part 2 stays at 2.
    sim::failCall("FX_UpdateLayout", 1);
    EXPECT_EQ(FX_UpdateLayout(1, 0, kVer), 0);
    EXPECT_EQ(sim::layoutRequests(2), 2);
}

TEST_F(RegionsTest, ClipTokensLiveUntilDisposed) {
    uint8_t record[28] = {};
    EXPECT_EQ(FX_CopyCutMusic(record, 1, kVer), 0u); // empty region
    record[4] = 2;                                   // start measure 2
    record[14] = 3;                                  // end measure 3
    const uint32_t first = FX_CopyCutMusic(record, 1, kVer);
    const uint32_t second = FX_CopyCutMusic(record, 2, kVer);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(sim::liveClipTokens(), 2);
    EXPECT_EQ(FX_InsertMergeMusic(first, record, 1, kVer), 1);
    EXPECT_EQ(FX_DisposeFinClipFileToken(first, kVer), 1);
    // A disposed token is refused from then on, for disposal and for merging alike; the second
    // token is not affected.
    EXPECT_EQ(FX_DisposeFinClipFileToken(first, kVer), 0);
    EXPECT_EQ(FX_InsertMergeMusic(first, record, 1, kVer), 0);
    EXPECT_EQ(sim::liveClipTokens(), 1);
}

} // namespace
