#include <vector>

#include "framework/parts.h"
#include "layoutfixture.h"

namespace {

class PartsTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        sim::addPart(3);
        sim::addPart(7);
        sim::setCurrentPart(3);
    }
};

std::vector<int16_t> IdsOf(FCParts& parts) {
    std::vector<int16_t> ids;
    for (int i = 0; i < parts.GetCount(); ++i)
        ids.push_back(static_cast<FCPart*>(parts.GetItemAt(i))->GetID());
    return ids;
}

// Records what part the host had current during each call.
class CurrentPartRecorder : public FCIteratorHandler {
public:
    explicit CurrentPartRecorder(int stopAt = -1) : _stopAt(stopAt) {}
    bool Iterate(__FCBase* element) override {
        FCPart* part = static_cast<FCPart*>(element);
        seen.push_back(sim::currentPart());
        saved.push_back(part->GetSavedPartID());
        return static_cast<int>(seen.size()) != _stopAt;
    }
    std::vector<int16_t> seen;
    std::vector<int16_t> saved;

private:
    int _stopAt;
};

using SinglePartTest = LayoutTest;

TEST_F(SinglePartTest, ScoreAloneGivesOnePart) {
    FCParts parts;
    parts.LoadAll();
    EXPECT_EQ(IdsOf(parts), (std::vector<int16_t>{0}));
    FCPart* score = static_cast<FCPart*>(parts.GetItemAt(0));
    EXPECT_STREQ(score->ClassName(), "FCPart");
    EXPECT_EQ(score->GetDocumentID(), sim::currentDocument());
    EXPECT_EQ(score->GetSavedPartID(), -1);
}

TEST_F(PartsTest, LoadAllFollowsTheHostsWalk) {
    FCParts parts;
    parts.LoadAll();
    EXPECT_EQ(IdsOf(parts), (std::vector<int16_t>{0, 3, 7}));
    // Reloading replaces the list rather than adding to it.
    parts.LoadAll();
    EXPECT_EQ(parts.GetCount(), 3);
}

TEST_F(PartsTest, ForEachWithScopeMakesEachPartCurrentAndRestores) {
    FCParts parts;
    parts.LoadAll();
    CurrentPartRecorder recorder;
    EXPECT_EQ(parts.ForEachWithScope(&recorder), 3);
    EXPECT_EQ(recorder.seen, (std::vector<int16_t>{0, 3, 7}));
    EXPECT_EQ(recorder.saved, (std::vector<int16_t>{3, 3, 3}));
    EXPECT_EQ(sim::currentPart(), 3);
    for (int i = 0; i < parts.GetCount(); ++i)
        EXPECT_EQ(static_cast<FCPart*>(parts.GetItemAt(i))->GetSavedPartID(), -1);
}

TEST_F(PartsTest, StopOnTheSecondPartRestoresAndCountsOne) {
    FCParts parts;
    parts.LoadAll();
    CurrentPartRecorder recorder(2);
    EXPECT_EQ(parts.ForEachWithScope(&recorder), 1);
    EXPECT_EQ(recorder.seen, (std::vector<int16_t>{0, 3}));
    EXPECT_EQ(sim::currentPart(), 3);
}

TEST_F(PartsTest, PartOfAnotherDocumentIsVisitedWithoutSwitching) {
    FCParts parts;
    parts.LoadAll();
    int16_t other = sim::addDocument();
    ASSERT_TRUE(sim::setCurrentDocument(other));
    sim::clearTrace();
    CurrentPartRecorder recorder;
    EXPECT_EQ(parts.ForEachWithScope(&recorder), 3);
    EXPECT_EQ(sim::countCalls("FX_SetCurrentPartID"), 0);
    EXPECT_EQ(recorder.saved, (std::vector<int16_t>{-1, -1, -1}));
}

TEST_F(PartsTest, GetCurrentFindsTheHostsCurrentPart) {
    FCParts parts;
    parts.LoadAll();
    FCPart* current = parts.GetCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetID(), 3);
    EXPECT_EQ(current, parts.GetItemAt(1));

    sim::addPart(9);
    ASSERT_TRUE(sim::setCurrentPart(9));
    EXPECT_EQ(parts.GetCurrent(), nullptr);
}

TEST_F(PartsTest, NameDependsOnTheHostVersion) {
    sim::setPartName(7, "Flute");
    FCPart part(7);
    RunningFinaleVersion = 0x10000000;
    EXPECT_STREQ(part.GetName()->GetCString(), "Not available (due to a bug)");
    RunningFinaleVersion = 0x11000000;
    EXPECT_STREQ(part.GetName()->GetCString(), "Flute");
    // Refreshed on every call.
    sim::setPartName(7, "Oboe");
    EXPECT_STREQ(part.GetName()->GetCString(), "Oboe");
}

TEST_F(PartsTest, IdentityIsPartAndDocument) {
    FCPart a(3), b(3), c(7);
    EXPECT_TRUE(a.IsIdentical(&b));
    EXPECT_FALSE(a.IsIdentical(&c));
    int16_t other = sim::addDocument();
    ASSERT_TRUE(sim::setCurrentDocument(other));
    FCPart elsewhere(3);
    EXPECT_FALSE(a.IsIdentical(&elsewhere));
}

// Hosts whose walk never answers -1 must not make the list endless.
struct HostileWalk {
    const char* name;
    std::vector<int16_t> answers;
    bool forever;
    std::vector<int16_t> parts;
};

class PartsHostileWalk : public PartsTest, public ::testing::WithParamInterface<HostileWalk> {};

TEST_P(PartsHostileWalk, EndsAtTheFirstRepeatedId) {
    const HostileWalk& c = GetParam();
    sim::scriptNextPartIDs(c.answers, c.forever);
    FCParts parts;
    parts.LoadAll();
    EXPECT_EQ(IdsOf(parts), c.parts);
}

const HostileWalk kHostileWalks[] = {
    {"cycle", {3, 7}, true, {0, 3, 7}},
    {"stuck", {5}, true, {0, 5}},
    {"repeatBeforeEnd", {1, 1, -1}, false, {0, 1}},
    {"backToTheScore", {4, 0, 4}, false, {0, 4}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PartsHostileWalk, ::testing::ValuesIn(kHostileWalks), ByName());

// Every 16-bit id but the end mark, then round again: the longest walk a
// host can make without repeating itself.
TEST_F(PartsTest, LongestWalkWithoutRepeatEnds) {
    std::vector<int16_t> answers;
    for (int32_t id = 1; id <= 32767; ++id) answers.push_back(static_cast<int16_t>(id));
    for (int32_t id = -32768; id <= -2; ++id) answers.push_back(static_cast<int16_t>(id));
    sim::scriptNextPartIDs(answers, true);
    FCParts parts;
    parts.LoadAll();
    ASSERT_EQ(parts.GetCount(), 65535);
    EXPECT_EQ(static_cast<FCPart*>(parts.GetItemAt(65534))->GetID(), -2);
}

}  // namespace
