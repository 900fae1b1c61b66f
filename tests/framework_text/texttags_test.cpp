// The caret text tags: trimming, splitting into tags and components, the
// font in effect at the end of a text, and the round trip with the font tags
// FCFontInfo writes.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/core/collection.h"
#include "framework/core/fcstring.h"
#include "framework/text/fontinfo.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

using TextTagTest = LayoutTest;

// Test texts are written as 16-bit units, so a unit whose low byte merely
// looks like a caret or a letter can be part of a case.
void SetUnits(FCString& s, const std::u16string& units) {
    s.SetCString("");
    for (char16_t u : units) s.Append(static_cast<int16_t>(u));
}

std::u16string UnitsOf(FCString& s) {
    std::u16string units;
    for (int32_t i = 0; i < s.GetLength(); ++i) units += static_cast<char16_t>(s.GetItemAt(i));
    return units;
}

// Owns the collection; null stays null.
std::unique_ptr<std::vector<std::u16string>> Listed(FCStrings* owned) {
    // Frees the collection on every path. Null and an empty list stay apart, because
    // CreateEnigmaComponents returns null for a text that is not a tag and an empty list for a tag
    // without pieces.
    std::unique_ptr<FCStrings> strings(owned);
    if (!strings) return nullptr;
    auto listed = std::make_unique<std::vector<std::u16string>>();
    for (int32_t i = 0; i < strings->GetCount(); ++i)
        listed->push_back(UnitsOf(*static_cast<FCString*>(strings->GetItemAt(i))));
    return listed;
}

// A unit whose low byte is '^' but which is no caret.
const char16_t kFakeCaret = 0x015E;

struct TrimCase {
    const char* name;
    std::u16string text;
    std::u16string trimmed;
    // The expected return value. Undoubling a caret does not count: "A^^B" becomes "A^B" and the
    // result is false.
    bool met;
};

class TrimTags : public TextTagTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimTags, RemovesEveryTagAndUnescapesCarets) {
    const TrimCase& c = GetParam();
    FCString s;
    SetUnits(s, c.text);
    const int32_t capacity = s.GetCapacity();
    EXPECT_EQ(s.TrimEnigmaTags(), c.met);
    EXPECT_EQ(UnitsOf(s), c.trimmed);
    EXPECT_EQ(s.GetCapacity(), capacity) << "trimming works in place";
}

// A tag runs from a lone caret through the first closing parenthesis, so "^a(b^c)d)e" leaves
// "d)e"; without one it runs to the end of the text. Carets are paired from the left: in "^^^" the
// first two give one caret and the third is a tag without a name. The comparison takes the whole
// 16-bit unit, so 0x015E stays text.
const TrimCase kTrims[] = {
    {"mixed", u"^font(Times New Roman,4096)Hello ^^ world^size(12)", u"Hello ^ world", true},
    {"escapedOnly", u"A^^B", u"A^B", false},
    {"unclosed", u"x^nfx(3", u"x", true},
    {"empty", u"", u"", false},
    {"plain", u"Allegro", u"Allegro", false},
    {"loneCaret", u"^", u"", true},
    {"loneCaretAtEnd", u"rit.^", u"rit.", true},
    {"escapedThenLone", u"^^^", u"^", true},
    {"firstParenthesisEnds", u"^a(b^c)d)e", u"d)e", true},
    {"parenthesisOutsideStays", u"(a)^b()c", u"(a)c", true},
    {"fakeCaretIsText",
     std::u16string(u"a") + kFakeCaret + u"b(1)",
     std::u16string(u"a") + kFakeCaret + u"b(1)",
     false},
    {"wideUnitsInsideDropped", std::u16string(u"^x(") + char16_t(0x4E2D) + u")y", u"y", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrimTags, ::testing::ValuesIn(kTrims), ByName());

TEST_F(TextTagTest, TrimOfAStringWithoutBufferStaysEmpty) {
    FCString s;
    EXPECT_FALSE(s.TrimEnigmaTags());
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_FALSE(s.TrimEnigmaFontTags());
    EXPECT_EQ(s.GetLength(), 0);
}

class TrimFontTags : public TextTagTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TrimFontTags, RemovesFontTagsAndKeepsTheOthers) {
    const TrimCase& c = GetParam();
    FCString s;
    SetUnits(s, c.text);
    EXPECT_EQ(s.TrimEnigmaFontTags(), c.met);
    EXPECT_EQ(UnitsOf(s), c.trimmed);
}

// The tags removed here have names beginning with font, Font, size or nfx, and case counts:
// "^fontsy(x)" goes, "^Size(2)" stays. The other closed tags are kept unchanged, with doubled
// carets inside them left as two. An unclosed tag is dropped, font tag or not, but does not count,
// so "x^nfx(3" gives "x" and false, where TrimEnigmaTags returns true.
const TrimCase kFontTrims[] = {
    {"allFontTags", u"^fontTxt(Font3,4096)^size(14)^nfx(1)Allegro", u"Allegro", true},
    {"otherTagStays", u"^fontTxt(Font3,4096)^flat()Allegro^size(14)", u"^flat()Allegro", true},
    {"unclosedFontTagDoesNotCount", u"x^nfx(3", u"x", false},
    {"unclosedOtherTagDropped", u"x^sharp(", u"x", false},
    {"escaped", u"A^^B", u"A^B", false},
    {"capitalFont", u"^Font(x)y", u"y", true},
    {"prefixIsEnough", u"^fontsy(x)^sizeable()y", u"y", true},
    {"caseCounts", u"^FONT(x)^Size(2)y", u"^FONT(x)^Size(2)y", false},
    {"escapedNextToATag", u"^other(a,b)^^^nfx(1)z", u"^other(a,b)^z", true},
    {"caretsInsideATagStayTwo", u"^abc(^^)x", u"^abc(^^)x", false},
    {"loneCaret", u"^", u"", false},
    {"empty", u"", u"", false},
    {"fakeCaretIsText",
     std::u16string(1, kFakeCaret) + u"size(1)",
     std::u16string(1, kFakeCaret) + u"size(1)",
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrimFontTags, ::testing::ValuesIn(kFontTrims), ByName());

struct SplitCase {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> tags;
};

class EnigmaStrings : public TextTagTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(EnigmaStrings, OneStringPerTagInTextOrder) {
    const SplitCase& c = GetParam();
    FCString s;
    SetUnits(s, c.text);
    auto tags = Listed(s.CreateEnigmaStrings());
    // A text without tags gives an empty list, not null.
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(*tags, c.tags);
    EXPECT_EQ(UnitsOf(s), c.text) << "the text itself is left alone";
}

// A doubled caret starts no tag: in "^^^x(1)" the first two are text and the third opens "^x(1)".
// A caret inside a tag does not open another, so "^a^b)c^d)" splits into "^a^b)" and "^d)". A tag
// that is never closed is listed up to the end of the text, and a lone caret as "^".
const SplitCase kSplits[] = {
    {"two",
     u"^font(Times New Roman,4096)Hello^size(12)",
     {u"^font(Times New Roman,4096)", u"^size(12)"}},
    {"plain", u"Allegro", {}},
    {"escaped", u"A^^B", {}},
    {"empty", u"", {}},
    {"escapedThenTag", u"^^^x(1)", {u"^x(1)"}},
    {"unclosed", u"a^b(c", {u"^b(c"}},
    {"loneCaret", u"^", {u"^"}},
    {"caretInsideATag", u"^a^b)c^d)", {u"^a^b)", u"^d)"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnigmaStrings, ::testing::ValuesIn(kSplits), ByName());

struct ComponentCase {
    const char* name;
    std::u16string tag;
    bool null;
    std::vector<std::u16string> components;
};

class EnigmaComponents : public TextTagTest, public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(EnigmaComponents, NameThenArgumentsWithoutEmptyPieces) {
    const ComponentCase& c = GetParam();
    FCString s;
    SetUnits(s, c.tag);
    auto components = Listed(s.CreateEnigmaComponents());
    // Null means the string is no tag: it does not start with a caret, or nothing follows the
    // caret.
    if (c.null) {
        EXPECT_EQ(components, nullptr);
        return;
    }
    ASSERT_NE(components, nullptr);
    EXPECT_EQ(*components, c.components);
}

// Commas and both parentheses cut, and empty pieces are dropped. In "^font(,4096)" the 4096
// therefore moves up to where the font name would be, and "^,,(" gives a list with nothing in it.
const ComponentCase kComponents[] = {
    {"font", u"^font(Times New Roman,4096)", false, {u"font", u"Times New Roman", u"4096"}},
    {"emptyFirstArgument", u"^font(,4096)", false, {u"font", u"4096"}},
    {"noArguments", u"^size()", false, {u"size"}},
    {"nameOnly", u"^nfx", false, {u"nfx"}},
    {"onlySeparators", u"^,,(", false, {}},
    {"everyParenthesisCuts", u"^a(b)c)d", false, {u"a", u"b", u"c", u"d"}},
    {"loneCaret", u"^", true, {}},
    {"noCaret", u"x(1)", true, {}},
    {"empty", u"", true, {}},
    {"fakeCaret", std::u16string(1, kFakeCaret) + u"size(1)", true, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnigmaComponents, ::testing::ValuesIn(kComponents), ByName());

struct LastFontCase {
    const char* name;
    std::string text;
    std::string font;
    int16_t size;
    uint16_t effects;
};

class LastFontInfo : public TextTagTest, public ::testing::WithParamInterface<LastFontCase> {
protected:
    void SetUp() override {
        // Numbers 0 and 3 are given names below. Number 99 gets none, which is how
        // unknownFontNumber shows that the default name stays.
        TextTagTest::SetUp();
        sim::setFont(0, "Zero Sans");
        sim::setFont(3, "Arial Narrow");
    }
};

TEST_P(LastFontInfo, IsTheSettingAfterTheLastTag) {
    const LastFontCase& c = GetParam();
    FCString s;
    s.SetCString(c.text.c_str());
    std::unique_ptr<FCFontInfo> font(s.CreateLastFontInfo());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->GetName()), c.font);
    EXPECT_EQ(font->GetSize(), c.size);
    EXPECT_EQ(font->GetEffects(), c.effects);
}

// Each row starts from Times New Roman, 12, no effects, and later tags override earlier ones. A
// missing argument changes nothing, while one without digits reads as 0. Numbers keep their low 16
// bits: 70000 - 65536 = 4464. "Font" with no digits after it reads as number 0, hence "Zero Sans"
// for Fontana. The second argument of a font tag is not the size: 8192 leaves 12. Names must match
// exactly here, so "^fonts(Arial)" is ignored, although TrimEnigmaFontTags goes by the prefix.
const LastFontCase kLastFonts[] = {
    {"noTags", "Allegro", "Times New Roman", 12, 0},
    {"empty", "", "Times New Roman", 12, 0},
    {"fontNumberThroughTheHost", "^fontTxt(Font3,4096)^size(14)^nfx(1)", "Arial Narrow", 14, 1},
    {"unknownFontNumber", "^fontNum(Font99)", "Times New Roman", 12, 0},
    {"fontWithoutNumber", "^font(Font)", "Zero Sans", 12, 0},
    // A name that begins with "Font" reads as a font number.
    {"nameBeginningWithFont", "^font(Fontana)", "Zero Sans", 12, 0},
    {"emptyFirstArgumentTakesTheNext", "^font(,4096)", "4096", 12, 0},
    {"musicFont", "^fontMus(Maestro,8192)", "Maestro", 12, 0},
    {"laterOverrides", "^size(10)poco^size(18)", "Times New Roman", 18, 0},
    {"laterFontOverrides", "^font(A)^font(B)x", "B", 12, 0},
    {"noArgument", "^size()^nfx", "Times New Roman", 12, 0},
    {"argumentWithoutDigits", "^size(abc)^nfx(x1)", "Times New Roman", 0, 0},
    {"sizeKeepsLow16Bits", "^size(70000)", "Times New Roman", 4464, 0},
    {"negativeSize", "^size(-3)", "Times New Roman", -3, 0},
    {"effectsKeepLow16Bits", "^nfx(65537)", "Times New Roman", 12, 1},
    {"leadingSpaceAndSign", "^size( +9)", "Times New Roman", 9, 0},
    {"otherNamesChangeNothing",
     "^Font(Arial)^FONT(Arial)^fonts(Arial)^sizes(3)",
     "Times New Roman",
     12,
     0},
    {"unclosedTagCounts", "^font(Arial", "Arial", 12, 0},
    {"escapedTagIsText", "^size(12)^^size(20)", "Times New Roman", 12, 0},
    {"loneCaretAtTheEnd", "^nfx(3)^", "Times New Roman", 12, 3},
    {"nameOver255IsCut", "^font(" + std::string(300, 'n') + ",4096)", std::string(255, 'n'), 12, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, LastFontInfo, ::testing::ValuesIn(kLastFonts), ByName());

TEST_F(TextTagTest, FontNumberGoesToTheHostOnce) {
    sim::setFont(3, "Arial Narrow");
    FCString s;
    s.SetCString("^fontTxt(Font3,4096)^font(Plain)");
    sim::clearTrace();
    std::unique_ptr<FCFontInfo> font(s.CreateLastFontInfo());
    EXPECT_STREQ(font->GetName(), "Plain");
    // The number is looked up although the later tag replaces the name, and "Plain" causes no host
    // call.
    ASSERT_EQ(sim::countCalls("FX_FontNumToName"), 1);
    EXPECT_EQ(sim::trace().size(), 1u);
    EXPECT_EQ(sim::trace()[0].args[0], 3);
}

// A font name with any byte but ',', '(' and ')' (and the zero that ends it);
// not empty and not beginning with "Font", which the reader takes for a
// missing name and a font number.
std::string RandomName(std::mt19937& random) {
    // 255 is the longest name the reader keeps, and bytes start at 1 because a zero would end the
    // name.
    std::uniform_int_distribution<int> length(1, 255), byte(1, 255);
    std::string name;
    const int n = length(random);
    while (static_cast<int>(name.size()) < n) {
        const char c = static_cast<char>(byte(random));
        if (c == ',' || c == '(' || c == ')') continue;
        name += c;
    }
    // Searching back from position 0 can match only at the start. Changing one letter is enough,
    // because the reader's check for "Font" depends on case.
    if (name.rfind("Font", 0) == 0) name[0] = 'f';
    return name;
}

TEST_F(TextTagTest, FontTagsReadBackToTheFontThatWroteThem) {
    // The fixed seed gives the same fonts on each run with the same standard library.
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> word(0, 0xFFFF);
    for (int round = 0; round < 400; ++round) {
        FCFontInfo written;
        written.SetName(RandomName(random).c_str());
        // The cast maps 0 to 65535 onto the whole int16_t range, so negative sizes are written and
        // read back as well: 65535 becomes -1.
        written.SetSize(static_cast<int16_t>(word(random)));
        written.SetEffects(static_cast<uint16_t>(word(random)));
        FCString text;
        written.MakeEnigmaString(&text);
        std::unique_ptr<FCFontInfo> read(text.CreateLastFontInfo());
        ASSERT_TRUE(read->IsIdenticalTo(&written)) << text.GetCString();
        // The fields are compared one by one as well, so the test does not rest on what
        // IsIdenticalTo looks at.
        ASSERT_STREQ(read->GetName(), written.GetName());
        ASSERT_EQ(read->GetSize(), written.GetSize());
        ASSERT_EQ(read->GetEffects(), written.GetEffects());
        // The whole text is font tags: nothing is left of it without them.
        ASSERT_TRUE(text.TrimEnigmaFontTags());
        ASSERT_EQ(text.GetLength(), 0);
    }
}

} // namespace
