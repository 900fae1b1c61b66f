// Every binding function that only forwards, against a host whose exports
// are this suite's own probes: each reaches the export of its own name with
// the caller's arguments, unchanged and in their order, and hands back what
// the host answered. The argument and result types of every binding
// function are checked against the host's list at compile time.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"
#include "tests/binding/hostprobe.h"

namespace {

// The host's widths: 32 of an unknown role, 16, 16u, 8 and the version.
using W = fxword;
using S = int16_t;
using U = uint16_t;
using B = uint8_t;
using V = uint32_t;

template <auto Binding, typename Signature>
constexpr bool declaredAs = std::is_same_v<decltype(Binding), Signature*>;

struct ForwardRow {
    const char* name;
    void* probe;
    int64_t (*call)();
    std::vector<int64_t> (*sent)();
    int64_t (*answered)();
};

// A binding function that only forwards, declared as Signature and looking
// up the export `name`.
template <auto Binding, typename Signature>
ForwardRow forwards(const char* name) {
    static_assert(declaredAs<Binding, Signature>, "declared with other types than the host's");
    using P = probe::Probe<Binding>;
    return {name, P::address(), &P::call, &P::sent, &P::answered};
}

const ForwardRow forwardRows[] = {
    // Record, edit, dialog and chord functions that do more than forward do
    // nothing more for these arguments: no layout has the tag and size, the
    // versions are above every boundary, and a start only counts.
    forwards<&FX_CreateEData, S(V, void*, void*, V, V)>("FX_CreateEData"),
    forwards<&FX_DeleteEData, S(V, void*, V)>("FX_DeleteEData"),
    forwards<&FX_NextEData, S(V, void*, void*, V, V)>("FX_NextEData"),
    forwards<&FX_PreviousEData, S(V, void*, void*, V, V)>("FX_PreviousEData"),
    forwards<&FX_StartFinaleEdit, int32_t(const char*, V)>("FX_StartFinaleEdit"),
    forwards<&FX_ShowHideDlgItem, void(W, W, S, V)>("FX_ShowHideDlgItem"),
    forwards<&FX_GetDlgCntl, W(W, W, V)>("FX_GetDlgCntl"),
    forwards<&FX_AnalyzeChord, S(W, W, W, V)>("FX_AnalyzeChord"),
    // Only forwarding.
    forwards<&FX_AlertMessage, S(V, U, V, const char*, V)>("FX_AlertMessage"),
    forwards<&FX_LoadTGF, void*(U, S, S, S, S, V)>("FX_LoadTGF"),
    forwards<&FX_FreeTGF, int32_t(void*, V)>("FX_FreeTGF"),
    forwards<&FX_GetTGFDuration, int32_t(void*, V)>("FX_GetTGFDuration"),
    forwards<&FX_RebeamRegion, S(W, W, V)>("FX_RebeamRegion"),
    forwards<&FX_RebarRegion, S(W, U, S, S, S, V)>("FX_RebarRegion"),
    forwards<&FX_GetMaxLayers, S(V)>("FX_GetMaxLayers"),
    forwards<&FX_GetShowLayer, S(S, V)>("FX_GetShowLayer"),
    forwards<&FX_SlotToInst, S(S, U, V)>("FX_SlotToInst"),
    forwards<&FX_InstToSlot, S(S, U, V)>("FX_InstToSlot"),
    forwards<&FX_GetMeasureDuration, int32_t(S, S, V)>("FX_GetMeasureDuration"),
    forwards<&FX_GetCurERegions, S(uint32_t*, void*, void*, V)>("FX_GetCurERegions"),
    forwards<&FX_SetCurERegion, void(void*, V)>("FX_SetCurERegion"),
    forwards<&FX_RedrawMusic, int32_t(void*, V)>("FX_RedrawMusic"),
    forwards<&FX_ScrollTo, int32_t(S, S, V)>("FX_ScrollTo"),
    forwards<&FX_UpdateLayout, int32_t(S, S, V)>("FX_UpdateLayout"),
    forwards<&FX_FontNameToNum, S(const char*, V)>("FX_FontNameToNum"),
    forwards<&FX_FontNumToName, S(S, char*, V)>("FX_FontNumToName"),
    forwards<&FX_GetCurrentEnigmaDocument, S(V)>("FX_GetCurrentEnigmaDocument"),
    forwards<&FX_SetCurrentEnigmaDocument, S(S, V)>("FX_SetCurrentEnigmaDocument"),
    forwards<&FX_GetNextEnigmaDocument, S(S, V)>("FX_GetNextEnigmaDocument"),
    forwards<&FX_GetDocumentPath, S(S, void*, V)>("FX_GetDocumentPath"),
    forwards<&FX_ExecuteMenuItem, S(int32_t, V)>("FX_ExecuteMenuItem"),
    forwards<&FX_GetCurrentWindowInfo, S(void*, V)>("FX_GetCurrentWindowInfo"),
    forwards<&FX_GetCurrentPartID, S(V)>("FX_GetCurrentPartID"),
    forwards<&FX_SetCurrentPartID, void(S, V)>("FX_SetCurrentPartID"),
    forwards<&FX_GetNextPartID, S(S, V)>("FX_GetNextPartID"),
    forwards<&FX_GetPartName, const char*(S, V)>("FX_GetPartName"),
    forwards<&FX_CopyCutMusic, uint32_t(void*, S, V)>("FX_CopyCutMusic"),
    forwards<&FX_InsertMergeMusic, B(uint32_t, void*, B, V)>("FX_InsertMergeMusic"),
    forwards<&FX_DisposeFinClipFileToken, B(uint32_t, V)>("FX_DisposeFinClipFileToken"),
    // Required, 16-bit result.
    forwards<&FX_ListenToMidi, S(W, W, V)>("FX_ListenToMidi"),
    forwards<&FX_CopyMidi, S(W, W, W, V)>("FX_CopyMidi"),
    forwards<&FX_PasteMidi, S(W, W, W, V)>("FX_PasteMidi"),
    forwards<&FX_NoteToMidi, S(W, S, V)>("FX_NoteToMidi"),
    forwards<&FX_GetKeySig, S(S, S, S, W, V)>("FX_GetKeySig"),
    forwards<&FX_StringToMidiNote, S(W, V)>("FX_StringToMidiNote"),
    forwards<&FX_SyllableInfo, S(W, S, S, W, S, W, W, W, W, V)>("FX_SyllableInfo"),
    forwards<&FX_GetEntryMetrics, S(S, S, W, W, W, S, V)>("FX_GetEntryMetrics"),
    forwards<&FX_GetTGFEntryMetrics, S(W, W, W, S, V)>("FX_GetTGFEntryMetrics"),
    forwards<&FX_FontDialog, S(W, W, W, S, S, V)>("FX_FontDialog"),
    forwards<&FX_SymbolDialog, S(W, W, W, V)>("FX_SymbolDialog"),
    forwards<&FX_SelectionDialog, S(W, S, W, W, V)>("FX_SelectionDialog"),
    forwards<&FX_MassEditProgress, S(W, S, S, S, S, V)>("FX_MassEditProgress"),
    // Required, result passed through.
    forwards<&FX_Dialog, int32_t(S, W, W, S, W, V)>("FX_Dialog"),
    forwards<&FX_EndDialog, int32_t(W, V)>("FX_EndDialog"),
    forwards<&FX_EnableDlgItem, int32_t(W, W, S, V)>("FX_EnableDlgItem"),
    forwards<&FX_SetDlgFocus, int32_t(W, W, V)>("FX_SetDlgFocus"),
    forwards<&FX_GetDlgCntlVal, int32_t(W, W, W, S, V)>("FX_GetDlgCntlVal"),
    forwards<&FX_SetDlgCntlVal, int32_t(W, W, W, W, V)>("FX_SetDlgCntlVal"),
    forwards<&FX_Playback, int32_t(S, S, S, U, V)>("FX_Playback"),
    forwards<&FX_NoteMover, int32_t(W, W, S, S, S, V)>("FX_NoteMover"),
    forwards<&FX_SelectNote, int32_t(W, S, V)>("FX_SelectNote"),
    forwards<&FX_SetTimer, int32_t(W, S, W, V)>("FX_SetTimer"),
    forwards<&FX_GetDlgItemUser, int32_t(W, W, S, W, V)>("FX_GetDlgItemUser"),
    forwards<&FX_SetDlgItemUser, int32_t(W, W, S, double, V)>("FX_SetDlgItemUser"),
    forwards<&FX_MidiNoteToString, int32_t(S, W, S, S, V)>("FX_MidiNoteToString"),
    forwards<&FX_GetSyllable, int32_t(W, W, W, W, V)>("FX_GetSyllable"),
    forwards<&FX_ParseCaretCommand, int32_t(W, W, W, W, V)>("FX_ParseCaretCommand"),
    forwards<&FX_StartMassEdit, int32_t(W, W, V)>("FX_StartMassEdit"),
    forwards<&FX_EndMassEdit, int32_t(W, S, V)>("FX_EndMassEdit"),
    forwards<&FX_GetDlgItemVal, int32_t(W, W, S, V)>("FX_GetDlgItemVal"),
    forwards<&FX_SetDlgItemVal, int32_t(W, W, S, W, V)>("FX_SetDlgItemVal"),
    forwards<&FX_GetDlgString, int32_t(W, W, W, S, V)>("FX_GetDlgString"),
    forwards<&FX_SetDlgString, int32_t(W, W, W, V)>("FX_SetDlgString"),
    // 16-bit result, 0 without the export.
    forwards<&FX_GetFinalePath, S(W, W, V)>("FX_GetFinalePath"),
    forwards<&FX_GetGraphicPath, S(W, W, W, W, V)>("FX_GetGraphicPath"),
    forwards<&FX_CreateGraphic, S(W, S, W, W, W, W, V)>("FX_CreateGraphic"),
    forwards<&FX_SelectExpressionDialog, S(W, W, W, W, V)>("FX_SelectExpressionDialog"),
    forwards<&FX_MassMover, S(W, W, V)>("FX_MassMover"),
    forwards<&FX_EnableBusyDetection, S(S, V)>("FX_EnableBusyDetection"),
    forwards<&FX_InsertMeasures, S(S, S, S, V)>("FX_InsertMeasures"),
    forwards<&FX_DeleteMeasures, S(S, S, S, V)>("FX_DeleteMeasures"),
    forwards<&FX_NewEnigmaDocument, S(V)>("FX_NewEnigmaDocument"),
    forwards<&FX_CloseEnigmaDocument, S(S, V)>("FX_CloseEnigmaDocument"),
    forwards<&FX_IsEnigmaDocumentDirty, S(S, V)>("FX_IsEnigmaDocumentDirty"),
    forwards<&FX_PrintCurrentDocument, S(W, V)>("FX_PrintCurrentDocument"),
    forwards<&FX_PrintDocument, S(S, W, V)>("FX_PrintDocument"),
    forwards<&FX_OpenDocument, S(W, S, S, S, S, S, V)>("FX_OpenDocument"),
    forwards<&FX_CloseCurrentDocumentWindow, S(V)>("FX_CloseCurrentDocumentWindow"),
    forwards<&FX_SaveDocument, S(W, S, S, V)>("FX_SaveDocument"),
    forwards<&FX_GetWindowCount, S(V)>("FX_GetWindowCount"),
    forwards<&FX_GetWindowInfoList, S(W, S, V)>("FX_GetWindowInfoList"),
    forwards<&FX_SetCurrentWindow, S(W, V)>("FX_SetCurrentWindow"),
    forwards<&FX_QueryK2Slot, S(W, W, W, W, W, W, V)>("FX_QueryK2Slot"),
    forwards<&FX_QueryAriaSlot, S(W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, V)>(
        "FX_QueryAriaSlot"),
    forwards<&FX_AutoRehearsalInsert, S(S, S, S, W, S, V)>("FX_AutoRehearsalInsert"),
    forwards<&FX_GetPercMapRefData, S(U, W, W, S, V)>("FX_GetPercMapRefData"),
    forwards<&FX_GetEntryMetrics2009a, S(S, S, W, W, W, S, V)>("FX_GetEntryMetrics2009a"),
    forwards<&FX_GetTGFEntryMetrics2009a, S(W, W, W, S, V)>("FX_GetTGFEntryMetrics2009a"),
    forwards<&FX_GetMeasureMetrics, S(S, S, W, S, V)>("FX_GetMeasureMetrics"),
    // Other results.
    forwards<&FX_CreatePercMapRefData, U(W, W, V)>("FX_CreatePercMapRefData"),
    forwards<&FX_SetDefaultMusicFont, B(S, S, U, V)>("FX_SetDefaultMusicFont"),
    forwards<&FX_GetPlaybackSystem, S(V)>("FX_GetPlaybackSystem"),
    forwards<&FX_CountParts, int32_t(V)>("FX_CountParts"),
    forwards<&FX_ProcessMidiData, int32_t(W, V)>("FX_ProcessMidiData"),
    forwards<&FX_GetTextEncoding, int32_t(V)>("FX_GetTextEncoding"),
    forwards<&FX_GetCurrentWindow, int32_t(V)>("FX_GetCurrentWindow"),
    // No result.
    forwards<&FX_KillTimer, void(W, S, V)>("FX_KillTimer"),
    forwards<&FX_RebuildMenuSystem, void(U, V)>("FX_RebuildMenuSystem"),
    forwards<&FX_SetEnigmaDocumentDirty, void(S, S, V)>("FX_SetEnigmaDocumentDirty"),
    forwards<&FX_GetPrintSettings, void(W, V)>("FX_GetPrintSettings"),
    forwards<&FX_PrintDocuments, void(W, S, W, V)>("FX_PrintDocuments"),
    forwards<&FX_DeleteMidiExpressions, void(S, S, V)>("FX_DeleteMidiExpressions"),
    forwards<&FX_DeleteTempoRecords, void(S, V)>("FX_DeleteTempoRecords"),
    forwards<&FX_SetCurrentPartInView, void(S, V)>("FX_SetCurrentPartInView"),
    forwards<&FX_OpenHelpItem, void(W, V)>("FX_OpenHelpItem"),
    forwards<&FX_GetSMPParts, void(W, V)>("FX_GetSMPParts"),
    forwards<&FX_FreeEntryMetrics, void(W, V)>("FX_FreeEntryMetrics"),
    forwards<&FX_FreeMeasureMetrics, void(W, V)>("FX_FreeMeasureMetrics"),
};

// The functions that look into the records and frames they are handed have
// suites of their own; here only their types are held to the host's list.
static_assert(declaredAs<&FX_LoadEData, S(V, void*, void*, uint32_t*, V)>);
static_assert(declaredAs<&FX_SaveEData, S(V, void*, void*, V, V)>);
static_assert(declaredAs<&FX_SaveTGF, S(void*, V)>);
static_assert(declaredAs<&FX_InsertEXENTRY, S(void*, S, S, V)>);
static_assert(declaredAs<&FX_DeleteEXENTRY, S(void*, S, S, V)>);
static_assert(declaredAs<&FX_ReduceEntries, int32_t(void*, V)>);
static_assert(declaredAs<&FX_EndFinaleEdit, S(V)>);
static_assert(declaredAs<&FX_CancelFinaleEdit, void(V)>);
static_assert(declaredAs<&SetFinaleFrameworkVersion, void(V)>);
static_assert(declaredAs<&SetMinRequiredVersion, void(V)>);
static_assert(std::is_same_v<decltype(RunningFinaleVersion), V>);
static_assert(std::is_same_v<decltype(FinaleEditDepth), int32_t>);

TEST(Forwarding, EachForwarderReachesItsOwnExportWithItsArgumentsInOrder) {
    for (const ForwardRow& row : forwardRows) plantExport(row.name, row.probe);
    for (const ForwardRow& row : forwardRows) {
        SCOPED_TRACE(row.name);
        for (int round = 0; round < 2; ++round) {
            probe::received().clear();
            EXPECT_EQ(row.call(), row.answered());
            ASSERT_EQ(probe::received().size(), 1u);
            EXPECT_EQ(probe::received()[0].probe, row.probe);
            EXPECT_EQ(probe::received()[0].args, row.sent());
        }
        EXPECT_EQ(exportLookups(row.name), 1);
    }
}

} // namespace
