// Fix Indent: inside the selection, a system that begins a marked piece and
// shows full staff names gets the first system's indent, every other system
// indent 0; system 1 and the systems beginning outside stay as they are.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

constexpr uint16_t kPieceStartMe = 0x8000;
constexpr uint16_t kFullNamesAux = 0x0800;

void markMeasure(uint16_t measure, uint16_t aux, uint16_t me) {
    Bytes record = *sim::get(kMeasureTag, measure, 0);
    put16(record, 0x08, aux);
    put16(record, 0x0A, me);
    sim::put(kMeasureTag, measure, 0, record);
}

std::map<uint16_t, int16_t> indents() {
    std::map<uint16_t, int16_t> result;
    for (const auto& [number, system] : systemsOfPart()) result[number] = system.indent;
    return result;
}

// Systems every 8 measures from 1 to 120, all indented 50 but system 1 (200).
void putEvenSystems() {
    std::vector<System> systems;
    for (int16_t first = 1; first < 120; first = static_cast<int16_t>(first + 8)) {
        systems.push_back(
            {first, static_cast<int16_t>(first + 8), first == 1 ? int16_t{200} : int16_t{50}});
    }
    putSystems(systems, 1);
}

class FixIndent : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        putMeasures(120);
        putEvenSystems();
        markMeasure(33, kFullNamesAux, kPieceStartMe); // system 5
        markMeasure(65, 0, kPieceStartMe);             // system 9: no full names
        markMeasure(81, kFullNamesAux, 0);             // system 11: not a piece
    }
};

TEST_F(FixIndent, GivesThePieceStartTheFirstIndentAndEveryOtherSystemNone) {
    ASSERT_EQ(invoke(kFixIndent, {1, 100}), 1);
    for (const auto& [number, indent] : indents()) {
        const int16_t first = getSystem(number)->first;
        int16_t expected = 0;
        if (number == 1)
            expected = 200; // the reference never changes
        else if (first == 33)
            expected = 200; // marked and showing full names
        else if (first > 100)
            expected = 50; // begins outside the selection
        EXPECT_EQ(indent, expected) << "system " << number << " at " << first;
    }
    // Nothing but the indents changed.
    for (const auto& [number, system] : systemsOfPart()) {
        Bytes expected = systemRecord(number, system);
        EXPECT_EQ(*sim::get(kSystemTag, number, 0), expected) << "system " << number;
    }
}

TEST_F(FixIndent, LeavesSystemsThatBeginOutsideTheSelection) {
    // The selection starts inside system 5 (33..40) and ends inside system 6.
    ASSERT_EQ(invoke(kFixIndent, {35, 42}), 1);
    for (const auto& [number, indent] : indents()) {
        EXPECT_EQ(indent, number == 1 ? 200 : (number == 6 ? 0 : 50)) << "system " << number;
    }
}

TEST_F(FixIndent, OlderHostsShowNoFullNamesSoEverySystemGetsNone) {
    ASSERT_EQ(invoke(kFixIndent, {30, 40}, kHostVersion2011), 1);
    EXPECT_EQ(indents().at(5), 0);
}

TEST_F(FixIndent, RequestsOneLayoutPerPartBeforeChangingIt) {
    ASSERT_EQ(invoke(kFixIndent, {1, 100}), 1);
    const auto& calls = sim::trace();
    size_t lastLayout = 0, firstSave = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].fn == "FX_UpdateLayout") lastLayout = i;
        if (calls[i].fn == "FX_SaveEData" && firstSave == calls.size()) firstSave = i;
    }
    EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), 1);
    EXPECT_LT(lastLayout, firstSave);

    sim::addPart(3);
    sim::setCurrentPart(3);
    putEvenSystems();
    sim::setCurrentPart(0);
    sim::clearTrace();
    ASSERT_EQ(invoke(kFixIndent, {1, 100}), 1);
    EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), 2);
}

TEST(FixIndentParts, TreatsEachPartWithItsOwnFirstSystem) {
    sim::reset();
    putMeasures(40);
    markMeasure(17, kFullNamesAux, kPieceStartMe);
    putSystems({{1, 9, 300}, {9, 17, 9}, {17, 41, 9}});
    sim::addPart(2);
    sim::setCurrentPart(2);
    putSystems({{1, 17, 70}, {17, 33, 9}, {33, 41, 9}});
    sim::addPart(5);
    sim::setCurrentPart(5);
    putSystems({{1, 41, 11}}); // a single system is left as it is
    const Bytes single = *sim::get(kSystemTag, 1, 0);

    ASSERT_EQ(invoke(kFixIndent, {1, 40}), 1);

    EXPECT_EQ(sim::currentPart(), 5);
    EXPECT_EQ(*sim::get(kSystemTag, 1, 0), single);
    sim::setCurrentPart(0);
    EXPECT_EQ(indents(), (std::map<uint16_t, int16_t>{{1, 300}, {2, 0}, {3, 300}}));
    sim::setCurrentPart(2);
    EXPECT_EQ(indents(), (std::map<uint16_t, int16_t>{{1, 70}, {2, 70}, {3, 0}}));
}

TEST(FixIndentParts, RestoresTheIndentsStartRarAvedaGave) {
    sim::reset();
    putMeasures(24);
    putSystems({{1, 9, 150}, {9, 17, 0}, {17, 25, 0}});
    ASSERT_EQ(invoke(kStartRarAveda, {12, 12}), 1);
    // Someone flattens every indent; Fix Indent puts the piece start's back.
    for (const auto& [number, system] : systemsOfPart()) {
        if (number == 1) continue;
        Bytes record = *sim::get(kSystemTag, number, 0);
        put16(record, 0x02, 77);
        sim::put(kSystemTag, number, 0, record);
    }
    ASSERT_EQ(invoke(kFixIndent, {1, 24}), 1);
    EXPECT_EQ(indents(), (std::map<uint16_t, int16_t>{{1, 150}, {2, 0}, {3, 150}, {4, 0}}));
}

} // namespace
} // namespace cmdtest
