// The split's table of records by 16-bit number: a slot for any number,
// nothing found where nothing was kept, and room made ahead that loses no
// record already kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "plugin/keptbynumber.h"

namespace {

TEST(KeptByNumber, FindsOnlyWhatWasKept) {
    KeptByNumber<int> kept;
    EXPECT_EQ(kept.Find(0), nullptr);
    kept[5] = std::make_unique<int>(50);
    EXPECT_EQ(kept.Find(4), nullptr) << "a slot below a kept one holds nothing";
    EXPECT_EQ(kept.Find(6), nullptr) << "a number past the table holds nothing";
    ASSERT_NE(kept.Find(5), nullptr);
    EXPECT_EQ(*kept.Find(5), 50);
    EXPECT_EQ(&kept.At(5), kept.Find(5));
}

TEST(KeptByNumber, ASlotAskedForAgainIsTheSameSlot) {
    KeptByNumber<int> kept;
    kept[3] = std::make_unique<int>(30);
    int* record = kept.Find(3);
    kept[200] = std::make_unique<int>(2000); // grows the table past 3
    EXPECT_TRUE(kept[3]) << "asking for a kept slot must not empty it";
    EXPECT_EQ(kept.Find(3), record);
    kept[3] = std::make_unique<int>(31);
    EXPECT_EQ(kept.At(3), 31);
    EXPECT_EQ(kept.At(200), 2000);
}

TEST(KeptByNumber, CoverMakesRoomAndKeepsTheRecords) {
    KeptByNumber<int> kept;
    kept[7] = std::make_unique<int>(70);
    kept.Cover(1000);
    EXPECT_EQ(kept.At(7), 70);
    EXPECT_EQ(kept.Find(1000), nullptr);
    kept.Cover(2); // below the table's end: nothing is cut off
    ASSERT_NE(kept.Find(7), nullptr);
    EXPECT_EQ(*kept.Find(7), 70);
}

TEST(KeptByNumber, HoldsTheNumbersAtBothEnds) {
    for (uint16_t number : {uint16_t{0}, uint16_t{0xFFFE}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(number);
        KeptByNumber<int> kept;
        kept.Cover(number);
        kept[number] = std::make_unique<int>(number);
        EXPECT_EQ(kept.At(number), number);
        EXPECT_EQ(kept.Find(static_cast<uint16_t>(number - 1)), nullptr);
    }
}

} // namespace
