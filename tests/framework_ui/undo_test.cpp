// Undoable edits: what stands, what the host rolls back, and how brackets nest.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/core/fcstring.h"
#include "framework/layout/measure.h"
#include "framework/layout/staffsystems.h"
#include "framework/ui/undo.h"
#include "hostbinding/finalepdk.h"
#include "simhost/simhost.h"

namespace {

const uint32_t kMeasureTag = 0x534F4D53;
const uint32_t kSystemTag = 0x534F5353;

// A score with a linked part, measures and systems in both, so an edit can
// touch shared and per-part records.
const char* const kDocument = R"({
  "format": "kx-document", "version": 1,
  "measures": [{"measure": 1}, {"measure": 2, "barline": 1}, {"measure": 3}],
  "parts": [
    {"id": 0, "systems": [{"system": 1, "firstMeasure": 1, "endMeasure": 4, "indent": 72}]},
    {"id": 1, "name": "Flute",
     "systems": [{"system": 1, "firstMeasure": 1, "endMeasure": 3},
                 {"system": 2, "firstMeasure": 3, "endMeasure": 4}]}
  ]
})";

class Edit : public __FCUndoBlockHandler {
public:
    explicit Edit(std::function<bool()> body) : _body(std::move(body)) {}
    bool Execute() override {
        ++runs;
        return _body();
    }
    int runs = 0;

private:
    std::function<bool()> _body;
};

// Changes a measure, deletes one, creates a system in the part and changes the
// score's system: every kind of change an edit can make.
bool ChangeEverything() {
    FCMeasure measure;
    measure.Load(2);
    measure.SetBarline(FCMeasure::BARLINE_STYLES(5));
    measure.Save();
    FCMeasure last;
    last.Load(3);
    last.DeleteData();
    sim::setCurrentPart(1);
    FCStaffSystem system;
    system.Load(2);
    system.SaveAs(3);
    sim::setCurrentPart(0);
    FCStaffSystem first;
    first.Load(1);
    first.SetIndent(0);
    first.Save();
    return true;
}

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        ASSERT_TRUE(sim::readDocumentText(kDocument, "undo.json").ok);
        text.SetCString("Set barlines");
    }
    // A start the host refuses still counts in the binding; each test leaves
    // the count as it found it.
    void TearDown() override { FinaleEditDepth = 0; }

    FCString text;
};

TEST_F(UndoTest, AnEditThatFailsLeavesTheDocumentByteIdentical) {
    const std::string before = sim::documentText();
    Edit edit([] { return !ChangeEverything(); });
    FCUndoBlock block;
    EXPECT_FALSE(block.Execute(&edit, &text));
    EXPECT_EQ(edit.runs, 1);
    EXPECT_EQ(sim::documentText(), before);
    EXPECT_EQ(sim::countCalls("FX_CancelFinaleEdit"), 1);
    EXPECT_EQ(sim::countCalls("FX_EndFinaleEdit"), 0);
    EXPECT_EQ(sim::openEdits(), 0);
    EXPECT_EQ(FinaleEditDepth, 0);
    EXPECT_TRUE(sim::undoSteps().empty());
}

TEST_F(UndoTest, AnEditThatStandsIsOneUndoableStep) {
    const std::string before = sim::documentText();
    Edit edit(ChangeEverything);
    FCUndoBlock block;
    EXPECT_TRUE(block.Execute(&edit, &text));
    EXPECT_NE(sim::documentText(), before);
    EXPECT_FALSE(sim::get(kMeasureTag, 3, 0));
    sim::setCurrentPart(1);
    EXPECT_TRUE(sim::get(kSystemTag, 3, 0));
    EXPECT_EQ(sim::countCalls("FX_EndFinaleEdit"), 1);
    EXPECT_EQ(sim::countCalls("FX_CancelFinaleEdit"), 0);
    const auto steps = sim::undoSteps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].undoText, "Set barlines");
    EXPECT_EQ(steps[0].document, 1);
    for (const auto& call : sim::trace()) {
        if (call.fn.find("FinaleEdit") != std::string::npos) {
            EXPECT_EQ(call.version, FRAMEWORK_VERSION) << call.fn;
        }
    }
    EXPECT_EQ(FinaleEditDepth, 0);
}

TEST_F(UndoTest, ARefusedStartRunsNothing) {
    const std::string before = sim::documentText();
    sim::failCall("FX_StartFinaleEdit", 1);
    Edit edit(ChangeEverything);
    FCUndoBlock block;
    EXPECT_FALSE(block.Execute(&edit, &text));
    EXPECT_EQ(edit.runs, 0);
    EXPECT_EQ(sim::documentText(), before);
    EXPECT_EQ(sim::countCalls("FX_EndFinaleEdit") + sim::countCalls("FX_CancelFinaleEdit"), 0);
    EXPECT_FALSE(block.Execute(nullptr, &text));
    EXPECT_FALSE(block.Execute(&edit, nullptr));
    EXPECT_EQ(edit.runs, 0);
}

// An inner block rolls back only its own changes; the outer one decides
// about everything inside it, and only the outer one makes an undo step.
TEST_F(UndoTest, NestedBlocksRollBackWhatTheyHold) {
    struct Case {
        const char* name;
        bool innerStands, outerStands;
        bool outerChangeKept, innerChangeKept;
    };
    for (const Case& c : {Case{"InnerFails", false, true, true, false},
                          Case{"OuterFails", true, false, false, false},
                          Case{"BothStand", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        sim::reset();
        ASSERT_TRUE(sim::readDocumentText(kDocument, "undo.json").ok);
        FCString innerText;
        innerText.SetCString("Inner");
        Edit inner([&] {
            sim::erase(kMeasureTag, 1, 0);
            return c.innerStands;
        });
        Edit outer([&] {
            sim::erase(kMeasureTag, 2, 0);
            FCUndoBlock block;
            block.Execute(&inner, &innerText);
            return c.outerStands;
        });
        FCUndoBlock block;
        EXPECT_EQ(block.Execute(&outer, &text), c.outerStands);
        EXPECT_EQ(!sim::get(kMeasureTag, 2, 0), c.outerChangeKept);
        EXPECT_EQ(!sim::get(kMeasureTag, 1, 0), c.innerChangeKept);
        EXPECT_EQ(sim::openEdits(), 0);
        EXPECT_EQ(FinaleEditDepth, 0);
        EXPECT_EQ(sim::undoSteps().size(), c.outerStands ? 1u : 0u);
    }
}

// The binding's count of open brackets and the host's own stay the same at
// every step, and a close with nothing open never reaches the host.
TEST_F(UndoTest, BindingAndHostCountTheSameBrackets) {
    enum Step { Start, End, Cancel };
    struct Case {
        Step step;
        int32_t open;
        int32_t hostCalls; // of the step's function so far
    };
    const Case steps[] = {{Start, 1, 1},
                          {Start, 2, 2},
                          {End, 1, 1},
                          {Cancel, 0, 1},
                          {End, 0, 1},
                          {Cancel, 0, 1},
                          {Start, 1, 3},
                          {End, 0, 2}};
    const char* const names[] = {"FX_StartFinaleEdit", "FX_EndFinaleEdit", "FX_CancelFinaleEdit"};
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(i);
        const Case& c = steps[i];
        switch (c.step) {
        case Start: EXPECT_NE(FX_StartFinaleEdit("Step", FRAMEWORK_VERSION), 0); break;
        case End: EXPECT_EQ(FX_EndFinaleEdit(FRAMEWORK_VERSION), 1); break;
        case Cancel: FX_CancelFinaleEdit(FRAMEWORK_VERSION); break;
        }
        EXPECT_EQ(FinaleEditDepth, c.open);
        EXPECT_EQ(sim::openEdits(), c.open);
        EXPECT_EQ(sim::countCalls(names[c.step]), c.hostCalls);
    }
    EXPECT_EQ(sim::undoSteps().size(), 1u);
}

} // namespace
