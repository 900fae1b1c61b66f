// An entry frame the substitute host handed out, saved back through the
// binding: the host keeps the entries as the binding put them in order, so
// the cleaning is seen where it matters, in the document.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "hostbinding/finalepdk.h"
#include "simhost/simhost.h"

namespace {

constexpr uint32_t kSOIu = 0x534F4975;

sim::Entry WithNumbers(const std::vector<int16_t>& numbers) {
    sim::Entry entry{1024, 0, {}};
    for (int16_t n : numbers) entry.notes.push_back({0x1234, 0x0001, n, 0xFFE0FFFF});
    return entry;
}

std::vector<int16_t> NumbersOf(const sim::Entry& entry) {
    std::vector<int16_t> numbers;
    for (const sim::EntryNote& n : entry.notes) numbers.push_back(n.number);
    return numbers;
}

class FrameSave : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        CanAddNoteRecordToRests = true;
        sim::put(kSOIu, 0, 0, std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    void TearDown() override {
        for (const sim::LiveFrame& frame : sim::liveEntryFrames())
            ADD_FAILURE() << sim::leakReport(frame);
    }

    // Loads staff 7's layer through the binding, saves and frees it.
    static void LoadAndSave(const std::vector<sim::Entry>& entries) {
        sim::setEntries(7, 1, 0, entries);
        void* frame = FX_LoadTGF(0, 1, 1, 0, 1, FRAMEWORK_VERSION);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(FX_SaveTGF(frame, FRAMEWORK_VERSION), 1);
        EXPECT_EQ(FX_FreeTGF(frame, FRAMEWORK_VERSION), 1);
    }
};

TEST_F(FrameSave, TheHostKeepsTheNotesAsTheBindingNumberedThem) {
    // Note numbers before, and as the host keeps them after the save.
    const std::pair<std::vector<int16_t>, std::vector<int16_t>> cases[] = {
        {{0, 0}, {1, 2}},
        {{3, 3}, {4, 3}},
        {{2, 0, 2}, {3, 4, 2}},
        {{35}, {35}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {{6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 6}},
    };
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(::testing::PrintToString(before));
        LoadAndSave({WithNumbers(before), WithNumbers(before)});
        const std::vector<sim::Entry> saved = sim::entries(7, 1, 0);
        ASSERT_EQ(saved.size(), 2u);
        for (const sim::Entry& entry : saved) {
            EXPECT_EQ(NumbersOf(entry), after);
            for (const sim::EntryNote& note : entry.notes) {
                // The flags carry the number's low five bits and keep the rest.
                EXPECT_EQ(note.flags,
                          0xFFE0FFFFu | ((static_cast<uint32_t>(note.number) & 0x1F) << 16));
                EXPECT_EQ(note.pitch, 0x1234);
                EXPECT_EQ(note.alteration, 0x0001);
            }
        }
    }
}

TEST_F(FrameSave, ARestComesBackWithItsNoteRecord) {
    LoadAndSave({sim::Entry{2048, 0x00000004, {}}, WithNumbers({5})});
    const std::vector<sim::Entry> saved = sim::entries(7, 1, 0);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (sim::Entry{2048, 0x01000004, {{0, 0, 0, 0x80000000}}}));
    EXPECT_EQ(NumbersOf(saved[1]), std::vector<int16_t>{5});
}

} // namespace
