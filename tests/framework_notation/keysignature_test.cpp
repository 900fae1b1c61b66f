#include <string>

#include "framework/core/fcstring.h"
#include "framework/notation/keysignature.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

// The text starts filled, so a key without a name must clear it to give the empty string the table
// expects.
std::string NameOf(uint16_t value) {
    FCKeySignature key;
    key.SetKeyValue(value);
    FCString text;
    text.SetCString("left over");
    key.MakeString(&text);
    return text.GetCString();
}

// `root` counts letters from A. `relation` counts from C in major but from A in minor, while
// `absolute` counts from C in both: e minor has relation 4 and absolute 2. Seven flats give
// relation 7 rather than 0 or 6, as C flat major and a flat minor show.
struct KeyCase {
    const char* name;
    uint16_t value;
    int32_t sharps, flats, root, relation, absolute;
    const char* english;
};

class KeyByValue : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyByValue, CountsIndexesAndName) {
    const KeyCase& c = GetParam();
    FCKeySignature key;
    key.SetKeyValue(c.value);
    EXPECT_EQ(key.CalcSharps(), c.sharps);
    EXPECT_EQ(key.CalcFlats(), c.flats);
    EXPECT_EQ(key.CalcScaleRootIndex(), c.root);
    EXPECT_EQ(key.CalcRootRelationIndex(), c.relation);
    EXPECT_EQ(key.CalcRootRelationAbsoluteIndex(), c.absolute);
    EXPECT_EQ(NameOf(c.value), c.english);
}

// Scale root: 0 = A .. 6 = G; root relation: 0 = C .. 6 = B.
const KeyCase kKeys[] = {
    {"Cmajor", 0x0000, 0, 0, 2, 0, 0, "C major"},
    {"Gmajor", 0x0001, 1, 0, 6, 4, 4, "G major"},
    {"Dmajor", 0x0002, 2, 0, 3, 1, 1, "D major"},
    {"Amajor", 0x0003, 3, 0, 0, 5, 5, "A major"},
    {"Emajor", 0x0004, 4, 0, 4, 2, 2, "E major"},
    {"Bmajor", 0x0005, 5, 0, 1, 6, 6, "B major"},
    {"FsharpMajor", 0x0006, 6, 0, 5, 3, 3, "F sharp major"},
    {"CsharpMajor", 0x0007, 7, 0, 2, 0, 0, "C sharp major"},
    {"Fmajor", 0x00FF, 0, 1, 5, 3, 3, "F major"},
    {"BflatMajor", 0x00FE, 0, 2, 1, 6, 6, "B flat major"},
    {"EflatMajor", 0x00FD, 0, 3, 4, 2, 2, "E flat major"},
    {"AflatMajor", 0x00FC, 0, 4, 0, 5, 5, "A flat major"},
    {"DflatMajor", 0x00FB, 0, 5, 3, 1, 1, "D flat major"},
    {"GflatMajor", 0x00FA, 0, 6, 6, 4, 4, "G flat major"},
    {"CflatMajor", 0x00F9, 0, 7, 2, 7, 7, "C flat major"},
    {"aMinor", 0x0100, 0, 0, 0, 0, 5, "a minor"},
    {"eMinor", 0x0101, 1, 0, 4, 4, 2, "e minor"},
    {"fsharpMinor", 0x0103, 3, 0, 5, 5, 3, "f sharp minor"},
    {"gsharpMinor", 0x0105, 5, 0, 6, 6, 4, "g sharp minor"},
    {"asharpMinor", 0x0107, 7, 0, 0, 0, 5, "a sharp minor"},
    {"dMinor", 0x01FF, 0, 1, 3, 3, 1, "d minor"},
    {"bflatMinor", 0x01FB, 0, 5, 1, 1, 6, "b flat minor"},
    {"aflatMinor", 0x01F9, 0, 7, 0, 7, 5, "a flat minor"},
    // Beyond seven accidentals the arithmetic goes on around the circle.
    {"eightSharps", 0x0008, 8, 0, 6, 4, 4, "G sharp major"},
    // Non-standard: a mode above 1, and the host's bits 0xC000.
    {"modeTwo", 0x0200, -1, -1, -1, -1, -1, ""},
    {"bit4000", 0x4000, -1, -1, -1, -1, -1, ""},
    {"bit8000", 0x8001, -1, -1, -1, -1, -1, ""},
    {"bothHighBits", 0xC100, -1, -1, -1, -1, -1, ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyByValue, ::testing::ValuesIn(kKeys), ByName{});

// The order in which a key signature adds its accidentals, by scale root index.
const int32_t kOrderOfSharps[] = {5, 2, 6, 3, 0, 4, 1}; // F C G D A E B
const int32_t kOrderOfFlats[] = {1, 4, 0, 3, 6, 2, 5};  // B E A D G C F

TEST(KeyLetters, EachAccidentalAddsTheNextLetterOfItsOrder) {
    for (int32_t count = 0; count <= 7; ++count) {
        FCKeySignature sharps, flats, minorFlats;
        sharps.SetKeyValue(static_cast<uint16_t>(count));
        // The cast to eight bits keeps the sign out of the high byte: for one flat, -1 becomes
        // 0x00FF. Cast straight to 16 bits it would be 0xFFFF, which is a non-standard key.
        flats.SetKeyValue(static_cast<uint16_t>(static_cast<uint8_t>(-count)));
        minorFlats.SetKeyValue(static_cast<uint16_t>(0x0100 | static_cast<uint8_t>(-count)));
        for (int32_t place = 0; place < 7; ++place) {
            // With three accidentals, places 0 to 2 are altered and 3 to 6 are not; for sharps
            // that is F, C and G.
            const bool altered = place < count;
            EXPECT_EQ(sharps.IsSharpNote(kOrderOfSharps[place]), altered) << count << " " << place;
            EXPECT_FALSE(sharps.IsFlatNote(kOrderOfFlats[place]));
            EXPECT_EQ(flats.IsFlatNote(kOrderOfFlats[place]), altered) << count << " " << place;
            EXPECT_EQ(minorFlats.IsFlatNote(kOrderOfFlats[place]), altered);
            EXPECT_FALSE(flats.IsSharpNote(kOrderOfSharps[place]));
        }
    }
}

TEST(KeyLetters, LettersOutsideTheScaleAndStrangeKeysAreNeverAltered) {
    FCKeySignature key;
    // The first two keys alter all seven letters, so a false answer can come from nothing but the
    // letter being out of range. The last two are non-standard.
    for (uint16_t value : {0x0007, 0x00F9, 0x4007, 0x02F9}) {
        key.SetKeyValue(value);
        for (int32_t letter : {-1, 7, 100}) {
            EXPECT_FALSE(key.IsSharpNote(letter)) << value << " " << letter;
            EXPECT_FALSE(key.IsFlatNote(letter)) << value << " " << letter;
        }
    }
    // The low byte alone would mean seven sharps; bit 0x4000 must win over it for letters within
    // the scale as well.
    key.SetKeyValue(0x4007);
    for (int32_t letter = 0; letter < 7; ++letter) EXPECT_FALSE(key.IsSharpNote(letter));
}

struct SameKeyCase {
    const char* name;
    uint16_t a, b;
    bool identical;
};

class KeyComparison : public ::testing::TestWithParam<SameKeyCase> {};

TEST_P(KeyComparison, StandardKeysByValueStrangeKeysAllAlike) {
    const SameKeyCase& c = GetParam();
    FCKeySignature a, b;
    a.SetKeyValue(c.a);
    b.SetKeyValue(c.b);
    EXPECT_EQ(a.IsIdentical(&b), c.identical);
    EXPECT_EQ(b.IsIdentical(&a), c.identical);
}

// Non-standard keys count as identical to one another whatever their words, so 0x0200 equals
// 0x4000. The high bits are not simply masked off: 0x8100 differs from a minor, 0x0100.
const SameKeyCase kSameKeys[] = {
    {"sameValue", 0x00FE, 0x00FE, true},
    {"majorAndRelativeMinor", 0x0000, 0x0100, false},
    {"sameModeOtherKey", 0x0003, 0x0004, false},
    {"sharpsAgainstFlats", 0x0007, 0x00F9, false},
    {"twoStrangeKeys", 0x0200, 0x4000, true},
    {"strangeAndMajor", 0x4000, 0x0000, false},
    {"strangeAndMinor", 0x8100, 0x0100, false},
    {"strangeMinorBitsKeepNoMode", 0xC100, 0x0300, true},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyComparison, ::testing::ValuesIn(kSameKeys), ByName{});

TEST(KeySignature, NullArgumentsAreRefusedQuietly) {
    FCKeySignature key;
    EXPECT_FALSE(key.IsIdentical(static_cast<FCKeySignature*>(nullptr)));
    key.MakeString(nullptr);
    EXPECT_STREQ(key.ClassName(), "FCKeySignature");
}

} // namespace
