// Finding the host, looking exports up once, forwarding, the version
// handshake, edit brackets, the dialog fallbacks and the chord version raise,
// against a host that exports everything it has.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"
#include "platform/platform.h"
#if !defined(_WIN32)
#include "platform/posix_script.h"
#endif

namespace {

// Read before any test runs: constant initialisation precedes this one.
const uint32_t versionAtLoad = RunningFinaleVersion;

// Every test starts from a reset host with no edit open. Lookup counts are not reset, because the
// binding keeps what it found for the life of the process; a test that expects one lookup
// therefore holds whether or not an earlier test already called the same function.
class HostCalls : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        // The depth outlives a test: UnmatchedEndOrCancelNeverReachesTheHost, for one, leaves it
        // at -3, and a later start would then count up from there instead of from 0.
        FinaleEditDepth = 0;
#if !defined(_WIN32)
        platform::script::reset();
#endif
    }
};

TEST_F(HostCalls, HostModuleIsTheLoadedFinaleExeAndIsSearchedOnce) {
    const platform::ModuleHandle first = GetFinaleHandle();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, GetFinaleHandle());
    EXPECT_EQ(moduleLookups("FINALE.EXE"), 1);
    EXPECT_EQ(moduleLookups("FINDEMO.EXE"), 0);
    // This direct call goes through the same counting wrapper, so it has to stay below the check
    // that FINALE.EXE was asked for once; above it the count would be 2.
    EXPECT_EQ(first, platform::FindLoadedModule("FINALE.EXE"));
}

// One binding function: name is the export's name, used as the key both for the host's trace and
// for the lookup count, so call must make exactly one call of that function.
struct ForwardCase {
    const char* name;
    std::function<void()> call;
};

// Each binding function, called twice, reaches the host export of its own
// name twice and asks for that export only once.
TEST_F(HostCalls, EachExportIsLookedUpOnceByItsOwnName) {
    uint8_t block[8] = {};
    uint8_t data[16] = {};
    uint32_t size = sizeof data;
    const ForwardCase cases[] = {
        {"FX_LoadEData", [&] { FX_LoadEData(0x534F4D53, block, data, &size, FRAMEWORK_VERSION); }},
        {"FX_SaveEData", [&] { FX_SaveEData(0x534F4D53, block, data, 16, FRAMEWORK_VERSION); }},
        {"FX_CreateEData", [&] { FX_CreateEData(0x534F4D53, block, data, 16, FRAMEWORK_VERSION); }},
        {"FX_DeleteEData", [&] { FX_DeleteEData(0x534F4D53, block, FRAMEWORK_VERSION); }},
        {"FX_NextEData", [&] { FX_NextEData(0x534F4D53, block, nullptr, 0, FRAMEWORK_VERSION); }},
        {"FX_PreviousEData",
         [&] { FX_PreviousEData(0x534F4D53, block, nullptr, 0, FRAMEWORK_VERSION); }},
        {"FX_AlertMessage", [] { FX_AlertMessage(0, 0, 0, "text", FRAMEWORK_VERSION); }},
        {"FX_StartFinaleEdit", [] { FX_StartFinaleEdit("undo", FRAMEWORK_VERSION); }},
        {"FX_EndFinaleEdit", [] { FX_EndFinaleEdit(FRAMEWORK_VERSION); }},
        {"FX_CancelFinaleEdit",
         [] {
             FinaleEditDepth = 1;
             FX_CancelFinaleEdit(FRAMEWORK_VERSION);
         }},
        {"FX_ShowHideDlgItem", [] { FX_ShowHideDlgItem(1, 2, 1, FRAMEWORK_VERSION); }},
        {"FX_GetDlgCntl", [] { FX_GetDlgCntl(1, 2, FRAMEWORK_VERSION); }},
        {"FX_AnalyzeChord", [] { FX_AnalyzeChord(1, 2, 3, FRAMEWORK_VERSION); }},
        {"FX_GetMaxLayers", [] { FX_GetMaxLayers(FRAMEWORK_VERSION); }},
        {"FX_GetShowLayer", [] { FX_GetShowLayer(0, FRAMEWORK_VERSION); }},
        {"FX_GetCurrentEnigmaDocument", [] { FX_GetCurrentEnigmaDocument(FRAMEWORK_VERSION); }},
        {"FX_SetCurrentEnigmaDocument", [] { FX_SetCurrentEnigmaDocument(1, FRAMEWORK_VERSION); }},
        {"FX_GetNextEnigmaDocument", [] { FX_GetNextEnigmaDocument(0, FRAMEWORK_VERSION); }},
        {"FX_GetDocumentPath",
         [] {
             char path[256] = {};
             FX_GetDocumentPath(1, path, FRAMEWORK_VERSION);
         }},
        {"FX_GetCurrentPartID", [] { FX_GetCurrentPartID(FRAMEWORK_VERSION); }},
        {"FX_SetCurrentPartID", [] { FX_SetCurrentPartID(0, FRAMEWORK_VERSION); }},
        {"FX_GetNextPartID", [] { FX_GetNextPartID(0, FRAMEWORK_VERSION); }},
        {"FX_GetPartName", [] { FX_GetPartName(0, FRAMEWORK_VERSION); }},
        {"FX_CountParts", [] { FX_CountParts(FRAMEWORK_VERSION); }},
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::clearTrace();
        // End and cancel reach the host only while an edit is open, and each settles one, so the
        // depth is put back to 1 before both calls. Left at 0 by the first, the second
        // FX_EndFinaleEdit would be answered without the host and the count below would be 1
        // instead of 2.
        FinaleEditDepth = 1;
        c.call();
        FinaleEditDepth = 1;
        c.call();
        EXPECT_EQ(sim::countCalls(c.name), 2);
        EXPECT_EQ(sim::trace().size(), 2u);
        // clearTrace leaves this count alone: it runs from the start of the process, so 1 covers
        // both calls here and those of earlier tests.
        EXPECT_EQ(exportLookups(c.name), 1);
    }
}

// An export the host lacks stays missing: asked for once, never again.
TEST_F(HostCalls, MissingExportIsLookedUpOnlyOnce) {
    // The substitute host has no such export, so the binding answers -2 itself. The failed search
    // has to be remembered like a successful one; if a null result meant not yet asked, the second
    // call would search again and the count would be 2.
    EXPECT_EQ(FX_GetTextEncoding(FRAMEWORK_VERSION), -2);
    EXPECT_EQ(FX_GetTextEncoding(FRAMEWORK_VERSION), -2);
    EXPECT_EQ(exportLookups("FX_GetTextEncoding"), 1);
    EXPECT_TRUE(sim::trace().empty());
}

// Asking whether the host deletes records costs no host call and no lookup
// of its own: it is the delete's lookup.
TEST_F(HostCalls, HostDeletesRecordsAsksOnlyTheLookup) {
    EXPECT_TRUE(HostDeletesRecords());
    EXPECT_TRUE(HostDeletesRecords());
    EXPECT_TRUE(sim::trace().empty());
    // The block is a temporary that lives until the end of this statement, long enough for the
    // call that takes its address. The delete then finds the lookup already made by the two
    // questions, so the count stays 1.
    FX_DeleteEData(0x534F5353, kit::itemBlock(1).data(), FRAMEWORK_VERSION);
    EXPECT_EQ(sim::countCalls("FX_DeleteEData"), 1);
    EXPECT_EQ(exportLookups("FX_DeleteEData"), 1);
}

TEST_F(HostCalls, ArgumentsVersionAndResultPassUnchanged) {
    sim::addPart(3);
    sim::addPart(7);
    sim::setPartName(7, "Flute");
    // Odd version numbers such as 0x12345678, 0 and 0xFFFFFFFF show that these functions hand the
    // version on without checking or raising it. Part 7 follows part 3, and -1 marks the end after
    // part 7.
    EXPECT_EQ(FX_GetNextPartID(3, 0x12345678), 7);
    EXPECT_EQ(FX_GetNextPartID(7, 0), -1);
    EXPECT_STREQ(FX_GetPartName(7, FRAMEWORK_VERSION), "Flute");
    FX_SetCurrentPartID(7, 0xFFFFFFFF);
    EXPECT_EQ(FX_GetCurrentPartID(FRAMEWORK_VERSION), 7);
    // The two added parts and part 0, the one current after a reset, make 3.
    EXPECT_EQ(FX_CountParts(FRAMEWORK_VERSION), 3);

    const std::vector<sim::Call> next = kit::callsOf("FX_GetNextPartID");
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].args, std::vector<int64_t>{3});
    EXPECT_EQ(next[0].version, 0x12345678u);
    EXPECT_EQ(next[1].version, 0u);
    const std::vector<sim::Call> set = kit::callsOf("FX_SetCurrentPartID");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args, std::vector<int64_t>{7});
    EXPECT_EQ(set[0].version, 0xFFFFFFFFu);
}

TEST_F(HostCalls, HostVersionIsKeptAsAnnouncedAndRefusesNothing) {
    EXPECT_EQ(versionAtLoad, 0x0F000200u);
    const uint32_t saved = RunningFinaleVersion;
    // The version is a process-wide variable, so its value is kept for the last line to put back.
    // Version 0 is stored as given, and the next call still reaches the host.
    SetFinaleFrameworkVersion(0);
    EXPECT_EQ(RunningFinaleVersion, 0u);
    EXPECT_EQ(FX_GetCurrentPartID(FRAMEWORK_VERSION), 0);
    EXPECT_EQ(sim::countCalls("FX_GetCurrentPartID"), 1);
    SetFinaleFrameworkVersion(0x1A000000);
    EXPECT_EQ(RunningFinaleVersion, 0x1A000000u);
    SetMinRequiredVersion(0xFFFFFFFF);
    EXPECT_EQ(RunningFinaleVersion, 0x1A000000u);
    // EXPECT checks let the test run on after a failure, so this line is reached and later tests
    // see the saved version again.
    SetFinaleFrameworkVersion(saved);
}

TEST_F(HostCalls, UnmatchedEndOrCancelNeverReachesTheHost) {
    EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 1);
    FX_CancelFinaleEdit(FRAMEWORK_VERSION);
    // A negative depth is treated like 0: both calls return without the host, and neither lowers
    // the count further, so it is still -3 at the end.
    FinaleEditDepth = -3;
    EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 1);
    FX_CancelFinaleEdit(FRAMEWORK_VERSION);
    EXPECT_EQ(FinaleEditDepth, -3);
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(HostCalls, BracketsCountWhatTheyOpenAndForward) {
    EXPECT_NE(FX_StartFinaleEdit("Split", 0x0F000200), 0);
    EXPECT_EQ(FinaleEditDepth, 1);
    EXPECT_EQ(sim::openEdits(), 1);
    EXPECT_NE(FX_StartFinaleEdit("Inner", 0x0F000200), 0);
    // The two starts bring the depth to 2, the cancel takes it to 1 and the end to 0. Cancel and
    // end each settle one level, the inner one first, and each reaches the host once.
    FX_CancelFinaleEdit(0x0F000200);
    EXPECT_EQ(FinaleEditDepth, 1);
    EXPECT_EQ(FX_EndFinaleEdit(0x0F000200), 1);
    EXPECT_EQ(FinaleEditDepth, 0);
    EXPECT_EQ(sim::openEdits(), 0);
    const std::vector<sim::Call> starts = kit::callsOf("FX_StartFinaleEdit");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].text, "Split");
    EXPECT_EQ(sim::countCalls("FX_CancelFinaleEdit"), 1);
    EXPECT_EQ(sim::countCalls("FX_EndFinaleEdit"), 1);
}

TEST_F(HostCalls, RefusedStartStillCountsAsOpen) {
    sim::failCall("FX_StartFinaleEdit", 1);
    EXPECT_EQ(FX_StartFinaleEdit("Split", FRAMEWORK_VERSION), 0);
    // The start counts although the host answered 0, so a caller that ends every edit it began
    // stays in balance without looking at the result.
    EXPECT_EQ(FinaleEditDepth, 1);
    // The host opened nothing, so it refuses the end; the count is settled anyway.
    EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 0);
    EXPECT_EQ(FinaleEditDepth, 0);
    EXPECT_EQ(sim::countCalls("FX_EndFinaleEdit"), 1);
}

struct DialogCase {
    uint32_t version;
    bool host;
};

// 0x0B01FFFF and 0x0B020000 are neighbours: the last version served by the fallback and the first
// one forwarded. 0 and 0xFFFFFFFF are the ends of the range.
const DialogCase dialogCases[] = {
    {0, false}, {0x0B01FFFF, false}, {0x0B020000, true}, {0x0F000200, true}, {0xFFFFFFFF, true}};

// The fallback must find the same control the platform finds. Only the POSIX
// stand-in can be given a control; Windows without a display has no windows.
platform::WindowHandle expectedControl(fxword dialog, fxword item) {
    return platform::GetDlgItem(reinterpret_cast<platform::WindowHandle>(dialog),
                                static_cast<int32_t>(item));
}

TEST_F(HostCalls, GetDlgCntlUsesTheHostOnlyAbove0x0B01FFFF) {
    int dialogObject = 0;
    const fxword dialog = reinterpret_cast<fxword>(&dialogObject);
#if !defined(_WIN32)
    int controlObject = 0;
    platform::script::setDlgItem(&dialogObject, 12, &controlObject);
#endif
    for (const DialogCase& c : dialogCases) {
        SCOPED_TRACE(c.version);
        sim::clearTrace();
        const fxword control = FX_GetDlgCntl(dialog, 12, c.version);
        if (c.host) {
            EXPECT_EQ(control, 0u); // the host has no dialogs
            ASSERT_EQ(sim::countCalls("FX_GetDlgCntl"), 1);
            EXPECT_EQ(sim::trace()[0].args, (std::vector<int64_t>{int64_t(dialog), 12}));
            EXPECT_EQ(sim::trace()[0].version, c.version);
        } else {
            EXPECT_EQ(control, reinterpret_cast<fxword>(expectedControl(dialog, 12)));
#if !defined(_WIN32)
            EXPECT_EQ(control, reinterpret_cast<fxword>(&controlObject));
#endif
            EXPECT_TRUE(sim::trace().empty());
        }
    }
}

TEST_F(HostCalls, ShowHideDlgItemUsesTheHostOnlyAbove0x0B01FFFF) {
    int dialogObject = 0;
    const fxword dialog = reinterpret_cast<fxword>(&dialogObject);
#if !defined(_WIN32)
    int controlObject = 0;
    platform::script::setDlgItem(&dialogObject, 4, &controlObject);
#endif
    for (const DialogCase& c : dialogCases) {
        SCOPED_TRACE(c.version);
        sim::clearTrace();
        // Show is 7 rather than 1 so that the two routes differ: the host gets the 7 unchanged,
        // the window gets 1.
        FX_ShowHideDlgItem(dialog, 4, 7, c.version);
        FX_ShowHideDlgItem(dialog, 4, 0, c.version);
        if (c.host) {
            const std::vector<sim::Call> calls = kit::callsOf("FX_ShowHideDlgItem");
            ASSERT_EQ(calls.size(), 2u);
            EXPECT_EQ(calls[0].args, (std::vector<int64_t>{int64_t(dialog), 4, 7}));
            EXPECT_EQ(calls[1].args, (std::vector<int64_t>{int64_t(dialog), 4, 0}));
            EXPECT_EQ(calls[0].version, c.version);
        } else {
            EXPECT_TRUE(sim::trace().empty());
        }
    }
#if !defined(_WIN32)
    // Two fallback versions, each showing (any nonzero show is 1) then hiding.
    const auto& shown = platform::script::showWindowCalls();
    ASSERT_EQ(shown.size(), 4u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].window, &controlObject);
        EXPECT_EQ(shown[i].command, i % 2 == 0 ? 1 : 0);
    }
#endif
}

TEST_F(HostCalls, AnalyzeChordNeverPassesAVersionBelow0x0B000000) {
    // given is the caller's version and seen the one the host must receive. Versions below the
    // limit are raised to it, so 0x0AFFFFFF arrives as 0x0B000000, while 0x0B000001, one above it,
    // passes unchanged.
    const struct {
        uint32_t given;
        uint32_t seen;
    } cases[] = {{0, 0x0B000000},
                 {0x0AFFFFFF, 0x0B000000},
                 {0x0B000000, 0x0B000000},
                 {0x0B000001, 0x0B000001},
                 {0x0F000200, 0x0F000200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        sim::clearTrace();
        FX_AnalyzeChord(11, 22, 33, c.given);
        ASSERT_EQ(sim::trace().size(), 1u);
        EXPECT_EQ(sim::trace()[0].args, (std::vector<int64_t>{11, 22, 33}));
        EXPECT_EQ(sim::trace()[0].version, c.seen);
    }
}

} // namespace
