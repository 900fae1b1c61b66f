// The framework string: conversion rules, growth, editing, comparisons,
// numbers, snapshots and string resources.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/fcstring.h"

namespace {

// Pins down how FCString holds 16-bit units while its text is set, read and compared in 8-bit
// form. A typical test fills a string through a setter, acts on it, then reads it back through
// GetCString, GetItemAt or GetUnicodeString. GetCString points to a snapshot that a later call
// rebuilds, so the Text helper copies it at once. The Units helper allows for the length plus a
// terminator and prefills with 0x7777, so a unit left unwritten stands out. Capacity checks show
// when the buffer is made, grown, kept or released.
std::vector<int16_t> Units(FCString& s) {
    std::vector<int16_t> units(static_cast<size_t>(s.GetLength()) + 1, 0x7777);
    s.GetUnicodeString(units.data());
    return units;
}

// The std::string is built up to the first zero byte, so a unit whose low byte is 0 would cut the
// result short.
std::string Text(FCString& s) { return s.GetCString(); }

TEST(FCString, NewStringIsEmptyWithoutBuffer) {
    FCString s;
    EXPECT_STREQ(s.ClassName(), "FCString");
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_STREQ(s.GetCString(), "");
    int16_t out[2] = {0x55, 0x55};
    s.GetUnicodeString(out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0x55); // only length + 1 units are written
}

TEST(FCString, GrowsInStepsOfTenKeepingOneSpareUnit) {
    FCString s;
    for (int32_t i = 1; i <= 21; ++i) {
        s.Append(static_cast<int16_t>('a' + i % 26));
        // The spare unit decides the step: 9 units still fit in 10, the tenth append needs 11 and
        // moves to 20, and the twentieth moves to 30.
        EXPECT_EQ(s.GetCapacity(), i < 10 ? 10 : i < 20 ? 20 : 30) << i;
    }
    // These follow (n / 10 + 1) * 10: 9 gives 10, 10 gives 20, 25 gives 30, and even a request for
    // 0 units reserves 10.
    const struct { int32_t n, capacity; } cases[] = {{0, 10}, {9, 10}, {10, 20}, {25, 30}};
    for (const auto& c : cases) {
        FCString t;
        t._ExpandStorageIfNecessary(c.n);
        EXPECT_EQ(t.GetCapacity(), c.capacity) << c.n;
    }
    // A negative request is ignored, so the string stays without a buffer.
    FCString none;
    none._ExpandStorageIfNecessary(-3);
    EXPECT_EQ(none.GetCapacity(), 0);
}

TEST(FCString, EmptyOperandsGrowTheBufferOnlyWhereTheyAppendText) {
    FCString empty;
    const int16_t noUnits[] = {0};
    const struct {
        const char* operation;
        // One std::function type lets the table hold calls to different overloads. The lambdas
        // that capture by reference rely on empty and noUnits outliving the loop below.
        std::function<void(FCString&)> apply;
        int32_t capacity;
    } cases[] = {
        {"Append(\"\")", [](FCString& s) { s.Append(""); }, 10},
        {"Append(empty string)", [&](FCString& s) { s.Append(&empty); }, 10},
        {"SetString(empty string)", [&](FCString& s) { s.SetString(&empty); }, 0},
        {"Insert(\"\", 0)", [](FCString& s) { s.Insert("", 0); }, 0},
        {"SetCString(\"\")", [](FCString& s) { s.SetCString(""); }, 0},
        {"SetUnicodeString(empty)", [&](FCString& s) { s.SetUnicodeString(noUnits); }, 0},
    };
    for (const auto& c : cases) {
        // Each operation needs a fresh string, since capacity left by an earlier one would hide
        // whether this one allocates.
        FCString s;
        c.apply(s);
        EXPECT_EQ(s.GetLength(), 0) << c.operation;
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.operation;
    }
}

TEST(FCString, HighBytesWidenWithTheirSignAndNarrowBack) {
    FCString s;
    // The first hex escape ends at 't', which is no hex digit, so the literal has three bytes.
    // 0xE9 is 233, or 233 - 256 = -23 as a signed byte, and 0x80 becomes -128.
    s.SetCString("\xE9t\x80");
    EXPECT_EQ(s.GetItemAt(0), -23); // 0xFFE9
    EXPECT_EQ(static_cast<uint16_t>(s.GetItemAt(2)), 0xFF80);
    EXPECT_EQ(Text(s), "\xE9t\x80");
    EXPECT_EQ(Units(s), (std::vector<int16_t>{-23, 't', -128, 0}));
    EXPECT_TRUE(s.IsEqual("\xE9t\x80"));
    // The set holds the byte 0xE9 while the unit is -23, so they match only if both are brought to
    // the same form before comparing.
    EXPECT_TRUE(s.IsCharacter(0, "x\xE9"));
    // A unit above 0xFF narrows to its low byte.
    FCString wide;
    // 0x0141 has the low byte 0x41, 'A', and 0x0042 is 'B'. Only the 8-bit reading loses the high
    // byte; the stored unit keeps it.
    const int16_t units[] = {0x0141, 0x0042, 0};
    wide.SetUnicodeString(units);
    EXPECT_EQ(Text(wide), "AB");
    EXPECT_EQ(wide.GetItemAt(0), 0x0141);
}

TEST(FCString, SettingEmptyTextReleasesTheBuffer) {
    FCString s;
    s.SetCString("content");
    EXPECT_EQ(s.GetCapacity(), 10);
    s.SetCString("");
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    s.SetCString("again");
    const int16_t empty[] = {0};
    s.SetUnicodeString(empty);
    EXPECT_EQ(s.GetCapacity(), 0);
    // The buffer is already gone here, so this shows only that null is accepted and leaves the
    // string empty.
    s.SetCString(nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    // SetString to an empty string keeps the buffer.
    FCString other;
    s.SetCString("abc");
    s.SetString(&other);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 10);
}

TEST(FCString, SetAndAppendStrings) {
    FCString a, b;
    a.SetCString("abc");
    b.SetString(&a);
    EXPECT_EQ(Text(b), "abc");
    // Setting a string from itself must not clear the text before it has been copied.
    b.SetString(&b);
    EXPECT_EQ(Text(b), "abc");
    b.Append(&a);
    b.Append("de");
    b.Append(static_cast<int16_t>('!'));
    EXPECT_EQ(Text(b), "abcabcde!");
    // The source is the buffer being grown: 9 + 9 = 18 units move it from 10 to 20, so the text
    // and its length must still be available after the move.
    b.Append(&b);
    EXPECT_EQ(Text(b), "abcabcde!abcabcde!");
    EXPECT_EQ(b.GetCapacity(), 20);
    // The casts pick the overload, since a bare nullptr would fit both pointer versions. Neither
    // call adds anything, so the length stays 18.
    b.Append(static_cast<FCString*>(nullptr));
    b.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(b.GetLength(), 18);
}

TEST(FCString, InsertAtEveryPositionAndClampsOutside) {
    // Positions below 0 count as 0 and those past the end as the length, so -4 inserts in front
    // and 9 appends to "ab". The last row inserts into a string that has no buffer yet.
    const struct {
        const char* start;
        int32_t pos;
        const char* result;
    } cases[] = {
        {"ab", 0, "xyab"},
        {"ab", 1, "axyb"},
        {"ab", 2, "abxy"},
        {"ab", -4, "xyab"},
        {"ab", 9, "abxy"},
        {"", 0, "xy"},
    };
    for (const auto& c : cases) {
        FCString s;
        s.SetCString(c.start);
        s.Insert("xy", c.pos);
        EXPECT_EQ(Text(s), c.result) << c.start << " at " << c.pos;
    }
    FCString s;
    s.SetCString("ab");
    s.Insert(nullptr, 1);
    s.Insert("", 1);
    EXPECT_EQ(Text(s), "ab");
}

TEST(FCString, DecimalFormsOfIntegers) {
    // INT32_MIN is the hard row: its magnitude 2147483648 does not fit in int32_t, so negating the
    // value first would overflow. 1200 checks that trailing zeros survive.
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {-7, "-7"},
                 {1200, "1200"},
                 {INT32_MAX, "2147483647"},
                 {INT32_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        FCString s;
        // The old text shows that SetInteger replaces the content, while AppendInteger below must
        // keep the "m".
        s.SetCString("old");
        s.SetInteger(c.value);
        EXPECT_EQ(Text(s), c.text);
        s.SetCString("m");
        s.AppendInteger(c.value);
        EXPECT_EQ(Text(s), std::string("m") + c.text);
    }
}

TEST(FCString, GetIntegerReadsFromThePositionAndSaturates) {
    // Parsing skips leading white space, takes one optional sign and stops at the first non-digit,
    // so "- 5" gives 0 because no digit follows the sign. A position at the length, past it or
    // below 0 gives 0. The 20-digit rows exceed even a 64-bit integer, so the limit must apply
    // while digits are being gathered.
    const struct {
        const char* text;
        int32_t pos;
        int32_t value;
    } cases[] = {
        {"12abc", 0, 12},
        {"-7", 0, -7},
        {"abc", 0, 0},
        {"  +42x", 0, 42},
        {"m 19", 1, 19},
        {"12", 2, 0},
        {"12", 3, 0},
        {"12", -1, 0},
        {"-", 0, 0},
        {"- 5", 0, 0},
        {"\t\n-3", 0, -3},
        {"2147483647", 0, INT32_MAX},
        {"-2147483648", 0, INT32_MIN},
        {"99999999999999999999", 0, INT32_MAX},
        {"-99999999999999999999", 0, INT32_MIN},
    };
    for (const auto& c : cases) {
        FCString s;
        s.SetCString(c.text);
        EXPECT_EQ(s.GetInteger(c.pos), c.value) << c.text << " at " << c.pos;
    }
}

TEST(FCString, ItemsAndCharacterTests) {
    FCString s;
    s.SetCString("ab");
    const struct {
        int32_t index;
        int16_t item;
    } items[] = {{-1, 0}, {0, 'a'}, {1, 'b'}, {2, 0}};
    for (const auto& c : items) EXPECT_EQ(s.GetItemAt(c.index), c.item) << c.index;
    EXPECT_TRUE(s.IsCharacter(1, static_cast<int16_t>('b')));
    // GetItemAt also gives 0 outside the text, so IsCharacter has to check the index itself or a
    // search for 0 would match past the end.
    EXPECT_FALSE(s.IsCharacter(2, static_cast<int16_t>(0)));
    EXPECT_FALSE(s.IsCharacter(-1, static_cast<int16_t>(0)));
    EXPECT_TRUE(s.IsCharacter(0, "xa"));
    EXPECT_FALSE(s.IsCharacter(0, "xy"));
    EXPECT_FALSE(s.IsCharacter(0, ""));
    EXPECT_FALSE(s.IsCharacter(0, static_cast<const char*>(nullptr)));
    EXPECT_FALSE(s.IsCharacter(5, "a"));
}

TEST(FCString, ComparisonsOfTheEightBitForm) {
    FCString s, same, other, empty;
    s.SetCString("Tempo");
    same.SetCString("Tempo");
    other.SetCString("tempo");
    EXPECT_TRUE(s.IsEqual("Tempo"));
    EXPECT_FALSE(s.IsEqual("tempo"));
    EXPECT_FALSE(s.IsEqual("Temp"));
    EXPECT_FALSE(s.IsEqual("Tempo!"));
    // Null equals nothing, whichever overload receives it; the empty string, by contrast, equals
    // "" below even without a buffer.
    EXPECT_FALSE(s.IsEqual(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(s.IsEqual(static_cast<FCString*>(nullptr)));
    EXPECT_TRUE(s.IsEqual(&s));
    EXPECT_TRUE(s.IsEqual(&same));
    EXPECT_FALSE(s.IsEqual(&other));
    EXPECT_TRUE(empty.IsEqual(""));

    // Every string starts with the empty text, but a null prefix is refused.
    EXPECT_TRUE(s.StartsWith(""));
    EXPECT_TRUE(s.StartsWith("Tem"));
    EXPECT_TRUE(s.StartsWith("Tempo"));
    EXPECT_FALSE(s.StartsWith("Tempo rubato"));
    EXPECT_FALSE(s.StartsWith("tem"));
    EXPECT_FALSE(s.StartsWith(nullptr));
}

// The comparisons and GetInteger read the 8-bit form without building the
// snapshot; they must agree with it, also where a unit's low byte is 0 (the
// 8-bit form ends there) and for units above 0xFF.
TEST(FCString, ComparisonsAgreeWithTheSnapshot) {
    // {'a', 0x0100, 'b'} narrows to 'a', 0, 'b', so its 8-bit text is just "a" although its length
    // is 3.
    const std::vector<std::vector<int16_t>> contents = {
        {},
        {'4', '2'},
        {' ', '-', '7', 'x'},
        {'a', 0x0100, 'b'},
        {'1', 0x0200, '5'},
        {0x0141, 'B'},
        {-23, 't'},
        {'\t', '+', '1', '2'},
        {'9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9'},
        {'-', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9', '9'},
    };
    // Some texts match only if narrowing goes wrong: "ab" and "15" if a zero low byte were
    // skipped, "a\x01" if the high byte of 0x0100 were taken.
    const char* texts[] = {"",
                           "4",
                           "42",
                           "421",
                           " -7",
                           " -7x",
                           "a",
                           "ab",
                           "a\x01",
                           "1",
                           "15",
                           "A",
                           "AB",
                           "\xE9",
                           "\xE9t",
                           "\t+12",
                           "999999999999"};
    std::vector<FCString> strings(contents.size());
    std::vector<std::vector<char>> snapshots;
    for (size_t i = 0; i < contents.size(); ++i) {
        std::vector<int16_t> units = contents[i];
        units.push_back(0);
        strings[i].SetUnicodeString(units.data());
        const char* narrow = strings[i].GetCString();
        // Copies length + 1 bytes by count, not as a C string, so bytes behind an inner zero and
        // the final terminator are kept for the checks below.
        snapshots.emplace_back(narrow, narrow + units.size());
    }
    for (size_t i = 0; i < strings.size(); ++i) {
        FCString& s = strings[i];
        const char* snapshot = snapshots[i].data();
        for (const char* text : texts) {
            const size_t n = std::strlen(text);
            EXPECT_EQ(s.IsEqual(text), std::strcmp(snapshot, text) == 0) << i << " " << text;
            // The length counts units, including those after an inner zero. Testing it first also
            // keeps memcmp inside the copied bytes when the text is longer than the string.
            EXPECT_EQ(s.StartsWith(text),
                      s.GetLength() >= static_cast<int32_t>(n) &&
                          std::memcmp(snapshot, text, n) == 0)
                << i << " " << text;
        }
        for (size_t j = 0; j < strings.size(); ++j)
            EXPECT_EQ(s.IsEqual(&strings[j]), std::strcmp(snapshot, snapshots[j].data()) == 0)
                << i << " " << j;
        // Goes one past the length on purpose: at the length strtoll sees only the terminator, and
        // beyond it the snapshot is not read and 0 is expected.
        for (int32_t pos = 0; pos <= s.GetLength() + 1; ++pos) {
            long long expected = 0;
            if (pos <= s.GetLength()) expected = std::strtoll(snapshot + pos, nullptr, 10);
            // The twelve-digit contents fit in long long, so strtoll gives their true value and
            // the clamp turns it into the saturated result.
            if (expected > INT32_MAX) expected = INT32_MAX;
            if (expected < INT32_MIN) expected = INT32_MIN;
            EXPECT_EQ(s.GetInteger(pos), expected) << i << " at " << pos;
        }
    }
}

TEST(FCString, ComparisonsLeaveTheSnapshotInPlace) {
    FCString s;
    s.SetCString("Lento");
    const char* snapshot = s.GetCString();
    EXPECT_TRUE(s.IsEqual("Lento"));
    EXPECT_TRUE(s.StartsWith("Le"));
    EXPECT_EQ(s.GetInteger(0), 0);
    // The pointer taken before the comparisons is read again, which would fail if one of them had
    // rebuilt or released the snapshot.
    EXPECT_STREQ(snapshot, "Lento");
    // The snapshot does not follow later changes; the next call rebuilds it.
    s.Append("!");
    EXPECT_STREQ(snapshot, "Lento");
    EXPECT_STREQ(s.GetCString(), "Lento!");
}

TEST(FCString, ContainsComparesWholeUnits) {
    FCString hay, needle, empty, wide;
    hay.SetCString("allegro");
    // An empty needle is found in any string, even an empty one.
    EXPECT_TRUE(hay.Contains(&empty));
    EXPECT_TRUE(empty.Contains(&empty));
    EXPECT_TRUE(hay.Contains(&hay));
    const struct {
        const char* needle;
        bool found;
    } cases[] = {{"leg", true},
                 {"allegro", true},
                 {"ro", true},
                 {"a", true},
                 {"lego", false},
                 {"allegros", false},
                 {"L", false}};
    for (const auto& c : cases) {
        needle.SetCString(c.needle);
        EXPECT_EQ(hay.Contains(&needle), c.found) << c.needle;
    }
    // 0x016C narrows to 'l' but is not the unit 'l'.
    const int16_t units[] = {0x016C, 0};
    wide.SetUnicodeString(units);
    EXPECT_FALSE(hay.Contains(&wide));
    // The needle still holds "L" from the last table row, so this is a real search in a string
    // without text.
    EXPECT_FALSE(empty.Contains(&needle));
    EXPECT_FALSE(hay.Contains(nullptr));
}

} // namespace
