// Start Rar Aveda on a small sound document with a linked part, judged by
// every call the host receives, in order: which part was current, the
// function, its record address and its size. The expected list is worked out
// by hand from what each step of the command asks of the host, so any call
// too many, too few or out of place shows as the first line that differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

// 'SOSS' as its four characters; a tag with any other byte in hex.
std::string tagText(uint32_t tag) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        if (c < 0x21 || c > 0x7E) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", tag);
            return hex;
        }
        text += c;
    }
    return text;
}

bool isRecordCall(const std::string& fn) {
    return fn == "FX_LoadEData" || fn == "FX_SaveEData" || fn == "FX_CreateEData" ||
           fn == "FX_NextEData" || fn == "FX_DeleteEData";
}

// "p0 FX_LoadEData SOSS 1.0.0 buffer 28": the current part, the function, the
// record address (block words as on entry), whether a buffer came and the
// capacity or byte count; other calls show their arguments.
std::string describe(const sim::Call& call) {
    std::string text = "p" + std::to_string(call.part) + " " + call.fn;
    if (!isRecordCall(call.fn)) {
        for (int64_t arg : call.args) text += " " + std::to_string(arg);
        return text;
    }
    text += " " + tagText(static_cast<uint32_t>(call.args.at(0))) + " " +
            std::to_string(call.args.at(1)) + "." + std::to_string(call.args.at(2)) + "." +
            std::to_string(call.args.at(3));
    if (call.fn == "FX_DeleteEData") return text;
    return text + (call.args.at(4) == 0 ? " null " : " buffer ") + std::to_string(call.args.at(5));
}

// The document: measures 1-8; the score with systems [1,3) [3,5) [5,7) [7,9),
// the start measure 6 inside the third, two staves in each list; part 1 with
// systems [1,6) [6,9), one of them already beginning at 6; a rest over 2-7 in
// the score only; the rest preferences with their flag clear; one number
// region over 1-8. The user works in part 1.
void putTwoPartDocument() {
    sim::reset();
    putMeasures(8);
    putNumberRegion({1, 8, 1});
    putRestPrefs();
    putRestFlag(0);
    putSystems({{1, 3, 120}, {3, 5, 0}, {5, 7, 0}, {7, 9, 30}});
    putRest({2, 8});
    sim::addPart(1);
    sim::setCurrentPart(1);
    putSystems({{1, 6, 80}, {6, 9, 0}}, 1);
}

const std::vector<std::string> kStartAtSix = {
    // The selection becomes a region of the current document.
    "p1 FX_GetCurrentEnigmaDocument",
    // The rest preferences, before any write, so that a flag the host
    // withholds stops the command with nothing changed: the run of two raw
    // records, then the flag.
    "p1 FX_LoadEData ot25 65534.0.0 buffer 12",
    "p1 FX_LoadEData ot25 65534.1.0 buffer 12",
    "p1 FX_LoadEData ot83 65534.0.0 buffer 12",
    // Both measures the command marks are there, whole, before any write.
    "p1 FX_LoadEData SOMS 6.0.0 buffer 26",
    "p1 FX_LoadEData SOMS 5.0.0 buffer 26",
    // The part list: part 0 without asking, then the host's walk.
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_GetNextPartID 0",
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_GetNextPartID 1",
    // The walk found as many parts as the host counts.
    "p1 FX_CountParts",

    // ---- system splitter, the score --------------------------------------
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_GetCurrentPartID",
    "p1 FX_SetCurrentPartID 0",
    // The switch took: the splitter works in the part it was handed.
    "p0 FX_GetCurrentPartID",
    "p0 FX_UpdateLayout 1 0",
    "p0 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p0 FX_NextEData SOSS 1.0.0 null 0",
    "p0 FX_LoadEData SOSS 2.0.0 buffer 28",
    "p0 FX_NextEData SOSS 2.0.0 null 0",
    "p0 FX_LoadEData SOSS 3.0.0 buffer 28",
    "p0 FX_NextEData SOSS 3.0.0 null 0",
    "p0 FX_LoadEData SOSS 4.0.0 buffer 28",
    "p0 FX_NextEData SOSS 4.0.0 null 0",
    // Nothing after system 4, and the systems, following on from measure 1,
    // end at the document's last measure, 8: the walk saw every system, so
    // renumbering overwrites only records it read.
    "p0 FX_NextEData SOSS 4.0.0 null 0",
    "p0 FX_LoadEData SOMS 8.0.0 buffer 26",
    "p0 FX_LoadEData SOMS 9.0.0 buffer 26",
    // Before any write, the staff lists that move, from the top down, each
    // with the list it will replace: 5 and 6 (neither holds one), 4, 3. A
    // read that ends a list is asked twice, and the host's size answer for
    // the position after the last staff read confirms the list ends there.
    "p0 FX_LoadEData SOIu 5.0.0 buffer 24",
    "p0 FX_LoadEData SOIu 5.0.0 buffer 24",
    "p0 FX_LoadEData SOIu 5.0.0 null 0",
    "p0 FX_LoadEData SOIu 6.0.0 buffer 24",
    "p0 FX_LoadEData SOIu 6.0.0 buffer 24",
    "p0 FX_LoadEData SOIu 6.0.0 null 0",
    "p0 FX_LoadEData SOIu 4.0.0 buffer 24",
    "p0 FX_LoadEData SOIu 4.1.0 buffer 24",
    "p0 FX_LoadEData SOIu 4.2.0 buffer 24",
    "p0 FX_LoadEData SOIu 4.2.0 buffer 24",
    "p0 FX_LoadEData SOIu 4.2.0 null 0",
    "p0 FX_LoadEData SOIu 3.0.0 buffer 24",
    "p0 FX_LoadEData SOIu 3.1.0 buffer 24",
    "p0 FX_LoadEData SOIu 3.2.0 buffer 24",
    "p0 FX_LoadEData SOIu 3.2.0 buffer 24",
    "p0 FX_LoadEData SOIu 3.2.0 null 0",
    // The freeze records the cut rewrites, before any write: that of system
    // 3, whose end follows the cut, and the one the second half will
    // replace, read so that an undo can put back a stray one a damaged
    // document holds there; a sound one has none.
    "p0 FX_LoadEData otFM 5.0.0 buffer 12",
    "p0 FX_LoadEData otFM 6.0.0 buffer 12",
    // The system to cut reads again: the host still delivers records.
    "p0 FX_LoadEData SOSS 3.0.0 buffer 28",
    // System 3 [5,7) is cut at 6: first half, its freeze record, second half
    // over number 4, the second half's freeze record; then old system 4 moves to 5.
    "p0 FX_SaveEData SOSS 3.0.0 buffer 28",
    "p0 FX_SaveEData otFM 5.0.0 buffer 12",
    "p0 FX_SaveEData SOSS 4.0.0 buffer 28",
    "p0 FX_SaveEData otFM 6.0.0 buffer 12",
    "p0 FX_SaveEData SOSS 5.0.0 buffer 28",
    // The lists move up from the top down, each replacing as many staves as
    // were read under its new number: 6 held none, so 5's empty list leaves
    // it alone; 4's list replaces 5's, which held none; 3's replaces 4's two
    // staves, highest first.
    "p0 FX_CreateEData SOIu 5.65535.0 buffer 24",
    "p0 FX_CreateEData SOIu 5.65535.0 buffer 24",
    "p0 FX_DeleteEData SOIu 4.1.0",
    "p0 FX_DeleteEData SOIu 4.0.0",
    "p0 FX_CreateEData SOIu 4.65535.0 buffer 24",
    "p0 FX_CreateEData SOIu 4.65535.0 buffer 24",
    // The second half begins the piece and takes system 1's indent.
    "p0 FX_LoadEData SOSS 4.0.0 buffer 28",
    "p0 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p0 FX_SaveEData SOSS 4.0.0 buffer 28",
    "p0 FX_UpdateLayout 1 0",
    "p0 FX_GetCurrentEnigmaDocument",
    "p0 FX_SetCurrentPartID 1",

    // ---- system splitter, part 1: system 2 already begins at 6 ------------
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_GetCurrentPartID",
    "p1 FX_SetCurrentPartID 1",
    "p1 FX_GetCurrentPartID",
    "p1 FX_UpdateLayout 1 0",
    "p1 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p1 FX_NextEData SOSS 1.0.0 null 0",
    "p1 FX_LoadEData SOSS 2.0.0 buffer 28",
    "p1 FX_NextEData SOSS 2.0.0 null 0",
    "p1 FX_NextEData SOSS 2.0.0 null 0",
    "p1 FX_LoadEData SOMS 8.0.0 buffer 26",
    "p1 FX_LoadEData SOMS 9.0.0 buffer 26",
    "p1 FX_LoadEData SOSS 2.0.0 buffer 28",
    "p1 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p1 FX_SaveEData SOSS 2.0.0 buffer 28",
    "p1 FX_UpdateLayout 1 0",
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_SetCurrentPartID 1",
    // The walk ends in the part it last restored.
    "p1 FX_GetCurrentPartID",

    // ---- rest splitter, the score: the rest [2,8) becomes [2,6) and [6,8) --
    // The rests are walked twice, the host stepping to system 1 between the
    // walks, and the walks must agree: a refused step reads like the end.
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_GetCurrentPartID",
    "p1 FX_SetCurrentPartID 0",
    "p0 FX_GetCurrentPartID",
    "p0 FX_LoadEData 0x4F025849 0.0.0 buffer 24",
    "p0 FX_NextEData 0x4F025849 0.0.0 null 0",
    "p0 FX_LoadEData 0x4F025849 2.0.0 buffer 24",
    "p0 FX_NextEData 0x4F025849 2.0.0 null 0",
    "p0 FX_NextEData SOSS 0.0.0 null 0",
    "p0 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p0 FX_LoadEData 0x4F025849 0.0.0 buffer 24",
    "p0 FX_NextEData 0x4F025849 0.0.0 null 0",
    "p0 FX_LoadEData 0x4F025849 2.0.0 buffer 24",
    "p0 FX_NextEData 0x4F025849 2.0.0 null 0",
    "p0 FX_SaveEData 0x4F025849 2.0.0 buffer 24",
    "p0 FX_SaveEData 0x4F025849 6.0.0 buffer 24",
    "p0 FX_GetCurrentEnigmaDocument",
    "p0 FX_SetCurrentPartID 1",

    // ---- rest splitter, part 1: no rests ----------------------------------
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_GetCurrentPartID",
    "p1 FX_SetCurrentPartID 1",
    "p1 FX_GetCurrentPartID",
    "p1 FX_LoadEData 0x4F025849 0.0.0 buffer 24",
    "p1 FX_NextEData 0x4F025849 0.0.0 null 0",
    "p1 FX_NextEData SOSS 0.0.0 null 0",
    "p1 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p1 FX_LoadEData 0x4F025849 0.0.0 buffer 24",
    "p1 FX_NextEData 0x4F025849 0.0.0 null 0",
    "p1 FX_GetCurrentEnigmaDocument",
    "p1 FX_SetCurrentPartID 1",
    "p1 FX_GetCurrentPartID",

    // ---- the two measures read at the start, in the part the user works in
    "p1 FX_SaveEData SOMS 6.0.0 buffer 26",
    "p1 FX_SaveEData SOMS 5.0.0 buffer 26",

    // ---- number regions, walked twice like the rests: the region ends at 5,
    // then a copy from 6 is created
    "p1 FX_LoadEData SOMN 1.0.0 buffer 196",
    "p1 FX_NextEData SOMN 1.0.0 null 0",
    "p1 FX_NextEData SOSS 0.0.0 null 0",
    "p1 FX_LoadEData SOSS 1.0.0 buffer 28",
    "p1 FX_LoadEData SOMN 1.0.0 buffer 196",
    "p1 FX_NextEData SOMN 1.0.0 null 0",
    "p1 FX_SaveEData SOMN 1.0.0 buffer 196",
    "p1 FX_CreateEData SOMN 65535.65535.0 buffer 196",

    // ---- the dispatch's full layout -----------------------------------------
    "p1 FX_UpdateLayout 1 0",
};

TEST(HostCallSequence, StartRarAvedaOnASoundTwoPartDocument) {
    putTwoPartDocument();

    ASSERT_EQ(invoke(kStartRarAveda, {6, 7}), 1);

    std::vector<std::string> calls;
    for (const sim::Call& call : sim::trace()) {
        calls.push_back(describe(call));
        EXPECT_EQ(call.version, 0x0F000200u) << calls.back();
    }
    const size_t common = std::min(calls.size(), kStartAtSix.size());
    for (size_t i = 0; i < common; ++i) {
        ASSERT_EQ(calls[i], kStartAtSix[i]) << "call " << i;
    }
    for (size_t i = common; i < calls.size(); ++i) ADD_FAILURE() << "call too many: " << calls[i];
    for (size_t i = common; i < kStartAtSix.size(); ++i)
        ADD_FAILURE() << "call missing: " << kStartAtSix[i];

    // And the document the calls leave.
    sim::setCurrentPart(0);
    const std::map<uint16_t, System> score = systemsOfPart();
    ASSERT_EQ(score.size(), 5u);
    EXPECT_EQ(score.at(3).end, 6);
    EXPECT_EQ(score.at(4).first, 6);
    EXPECT_EQ(score.at(4).end, 7);
    EXPECT_EQ(score.at(4).indent, 120);
    EXPECT_EQ(score.at(5).first, 7);
    EXPECT_EQ(staffList(3), (std::vector<int16_t>{30, 31}));
    EXPECT_EQ(staffList(4), (std::vector<int16_t>{30, 31}));
    EXPECT_EQ(staffList(5), (std::vector<int16_t>{40, 41}));
    EXPECT_EQ(freezeEnd(5), 6);
    EXPECT_EQ(freezeEnd(6), 7);
    EXPECT_EQ(restsOfPart(), (std::map<int16_t, int16_t>{{2, 6}, {6, 8}}));
    sim::setCurrentPart(1);
    EXPECT_EQ(getSystem(2)->indent, 80);
    EXPECT_EQ(measureFlags(6)->me, 0x8C00);
    EXPECT_EQ(measureFlags(6)->aux, 0x8800);
    EXPECT_EQ(measureFlags(5)->me, 0x2050);
    EXPECT_EQ(measureFlags(5)->aux, 0x4000);
    const std::vector<NumberRegion> regions = numberRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].end, 5);
    EXPECT_EQ(regions[1].start, 6);
    EXPECT_EQ(regions[1].end, 8);
    EXPECT_EQ(regions[1].startNumber, 1);
}

} // namespace
} // namespace cmdtest
