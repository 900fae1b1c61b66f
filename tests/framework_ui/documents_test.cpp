// The open documents and the walk that edits each one in its own undoable step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/ui/documents.h"
#include "hostbinding/finalepdk.h"
#include "simhost/simhost.h"

namespace {

// Type tag under which the tests store and look up a measure record.
const uint32_t kMeasureTag = 0x534F4D53;

// Three open documents with paths, the second one current.
class DocumentsTest : public ::testing::Test {
protected:
    // The order matters, because a path goes to whichever document is current: the first gets a
    // short one, the second none, and the third 300 characters. Document 2 is made current last,
    // so a walk that ended on the first or last document without restoring would be noticed.
    void SetUp() override {
        sim::reset();
        sim::setDocumentPath("C:\\Scores\\first.musx");
        sim::setCurrentDocument(sim::addDocument());
        sim::setCurrentDocument(sim::addDocument());
        sim::setDocumentPath(std::string(300, 'p'));
        sim::setCurrentDocument(2);
    }
};

class Handler : public FCIteratorHandler {
public:
    explicit Handler(std::function<bool(FCDocument*)> onEach) : _onEach(std::move(onEach)) {}
    // The cast has no check, so this handler belongs only on lists that hold FCDocument objects.
    // Returning false stops the walk.
    bool Iterate(__FCBase* element) override { return _onEach(static_cast<FCDocument*>(element)); }

private:
    std::function<bool(FCDocument*)> _onEach;
};

// What the host showed the handler when it was called for one document.
struct Visit {
    int16_t document;
    int16_t current;
    // Edits open at the moment of the call: 1 means that the walk had opened this document's edit
    // and closed the one before it.
    int32_t openEdits;
    bool operator==(const Visit& o) const {
        return document == o.document && current == o.current && openEdits == o.openEdits;
    }
};

// Gives the document numbers in list order, so one comparison checks both content and order. Empty
// slots are not handled here: a null item would be dereferenced.
std::vector<int16_t> Numbers(FCDocuments& documents) {
    std::vector<int16_t> numbers;
    for (int32_t i = 0; i < documents.GetCount(); ++i)
        numbers.push_back(static_cast<FCDocument*>(documents.GetItemAt(i))->GetID());
    return numbers;
}

// Lookups go to the current document, so this one is made current for the read and the former one
// put back. Without that, a check here would upset later expectations about the current document.
bool HasMeasureIn(int16_t document) {
    const int16_t current = sim::currentDocument();
    sim::setCurrentDocument(document);
    const bool has = sim::get(kMeasureTag, 1, 0).has_value();
    sim::setCurrentDocument(current);
    return has;
}

TEST_F(DocumentsTest, LoadAllListsEveryOpenDocumentWithItsPath) {
    FCDocuments documents;
    documents.LoadAll();
    EXPECT_STREQ(documents.ClassName(), "FCDocuments");
    ASSERT_EQ(Numbers(documents), (std::vector<int16_t>{1, 2, 3}));
    FCDocument* first = static_cast<FCDocument*>(documents.GetItemAt(0));
    EXPECT_STREQ(first->ClassName(), "FCDocument");
    EXPECT_STREQ(first->GetPath(), "C:\\Scores\\first.musx");
    // A document without a path gives an empty string, not null.
    EXPECT_STREQ(static_cast<FCDocument*>(documents.GetItemAt(1))->GetPath(), "");
    // The path of 300 characters comes back cut to its first 259.
    EXPECT_EQ(std::string(static_cast<FCDocument*>(documents.GetItemAt(2))->GetPath()),
              std::string(259, 'p'));
    for (const auto& call : sim::trace()) EXPECT_EQ(call.version, FRAMEWORK_VERSION) << call.fn;
    // A document keeps the framework's identity test, which tells no two
    // objects apart; only parts compare what they address.
    FCDocument again(1);
    EXPECT_TRUE(first->IsIdentical(&again));
    // Item 1 is document 2 while the other object is document 1, and they still count as
    // identical.
    EXPECT_TRUE(documents.GetItemAt(1)->IsIdentical(&again));
    // Loading again replaces the content: appending would give 6 items.
    documents.LoadAll();
    EXPECT_EQ(documents.GetCount(), 3);
}

TEST_F(DocumentsTest, ADocumentListThatNeverEndsGivesEachDocumentOnce) {
    // The numbers come in the host's order and are not sorted. A repeat is dropped, so {3, 3}
    // gives {3}, and a negative number such as -4 is listed like the others.
    for (const auto& answers : std::vector<std::vector<int16_t>>{{2, 3, 1}, {3, 3}, {-4, 2}}) {
        sim::scriptNextDocuments(answers, true);
        FCDocuments documents;
        documents.LoadAll();
        std::vector<int16_t> expected;
        for (int16_t number : answers)
            if (std::find(expected.begin(), expected.end(), number) == expected.end())
                expected.push_back(number);
        EXPECT_EQ(Numbers(documents), expected);
        sim::clearHooks();
    }
}

TEST_F(DocumentsTest, ScopedWalkEditsEachDocumentAndRestoresTheCurrentOne) {
    FCDocuments documents;
    documents.LoadAll();
    std::vector<Visit> visits;
    Handler handler([&](FCDocument* document) {
        // The visit is noted before anything is written, so it shows the state in which the walk
        // calls its handler.
        visits.push_back({document->GetID(), sim::currentDocument(), sim::openEdits()});
        sim::put(kMeasureTag, 1, 0, std::vector<uint8_t>(26, 0));
        return true;
    });
    EXPECT_EQ(documents.ForEachWithScope(&handler, "Mark pieces"), 3);
    // In each visit the current document equals the one handed over, and the count stays at 1
    // instead of climbing to 3, so the edits follow one another and do not nest.
    EXPECT_EQ(visits, (std::vector<Visit>{{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}));
    EXPECT_EQ(sim::currentDocument(), 2);
    EXPECT_EQ(sim::openEdits(), 0);
    EXPECT_EQ(FinaleEditDepth, 0);
    const auto steps = sim::undoSteps();
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < steps.size(); ++i) {
        // Steps are listed in the order of the walk, one per document, so index 0 belongs to
        // document 1.
        EXPECT_EQ(steps[i].document, static_cast<int16_t>(i + 1));
        EXPECT_EQ(steps[i].undoText, "Mark pieces");
        EXPECT_TRUE(HasMeasureIn(static_cast<int16_t>(i + 1)));
    }
}

TEST_F(DocumentsTest, AHandlerThatStopsEndsItsEditAndRestoresTheCurrentOne) {
    FCDocuments documents;
    documents.LoadAll();
    // The handler writes first and answers afterwards, so document 2 is already changed when the
    // walk is told to stop.
    Handler handler([&](FCDocument* document) {
        sim::put(kMeasureTag, 1, 0, std::vector<uint8_t>(26, 0));
        return document->GetID() != 2;
    });
    // The result counts the documents whose handler returned true. Document 2 was edited but
    // stopped the walk, which leaves 1.
    EXPECT_EQ(documents.ForEachWithScope(&handler, nullptr), 1);
    EXPECT_EQ(sim::currentDocument(), 2);
    EXPECT_EQ(sim::openEdits(), 0);
    EXPECT_EQ(FinaleEditDepth, 0);
    const auto steps = sim::undoSteps();
    // Stopping does not roll back: document 2 keeps its change and its own undo step.
    ASSERT_EQ(steps.size(), 2u);
    // A null undo text is replaced by this default.
    EXPECT_EQ(steps[0].undoText, "Plug-in Edit");
    EXPECT_EQ(steps[1].undoText, "Plug-in Edit");
    EXPECT_TRUE(HasMeasureIn(1));
    EXPECT_TRUE(HasMeasureIn(2));
    EXPECT_FALSE(HasMeasureIn(3));
    // Restoring document 2 is the last host call, even though the walk stopped there.
    EXPECT_EQ(sim::trace().back().fn, "FX_SetCurrentEnigmaDocument");
    EXPECT_EQ(sim::trace().back().args, (std::vector<int64_t>{2}));
}

// Each document's edit is ended while the document is still current, and only
// then is the document from before made current again.
TEST_F(DocumentsTest, ScopedWalkCallsTheHostInOrderForEachDocument) {
    FCDocuments documents;
    documents.LoadAll();
    Handler handler([](FCDocument* document) { return document->GetID() != 3; });
    // Drops the calls recorded before the walk, since the trace is compared from its first entry
    // and by its exact length.
    sim::clearTrace();
    // Document 3 stops the walk and is not counted, yet it still gets its full set of five calls.
    EXPECT_EQ(documents.ForEachWithScope(&handler, "Renumber"), 2);
    struct Expected {
        const char* fn;
        std::vector<int64_t> args;
        const char* text;
    };
    std::vector<Expected> expected;
    // Five calls for each of three documents make 15. The walk asks for the current document anew
    // each time and goes back to 2 before moving on.
    for (int64_t document : {1, 2, 3}) {
        expected.push_back({"FX_GetCurrentEnigmaDocument", {}, ""});
        expected.push_back({"FX_SetCurrentEnigmaDocument", {document}, ""});
        expected.push_back({"FX_StartFinaleEdit", {}, "Renumber"});
        expected.push_back({"FX_EndFinaleEdit", {}, ""});
        expected.push_back({"FX_SetCurrentEnigmaDocument", {2}, ""});
    }
    const auto& trace = sim::trace();
    // Must be an assertion that ends the test, because the loop indexes both lists by the trace's
    // length.
    ASSERT_EQ(trace.size(), expected.size());
    for (size_t i = 0; i < trace.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(trace[i].fn, expected[i].fn);
        EXPECT_EQ(trace[i].args, expected[i].args);
        EXPECT_EQ(trace[i].text, expected[i].text);
        EXPECT_EQ(trace[i].version, FRAMEWORK_VERSION);
    }
}

TEST_F(DocumentsTest, ScopedWalkSkipsEmptySlotsAndNeedsAHandler) {
    FCDocuments documents;
    // The empty slot is neither passed to the handler nor counted, so two slots give a result of
    // 1.
    documents.Add(nullptr);
    documents.Add(new FCDocument(3));
    std::vector<int16_t> seen;
    Handler handler([&](FCDocument* document) {
        seen.push_back(document->GetID());
        return true;
    });
    EXPECT_EQ(documents.ForEachWithScope(&handler, "Edit"), 1);
    EXPECT_EQ(seen, (std::vector<int16_t>{3}));
    // Cleared so that the last check sees the call without a handler alone, which must return
    // before it touches the host.
    sim::clearTrace();
    EXPECT_EQ(documents.ForEachWithScope(nullptr, "Edit"), 0);
    EXPECT_TRUE(sim::trace().empty());
}

} // namespace
