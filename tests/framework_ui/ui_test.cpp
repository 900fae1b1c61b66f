// Alerts, menu commands, redraws and window queries as the host and the user
// see them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/fcstring.h"
#include "framework/ui/ui.h"
#include "hostbinding/finalepdk.h"
#include "simhost/simhost.h"
#include "tests/framework_ui/alertcapture.h"
#ifndef _WIN32
#include "platform/posix_script.h"
#endif

namespace {

// The results Win32 gives for a message box's buttons, spelled out here because windows.h is not
// available on every platform the tests run on.
const int32_t kOk = 1;
const int32_t kCancel = 2;
const int32_t kYes = 6;
const int32_t kNo = 7;

class UITest : public ::testing::Test {
protected:
    // Resetting the capture also discards unused answers. One left in the queue would be taken by
    // the next test's box and shift every answer after it.
    void SetUp() override {
        sim::reset();
        alertcapture::reset();
    }
};

// One alert call with what its box must show. The answer is the button result queued for the box,
// which these alerts hand back unchanged.
struct AlertCase {
    const char* name;
    std::function<int32_t(FCUI&)> show;
    const char* text;
    const char* caption;
    uint32_t style;
    int32_t answer;
};

// The list owns the strings until the process ends, so the returned pointers stay valid in alert
// calls. Growing the list moves the owning pointers, not the strings themselves.
FCString* Text(const char* text) {
    static std::vector<std::unique_ptr<FCString>> kept;
    kept.push_back(std::make_unique<FCString>());
    kept.back()->SetCString(text);
    return kept.back().get();
}

class AlertTest : public UITest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(AlertTest, ShowsItsCaptionAndStyleAndReturnsTheAnswer) {
    const AlertCase& c = GetParam();
    FCUI ui;
    // Has to come before the alert: the box is answered while the call runs, and without a queued
    // answer the Windows capture would end it with IDOK.
    alertcapture::answerNext(c.answer);
    // Where boxes cannot open, resultFor gives the value a failed box returned to the probe, so
    // the same check holds there.
    EXPECT_EQ(c.show(ui), alertcapture::resultFor(c.answer));
    const auto& shown = alertcapture::shown();
    if (!alertcapture::boxesOpen()) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(shown[0].caption, c.caption);
    // The Windows capture reads the text and caption from the dialog but not the style, and marks
    // it unknown.
    if (shown[0].styleKnown) {
        EXPECT_EQ(shown[0].style, c.style);
    }
}

// A null caption becomes "Error" or "Information" according to the kind of alert, and stays empty
// for a neutral one. The string forms must give the same boxes as the plain text forms. Two cases
// answer with cancel, so an alert that returned OK regardless would fail.
INSTANTIATE_TEST_SUITE_P(
    EveryForm,
    AlertTest,
    ::testing::Values(
        AlertCase{"ErrorWithCaption",
                  [](FCUI& ui) { return ui.AlertError("Disk full", "Saving"); },
                  "Disk full",
                  "Saving",
                  0x10,
                  kOk},
        AlertCase{"ErrorDefaultCaption",
                  [](FCUI& ui) { return ui.AlertError("Disk full", nullptr); },
                  "Disk full",
                  "Error",
                  0x10,
                  kOk},
        AlertCase{"InfoDefaultCaption",
                  [](FCUI& ui) { return ui.AlertInfo("Done", nullptr); },
                  "Done",
                  "Information",
                  0x40,
                  kCancel},
        AlertCase{"NeutralDefaultCaptionIsEmpty",
                  [](FCUI& ui) { return ui.AlertNeutral("Plain", nullptr); },
                  "Plain",
                  "",
                  0x00,
                  kOk},
        AlertCase{"ErrorStrings",
                  [](FCUI& ui) { return ui.AlertError(Text("Bad staff"), Text("Staves")); },
                  "Bad staff",
                  "Staves",
                  0x10,
                  kOk},
        AlertCase{"InfoStringsDefaultCaption",
                  [](FCUI& ui) { return ui.AlertInfo(Text("Info text"), nullptr); },
                  "Info text",
                  "Information",
                  0x40,
                  kOk},
        AlertCase{"NeutralStrings",
                  [](FCUI& ui) { return ui.AlertNeutral(Text("N"), Text("Caption")); },
                  "N",
                  "Caption",
                  0x00,
                  kCancel}),
    [](const ::testing::TestParamInfo<AlertCase>& info) { return std::string(info.param.name); });

// The mapping expected of the yes/no alert, for use where no box opens: 6 gives 0, 7 gives 1 and
// anything else 2. A failure value of 0 therefore counts as 2, not as yes.
int32_t YesNoResult(int32_t boxResult) { return boxResult == kYes ? 0 : boxResult == kNo ? 1 : 2; }

TEST_F(UITest, YesNoTellsYesNoAndEverythingElseApart) {
    struct Case {
        int32_t answer;
        int32_t result; // where boxes open
    };
    // OK is not an answer to this question, so it falls in with cancel under 2.
    for (const Case& c : {Case{kYes, 0}, Case{kNo, 1}, Case{kCancel, 2}, Case{kOk, 2}}) {
        // Each round starts empty. Otherwise the boxes of earlier rounds would add up and the size
        // check below would fail from the second round on.
        alertcapture::reset();
        alertcapture::answerNext(c.answer);
        FCUI ui;
        const int32_t expected =
            alertcapture::boxesOpen() ? c.result : YesNoResult(alertcapture::resultFor(c.answer));
        EXPECT_EQ(ui.AlertYesNo("Go on?", nullptr), expected) << "answer " << c.answer;
        if (!alertcapture::boxesOpen()) continue;
        ASSERT_EQ(alertcapture::shown().size(), 1u);
        // The default caption here is the one error alerts use.
        EXPECT_EQ(alertcapture::shown()[0].caption, "Error");
        if (alertcapture::shown()[0].styleKnown) {
            EXPECT_EQ(alertcapture::shown()[0].style, 4u);
        }
    }
}

TEST_F(UITest, AStringAlertWithoutTextShowsNothing) {
    FCUI ui;
    // The cast selects the FCString overload, since a bare nullptr would fit the plain text one as
    // well. The result 0 matches none of the button results above.
    EXPECT_EQ(ui.AlertError(static_cast<FCString*>(nullptr), Text("Caption")), 0);
    EXPECT_EQ(ui.AlertInfo(static_cast<FCString*>(nullptr), nullptr), 0);
    EXPECT_EQ(ui.AlertNeutral(static_cast<FCString*>(nullptr), nullptr), 0);
    EXPECT_TRUE(alertcapture::shown().empty());
}

#ifndef _WIN32
// Only the scripted platform records a box's owner. The address of a local variable serves as the
// window, because it is compared and never used as a real one.
TEST_F(UITest, AlertsBelongToTheActiveWindow) {
    int window = 0;
    platform::script::setActiveWindow(&window);
    FCUI ui;
    ui.AlertInfo("Owned", "Caption");
    ASSERT_EQ(platform::script::shownMessages().size(), 1u);
    EXPECT_EQ(platform::script::shownMessages()[0].owner, &window);
}

// The first attempt uses 0x30, and 0xFFFFFFFF follows only if that fails. With answers {false,
// true} both values are recorded and the result is true; with {false, false} there is no third
// attempt and the result is false.
TEST_F(UITest, BeepFallsBackToTheSimpleBeep) {
    struct Case {
        std::vector<bool> answers;
        bool result;
        std::vector<uint32_t> beeps;
    };
    for (const Case& c : {Case{{true}, true, {0x30}},
                          Case{{false, true}, true, {0x30, 0xFFFFFFFF}},
                          Case{{false, false}, false, {0x30, 0xFFFFFFFF}}}) {
        // Clears the recorded beeps of the previous case, which would otherwise precede this one's
        // in the comparison.
        platform::script::reset();
        for (bool answer : c.answers) platform::script::queueBeepResult(answer);
        FCUI ui;
        EXPECT_EQ(ui.Beep(), c.result);
        EXPECT_EQ(platform::script::beeps(), c.beeps);
    }
}
#endif

TEST_F(UITest, OnlyTheKnownMenuCommandReachesTheHost) {
    FCUI ui;
    EXPECT_TRUE(ui.MenuCommand(FCUI::MENUCMD_12106));
    EXPECT_EQ(sim::menuCommands(), (std::vector<int32_t>{12106}));
    EXPECT_EQ(sim::trace().back().version, FRAMEWORK_VERSION);
    // The raw number 12106 is refused as well: the host's command number is not the enumerator's
    // own value, so casting a host number to the enum does not work.
    for (int32_t unknown : {1, 12106, -1}) {
        EXPECT_FALSE(ui.MenuCommand(static_cast<FCUI::MENU_COMMANDS>(unknown)));
    }
    // Still 1, so the three refused values were turned away before reaching the host.
    EXPECT_EQ(sim::countCalls("FX_ExecuteMenuItem"), 1);
    // A known command that the host rejects is reported as false too.
    sim::failCall("FX_ExecuteMenuItem", 1);
    EXPECT_FALSE(ui.MenuCommand(FCUI::MENUCMD_12106));
}

TEST_F(UITest, RedrawAsksForTheWholeDocument) {
    for (uint16_t measure = 1; measure <= 4; ++measure)
        sim::put(0x534F4D53, measure, 0, std::vector<uint8_t>(26, 0));
    // The selection ends at measure 2 while the document runs to 4, so a redraw of the selection
    // alone would fail the comparison below.
    sim::setSelection(sim::Region{0, 1, 2, 0, 0, 1, 2, 0x7FFFFFFF});
    FCUI ui;
    ui.RedrawDocument();
    const auto& trace = sim::trace();
    // Exactly two calls, in this order: the region must be fetched before it can be passed on.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].fn, "FX_GetCurERegions");
    EXPECT_EQ(trace[1].fn, "FX_RedrawMusic");
    const sim::Region whole = sim::wholeDocument();
    EXPECT_EQ(trace[1].args,
              (std::vector<int64_t>{whole.startList,
                                    whole.startSlot,
                                    whole.startMeasure,
                                    whole.startPos,
                                    whole.endList,
                                    whole.endSlot,
                                    whole.endMeasure,
                                    whole.endPos}));
    EXPECT_EQ(whole.endMeasure, 4);
    for (const auto& call : trace) EXPECT_EQ(call.version, FRAMEWORK_VERSION);
}

// The window the simulated host describes, whether it answers at all, and what the four queries
// must then return.
struct WindowCase {
    const char* name;
    sim::WindowInfo window;
    bool answered;
    bool pageView;
    int32_t page;
    int32_t zoom;
    uintptr_t handle;
};

class WindowQueryTest : public UITest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowQueryTest, AnswersFromTheHostOrFallsBack) {
    const WindowCase& c = GetParam();
    sim::setWindowInfo(c.window);
    // Each query below asks the host once, so all four calls have to fail. One left out would let
    // its query answer from the window and miss the fallback.
    if (!c.answered)
        for (int32_t nth = 1; nth <= 4; ++nth) sim::failCall("FX_GetCurrentWindowInfo", nth);
    FCUI ui;
    EXPECT_EQ(ui.IsPageView(), c.pageView);
    EXPECT_EQ(ui.GetCurrentPage(), c.page);
    EXPECT_EQ(ui.GetZoomLevel(), c.zoom);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ui.GetDocumentWindow()), c.handle);
    // Four queries make four host calls: no answer is kept from one query to the next.
    EXPECT_EQ(sim::countCalls("FX_GetCurrentWindowInfo"), 4);
    for (const auto& call : sim::trace()) EXPECT_EQ(call.version, FRAMEWORK_VERSION);
}

// In scroll view the page is 0 although the host reports 3. A null handle does not spoil the other
// answers. Without an answer the results are no page view, page 0, zoom 100 and a null window,
// whatever the window really holds.
INSTANTIATE_TEST_SUITE_P(
    Views,
    WindowQueryTest,
    ::testing::Values(
        WindowCase{
            "ScrollView", {0x00020004, false, 150, 3, 1, 1}, true, false, 0, 150, 0x00020004},
        WindowCase{"PageView", {0x00020004, true, 75, 3, 1, 1}, true, true, 3, 75, 0x00020004},
        WindowCase{"NullHandle", {0, true, 100, 2, 1, 1}, true, true, 2, 100, 0},
        WindowCase{"NoAnswer", {0x00020004, true, 75, 3, 1, 1}, false, false, 0, 100, 0}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// When no scroll is expected, the last field is not looked at.
struct ScrollCase {
    const char* name;
    std::vector<uint16_t> staves; // the staff records the document has
    int32_t staff;                // asked for
    bool scrolls;
    int16_t scrolledStaff;
};

class MoveToMeasureTest : public UITest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(MoveToMeasureTest, ScrollsToTheStaffOrTheFirstThatExists) {
    const ScrollCase& c = GetParam();
    // Creates a blank record for each staff, which is enough for the search to find it.
    for (uint16_t staff : c.staves) sim::put(0x534F4953, staff, 0, std::vector<uint8_t>(114, 0));
    FCUI ui;
    ui.MoveToMeasure(12, c.staff);
    // Ends the test on a mismatch, because the checks below read the last traced call and take it
    // to be the scroll.
    ASSERT_EQ(sim::countCalls("FX_ScrollTo"), c.scrolls ? 1 : 0);
    if (!c.scrolls) return;
    EXPECT_EQ(sim::trace().back().args, (std::vector<int64_t>{12, c.scrolledStaff}));
    EXPECT_EQ(sim::trace().back().version, FRAMEWORK_VERSION);
    EXPECT_EQ(sim::windowInfo().scrolledMeasure, 12);
    EXPECT_EQ(sim::windowInfo().scrolledStaff, c.scrolledStaff);
}

// A staff other than 0 is used as given, even without a record: 3 is taken though only 1 and 2
// exist. Staff 0 means a search for the lowest existing staff, which stops after 101: {101, 102}
// scrolls to 101, but {102} finds nothing and nothing scrolls.
INSTANTIATE_TEST_SUITE_P(Staves,
                         MoveToMeasureTest,
                         ::testing::Values(ScrollCase{"GivenStaffIsTaken", {1, 2}, 3, true, 3},
                                           ScrollCase{"FirstStaff", {1, 2}, 0, true, 1},
                                           ScrollCase{"FirstStaffDeleted", {2, 5}, 0, true, 2},
                                           ScrollCase{"LastStaffTried", {101, 102}, 0, true, 101},
                                           ScrollCase{"NoStaffAmongThoseTried", {102}, 0, false, 0},
                                           ScrollCase{"NoStaffAtAll", {}, 0, false, 0}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
