#include <new>
#include <vector>

#include "framework/core/fcstring.h"
#include "framework/layout/parts.h"
#include "tests/framework_layout/layoutfixture.h"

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

    // Part 0 of another document is not this list's part 0.
    ASSERT_TRUE(sim::setCurrentPart(0));
    EXPECT_EQ(parts.GetCurrent(), parts.GetItemAt(0));
    int16_t other = sim::addDocument();
    ASSERT_TRUE(sim::setCurrentDocument(other));
    EXPECT_EQ(sim::currentPart(), 0);
    EXPECT_EQ(parts.GetCurrent(), nullptr);
}

// Adds part 7 to the list while the first part is visited.
class GrowingList : public FCIteratorHandler {
public:
    explicit GrowingList(FCParts* parts) : _parts(parts) {}
    bool Iterate(__FCBase* element) override {
        seen.push_back(sim::currentPart());
        if (static_cast<FCPart*>(element)->GetID() == 0) _parts->Add(new FCPart(7));
        return true;
    }
    std::vector<int16_t> seen;

private:
    FCParts* _parts;
};

TEST_F(PartsTest, PartsAddedDuringTheWalkAreVisited) {
    FCParts parts;
    parts.Add(new FCPart(0));
    GrowingList handler(&parts);
    EXPECT_EQ(parts.ForEachWithScope(&handler), 2);
    EXPECT_EQ(handler.seen, (std::vector<int16_t>{0, 7}));
    EXPECT_EQ(sim::currentPart(), 3);
}

// Walks the same list again from inside each call of the outer walk.
class NestedWalk : public FCIteratorHandler {
public:
    explicit NestedWalk(FCParts* parts) : _parts(parts) {}
    bool Iterate(__FCBase*) override {
        CurrentPartRecorder inner;
        _parts->ForEachWithScope(&inner);
        seen.push_back(inner.seen);
        after.push_back(sim::currentPart());
        return true;
    }
    std::vector<std::vector<int16_t>> seen;
    std::vector<int16_t> after;

private:
    FCParts* _parts;
};

// The inner walk does not switch to the part the outer walk made current,
// but restores the part saved for it; the outer walk then has nothing left
// to restore. Either way the part current before the walks is current after.
TEST_F(PartsTest, NestedWalkLeavesTheOuterPartCurrent) {
    FCParts parts;
    parts.LoadAll();
    NestedWalk handler(&parts);
    EXPECT_EQ(parts.ForEachWithScope(&handler), 3);
    EXPECT_EQ(handler.seen, (std::vector<std::vector<int16_t>>{{0, 3, 7}, {0, 3, 7}, {0, 3, 7}}));
    EXPECT_EQ(handler.after, (std::vector<int16_t>{3, 3, 3}));
    EXPECT_EQ(sim::currentPart(), 3);
}

TEST_F(PartsTest, EveryHostCallCarriesTheFrameworkVersion) {
    RunningFinaleVersion = 0x11000000;
    FCParts parts;
    parts.LoadAll();
    CurrentPartRecorder recorder;
    parts.ForEachWithScope(&recorder);
    parts.GetCurrent();
    static_cast<FCPart*>(parts.GetItemAt(2))->GetName();
    ASSERT_GE(sim::trace().size(), 15u);
    for (const sim::Call& call : sim::trace()) EXPECT_EQ(call.version, 0x0F000200u) << call.fn;
}

struct NameCase {
    const char* name;
    uint32_t version;
    bool hostNames;
};

class PartName : public PartsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PartName, DependsOnTheHostVersion) {
    const NameCase& c = GetParam();
    RunningFinaleVersion = c.version;
    sim::setPartName(7, "Flute");
    FCPart part(7);
    FCString* name = part.GetName();
    EXPECT_STREQ(name->GetCString(), c.hostNames ? "Flute" : "Not available (due to a bug)");
    // Refreshed on every call, in the part's own string.
    sim::setPartName(7, "Oboe");
    EXPECT_EQ(part.GetName(), name);
    EXPECT_STREQ(name->GetCString(), c.hostNames ? "Oboe" : "Not available (due to a bug)");
    EXPECT_EQ(sim::countCalls("FX_GetPartName"), c.hostNames ? 2 : 0);
}

const NameCase kNames[] = {
    {"frameworkHost", 0x0F000200, false},
    {"host16", 0x10000000, false},
    {"lastWithoutNames", 0x10FFFFFF, false},
    {"firstWithNames", 0x11000000, true},
    {"newerHost", 0x7FFFFFFF, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PartName, ::testing::ValuesIn(kNames), ByName());

TEST_F(PartsTest, IdentityIsPartAndDocument) {
    FCPart a(3), b(3), c(7);
    EXPECT_TRUE(a.IsIdentical(&b));
    EXPECT_FALSE(a.IsIdentical(&c));
    int16_t other = sim::addDocument();
    ASSERT_TRUE(sim::setCurrentDocument(other));
    FCPart elsewhere(3);
    EXPECT_FALSE(a.IsIdentical(&elsewhere));
    // Anything but a part is another thing, null included.
    FCString notAPart;
    EXPECT_FALSE(a.IsIdentical(&notAPart));
    EXPECT_FALSE(a.IsIdentical(nullptr));
}

// The list takes any framework object; a walk visits only its parts.
TEST_F(PartsTest, WalksSkipWhatIsNotAPart) {
    FCParts parts;
    parts.Add(new FCString);
    parts.Add(new FCPart(3));
    parts.Add(new FCPart(7));
    CurrentPartRecorder handler;
    EXPECT_EQ(parts.ForEachWithScope(&handler), 2);
    EXPECT_EQ(handler.seen, (std::vector<int16_t>{3, 7}));
    EXPECT_EQ(parts.GetCurrent(), parts.GetItemAt(1));
    EXPECT_EQ(sim::currentPart(), 3);
}

// One refused host call about the current part, at each place a walk makes
// one: the walk still visits every part, the part the user worked in is
// current afterwards, and no part stays marked as switched to, which a later
// walk would take for a switch of its own.
struct PartCallFault {
    const char* name;
    const char* fn;
    int32_t nth;
};

const PartCallFault kPartCallFaults[] = {
    {"firstAskForTheCurrentPart", "FX_GetCurrentPartID", 1},
    {"laterAskForTheCurrentPart", "FX_GetCurrentPartID", 2},
    {"lastAskForTheCurrentPart", "FX_GetCurrentPartID", 3},
    {"switchBackFromTheScore", "FX_SetCurrentPartID", 2},
    {"switchBackFromTheLastPart", "FX_SetCurrentPartID", 6},
    {"documentAskBeforeASwitchBack", "FX_GetCurrentEnigmaDocument", 2},
};

class PartsRefusedCall : public PartsTest, public ::testing::WithParamInterface<PartCallFault> {};

TEST_P(PartsRefusedCall, TheUsersPartIsCurrentAfterTheWalk) {
    FCParts parts;
    parts.LoadAll();
    sim::failCall(GetParam().fn, GetParam().nth);
    CurrentPartRecorder handler;
    EXPECT_EQ(parts.ForEachWithScope(&handler), 3);
    EXPECT_EQ(handler.seen.size(), 3u);
    EXPECT_EQ(sim::currentPart(), 3);
    for (int i = 0; i < parts.GetCount(); ++i)
        EXPECT_EQ(static_cast<FCPart*>(parts.GetItemAt(i))->GetSavedPartID(), -1) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, PartsRefusedCall, ::testing::ValuesIn(kPartCallFaults), ByName());

// A host without FX_GetCurrentPartID answers -1 every time: the walk cannot
// know where the user was, and ends in the score rather than a linked part.
TEST_F(PartsTest, AHostThatCannotNameTheCurrentPartEndsInTheScore) {
    FCParts parts;
    parts.LoadAll();
    for (int32_t nth = 1; nth <= 7; ++nth) sim::failCall("FX_GetCurrentPartID", nth);
    CurrentPartRecorder handler;
    EXPECT_EQ(parts.ForEachWithScope(&handler), 3);
    EXPECT_EQ(handler.seen, (std::vector<int16_t>{0, 3, 7}));
    EXPECT_EQ(sim::currentPart(), 0);
}

// A handler that runs out of memory: the exception passes, the part does not stay.
class ThrowingHandler : public FCIteratorHandler {
public:
    bool Iterate(__FCBase* element) override {
        if (static_cast<FCPart*>(element)->GetID() == 7) throw std::bad_alloc();
        return true;
    }
};

TEST_F(PartsTest, AnExceptionLeavesTheUsersPartCurrent) {
    FCParts parts;
    parts.LoadAll();
    ThrowingHandler handler;
    EXPECT_THROW(parts.ForEachWithScope(&handler), std::bad_alloc);
    EXPECT_EQ(sim::currentPart(), 3);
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

// The IDs first to last, then the answers after them.
std::vector<int16_t> Counting(int16_t first, int16_t last, std::vector<int16_t> after) {
    std::vector<int16_t> ids;
    for (int16_t id = first; id <= last; ++id) ids.push_back(id);
    ids.insert(ids.end(), after.begin(), after.end());
    return ids;
}

// A walk of a few parts and a longer one remember what they saw in different
// ways; the cases around 16 parts repeat on either side of that change.
const HostileWalk kHostileWalks[] = {
    {"cycle", {3, 7}, true, {0, 3, 7}},
    {"stuck", {5}, true, {0, 5}},
    {"repeatBeforeEnd", {1, 1, -1}, false, {0, 1}},
    {"backToTheScore", {4, 0, 4}, false, {0, 4}},
    {"sixteenPartsThenAnEarlyOne", Counting(1, 15, {3}), true, Counting(0, 15, {})},
    {"seventeenPartsThenAnEarlyOne", Counting(1, 16, {2}), true, Counting(0, 16, {})},
    {"seventeenPartsThenTheLast", Counting(1, 16, {16}), true, Counting(0, 16, {})},
    {"fortyPartsThenALateOne", Counting(1, 39, {30, 31}), true, Counting(0, 39, {})},
    {"fortyPartsThenTheEnd", Counting(1, 39, {-1}), false, Counting(0, 39, {})},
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

} // namespace
