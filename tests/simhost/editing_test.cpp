// Edit brackets with real undo, the document window and menu commands, as the
// plug-in reaches them through the host's exports.
#include <cstring>
#include <string>
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

// Sets up one document with records in the score, a record put under part 1, a font and a path.
// The undo tests compare the whole text of this document before and after a bracket, so a change
// that is not taken back shows up whatever kind of data it touched.
class EditingTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sim::put(kSOMS, 1, 0, {1, 1});
        sim::put(kSOMS, 2, 0, {2, 2});
        sim::addPart(1);
        // The kSOSS record is put while part 1 is current. The score must be current again
        // afterwards, because ChangeEverything starts its changes in whichever part it finds.
        sim::setCurrentPart(1);
        sim::put(kSOSS, 1, 0, {7});
        sim::setCurrentPart(0);
        sim::setFont(0, "Times");
        sim::setDocumentPath("C:\\a.musx");
    }
};

// Saves, creates and deletes in the score and in the part.
void ChangeEverything() {
    uint8_t data[2] = {9, 9};
    Block b = block(1, 0);
    FX_SaveEData(kSOMS, b.data(), data, 2, kVer);
    b = block(2, 0);
    FX_DeleteEData(kSOMS, b.data(), kVer);
    FX_SetCurrentPartID(1, kVer);
    b = block(0xFFFF, 0);
    FX_CreateEData(kSOSS, b.data(), data, 2, kVer);
    // Leaves the score current, as it was at the start.
    FX_SetCurrentPartID(0, kVer);
    // Set directly in the host and not through an export, so a cancel must take back such changes
    // as well.
    sim::setFont(3, "Arial");
}

TEST_F(EditingTest, CancelGivesBackEveryRecordOfTheDocument) {
    const std::string before = sim::documentText();
    ASSERT_NE(FX_StartFinaleEdit("Change", kVer), 0);
    ChangeEverything();
    // Without this check the test would also pass if ChangeEverything had changed nothing.
    ASSERT_NE(sim::documentText(), before);
    FX_CancelFinaleEdit(kVer);
    EXPECT_EQ(sim::documentText(), before);
    EXPECT_EQ(sim::openEdits(), 0);
    EXPECT_TRUE(sim::undoSteps().empty());
}

TEST_F(EditingTest, EndKeepsTheChangesAsOneNamedStep) {
    ASSERT_NE(FX_StartFinaleEdit("Change", kVer), 0);
    ChangeEverything();
    // Taken before the bracket ends, to show that ending it alters nothing by itself.
    const std::string changed = sim::documentText();
    EXPECT_EQ(FX_EndFinaleEdit(kVer), 1);
    EXPECT_EQ(sim::documentText(), changed);
    ASSERT_EQ(sim::undoSteps().size(), 1u);
    EXPECT_EQ(sim::undoSteps()[0].undoText, "Change");
    EXPECT_EQ(sim::undoSteps()[0].document, 1);
}

TEST_F(EditingTest, NestedBracketsUndoInnermostFirst) {
    const std::string original = sim::documentText();
    ASSERT_NE(FX_StartFinaleEdit("Outer", kVer), 0);
    sim::erase(kSOMS, 1, 0);
    // The state between the two erasures, which cancelling the inner bracket must bring back
    // exactly.
    const std::string outerOnly = sim::documentText();
    ASSERT_NE(FX_StartFinaleEdit("Inner", kVer), 0);
    sim::erase(kSOMS, 2, 0);
    EXPECT_EQ(sim::openEdits(), 2);
    FX_CancelFinaleEdit(kVer);
    EXPECT_EQ(sim::documentText(), outerOnly);
    ASSERT_NE(FX_StartFinaleEdit("Inner again", kVer), 0);
    sim::erase(kSOMS, 2, 0);
    EXPECT_EQ(FX_EndFinaleEdit(kVer), 1);
    // An inner bracket that ends makes no undo step of its own while the outer one is open.
    EXPECT_TRUE(sim::undoSteps().empty());
    // Also takes back the second erasure, although its own bracket has already ended.
    FX_CancelFinaleEdit(kVer);
    EXPECT_EQ(sim::documentText(), original);
    EXPECT_EQ(sim::openEdits(), 0);
    // With no bracket open, a cancel changes nothing and an end returns 0.
    FX_CancelFinaleEdit(kVer);
    EXPECT_EQ(FX_EndFinaleEdit(kVer), 0);
    EXPECT_EQ(sim::documentText(), original);
}

TEST_F(EditingTest, CancelRestoresTheDocumentTheBracketOpenedIn) {
    ASSERT_NE(FX_StartFinaleEdit("First", kVer), 0);
    sim::erase(kSOMS, 1, 0);
    const int16_t second = sim::addDocument();
    FX_SetCurrentEnigmaDocument(second, kVer);
    // Put into the second document while the first one's bracket is open. It must survive the
    // cancel, which restores only document 1 and leaves the second document current.
    sim::put(kSOMS, 5, 0, {5});
    FX_CancelFinaleEdit(kVer);
    EXPECT_EQ(sim::currentDocument(), second);
    EXPECT_TRUE(sim::get(kSOMS, 5, 0));
    sim::setCurrentDocument(1);
    EXPECT_TRUE(sim::get(kSOMS, 1, 0));
}

TEST_F(EditingTest, ALayoutRequestInsideACancelledEditIsStillCounted) {
    ASSERT_NE(FX_StartFinaleEdit("Layout", kVer), 0);
    FX_UpdateLayout(1, 0, kVer);
    FX_CancelFinaleEdit(kVer);
    // The count of layout requests is not part of what a cancel restores.
    EXPECT_EQ(sim::layoutRequests(0), 1);
}

TEST_F(EditingTest, WindowInformationFillsItsFieldsOnly) {
    sim::WindowInfo window;
    window.handle = 0x12345678;
    window.pageView = true;
    window.zoom = 150;
    window.page = 4;
    sim::setWindowInfo(window);
    // Filled with 0xCC, so a byte written outside the expected fields makes the comparison fail.
    std::vector<uint8_t> record(300, 0xCC);
    EXPECT_EQ(FX_GetCurrentWindowInfo(record.data(), kVer), 1);
    std::vector<uint8_t> expected(300, 0xCC);
    // The handle 0x12345678 with its lowest byte first.
    const uint8_t fields[] = {0x78, 0x56, 0x34, 0x12};
    std::memcpy(&expected[260], fields, 4);
    // Three 16-bit values follow at 268, 270 and 272: page view as 1, zoom 150 and page 4. Bytes
    // 264 to 267 keep their filling.
    expected[268] = 1;
    expected[269] = 0;
    expected[270] = 150;
    expected[271] = 0;
    expected[272] = 4;
    expected[273] = 0;
    EXPECT_EQ(record, expected);
    EXPECT_EQ(FX_GetCurrentWindowInfo(nullptr, kVer), 0);
    sim::failCall("FX_GetCurrentWindowInfo", 1);
    std::vector<uint8_t> untouched(300, 0xCC);
    EXPECT_EQ(FX_GetCurrentWindowInfo(untouched.data(), kVer), 0);
    EXPECT_EQ(untouched, std::vector<uint8_t>(300, 0xCC));
}

TEST_F(EditingTest, ScrollsAndMenuCommandsAreKept) {
    EXPECT_EQ(FX_ScrollTo(12, 3, kVer), 1);
    EXPECT_EQ(sim::windowInfo().scrolledMeasure, 12);
    EXPECT_EQ(sim::windowInfo().scrolledStaff, 3);
    sim::failCall("FX_ScrollTo", 1);
    EXPECT_EQ(FX_ScrollTo(20, 1, kVer), 0);
    // The failed scroll to measure 20 leaves the earlier target in place.
    EXPECT_EQ(sim::windowInfo().scrolledMeasure, 12);
    EXPECT_EQ(FX_ExecuteMenuItem(12106, kVer), 1);
    EXPECT_EQ(FX_ExecuteMenuItem(7, kVer), 1);
    EXPECT_EQ(sim::menuCommands(), (std::vector<int32_t>{12106, 7}));
    EXPECT_EQ(sim::trace().back().args, (std::vector<int64_t>{7}));
}

TEST_F(EditingTest, DocumentsWalkInOrderOrAsScripted) {
    sim::addDocument();
    sim::addDocument();
    EXPECT_EQ(sim::documents(), (std::vector<int16_t>{1, 2, 3}));
    // Scripted answers are handed out first, whatever document is passed in: 3, then 1. Once they
    // are used up the real order returns, so 1 is followed by 2.
    sim::scriptNextDocuments({3, 1}, false);
    EXPECT_EQ(FX_GetNextEnigmaDocument(0, kVer), 3);
    EXPECT_EQ(FX_GetNextEnigmaDocument(3, kVer), 1);
    EXPECT_EQ(FX_GetNextEnigmaDocument(1, kVer), 2);
    // With true the script repeats instead of running out, until clearHooks removes it.
    sim::scriptNextDocuments({2}, true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FX_GetNextEnigmaDocument(3, kVer), 2);
    sim::clearHooks();
    EXPECT_EQ(FX_GetNextEnigmaDocument(3, kVer), 0);
}

} // namespace
