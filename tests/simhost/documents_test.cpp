// Documents, parts, edit brackets and alerts as the plug-in sees them.
#include <string>
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

// The tests act on the host through its FX_ exports, and prepare or inspect its state through
// sim:: calls. The fixture adds nothing to HostTest, but the tests check absolute document
// numbers, part ids and trace positions, so each one needs to start from one document that holds
// only the score, with an empty trace.
class DocumentsTest : public HostTest {};

// Starts from the score's id 0 and feeds each id back in until the host answers -1. The limit of
// 20 ids ends the walk if the host ever went round in circles, so that fault shows as a wrong list
// and not as a hang.
std::vector<int16_t> walkParts() {
    std::vector<int16_t> seen{0};
    for (int16_t id = FX_GetNextPartID(0, kVer); id != -1 && seen.size() < 20;
         id = FX_GetNextPartID(id, kVer))
        seen.push_back(id);
    return seen;
}

TEST_F(DocumentsTest, AFreshHostHasDocumentOneWithTheScoreOnly) {
    EXPECT_EQ(FX_GetCurrentEnigmaDocument(kVer), 1);
    // The two walks end differently: 0 means no further document, but parts end with -1, since 0
    // is the score's own id.
    EXPECT_EQ(FX_GetNextEnigmaDocument(1, kVer), 0);
    EXPECT_EQ(FX_GetCurrentPartID(kVer), 0);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), -1);
    EXPECT_EQ(FX_CountParts(kVer), 1);
}

TEST_F(DocumentsTest, PartsWalkInAscendingOrderAndUnknownIdsGetTheNextHigher) {
    // Added out of order, so the expected 2, 4, 7 cannot come from insertion order.
    for (int16_t id : {7, 2, 4}) sim::addPart(id);
    EXPECT_EQ(walkParts(), (std::vector<int16_t>{0, 2, 4, 7}));
    // The id passed in need not exist: 3 leads to 4, and a negative id leads to the score.
    EXPECT_EQ(FX_GetNextPartID(3, kVer), 4);
    EXPECT_EQ(FX_GetNextPartID(-5, kVer), 0);
    EXPECT_EQ(FX_CountParts(kVer), 4);
}

TEST_F(DocumentsTest, SetCurrentPartIgnoresAnUnknownPart) {
    sim::addPart(2);
    FX_SetCurrentPartID(2, kVer);
    EXPECT_EQ(FX_GetCurrentPartID(kVer), 2);
    FX_SetCurrentPartID(9, kVer);
    EXPECT_EQ(FX_GetCurrentPartID(kVer), 2);
}

TEST_F(DocumentsTest, PartNamesAreStableTexts) {
    sim::addPart(1);
    sim::setPartName(1, "Flute");
    const char* name = FX_GetPartName(1, kVer);
    sim::addPart(5); // more parts must not move the text
    // Compares the addresses, not the texts, since a plug-in may hold on to the pointer.
    EXPECT_EQ(FX_GetPartName(1, kVer), name);
    EXPECT_STREQ(name, "Flute");
    EXPECT_STREQ(FX_GetPartName(0, kVer), "Score");
    // A part without a set name gets one made from its id, while an unknown part gets an empty
    // text and not a null pointer.
    EXPECT_STREQ(FX_GetPartName(5, kVer), "Part 5");
    EXPECT_STREQ(FX_GetPartName(8, kVer), "");
}

TEST_F(DocumentsTest, EachDocumentHasItsOwnRecordsAndParts) {
    sim::put(kSOMS, 1, 0, {1});
    const int16_t second = sim::addDocument();
    EXPECT_EQ(second, 2);
    EXPECT_EQ(FX_GetNextEnigmaDocument(1, kVer), 2);
    EXPECT_EQ(FX_GetNextEnigmaDocument(0, kVer), 1);
    EXPECT_EQ(FX_SetCurrentEnigmaDocument(2, kVer), 1);
    EXPECT_FALSE(sim::get(kSOMS, 1, 0));
    // An unknown document is refused with 0 and document 2 stays current.
    EXPECT_EQ(FX_SetCurrentEnigmaDocument(5, kVer), 0);
    EXPECT_EQ(FX_GetCurrentEnigmaDocument(kVer), 2);
}

TEST_F(DocumentsTest, DocumentPathFillsTheBufferOnlyWhenThereIsOne) {
    char buffer[260] = "untouched";
    EXPECT_EQ(FX_GetDocumentPath(1, buffer, kVer), 0);
    EXPECT_STREQ(buffer, "untouched");
    // 300 characters do not fit in 260 bytes, so 259 are kept and the last byte ends the text.
    sim::setDocumentPath(std::string(300, 'p'));
    EXPECT_EQ(FX_GetDocumentPath(1, buffer, kVer), 1);
    EXPECT_EQ(std::string(buffer), std::string(259, 'p'));
}

TEST_F(DocumentsTest, EditBracketsCountAndAnUnmatchedEndIsRefused) {
    EXPECT_EQ(FX_EndFinaleEdit(kVer), 0);
    EXPECT_NE(FX_StartFinaleEdit("Start", kVer), 0);
    EXPECT_NE(FX_StartFinaleEdit("Inner", kVer), 0);
    EXPECT_EQ(sim::openEdits(), 2);
    // Closes the inner bracket only, which leaves the outer one for the next call to end.
    FX_CancelFinaleEdit(kVer);
    EXPECT_EQ(FX_EndFinaleEdit(kVer), 1);
    EXPECT_EQ(sim::openEdits(), 0);
    // Entry 0 is the refused end at the top, as refused calls are traced too.
    EXPECT_EQ(sim::trace()[1].text, "Start");
}

TEST_F(DocumentsTest, AlertsAreRecordedWithTheirVersion) {
    FX_AlertMessage(0, 1, 0, "first", kVer);
    FX_AlertMessage(0, 0, 0, nullptr, 0x0B000000);
    EXPECT_EQ(sim::alerts(), (std::vector<std::string>{"first", ""}));
    EXPECT_EQ(sim::trace().back().version, 0x0B000000u);
}

TEST_F(DocumentsTest, ForwardOnlyFunctionsRecordTheirArguments) {
    EXPECT_EQ(FX_GetMaxLayers(kVer), 4);
    EXPECT_NE(FX_GetShowLayer(3, kVer), 0);
    EXPECT_EQ(FX_GetShowLayer(4, kVer), 0);
    FX_AnalyzeChord(11, 12, 13, 0x0B000000);
    FX_ShowHideDlgItem(21, 22, 1, kVer);
    const auto& t = sim::trace();
    // The three layer queries take entries 0 to 2, so the two calls under test are entries 3 and
    // 4.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[3].args, (std::vector<int64_t>{11, 12, 13}));
    EXPECT_EQ(t[3].version, 0x0B000000u);
    EXPECT_EQ(t[4].args, (std::vector<int64_t>{21, 22, 1}));
}

TEST_F(DocumentsTest, NoCellHasAnEntryFrame) {
    EXPECT_EQ(FX_LoadTGF(0, 1, 2, 0, 1, kVer), nullptr);
    EXPECT_EQ(sim::trace().back().args, (std::vector<int64_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(FX_GetTGFDuration(nullptr, kVer), 0);
}

TEST_F(DocumentsTest, FaultsGiveEachFunctionsFailureResult) {
    sim::addPart(1);
    // Each fault is used up by one call, which is why the same walk succeeds at the end of the
    // test.
    sim::failCall("FX_GetNextPartID", 1);
    sim::failCall("FX_GetCurrentPartID", 1);
    sim::failCall("FX_SetCurrentPartID", 1);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), -1);
    EXPECT_EQ(FX_GetCurrentPartID(kVer), -1);
    FX_SetCurrentPartID(1, kVer);
    EXPECT_EQ(sim::currentPart(), 0);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), 1);
}

TEST_F(DocumentsTest, AFunctionFailsForGoodFromItsNthCall) {
    sim::addPart(1);
    sim::failCallsFrom("FX_GetNextPartID", 2);
    sim::failCall("FX_GetNextPartID", 1);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), -1); // the one-off fault
    for (int call = 2; call <= 5; ++call) EXPECT_EQ(FX_GetNextPartID(0, kVer), -1) << call;
    EXPECT_EQ(FX_GetCurrentPartID(kVer), 0); // other functions still answer
    sim::clearFaults();
    EXPECT_EQ(FX_GetNextPartID(0, kVer), 1);
}

TEST_F(DocumentsTest, AFaultCanTakeTheNextCallWithIt) {
    sim::addPart(1);
    sim::failCallAndTheNext("FX_GetNextPartID", 2);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), 1);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), -1);
    EXPECT_EQ(FX_GetCurrentPartID(kVer), -1); // the call right after it
    EXPECT_EQ(FX_GetCurrentPartID(kVer), 0);
    EXPECT_EQ(FX_GetNextPartID(0, kVer), 1);
}

} // namespace
