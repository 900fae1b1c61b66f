// A host that exports nothing but FX_CountParts: every other binding function
// gives its missing-export result, calls nothing, and asks for its export
// only once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"
#include "tests/binding/hostprobe.h"
#if !defined(_WIN32)
#include "platform/posix_script.h"
#endif

namespace {

// The binding remembers a failed lookup for the life of the process, so the checks that an export
// was asked for once hold in whatever order these tests run.
class MissingExports : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        FinaleEditDepth = 0;
    }
};

// missing is the result expected from call, widened to 64 bits so that functions of different
// result types fit one table.
struct ResultCase {
    const char* name;
    int64_t missing;
    std::function<int64_t()> call;
};

// A binding function that only forwards, as the export table lists it: its
// result without the export, and a call of it with every argument zero.
struct ListedRow {
    const char* name;
    bool hasResult;
    int64_t missing;
    int64_t (*call)();
};

template <auto Binding>
struct ZeroCall;

// The return and parameter types are read off the function pointer, and A{} makes each argument 0
// or null, so a call can be written without knowing the signature. A function without result gives
// 0.
template <typename R, typename... A, R (*Binding)(A...)>
struct ZeroCall<Binding> {
    static int64_t call() {
        if constexpr (std::is_void_v<R>) {
            Binding(A{}...);
            return 0;
        } else {
            return probe::widened(Binding(A{}...));
        }
    }
};

// Missing is a lambda with the binding function's own result type. Calling it yields the missing
// result in that type before widening, and a void type marks a row that has no result to compare.
template <auto Binding, typename Missing>
ListedRow listed(const char* name, Missing missing) {
    if constexpr (std::is_void_v<decltype(missing())>) {
        return {name, false, 0, &ZeroCall<Binding>::call};
    } else {
        return {name, true, probe::widened(missing()), &ZeroCall<Binding>::call};
    }
}

// Each KX_EXPORT line of the include becomes a row here, its name used both as function and as
// text. KX_EXPORT_BOUND lines expand to nothing, so functions listed that way get no row and need
// cases written out by hand.
const ListedRow listedRows[] = {
#define KX_EXPORT(name, host, result, missing, parameters)                                         \
    listed<&name>(#name, []() -> result { return missing; }),
#define KX_EXPORT_BOUND(name, host, result, parameters)
#include "abi/hostexports.inc"
};

// FX_CountParts is this host's one export, and the part name has a test of its own.
bool testedApart(const char* name) {
    return std::strcmp(name, "FX_CountParts") == 0 || std::strcmp(name, "FX_GetPartName") == 0;
}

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
        {"FX_NextEData",
         0,
         [] { return int64_t(FX_NextEData(0, nullptr, nullptr, 0, FRAMEWORK_VERSION)); }},
        {"FX_PreviousEData",
         0,
         [] { return int64_t(FX_PreviousEData(0, nullptr, nullptr, 0, FRAMEWORK_VERSION)); }},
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
        {"FX_AnalyzeChord", 0, [] { return int64_t(FX_AnalyzeChord(0, 0, 0, FRAMEWORK_VERSION)); }},
    };
    for (const ResultCase& c : results) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.missing);
        EXPECT_EQ(c.call(), c.missing);
        EXPECT_EQ(exportLookups(c.name), 1);
    }
    for (const ListedRow& row : listedRows) {
        // Rows without result have nothing to compare and get their own test. FX_CountParts is
        // skipped because its export exists, so it would not give its missing result.
        if (!row.hasResult || testedApart(row.name)) continue;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.call(), row.missing);
        EXPECT_EQ(row.call(), row.missing);
        EXPECT_EQ(exportLookups(row.name), 1);
    }
    EXPECT_TRUE(sim::trace().empty());
}

// The results other than 0 that callers rely on when the host lacks the export.
TEST_F(MissingExports, TheTableNamesTheHostsOwnMissingResults) {
    // The loop over listedRows takes its expected values from the table itself and would not
    // notice a wrong number there; these are written out separately to pin them.
    const std::pair<const char*, int64_t> notZero[] = {
        {"FX_GetMaxLayers", 4},
        {"FX_GetCurrentPartID", -1},
        {"FX_GetNextPartID", -1},
        {"FX_GetPlaybackSystem", -1},
        {"FX_CountParts", -1},
        {"FX_ProcessMidiData", -1},
        {"FX_GetTextEncoding", -2},
    };
    for (const auto& [name, missing] : notZero) {
        SCOPED_TRACE(name);
        const auto row =
            std::find_if(std::begin(listedRows), std::end(listedRows), [&](const ListedRow& r) {
                return std::strcmp(r.name, name) == 0;
            });
        // A fatal check, because the next line reads through row and the end of the table cannot
        // be read.
        ASSERT_NE(row, std::end(listedRows));
        EXPECT_EQ(row->missing, missing);
    }
}

TEST_F(MissingExports, FunctionsWithoutResultDoNothingAndLookUpOnce) {
    for (const ListedRow& row : listedRows) {
        if (row.hasResult) continue;
        SCOPED_TRACE(row.name);
        // With no result to compare, the checks are that both calls return and that they share one
        // lookup.
        row.call();
        row.call();
        EXPECT_EQ(exportLookups(row.name), 1);
    }
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(MissingExports, PartWalkFromTheScoreEndsAtOnce) {
    sim::addPart(1);
    std::vector<int16_t> visited;
    // The missing result -1 is also the mark that ends the walk, so the loop visits part 0 and
    // stops, although part 1 exists. A missing result of 0 would make it run for ever.
    for (int16_t part = 0; part != -1; part = FX_GetNextPartID(part, FRAMEWORK_VERSION)) {
        visited.push_back(part);
    }
    EXPECT_EQ(visited, std::vector<int16_t>{0});
}

TEST_F(MissingExports, PartNameIsOneSpace) {
    // The same text comes back for part 5, which was never added, so the name does not depend on
    // the part.
    EXPECT_STREQ(FX_GetPartName(0, FRAMEWORK_VERSION), " ");
    EXPECT_STREQ(FX_GetPartName(5, FRAMEWORK_VERSION), " ");
}

TEST_F(MissingExports, RefusedStartCountsAndTheEndSettlesIt) {
    EXPECT_EQ(FX_StartFinaleEdit("Split", FRAMEWORK_VERSION), 0);
    EXPECT_EQ(FinaleEditDepth, 1);
    // With an edit open the end does look for its export, and the 0 is its missing result; the
    // depth still goes down. The next end finds depth 0 and answers 1, which is why the same call
    // gives two different results here.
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
    // 0x0F000200 lies above 0x0B01FFFF, the last version that gets the fallback by its number, so
    // here the fallback can only come from the missing export.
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
    // A pattern other than zero, so that a buffer cleared before the refusal would show too.
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    uint32_t size = sizeof buffer;
    EXPECT_EQ(FX_LoadEData(0x70664D4D, block.data(), buffer, &size, FRAMEWORK_VERSION), 0);
    EXPECT_EQ(size, 24u);
    EXPECT_TRUE(
        std::all_of(std::begin(buffer), std::end(buffer), [](uint8_t b) { return b == 0xAA; }));
    EXPECT_EQ(FX_SaveEData(0x534F5458, block.data(), buffer, 26, 0x08000000), 0);
    EXPECT_TRUE(sim::alerts().empty());
}

// The question shares the delete's own lookup and asks the host nothing.
TEST_F(MissingExports, HostCannotDeleteRecords) {
    EXPECT_FALSE(HostDeletesRecords());
    // The question has already searched for the export, so the delete answers 0 from that failure
    // and the count stays 1.
    EXPECT_EQ(FX_DeleteEData(0x534F5353, kit::itemBlock(1).data(), FRAMEWORK_VERSION), 0);
    EXPECT_EQ(exportLookups("FX_DeleteEData"), 1);
    EXPECT_TRUE(sim::trace().empty());
}

} // namespace
