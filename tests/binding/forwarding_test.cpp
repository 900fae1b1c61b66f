// Every binding function that only forwards, against a host whose exports
// are this suite's own probes: each reaches the export of its own name with
// the caller's arguments, unchanged and in their order, and hands back what
// the host answered. The types of the functions that do more than forward
// are held to the host's at compile time.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"
#include "tests/binding/hostprobe.h"

namespace {

// The host's widths: 32 of an unknown role, 16 and the version.
using W = fxword;
using S = int16_t;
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

// The binding function `Binding`, looking up the export `name`.
template <auto Binding>
ForwardRow listed(const char* name) {
    using P = probe::Probe<Binding>;
    return {name, P::address(), &P::call, &P::sent, &P::answered};
}

// A binding function that does more than forward but only forwards the
// arguments it is given here, declared as Signature and looking up the
// export `name`.
template <auto Binding, typename Signature>
ForwardRow forwards(const char* name) {
    static_assert(declaredAs<Binding, Signature>, "declared with other types than the host's");
    return listed<Binding>(name);
}

const ForwardRow forwardRows[] = {
    // Record, edit, dialog and chord functions that do more than forward do
    // nothing more for these arguments: no layout has the tag and size, the
    // versions are above every boundary, and a start only counts.
    forwards<&FX_CreateEData, S(V, void*, void*, V, V)>("FX_CreateEData"),
    forwards<&FX_NextEData, S(V, void*, void*, V, V)>("FX_NextEData"),
    forwards<&FX_PreviousEData, S(V, void*, void*, V, V)>("FX_PreviousEData"),
    forwards<&FX_StartFinaleEdit, int32_t(const char*, V)>("FX_StartFinaleEdit"),
    forwards<&FX_ShowHideDlgItem, void(W, W, S, V)>("FX_ShowHideDlgItem"),
    forwards<&FX_GetDlgCntl, W(W, W, V)>("FX_GetDlgCntl"),
    forwards<&FX_AnalyzeChord, S(W, W, W, V)>("FX_AnalyzeChord"),
// Every binding function that only forwards, as the export table lists it.
#define KX_EXPORT(name, host, result, missing, parameters) listed<&name>(#name),
#define KX_EXPORT_BOUND(name, host, result, parameters)
#include "abi/hostexports.inc"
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
