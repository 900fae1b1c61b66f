#include <memory>
#include <string>
#include <vector>

#include "framework/notation/categorydef.h"
#include "framework/notation/expression.h"
#include "framework/layout/measure.h"
#include "framework/notation/midiexpression.h"
#include "framework/notation/stafflist.h"
#include "framework/notation/textexpressiondef.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

const uint32_t kAssignment = FCExpression::kTag;
// In mode order: entry 0 serves mode 1 and entry 3 serves mode 4. The mode table and the
// visibility fixture below rely on this order.
const uint32_t kFamilies[] = {0x6F744443, 0x6F746463, 0x6F74494F, 0x6F74696F};

// Puts the definition at byte 0, the staff at 8, the flags at 10 and the staff list at 14. The
// other bytes keep the pattern, so the record is not blank outside the fields under test.
Bytes Assignment(uint16_t definition, int16_t staff, uint16_t flags, uint16_t list) {
    Bytes record = Pattern(24);
    Put16(record, 0, definition);
    Put16(record, 8, static_cast<uint16_t>(staff));
    Put16(record, 10, flags);
    Put16(record, 14, list);
    return record;
}

// Numbers the incidences from 0 without gaps, because a reader takes the first missing incidence
// as the end of the list.
void PutStaffList(uint32_t family, uint16_t list, std::vector<int16_t> staves) {
    for (size_t i = 0; i < staves.size(); ++i) {
        Bytes record(2);
        Put16(record, 0, static_cast<uint16_t>(staves[i]));
        sim::put(family, list, static_cast<uint16_t>(i), record);
    }
}

// Attempts that find no record count too, which is how the tests see where a walk stopped.
int32_t LoadsOf(uint32_t tag) {
    int32_t n = 0;
    for (const sim::Call& call : sim::trace())
        if (call.fn == "FX_LoadEData" && call.args[0] == tag) ++n;
    return n;
}

using ExpressionTest = LayoutTest;

// Names, tags, versions and record sizes the host and callers know these
// classes by.
TEST_F(ExpressionTest, ClassesAnswerTheirNamesTagsAndSizes) {
    FCTextExpressionDef definition;
    FCExpression expression;
    FCStaffListElement element;
    FCMidiExpression midi;
    FCCategoryDef category;
    const struct {
        __FCBaseData* object;
        const char* name;
        uint32_t tag;
        uint32_t version;
        bool dynamic;
        int32_t size; // DataSizeLoad of a fixed record; dynamic ones ask the host
    } table[] = {
        {&definition, "FCTextExpressionDef", 0x534F4454, 0x0F000000, true, 0},
        {&expression, "FCExpression", 0x534F4459, 0x0F000200, false, 24},
        {&element, "FCStaffListElement", 0x6F744443, 0x0F000200, false, 2},
        {&midi, "FCMidiExpression", 0x64744D45, 0x0F000200, false, 10},
        {&category, "FCCategoryDef", 0x534F4344, 0x0F000200, false, 98},
    };
    for (const auto& c : table) {
        EXPECT_STREQ(c.object->ClassName(), c.name);
        EXPECT_EQ(c.object->Tag(), c.tag) << c.name;
        EXPECT_EQ(c.object->EnigmaVersion(), c.version) << c.name;
        EXPECT_EQ(c.object->IsDynamicSize(), c.dynamic) << c.name;
        if (!c.dynamic) {
            EXPECT_EQ(c.object->DataSizeLoad(), c.size) << c.name;
        }
        std::unique_ptr<__FCBaseData> made(c.object->CreateObject());
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_STREQ(made->ClassName(), c.name);
    }
    FCExpressions expressions;
    FCStaffListElements list;
    EXPECT_STREQ(expressions.ClassName(), "FCExpressions");
    EXPECT_STREQ(list.ClassName(), "FCStaffListElements");
    // Unlike an assignment, which has its 24 bytes from the start, a staff-list element made by
    // its collection holds no record yet.
    std::unique_ptr<FCStaffListElement> listed(list.CreateElement());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->GetLoadedSize(), 0) << "filled by its first load";
}

TEST_F(ExpressionTest, NewAssignmentIsAZeroRecordReadyToPlace) {
    FCExpression expression;
    EXPECT_STREQ(expression.ClassName(), "FCExpression");
    EXPECT_EQ(expression.GetLoadedSize(), 24);
    const auto* p = static_cast<const uint8_t*>(expression.GetDataPtr());
    EXPECT_EQ(Bytes(p, p + 24), Zeros(24));
    FCExpressions expressions;
    std::unique_ptr<FCExpression> element(expressions.CreateElement());
    EXPECT_EQ(element->GetLoadedSize(), 24);
    EXPECT_STREQ(expressions.ClassName(), "FCExpressions");
}

TEST_F(ExpressionTest, DefinitionOfATextExpressionAndNoneOfAShape) {
    // Incidence 0 names the stored definition 12, incidence 1 carries flag 0x2000 and so is a
    // shape, and incidence 2 names definition 99, which is not stored.
    sim::put(FCTextExpressionDef::kTag, 12, 0, Pattern(40));
    sim::put(kAssignment, 3, 0, Assignment(12, 1, 0x0000, 0));
    sim::put(kAssignment, 3, 1, Assignment(12, 1, 0x2000, 0));
    sim::put(kAssignment, 3, 2, Assignment(99, 1, 0x0000, 0));
    FCExpression expression;

    ASSERT_TRUE(expression.Load(3, 0));
    std::unique_ptr<FCTextExpressionDef> def(expression.CreateTextExpressionDef());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetLoadedSize(), 40);
    EXPECT_EQ(def->GetItemNo(), 12);

    ASSERT_TRUE(expression.Load(3, 1));
    EXPECT_TRUE(expression.IsShape());
    // Drops the load above from the trace, so that the zero count proves a shape is turned away
    // before the host is asked.
    sim::clearTrace();
    EXPECT_EQ(expression.CreateTextExpressionDef(), nullptr);
    EXPECT_EQ(sim::trace().size(), 0u);

    // A definition the host does not have comes back without a record.
    ASSERT_TRUE(expression.Load(3, 2));
    std::unique_ptr<FCTextExpressionDef> missing(expression.CreateTextExpressionDef());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->DataSizeSave(), 0);
}

// A null definition and one without a number are refused, and a refusal must leave both the shape
// flag and number 7 as they were. A loaded definition hands its item number, 21, to the
// assignment.
TEST_F(ExpressionTest, AssigningADefinitionClearsTheShapeFlag) {
    FCExpression expression;
    expression.SetShape(true);
    expression.SetDefinitionNumber(7);
    EXPECT_FALSE(expression.AssignTextExpressionDef(nullptr));
    FCTextExpressionDef unnumbered;
    EXPECT_FALSE(expression.AssignTextExpressionDef(&unnumbered));
    EXPECT_TRUE(expression.IsShape());
    EXPECT_EQ(expression.GetDefinitionNumber(), 7);

    sim::put(FCTextExpressionDef::kTag, 21, 0, Zeros(36));
    FCTextExpressionDef def;
    ASSERT_TRUE(def.Load(21));
    EXPECT_TRUE(expression.AssignTextExpressionDef(&def));
    EXPECT_FALSE(expression.IsShape());
    EXPECT_EQ(expression.GetDefinitionNumber(), 21);
}

TEST_F(ExpressionTest, PlacingInACellMarksTheMeasureAndAppendsAnIncidence) {
    sim::put(FCMeasure::kTag, 4, 0, Zeros(26));
    // Takes incidence 0 beforehand, so the new assignment has to land at incidence 1 and the
    // object has to know that number afterwards.
    sim::put(kAssignment, 4, 0, Assignment(1, 2, 0, 0));
    FCExpression expression;
    expression.SetDefinitionNumber(5);
    expression.SetStaffListNumber(3);
    FCCell cell(4, 7);
    ASSERT_TRUE(expression.SaveNewToCell(&cell));

    EXPECT_EQ(expression.GetMeasure(), 4);
    EXPECT_EQ(expression.GetBlockWord(1), 1);
    // Definition 5 and staff 7 are the sole nonzero words expected. Staff list 3, set above, would
    // sit at byte 14, so placing must have cleared it.
    Bytes placed = Zeros(24);
    Put16(placed, 0, 5);
    Put16(placed, 8, 7);
    EXPECT_EQ(Stored(kAssignment, 4, 1), placed);
    EXPECT_EQ(Word(Stored(FCMeasure::kTag, 4), 0x0A), 0x4000);
}

// The measure is marked and saved before the assignment is created; a refused
// measure save does not stop the placement, a refused create is the result.
TEST_F(ExpressionTest, PlacingSavesTheMarkedMeasureThenCreates) {
    // `measureWord` is the measure's word at 0x0A after the attempt. A refused save leaves it 0
    // though the assignment is placed; a refused create comes after the save, so the mark 0x4000
    // stays although nothing was placed.
    const struct {
        const char* refused;
        bool placed;
        uint16_t measureWord;
    } table[] = {
        {nullptr, true, 0x4000}, {"FX_SaveEData", true, 0}, {"FX_CreateEData", false, 0x4000}};
    for (const auto& c : table) {
        const std::string name = c.refused ? c.refused : "none refused";
        // Empties the host for the next row; the marked measure and the assignment of the row
        // before would otherwise spoil its checks.
        sim::reset();
        sim::put(FCMeasure::kTag, 4, 0, Zeros(26));
        if (c.refused) sim::failCall(c.refused, 1);
        FCExpression expression;
        expression.SetDefinitionNumber(5);
        FCCell cell(4, 7);
        sim::clearTrace();
        EXPECT_EQ(expression.SaveNewToCell(&cell), c.placed) << name;
        std::vector<std::string> calls;
        for (const sim::Call& call : sim::trace())
            calls.push_back(call.fn + " " + std::to_string(call.args[0]));
        const std::vector<std::string> expected = {
            "FX_LoadEData " + std::to_string(FCMeasure::kTag),
            "FX_SaveEData " + std::to_string(FCMeasure::kTag),
            "FX_CreateEData " + std::to_string(kAssignment),
        };
        EXPECT_EQ(calls, expected) << name;
        const sim::Call& create = sim::trace().back();
        EXPECT_EQ(create.args[1], 4) << name << ": the cell's measure";
        EXPECT_EQ(create.args[2], 0xFFFF) << name << ": the host picks the incidence";
        EXPECT_EQ(Word(Stored(FCMeasure::kTag, 4), 0x0A), c.measureWord) << name;
        EXPECT_EQ(sim::get(kAssignment, 4, 0).has_value(), c.placed) << name;
    }
}

// Measure 9 is not stored, and the second call has no cell at all. Both must fail before a create
// or a save reaches the host.
TEST_F(ExpressionTest, PlacingInAMissingMeasureWritesNothing) {
    FCExpression expression;
    FCCell cell(9, 1);
    sim::clearTrace();
    EXPECT_FALSE(expression.SaveNewToCell(&cell));
    EXPECT_FALSE(expression.SaveNewToCell(nullptr));
    EXPECT_TRUE(sim::keys(kAssignment).empty());
    EXPECT_TRUE(sim::keys(FCMeasure::kTag).empty());
    EXPECT_EQ(sim::countCalls("FX_CreateEData"), 0);
    EXPECT_EQ(sim::countCalls("FX_SaveEData"), 0);
}

TEST_F(ExpressionTest, ModesChooseTheStaffListFamily) {
    const struct {
        int mode;
        uint32_t tag;
    } table[] = {{0, 0},
                 {1, kFamilies[0]},
                 {2, kFamilies[1]},
                 {3, kFamilies[2]},
                 {4, kFamilies[3]},
                 {5, 0},
                 {-1, 0}};
    for (const auto& c : table) {
        EXPECT_EQ(FCStaffListElement::ModeTag(c.mode), c.tag) << c.mode;
        FCStaffListElement element;
        // Modes outside 1 to 4 give tag 0, and a custom tag of 0 counts as none, so the element
        // falls back to the first family.
        element.SetCustomTag(FCStaffListElement::ModeTag(c.mode));
        EXPECT_EQ(element.Tag(), c.tag ? c.tag : kFamilies[0]) << c.mode;
    }
}

struct VisibilityCase {
    const char* name;
    int16_t staff;
    int mode;
    bool visible;
    // Host loads of staff-list records: a list is read whole, up to the
    // incidence after its last staff, which is asked twice before the walk
    // believes the list ends there.
    int32_t listLoads;
};

class Visibility : public ExpressionTest, public ::testing::WithParamInterface<VisibilityCase> {
protected:
    // The same list numbers exist in all four families with different staves, so reading the wrong
    // family or the wrong list shows up as a wrong answer.
    void SetUp() override {
        ExpressionTest::SetUp();
        // List 6 holds staves 2 and 3 in 'otDC', staff 4 in 'otdc', 5 in
        // 'otIO' and 6 in 'otio'; list 7, which the expression does not
        // name, holds staff 8 everywhere.
        PutStaffList(kFamilies[0], 6, {2, 3});
        PutStaffList(kFamilies[1], 6, {4});
        PutStaffList(kFamilies[2], 6, {5});
        PutStaffList(kFamilies[3], 6, {6});
        for (uint32_t family : kFamilies) PutStaffList(family, 7, {8});
    }
};

TEST_P(Visibility, AttachedStaffOrTheListOfTheModesFamily) {
    const VisibilityCase& c = GetParam();
    // Attached to staff 1 and naming list 6: staff 1 is visible without a list load, other staves
    // depend on list 6 in the family the mode selects.
    sim::put(kAssignment, 1, 0, Assignment(1, 1, 0, 6));
    FCExpression expression;
    ASSERT_TRUE(expression.Load(1, 0));
    sim::clearTrace();
    EXPECT_EQ(expression.IsVisibleOnStaff(c.staff, c.mode), c.visible);
    int32_t listLoads = 0;
    // Sums all four families, so that a needless look into another family raises the count even
    // when the answer is right.
    for (uint32_t family : kFamilies) listLoads += LoadsOf(family);
    EXPECT_EQ(listLoads, c.listLoads);
}

// In mode 1 list 6 has two staves, so the loads are incidences 0, 1, 2 and 2 again: four. A
// one-staff list costs 0, 1 and 1: three. Staff 2 costs as much as staff 3, because the walk does
// not stop at a match. Mode 0 has no list and loads nothing.
const VisibilityCase kVisibility[] = {
    {"attachedMode0", 1, 0, true, 0},
    {"attachedMode3", 1, 3, true, 0},
    {"attachedUnknownMode", 1, 9, true, 0},
    {"listedMode0", 2, 0, false, 0},
    {"listedMode1", 2, 1, true, 4},
    {"secondOfListMode1", 3, 1, true, 4},
    {"notListedMode1", 4, 1, false, 4},
    {"otdcMode2", 4, 2, true, 3},
    {"otdcStaffMode1", 4, 1, false, 4},
    {"otIOMode3", 5, 3, true, 3},
    {"otioMode4", 6, 4, true, 3},
    {"otioStaffMode3", 6, 3, false, 3},
    // Modes outside 1..4 read the default family.
    {"unknownModeReadsDefault", 2, 7, true, 4},
    {"otherListsStaff", 8, 1, false, 4},
};

INSTANTIATE_TEST_SUITE_P(Staves, Visibility, ::testing::ValuesIn(kVisibility), ByName{});

// A list numbered 0 is stored and does hold staff 2. Number 0 in the assignment means no list, so
// that record must not even be read.
TEST_F(ExpressionTest, WithoutAStaffListOnlyTheAttachedStaffSees) {
    PutStaffList(kFamilies[0], 0, {2});
    sim::put(kAssignment, 1, 0, Assignment(1, 1, 0, 0));
    FCExpression expression;
    ASSERT_TRUE(expression.Load(1, 0));
    sim::clearTrace();
    EXPECT_FALSE(expression.IsVisibleOnStaff(2, 1));
    EXPECT_EQ(LoadsOf(kFamilies[0]), 0);
}

// Measure 5 has incidences 0, 1 and 3. The walk ends at the missing 2, so definition 13 is left
// out although its staff matches; 14 and 15 belong to other measures.
TEST_F(ExpressionTest, CellAssignmentsStopAtTheFirstMissingIncidence) {
    PutStaffList(kFamilies[0], 6, {2});
    sim::put(kAssignment, 5, 0, Assignment(10, 2, 0, 0));
    sim::put(kAssignment, 5, 1, Assignment(11, 1, 0, 6));
    sim::put(kAssignment, 5, 3, Assignment(13, 2, 0, 0));
    sim::put(kAssignment, 6, 0, Assignment(14, 2, 0, 0));
    sim::put(kAssignment, 4, 0, Assignment(15, 2, 0, 0));

    FCExpressions expressions;
    // A leftover element: the count of 2 after loading shows that LoadAllInCell empties the
    // collection first.
    expressions.Add(new FCExpression);
    // The collection's custom tag reaches every element it loads; an
    // assignment's own tag stays 'SODY', as the trace below shows.
    const uint32_t kCustom = 0x74657374;
    expressions.SetCustomTag(kCustom);
    FCCell cell(5, 2);
    sim::clearTrace();
    // Definition 10 is attached to staff 2 itself. Definition 11 is attached to staff 1 but names
    // list 6, which holds staff 2 in the family of mode 1.
    expressions.LoadAllInCell(&cell, 1);
    ASSERT_EQ(expressions.GetCount(), 2);
    for (int32_t i = 0; i < expressions.GetCount(); ++i)
        EXPECT_EQ(static_cast<FCExpression*>(expressions.GetItemAt(i))->GetCustomTag(), kCustom);
    EXPECT_EQ(static_cast<FCExpression*>(expressions.GetItemAt(0))->GetDefinitionNumber(), 10);
    auto* second = static_cast<FCExpression*>(expressions.GetItemAt(1));
    EXPECT_EQ(second->GetDefinitionNumber(), 11);
    EXPECT_EQ(second->GetBlockWord(1), 1);
    EXPECT_EQ(LoadsOf(kAssignment), 3); // incidences 0, 1 and the missing 2

    // Without a staff-list family only the attached assignment shows.
    expressions.LoadAllInCell(&cell, 0);
    ASSERT_EQ(expressions.GetCount(), 1);
    EXPECT_EQ(static_cast<FCExpression*>(expressions.GetItemAt(0))->GetDefinitionNumber(), 10);

    expressions.LoadAllInCell(nullptr, 1);
    EXPECT_EQ(expressions.GetCount(), 0);
}

TEST_F(ExpressionTest, MidiExpressionIsAlwaysSavedWhole) {
    FCMidiExpression midi;
    EXPECT_STREQ(midi.ClassName(), "FCMidiExpression");
    EXPECT_EQ(midi.DataSizeSave(), 10);
    // The cell is measure 3, staff 2, but the record is keyed by staff first and measure second,
    // hence 2, 3 in the lookups below.
    FCCell cell(3, 2);
    midi.SetCell(&cell);
    ASSERT_TRUE(midi.SaveNew());
    EXPECT_EQ(sim::get(FCMidiExpression::kTag, 2, 3, 0).value_or(Bytes{}), Zeros(10));

    sim::put(FCMidiExpression::kTag, 2, 3, 1, Pattern(10));
    ASSERT_TRUE(midi.LoadFirst());
    ASSERT_TRUE(midi.LoadNext());
    // The clone must carry the record loaded last, the pattern at incidence 1, but not the cell
    // set on the original.
    std::unique_ptr<__FCBaseData> clone(midi.CreateClone());
    const auto* p = static_cast<const uint8_t*>(clone->GetDataPtr());
    EXPECT_EQ(Bytes(p, p + 10), Pattern(10));
    EXPECT_EQ(static_cast<FCMidiExpression*>(clone.get())->GetCell(), nullptr);
}

} // namespace
