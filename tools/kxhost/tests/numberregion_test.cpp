// The host's own reading of measure-number regions: both record layouts and the
// number a region shows at a measure.
#include <gtest/gtest.h>

#include <cstring>

#include "abi/lebytes.h"
#include "tools/kxhost/report/numberregion.h"

namespace {

using kxhost::displayedNumber;
using kxhost::NumberRegion;
using kxhost::readNumberRegion;

// Values are given as a reader would state them, with end as the last measure inside the region
// and startNumber as the number itself. currentRecord converts both to the stored form, so {7, 30,
// 4, ...} is stored as 7, 31 and 3. The tests fill this struct by position, so the order of its
// members matters.
struct Style {
    int16_t start, end, startNumber, base;
    char startChar;
    bool countFromOne, doubleUp;
};

// A record in the current (196-byte) layout.
std::vector<uint8_t> currentRecord(const Style& s, const char* prefix = "") {
    // Starts zeroed because the prefix is copied below without its terminator; the zero bytes
    // already there end the text.
    std::vector<uint8_t> r(196, 0);
    le::put16(r.data(), 0x84, static_cast<uint16_t>(s.start));
    le::put16(r.data(), 0x86, static_cast<uint16_t>(s.end + 1));
    le::put16(r.data(), 0x88, static_cast<uint16_t>(s.startChar));
    le::put16(r.data(), 0x8A, static_cast<uint16_t>(s.base));
    le::put16(r.data(), 0x8C, static_cast<uint16_t>(s.startNumber - 1));
    std::memcpy(r.data() + 0x8E, prefix, std::strlen(prefix));
    // The bit 0x0040 is set whatever the style says; the other two follow the style.
    uint16_t flags = (s.countFromOne ? 0x0080 : 0) | (s.doubleUp ? 0x0020 : 0) | 0x0040;
    le::put16(r.data(), 0xBE, flags);
    return r;
}

// Dereferences the result unchecked, so it relies on the record being accepted; currentRecord
// always builds the 196 bytes of the current layout.
NumberRegion region(const Style& s) { return *readNumberRegion(1, currentRecord(s)); }

TEST(DisplayedNumber, FollowsStartNumberBaseAndFlags) {
    // With countFromOne, measure 12 of a region starting at 1 shows 12; without it the same
    // measure shows 11.
    const Style standard{1, 100, 1, 10, '0', true, false};
    const Style fromZero{1, 100, 1, 10, '0', false, false};
    // Measure 66 lies 26 past the start at 40. In base 26 that is one 26 and no units, hence "ba".
    const Style letters{40, 100, 1, 26, 'a', false, false};
    // The same offset of 26 with doubleUp gives the first letter twice, "aa". Offset 52, at
    // measure 92, gives it three times.
    const Style doubled{40, 100, 1, 26, 'a', false, true};
    const Style restart{5, 100, 1, 10, '0', true, false};
    struct Case {
        Style style;
        int16_t measure;
        const char* shown;
    };
    const Case cases[] = {
        {standard, 1, "1"},
        {standard, 12, "12"},
        {standard, 100, "100"},
        {fromZero, 1, "0"},
        {fromZero, 12, "11"},
        {letters, 40, "a"},
        {letters, 65, "z"},
        {letters, 66, "ba"},
        {doubled, 66, "aa"},
        {doubled, 67, "bb"},
        {doubled, 92, "aaa"},
        {restart, 5, "1"},
        {restart, 6, "2"},
    };
    for (const Case& c : cases) {
        auto shown = displayedNumber(region(c.style), c.measure);
        // Stops before the dereference on the next line when no number came back.
        ASSERT_TRUE(shown) << "measure " << c.measure;
        EXPECT_EQ(*shown, c.shown) << "measure " << c.measure;
    }
}

// Measures 4 and 21 sit just outside the region 5 to 20, while 20 itself still belongs to it.
// Bases 0 and 1 give nothing at measure 3.
TEST(DisplayedNumber, NothingOutsideTheRegionOrForAnUnusableBase) {
    EXPECT_FALSE(displayedNumber(region({5, 20, 1, 10, '0', true, false}), 4));
    EXPECT_FALSE(displayedNumber(region({5, 20, 1, 10, '0', true, false}), 21));
    EXPECT_TRUE(displayedNumber(region({5, 20, 1, 10, '0', true, false}), 20));
    EXPECT_FALSE(displayedNumber(region({1, 20, 1, 0, '0', true, false}), 3));
    EXPECT_FALSE(displayedNumber(region({1, 20, 1, 1, '0', true, false}), 3));
    // A base of 1 still shows the one digit it can: d = 0.
    EXPECT_EQ(displayedNumber(region({1, 20, 1, 1, '0', false, false}), 1), "0");
}

TEST(DisplayedNumber, UnprintableCharactersAreEscaped) {
    // Measure 2 counts as 2, so the character is 0x01 + 2 = 0x03, expected as the six characters
    // of its escape rather than as the raw byte.
    EXPECT_EQ(displayedNumber(region({1, 20, 1, 10, '\x01', true, false}), 2), "\\u0003");
}

TEST(NumberRegionRecord, BothLayoutsReadTheSameFields) {
    std::vector<uint8_t> legacy(88, 0);
    le::put16(legacy.data(), 0x06, 5);
    // Stored as one past the last measure, so 21 reads back as 20.
    le::put16(legacy.data(), 0x08, 21);
    le::put16(legacy.data(), 0x0C, 'A');
    le::put16(legacy.data(), 0x0E, 26);
    // Stored as one less than the number shown, so 2 reads back as 3.
    le::put16(legacy.data(), 0x10, 2);
    std::memcpy(legacy.data() + 0x16, "m.", 2);
    std::memcpy(legacy.data() + 0x2E, "!", 1);
    le::put16(legacy.data(), 0x52, 0x0080 | 0x0020);
    le::put16(legacy.data(), 0x56, 9);
    // The item number 3 comes from the caller, the id 9 from the record; differing values keep the
    // two from being confused.
    auto old = readNumberRegion(3, legacy);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->legacy);
    EXPECT_EQ(old->item, 3);
    EXPECT_EQ(old->startMeasure, 5);
    EXPECT_EQ(old->endMeasure, 20);
    EXPECT_EQ(old->startChar, 'A');
    EXPECT_EQ(old->base, 26);
    EXPECT_EQ(old->startNumber, 3);
    EXPECT_TRUE(old->countFromOne);
    EXPECT_TRUE(old->doubleUp);
    EXPECT_EQ(old->prefix, "m.");
    EXPECT_EQ(old->suffix, "!");
    EXPECT_EQ(old->id, 9);

    auto current = readNumberRegion(2, currentRecord({7, 30, 4, 10, '0', false, false}, "bar "));
    ASSERT_TRUE(current);
    EXPECT_FALSE(current->legacy);
    EXPECT_EQ(current->startMeasure, 7);
    EXPECT_EQ(current->endMeasure, 30);
    EXPECT_EQ(current->startNumber, 4);
    EXPECT_FALSE(current->countFromOne);
    EXPECT_EQ(current->prefix, "bar ");
}

TEST(NumberRegionRecord, ARecordOfAnotherSizeIsNotARegion) {
    // 100 bytes lies between the two known sizes, 88 and 196, and matches neither.
    EXPECT_FALSE(readNumberRegion(1, std::vector<uint8_t>(100, 0)));
    EXPECT_FALSE(readNumberRegion(1, {}));
}

TEST(NumberRegionRecord, ATextFillingItsFieldEndsAtTheField) {
    std::vector<uint8_t> r = currentRecord({1, 10, 1, 10, '0', true, false});
    // Fills all 24 bytes of the prefix field, leaving no terminator inside it.
    std::memset(r.data() + 0x8E, 'p', 24);
    EXPECT_EQ(readNumberRegion(1, r)->prefix, std::string(24, 'p'));
}

} // namespace
