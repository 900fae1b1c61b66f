// A host that exports nothing but FX_CountParts: every other binding function
// gives its missing-export result, calls nothing, and asks for its export
// only once.
#include <gtest/gtest.h>

#include <functional>

#include "tests/binding/bindingkit.h"
#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"
#if !defined(_WIN32)
#include "platform/posix_script.h"
#endif

namespace {

class MissingExports : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        FinaleEditDepth = 0;
    }
};

struct ResultCase {
    const char* name;
    int64_t missing;
    std::function<int64_t()> call;
};

struct NoResultCase {
    const char* name;
    std::function<void()> call;
};

TEST_F(MissingExports, EveryFunctionGivesItsMissingResultAndLooksUpOnce) {
    const ResultCase results[] = {
        {"FX_LoadEData",
         0,
         [] { return int64_t(FX_LoadEData(0, nullptr, nullptr, nullptr, FRAMEWORK_VERSION)); }},
        {"FX_SaveEData",
         0,
         [] { return int64_t(FX_SaveEData(0, nullptr, nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_CreateEData",
         0,
         [] { return int64_t(FX_CreateEData(0, nullptr, nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_DeleteEData",
         0,
         [] { return int64_t(FX_DeleteEData(0, nullptr, FRAMEWORK_VERSION)); }},
        {"FX_NextEData",
         0,
         [] { return int64_t(FX_NextEData(0, nullptr, nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_PreviousEData",
         0,
         [] { return int64_t(FX_PreviousEData(0, nullptr, nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_AlertMessage",
         0,
         [] { return int64_t(FX_AlertMessage(0, 0, 0, nullptr, FRAMEWORK_VERSION)); }},
        {"FX_LoadTGF",
         0,
         [] { return int64_t(FX_LoadTGF(0, 0, 0, 0, 0, FRAMEWORK_VERSION) != nullptr); }},
        {"FX_FreeTGF", 0, [] { return int64_t(FX_FreeTGF(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_SaveTGF", 0, [] { return int64_t(FX_SaveTGF(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_InsertEXENTRY",
         0,
         [] { return int64_t(FX_InsertEXENTRY(nullptr, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_DeleteEXENTRY",
         0,
         [] { return int64_t(FX_DeleteEXENTRY(nullptr, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_ReduceEntries",
         0,
         [] { return int64_t(FX_ReduceEntries(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_GetTGFDuration",
         0,
         [] { return int64_t(FX_GetTGFDuration(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_RebeamRegion", 0, [] { return int64_t(FX_RebeamRegion(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_RebarRegion",
         0,
         [] { return int64_t(FX_RebarRegion(0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetMaxLayers", 4, [] { return int64_t(FX_GetMaxLayers(FRAMEWORK_VERSION)); }},
        {"FX_GetShowLayer", 0, [] { return int64_t(FX_GetShowLayer(0, FRAMEWORK_VERSION)); }},
        {"FX_SlotToInst", 0, [] { return int64_t(FX_SlotToInst(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_InstToSlot", 0, [] { return int64_t(FX_InstToSlot(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetMeasureDuration",
         0,
         [] { return int64_t(FX_GetMeasureDuration(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetCurERegions",
         0,
         [] { return int64_t(FX_GetCurERegions(nullptr, nullptr, nullptr, FRAMEWORK_VERSION)); }},
        {"FX_RedrawMusic", 0, [] { return int64_t(FX_RedrawMusic(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_ScrollTo", 0, [] { return int64_t(FX_ScrollTo(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_UpdateLayout", 0, [] { return int64_t(FX_UpdateLayout(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_FontNameToNum",
         0,
         [] { return int64_t(FX_FontNameToNum(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_FontNumToName",
         0,
         [] { return int64_t(FX_FontNumToName(0, nullptr, FRAMEWORK_VERSION)); }},
        {"FX_GetCurrentEnigmaDocument",
         0,
         [] { return int64_t(FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION)); }},
        {"FX_SetCurrentEnigmaDocument",
         0,
         [] { return int64_t(FX_SetCurrentEnigmaDocument(0, FRAMEWORK_VERSION)); }},
        {"FX_GetNextEnigmaDocument",
         0,
         [] { return int64_t(FX_GetNextEnigmaDocument(0, FRAMEWORK_VERSION)); }},
        {"FX_GetDocumentPath",
         0,
         [] { return int64_t(FX_GetDocumentPath(0, nullptr, FRAMEWORK_VERSION)); }},
        {"FX_ExecuteMenuItem", 0, [] { return int64_t(FX_ExecuteMenuItem(0, FRAMEWORK_VERSION)); }},
        {"FX_GetCurrentWindowInfo",
         0,
         [] { return int64_t(FX_GetCurrentWindowInfo(nullptr, FRAMEWORK_VERSION)); }},
        {"FX_GetCurrentPartID", -1, [] { return int64_t(FX_GetCurrentPartID(FRAMEWORK_VERSION)); }},
        {"FX_GetNextPartID", -1, [] { return int64_t(FX_GetNextPartID(0, FRAMEWORK_VERSION)); }},
        {"FX_CopyCutMusic",
         0,
         [] { return int64_t(FX_CopyCutMusic(nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_InsertMergeMusic",
         0,
         [] { return int64_t(FX_InsertMergeMusic(0, nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_DisposeFinClipFileToken",
         0,
         [] { return int64_t(FX_DisposeFinClipFileToken(0, FRAMEWORK_VERSION)); }},
        {"FX_AnalyzeChord", 0, [] { return int64_t(FX_AnalyzeChord(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_ListenToMidi", 0, [] { return int64_t(FX_ListenToMidi(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_CopyMidi", 0, [] { return int64_t(FX_CopyMidi(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_PasteMidi", 0, [] { return int64_t(FX_PasteMidi(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_NoteToMidi", 0, [] { return int64_t(FX_NoteToMidi(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetKeySig", 0, [] { return int64_t(FX_GetKeySig(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_StringToMidiNote",
         0,
         [] { return int64_t(FX_StringToMidiNote(0, FRAMEWORK_VERSION)); }},
        {"FX_SyllableInfo",
         0,
         [] { return int64_t(FX_SyllableInfo(0, 0, 0, 0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetEntryMetrics",
         0,
         [] { return int64_t(FX_GetEntryMetrics(0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetTGFEntryMetrics",
         0,
         [] { return int64_t(FX_GetTGFEntryMetrics(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_FontDialog",
         0,
         [] { return int64_t(FX_FontDialog(0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SymbolDialog", 0, [] { return int64_t(FX_SymbolDialog(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SelectionDialog",
         0,
         [] { return int64_t(FX_SelectionDialog(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_MassEditProgress",
         0,
         [] { return int64_t(FX_MassEditProgress(0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_Dialog", 0, [] { return int64_t(FX_Dialog(0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_EndDialog", 0, [] { return int64_t(FX_EndDialog(0, FRAMEWORK_VERSION)); }},
        {"FX_EnableDlgItem",
         0,
         [] { return int64_t(FX_EnableDlgItem(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetDlgFocus", 0, [] { return int64_t(FX_SetDlgFocus(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetDlgCntlVal",
         0,
         [] { return int64_t(FX_GetDlgCntlVal(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetDlgCntlVal",
         0,
         [] { return int64_t(FX_SetDlgCntlVal(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_Playback", 0, [] { return int64_t(FX_Playback(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_NoteMover", 0, [] { return int64_t(FX_NoteMover(0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SelectNote", 0, [] { return int64_t(FX_SelectNote(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetTimer", 0, [] { return int64_t(FX_SetTimer(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetDlgItemUser",
         0,
         [] { return int64_t(FX_GetDlgItemUser(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetDlgItemUser",
         0,
         [] { return int64_t(FX_SetDlgItemUser(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_MidiNoteToString",
         0,
         [] { return int64_t(FX_MidiNoteToString(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetSyllable",
         0,
         [] { return int64_t(FX_GetSyllable(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_ParseCaretCommand",
         0,
         [] { return int64_t(FX_ParseCaretCommand(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_StartMassEdit", 0, [] { return int64_t(FX_StartMassEdit(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_EndMassEdit", 0, [] { return int64_t(FX_EndMassEdit(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetDlgItemVal",
         0,
         [] { return int64_t(FX_GetDlgItemVal(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetDlgItemVal",
         0,
         [] { return int64_t(FX_SetDlgItemVal(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetDlgString",
         0,
         [] { return int64_t(FX_GetDlgString(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetDlgString", 0, [] { return int64_t(FX_SetDlgString(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetFinalePath", 0, [] { return int64_t(FX_GetFinalePath(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetGraphicPath",
         0,
         [] { return int64_t(FX_GetGraphicPath(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_CreateGraphic",
         0,
         [] { return int64_t(FX_CreateGraphic(0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SelectExpressionDialog",
         0,
         [] { return int64_t(FX_SelectExpressionDialog(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_MassMover", 0, [] { return int64_t(FX_MassMover(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_EnableBusyDetection",
         0,
         [] { return int64_t(FX_EnableBusyDetection(0, FRAMEWORK_VERSION)); }},
        {"FX_InsertMeasures",
         0,
         [] { return int64_t(FX_InsertMeasures(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_DeleteMeasures",
         0,
         [] { return int64_t(FX_DeleteMeasures(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_NewEnigmaDocument",
         0,
         [] { return int64_t(FX_NewEnigmaDocument(FRAMEWORK_VERSION)); }},
        {"FX_CloseEnigmaDocument",
         0,
         [] { return int64_t(FX_CloseEnigmaDocument(0, FRAMEWORK_VERSION)); }},
        {"FX_IsEnigmaDocumentDirty",
         0,
         [] { return int64_t(FX_IsEnigmaDocumentDirty(0, FRAMEWORK_VERSION)); }},
        {"FX_PrintCurrentDocument",
         0,
         [] { return int64_t(FX_PrintCurrentDocument(0, FRAMEWORK_VERSION)); }},
        {"FX_PrintDocument", 0, [] { return int64_t(FX_PrintDocument(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_OpenDocument",
         0,
         [] { return int64_t(FX_OpenDocument(0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_CloseCurrentDocumentWindow",
         0,
         [] { return int64_t(FX_CloseCurrentDocumentWindow(FRAMEWORK_VERSION)); }},
        {"FX_SaveDocument", 0, [] { return int64_t(FX_SaveDocument(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetWindowCount", 0, [] { return int64_t(FX_GetWindowCount(FRAMEWORK_VERSION)); }},
        {"FX_GetWindowInfoList",
         0,
         [] { return int64_t(FX_GetWindowInfoList(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetCurrentWindow",
         0,
         [] { return int64_t(FX_SetCurrentWindow(0, FRAMEWORK_VERSION)); }},
        {"FX_QueryK2Slot",
         0,
         [] { return int64_t(FX_QueryK2Slot(0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_QueryAriaSlot",
         0,
         [] {
             return int64_t(FX_QueryAriaSlot(
                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION));
         }},
        {"FX_AutoRehearsalInsert",
         0,
         [] { return int64_t(FX_AutoRehearsalInsert(0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetPercMapRefData",
         0,
         [] { return int64_t(FX_GetPercMapRefData(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetEntryMetrics2009a",
         0,
         [] { return int64_t(FX_GetEntryMetrics2009a(0, 0, 0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetTGFEntryMetrics2009a",
         0,
         [] { return int64_t(FX_GetTGFEntryMetrics2009a(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetMeasureMetrics",
         0,
         [] { return int64_t(FX_GetMeasureMetrics(0, 0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_CreatePercMapRefData",
         0,
         [] { return int64_t(FX_CreatePercMapRefData(0, 0, FRAMEWORK_VERSION)); }},
        {"FX_SetDefaultMusicFont",
         0,
         [] { return int64_t(FX_SetDefaultMusicFont(0, 0, 0, FRAMEWORK_VERSION)); }},
        {"FX_GetPlaybackSystem",
         -1,
         [] { return int64_t(FX_GetPlaybackSystem(FRAMEWORK_VERSION)); }},
        {"FX_ProcessMidiData",
         -1,
         [] { return int64_t(FX_ProcessMidiData(0, FRAMEWORK_VERSION)); }},
        {"FX_GetTextEncoding", -2, [] { return int64_t(FX_GetTextEncoding(FRAMEWORK_VERSION)); }},
        {"FX_GetCurrentWindow", 0, [] { return int64_t(FX_GetCurrentWindow(FRAMEWORK_VERSION)); }},
    };
    for (const ResultCase& c : results) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.missing);
        EXPECT_EQ(c.call(), c.missing);
        EXPECT_EQ(exportLookups(c.name), 1);
    }
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(MissingExports, FunctionsWithoutResultDoNothingAndLookUpOnce) {
    const NoResultCase cases[] = {
        {"FX_SetCurERegion", [] { FX_SetCurERegion(nullptr, FRAMEWORK_VERSION); }},
        {"FX_SetCurrentPartID", [] { FX_SetCurrentPartID(0, FRAMEWORK_VERSION); }},
        {"FX_KillTimer", [] { FX_KillTimer(0, 0, FRAMEWORK_VERSION); }},
        {"FX_RebuildMenuSystem", [] { FX_RebuildMenuSystem(0, FRAMEWORK_VERSION); }},
        {"FX_SetEnigmaDocumentDirty", [] { FX_SetEnigmaDocumentDirty(0, 0, FRAMEWORK_VERSION); }},
        {"FX_GetPrintSettings", [] { FX_GetPrintSettings(0, FRAMEWORK_VERSION); }},
        {"FX_PrintDocuments", [] { FX_PrintDocuments(0, 0, 0, FRAMEWORK_VERSION); }},
        {"FX_DeleteMidiExpressions", [] { FX_DeleteMidiExpressions(0, 0, FRAMEWORK_VERSION); }},
        {"FX_DeleteTempoRecords", [] { FX_DeleteTempoRecords(0, FRAMEWORK_VERSION); }},
        {"FX_SetCurrentPartInView", [] { FX_SetCurrentPartInView(0, FRAMEWORK_VERSION); }},
        {"FX_OpenHelpItem", [] { FX_OpenHelpItem(0, FRAMEWORK_VERSION); }},
        {"FX_GetSMPParts", [] { FX_GetSMPParts(0, FRAMEWORK_VERSION); }},
        {"FX_FreeEntryMetrics", [] { FX_FreeEntryMetrics(0, FRAMEWORK_VERSION); }},
        {"FX_FreeMeasureMetrics", [] { FX_FreeMeasureMetrics(0, FRAMEWORK_VERSION); }},
    };
    for (const NoResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        c.call();
        EXPECT_EQ(exportLookups(c.name), 1);
    }
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(MissingExports, PartWalkFromTheScoreEndsAtOnce) {
    sim::addPart(1);
    std::vector<int16_t> visited;
    for (int16_t part = 0; part != -1; part = FX_GetNextPartID(part, FRAMEWORK_VERSION)) {
        visited.push_back(part);
    }
    EXPECT_EQ(visited, std::vector<int16_t>{0});
}

TEST_F(MissingExports, PartNameIsOneSpace) {
    EXPECT_STREQ(FX_GetPartName(0, FRAMEWORK_VERSION), " ");
    EXPECT_STREQ(FX_GetPartName(5, FRAMEWORK_VERSION), " ");
}

TEST_F(MissingExports, RefusedStartCountsAndTheEndSettlesIt) {
    EXPECT_EQ(FX_StartFinaleEdit("Split", FRAMEWORK_VERSION), 0);
    EXPECT_EQ(FinaleEditDepth, 1);
    EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 0);
    EXPECT_EQ(FinaleEditDepth, 0);
    // Nothing open any more: answered without the host.
    EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 1);
    FX_StartFinaleEdit("Again", FRAMEWORK_VERSION);
    FX_CancelFinaleEdit(FRAMEWORK_VERSION);
    EXPECT_EQ(FinaleEditDepth, 0);
    EXPECT_EQ(exportLookups("FX_StartFinaleEdit"), 1);
    EXPECT_EQ(exportLookups("FX_EndFinaleEdit"), 1);
    EXPECT_TRUE(sim::trace().empty());
}

// Without the export, even callers of current versions get the Windows fallback.
TEST_F(MissingExports, DialogFunctionsFallBackToWindows) {
    int dialogObject = 0;
    const fxword dialog = reinterpret_cast<fxword>(&dialogObject);
#if !defined(_WIN32)
    int controlObject = 0;
    platform::script::reset();
    platform::script::setDlgItem(&dialogObject, 3, &controlObject);
#endif
    const fxword control = FX_GetDlgCntl(dialog, 3, 0x0F000200);
    EXPECT_EQ(control, reinterpret_cast<fxword>(platform::GetDlgItem(&dialogObject, 3)));
    FX_ShowHideDlgItem(dialog, 3, 1, 0x0F000200);
    FX_ShowHideDlgItem(dialog, 3, 0, 0x0F000200);
    EXPECT_EQ(exportLookups("FX_GetDlgCntl"), 1);
    EXPECT_EQ(exportLookups("FX_ShowHideDlgItem"), 1);
    EXPECT_TRUE(sim::trace().empty());
#if !defined(_WIN32)
    EXPECT_EQ(control, reinterpret_cast<fxword>(&controlObject));
    const auto& shown = platform::script::showWindowCalls();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].window, &controlObject);
    EXPECT_EQ(shown[0].command, 1);
    EXPECT_EQ(shown[1].window, &controlObject);
    EXPECT_EQ(shown[1].command, 0);
#endif
}

// A preference load is refused before anything is read or written.
TEST_F(MissingExports, RecordCallsTouchNothing) {
    kit::Block block = kit::itemBlock(1);
    uint8_t buffer[24];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    uint32_t size = sizeof buffer;
    EXPECT_EQ(FX_LoadEData(0x70664D4D, block.data(), buffer, &size, FRAMEWORK_VERSION), 0);
    EXPECT_EQ(size, 24u);
    EXPECT_TRUE(
        std::all_of(std::begin(buffer), std::end(buffer), [](uint8_t b) { return b == 0xAA; }));
    EXPECT_EQ(FX_SaveEData(0x534F5458, block.data(), buffer, 26, 0x08000000), 0);
    EXPECT_TRUE(sim::alerts().empty());
}

} // namespace
