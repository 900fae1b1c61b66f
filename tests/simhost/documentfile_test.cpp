// Document files: the readable form, exact round trips, and a clear message for
// every kind of bad file.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/simhost/hostfixture.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint32_t kSOMN = 0x534F4D4E;
constexpr uint32_t kSOIu = 0x534F4975;
constexpr uint32_t kOtFM = 0x6F74464D;
constexpr uint32_t kRest = 0x4F025849;
constexpr uint32_t kSOPS = 0x534F5053;
constexpr uint32_t kOt25 = 0x6F743235;
constexpr uint32_t kTxbl = 0x7478626C;
constexpr uint32_t kTxxp = 0x74787870;
constexpr uint32_t kSOTX = 0x534F5458;

Bytes counting(size_t size, uint8_t from) {
    Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(from + i);
    return b;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DocumentFileTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dir_ =
            fs::temp_directory_path() /
            ("kx-simhost-doc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;

    // A document with a record of every kind the file shows, odd ones included.
    static void fill() {
        sim::setFont(0, "Times New Roman");
        sim::setFont(2, "Serif Display");
        sim::setSelection(sim::Region{0, 1, 3, 0, 0, 2, 4, 0x7FFFFFFF});
        sim::setMeasureDuration(2, 3072);
        for (uint16_t m = 1; m <= 4; ++m)
            sim::put(kSOMS, m, 0, counting(26, static_cast<uint8_t>(m * 7)));
        sim::put(kSOMS, 5, 1, Bytes{1, 2});     // an incidence the readable form has no place for
        sim::put(kSOMS, 6, 0, counting(30, 1)); // an unexpected size
        sim::put(0x534F4953, 1, 0, counting(114, 3));
        sim::put(kSOMN, 1, 0, counting(196, 0x30)); // current layout; texts are not texts: raw
        Bytes region(196, 0);
        region[0x84] = 1;
        region[0x86] = 21;
        region[0x8E] = 'm';
        sim::put(kSOMN, 2, 0, region);
        sim::put(kSOMN, 3, 0, Bytes(88, 0)); // legacy layout
        sim::put(kOt25, 0xFFFE, 0, counting(12, 9));
        sim::put(kOt25, 0xFFFE, 1, counting(12, 90));
        sim::put(0x70664D4D, 1, 0, counting(24, 5));   // 'pfMM' goes raw
        sim::put(0x74786231, 4, 0, Bytes{0x48, 0x69}); // an unknown tag
        sim::put(kDtME, 2, 3, 1, counting(10, 4));
        sim::put(kTxbl, 1, 0, Bytes{'F', 'l', 0xFB, 't', 'e', '\t', 0x01, 0});
        sim::put(kTxbl, 2, 0, Bytes{0});              // the empty text
        sim::put(kTxbl, 3, 0, Bytes{'n', 'o', 'z'});  // no terminating zero: raw
        sim::put(kTxbl, 4, 0, Bytes{'a', 0, 'b', 0}); // a zero inside: raw
        sim::put(kTxbl, 5, 1, Bytes{'i', 0});         // an incidence: raw
        sim::put(kTxxp, 1, 0, Bytes{'^', 'f', 'o', 'n', 't', '(', '"', '\\', ')', 0});
        sim::put(kSOTX, 1, 0, counting(26, 11));
        sim::put(kSOTX, 2, 0, Bytes{1, 2});   // a short block: raw
        sim::put(0x4F096649, 7, 0, Bytes{1}); // a tag that is not four letters
        sim::addPart(1);
        sim::setPartName(1, "Flute");
        for (int16_t part : {0, 1}) {
            sim::setCurrentPart(part);
            sim::put(kSOSS, 1, 0, counting(28, static_cast<uint8_t>(part + 1)));
            sim::put(kSOSS, 2, 0, counting(28, 40));
            sim::put(kSOIu, 0, 0, counting(24, 1));
            sim::put(kSOIu, 0, 1, counting(24, 2));
            sim::put(kSOIu, 2, 3, counting(24, 3)); // an incidence after a gap
            sim::put(kOtFM, 5, 0, counting(12, 6));
            sim::put(kRest, 3, 0, counting(24, 7));
            sim::put(kSOPS, 1, 0, counting(22, 8));
            sim::put(kSOPS, 2, 0, Bytes{1, 2, 3}); // a short page: raw, with its part
        }
        sim::setCurrentPart(0);
    }
};

TEST_F(DocumentFileTest, SavingThenOpeningGivesTheSameDocumentAndTheSameFile) {
    fill();
    const std::string before = sim::documentText();
    const fs::path first = dir_ / "first.json", second = dir_ / "second.json";
    ASSERT_TRUE(sim::saveDocument(first.string()).ok);
    sim::reset();
    const sim::FileResult opened = sim::openDocument(first.string());
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(sim::documentText(), before);
    ASSERT_TRUE(sim::saveDocument(second.string()).ok);
    EXPECT_EQ(slurp(first), slurp(second));
    EXPECT_EQ(slurp(first), before);

    // Spot checks that the records themselves came back, in their parts.
    EXPECT_EQ(sim::get(kSOMS, 6, 0), counting(30, 1));
    EXPECT_EQ(sim::get(kDtME, 2, 3, 1), counting(10, 4));
    EXPECT_EQ(sim::get(0x4F096649, 7, 0), Bytes{1});
    EXPECT_EQ(sim::get(kTxbl, 1, 0), (Bytes{'F', 'l', 0xFB, 't', 'e', '\t', 0x01, 0}));
    EXPECT_EQ(sim::get(kTxbl, 3, 0), (Bytes{'n', 'o', 'z'}));
    EXPECT_EQ(sim::get(kTxbl, 4, 0), (Bytes{'a', 0, 'b', 0}));
    EXPECT_EQ(sim::get(kTxbl, 5, 1), (Bytes{'i', 0}));
    EXPECT_EQ(sim::get(kSOTX, 1, 0), counting(26, 11));
    EXPECT_EQ(sim::selection().endMeasure, 4);
    EXPECT_EQ(sim::fonts().at(2), "Serif Display");
    ASSERT_TRUE(sim::setCurrentPart(1));
    EXPECT_EQ(sim::get(kSOSS, 1, 0), counting(28, 2));
    EXPECT_EQ(sim::get(kSOPS, 2, 0), (Bytes{1, 2, 3}));
    EXPECT_EQ(sim::get(kSOIu, 2, 3), counting(24, 3));
    EXPECT_STREQ(FX_GetPartName(1, kVer), "Flute");
    char path[260] = {};
    EXPECT_EQ(FX_GetDocumentPath(1, path, kVer), 1);
    EXPECT_EQ(std::string(path), first.string());
}

TEST_F(DocumentFileTest, NamedFieldsBuildTheRecordBytes) {
    const char* text = R"({
    "format": "kx-document", "version": 1,
    "measures": [{"measure": 3, "me": "0x8000", "barline": 5, "aux": "0x0020"}],
    "numberRegions": [
      {"region": 1, "startMeasure": 5, "endMeasure": 20, "startNumber": 1, "base": 10,
       "startChar": 48, "prefix": "m. ", "flags": "0x0080", "scoreStartFont": [2, 12, 1]},
      {"region": 2, "layout": "legacy", "startMeasure": 1, "endMeasure": 4, "startNumber": 1}],
    "preferences": [{"tag": "ot83", "words": [0, 0, 0, 0, 1, 0]}],
    "parts": [{"id": 0, "systems": [{"system": 1, "firstMeasure": 1, "endMeasure": 5, "indent": 72}],
               "staffLists": [{"list": 1, "staves": [{"staff": 3, "position": -240}]}]}]
  })";
    const sim::FileResult read = sim::readDocumentText(text, "inline.json");
    ASSERT_TRUE(read.ok) << read.error;
    Bytes measure(26, 0);
    measure[0x08] = 0x20;
    measure[0x0A] = 0x50;
    measure[0x0B] = 0x80;
    EXPECT_EQ(sim::get(kSOMS, 3, 0), measure);

    const Bytes region = *sim::get(kSOMN, 1, 0);
    ASSERT_EQ(region.size(), 196u);
    EXPECT_EQ(region[0x84], 5);
    EXPECT_EQ(region[0x86], 21); // stored one past the last measure
    EXPECT_EQ(region[0x8C], 0);  // stored one below the first number
    EXPECT_EQ(region[0x8A], 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&region[0x8E])), "m. ");
    EXPECT_EQ(region[0xBE], 0x80);
    EXPECT_EQ(region[0x00], 2);
    EXPECT_EQ(region[0x02], 12);
    EXPECT_EQ(region[0x04], 1);
    const Bytes legacy = *sim::get(kSOMN, 2, 0);
    ASSERT_EQ(legacy.size(), 88u);
    EXPECT_EQ(legacy[0x06], 1);
    EXPECT_EQ(legacy[0x08], 5);

    Bytes prefs(12, 0);
    prefs[8] = 1;
    EXPECT_EQ(sim::get(0x6F743833, 0xFFFE, 0), prefs);
    const Bytes system = *sim::get(kSOSS, 1, 0);
    EXPECT_EQ(system[0x02], 72);
    EXPECT_EQ(system[0x0C], 5);
    const Bytes staff = *sim::get(kSOIu, 1, 0);
    EXPECT_EQ(staff[0], 3);
    EXPECT_EQ(staff[8], 0x10); // -240 = 0xFFFFFF10
    EXPECT_EQ(staff[11], 0xFF);
    EXPECT_STREQ(FX_GetPartName(0, kVer), "Score");
}

// Every measure range reads as first to last measure under `lastMeasure`; the
// older `endMeasure` still reads with the meaning it had in each section, so an
// old file gives the same records, and an entry giving both is refused.
TEST_F(DocumentFileTest, MeasureRangesReadTheOldAndTheNewNameToTheSameRecord) {
    struct Case {
        const char* entry; // the section, "@" where the range member goes
        uint32_t tag;
        int16_t item;
        uint32_t offset;
        int oldValue, lastMeasure, stored;
        const char* place;
    };
    const Case cases[] = {
        {R"("parts": [{"id": 0, "systems": [{"system": 1, "firstMeasure": 1, @}]}]})",
         kSOSS,
         1,
         0x0C,
         5,
         4,
         5,
         "/parts/0/systems/0"},
        {R"("parts": [{"id": 0, "freezes": [{"measure": 1, @, "word1": 1}]}]})",
         kOtFM,
         1,
         0x00,
         5,
         4,
         5,
         "/parts/0/freezes/0"},
        {R"("parts": [{"id": 0, "rests": [{"measure": 3, @}]}]})",
         kRest,
         3,
         0x02,
         7,
         6,
         7,
         "/parts/0/rests/0"},
        {R"("numberRegions": [{"region": 1, "startMeasure": 5, @}]})",
         kSOMN,
         1,
         0x86,
         20,
         20,
         21,
         "/numberRegions/0"},
        {R"("numberRegions": [{"region": 2, "layout": "legacy", "startMeasure": 1, @}]})",
         kSOMN,
         2,
         0x08,
         4,
         4,
         5,
         "/numberRegions/0"},
    };
    const std::string head = R"({"format": "kx-document", "version": 1, )";
    const auto text = [&](const Case& c, const std::string& range) {
        std::string entry = c.entry;
        entry.replace(entry.find('@'), 1, range);
        return head + entry;
    };
    const auto stored = [](const Case& c) {
        const Bytes record = sim::get(c.tag, c.item, 0).value_or(Bytes{});
        if (record.size() < c.offset + 2) return -1;
        return int(int16_t(record[c.offset] | record[c.offset + 1] << 8));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const std::string old = "\"endMeasure\": " + std::to_string(c.oldValue);
        const std::string last = "\"lastMeasure\": " + std::to_string(c.lastMeasure);

        sim::FileResult read = sim::readDocumentText(text(c, old), "old.json");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(stored(c), c.stored);

        read = sim::readDocumentText(text(c, last), "new.json");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(stored(c), c.stored);

        // Written back, the range is in the new form only, and reads to the same record.
        const std::string written = sim::documentText();
        EXPECT_NE(written.find(last), std::string::npos) << written;
        EXPECT_EQ(written.find("\"endMeasure\""), std::string::npos) << written;
        read = sim::readDocumentText(written, "written.json");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(stored(c), c.stored);
        EXPECT_EQ(sim::documentText(), written);

        read = sim::readDocumentText(text(c, old + ", " + last), "both.json");
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error,
                  std::string("both.json: ") + c.place +
                      "/endMeasure: give \"lastMeasure\" or the older \"endMeasure\", not both");
        EXPECT_EQ(stored(c), c.stored) << "a refused file must leave the document alone";
    }
}

// Texts read as a person wrote them: each character one byte, the zero added.
TEST_F(DocumentFileTest, TextsAndTextBlocksAreReadable) {
    fill();
    const std::string doc = sim::documentText();
    const auto has = [&doc](const std::string& piece) {
        return doc.find(piece) != std::string::npos;
    };
    const auto count = [&doc](const std::string& piece) {
        size_t n = 0;
        for (size_t at = doc.find(piece); at != std::string::npos; at = doc.find(piece, at + 1))
            ++n;
        return n;
    };
    EXPECT_TRUE(has("\"text\": 1,\n      \"chars\": \"Fl\xC3\xBBte\\t\\u0001\""));
    EXPECT_TRUE(has("\"text\": 2,\n      \"chars\": \"\""));
    EXPECT_TRUE(has(R"x("expressionTexts": [
    {
      "text": 1,
      "chars": "^font(\"\\)")x"));
    EXPECT_TRUE(has(R"("block": 1,
      "rawText": 3083,
      "setting": 5139,
      "flags": "0x1A19",
      "textKind": "0x2423",)"));
    // Records that are not one text and its zero, or not at incidence 0, stay raw.
    EXPECT_EQ(count(R"("tag": "txbl")"), 3u);
    EXPECT_EQ(count(R"("tag": "SOTX")"), 1u);
    EXPECT_TRUE(has(R"("tag": "txbl",
      "item": 5,
      "inci": 1,)"));

    const char* text = R"({
    "format": "kx-document", "version": 1,
    "blockTexts": [{"text": 7, "chars": "^fontTxt(Font3,4096)Fl\u00fbte"}],
    "expressionTexts": [{"text": 7, "chars": "Allegro"}],
    "textBlocks": [{"block": 2, "rawText": 7, "setting": 100, "flags": "0x1a08", "textKind": "0x7870"}]
  })";
    const sim::FileResult read = sim::readDocumentText(text, "texts.json");
    ASSERT_TRUE(read.ok) << read.error;
    const std::string flute = "^fontTxt(Font3,4096)Fl\xFBte";
    Bytes fluteRecord(flute.begin(), flute.end());
    fluteRecord.push_back(0);
    EXPECT_EQ(sim::get(kTxbl, 7, 0), fluteRecord);
    EXPECT_EQ(sim::get(kTxxp, 7, 0), (Bytes{'A', 'l', 'l', 'e', 'g', 'r', 'o', 0}));
    Bytes block(26, 0);
    block[0] = 7;
    block[8] = 100;
    block[14] = 0x08;
    block[15] = 0x1A;
    block[24] = 0x70;
    block[25] = 0x78;
    EXPECT_EQ(sim::get(kSOTX, 2, 0), block);
}

TEST_F(DocumentFileTest, EveryKindOfBadDocumentIsNamedWithItsPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string head = R"({"format": "kx-document", "version": 1, )";
    const Case cases[] = {
        {"{\n  \"format\": \"kx-document\",\n  \"version\" 1\n}", "bad.json: line 3, column 13: "},
        {"[1, 2]", "bad.json: /: expected an object"},
        {"{\"format\": \"kx-document\",\n \"version\": 1e999}",
         "bad.json: line 2, column 17: number overflow parsing '1e999'"},
        {R"({"format": "other", "version": 1})", "bad.json: /format: expected \"kx-document\""},
        {R"({"format": "kx-document", "version": 2})",
         "bad.json: /version: this host reads version 1"},
        {R"({"version": 1})", "bad.json: /: \"format\" is missing"},
        {R"("mesures": []})", "bad.json: /mesures: unknown member \"mesures\""},
        {R"("measures": [{"measure": 1, "barline": 16}]})",
         "bad.json: /measures/0/barline: 16 is out of range (0 to 15)"},
        {R"("measures": [{"measure": 1, "me": "0x00F0"}]})",
         "bad.json: /measures/0/me: bits 0x00F0 are not this word's"},
        {R"("measures": [{"measure": 1, "me": "0xZZ"}]})",
         "bad.json: /measures/0/me: \"0xZZ\" is not a hex number"},
        {R"("measures": [{"measure": 1, "bytes": "00 00"}]})",
         "bad.json: /measures/0/bytes: 2 bytes where this record has 26"},
        {R"("measures": [{"measure": 1, "bytes": "00 00 00 00 00 00 00 00 01 00 .. .. 00 00 00 00 .. .. 00 00 00 00 00 00 00 00"}]})",
         "bad.json: /measures/0/bytes: byte 8 belongs to a named field; write \"..\" there"},
        {R"("measures": [{"measure": 1}, {"measure": 1}]})",
         "bad.json: /measures/1: the same record as /measures/0"},
        {R"("measures": [{"barline": 1}]})", "bad.json: /measures/0: \"measure\" is missing"},
        {R"("records": [{"tag": "SOSS", "item": 1, "bytes": "00"}]})",
         "bad.json: /records/0: \"part\" is missing"},
        {R"("records": [{"tag": "SOMS", "item": 1, "part": 0, "bytes": "00"}]})",
         "bad.json: /records/0/part: SOMS records are shared by all parts"},
        {R"("records": [{"tag": "SOPS", "item": 1, "part": 4, "bytes": "00"}]})",
         "bad.json: /records/0/part: no part 4 in \"parts\""},
        {R"("records": [{"tag": "SOM", "bytes": "00"}]})",
         "bad.json: /records/0/tag: a tag is four characters"},
        {R"("records": [{"tag": "SOMS", "bytes": "0g"}]})",
         "bad.json: /records/0/bytes: \"0g\" at character 1 is not a hex byte"},
        {R"("records": [{"tag": "SOMS", "bytes": "0"}]})",
         "bad.json: /records/0/bytes: odd number of hex digits"},
        {R"("parts": [{"id": 1}, {"id": 1}]})", "bad.json: /parts/1/id: part 1 is given twice"},
        {R"("numberRegions": [{"region": 1, "prefix": "0123456789012345678901234"}]})",
         "bad.json: /numberRegions/0/prefix: a text holds at most 24 characters"},
        {R"("preferences": [{"tag": "ot25", "words": [1, 2]}]})",
         "bad.json: /preferences/0/words: expected six words"},
        {R"("blockTexts": [{"text": 1, "chars": "a\u0100"}]})",
         "bad.json: /blockTexts/0/chars: character 1 is U+0100; a raw text holds 8-bit characters"},
        {R"("blockTexts": [{"text": 1, "chars": "\ud83c\udfb5"}]})",
         "bad.json: /blockTexts/0/chars: character 0 is U+1F3B5"},
        {R"("expressionTexts": [{"text": 1, "chars": "a\u0000b"}]})",
         "bad.json: /expressionTexts/0/chars: character 1 is zero, which ends a raw text"},
        {R"("blockTexts": [{"text": 1, "chars": 5}]})",
         "bad.json: /blockTexts/0/chars: expected a text"},
        {R"("blockTexts": [{"chars": "x"}]})", "bad.json: /blockTexts/0: \"text\" is missing"},
        {R"("blockTexts": [{"text": 1, "chars": "x"}, {"text": 1, "chars": "y"}]})",
         "bad.json: /blockTexts/1: the same record as /blockTexts/0"},
        {R"("blockTexts": [{"text": 1, "chars": "x", "font": 2}]})",
         "bad.json: /blockTexts/0/font: unknown member \"font\""},
        {R"("textBlocks": [{"block": 1, "rawText": 40000}]})",
         "bad.json: /textBlocks/0/rawText: 40000 is out of range"},
    };
    sim::put(kSOMS, 9, 0, Bytes{9});
    for (const Case& c : cases) {
        std::string text = c.text;
        if (text[0] == '"') text = head + text;
        const sim::FileResult result = sim::readDocumentText(text, "bad.json");
        EXPECT_FALSE(result.ok) << text;
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << "got: " << result.error;
        EXPECT_EQ(sim::get(kSOMS, 9, 0), Bytes{9}) << "a bad file must leave the document alone";
    }
}

// A part below the score would never be walked, and -1 is what the host
// answers for "no part"; the score and the parts above it read.
TEST_F(DocumentFileTest, PartIdsBelowTheScoreAreRefused) {
    struct Case {
        const char* id;
        const char* error; // null: the file reads
    };
    const Case cases[] = {
        {"-1", "bad.json: /parts/1/id: -1 is out of range (0 to 32767)"},
        {"-32768", "bad.json: /parts/1/id: -32768 is out of range (0 to 32767)"},
        {"0", "bad.json: /parts/1/id: part 0 is given twice"},
        {"1", nullptr},
    };
    sim::put(kSOMS, 9, 0, Bytes{9});
    for (const Case& c : cases) {
        const std::string text =
            std::string(R"({"format": "kx-document", "version": 1, "parts": [{"id": 0}, {"id": )") +
            c.id + "}]}";
        const sim::FileResult result = sim::readDocumentText(text, "bad.json");
        if (c.error) {
            EXPECT_FALSE(result.ok) << text;
            EXPECT_EQ(result.error, c.error);
            EXPECT_EQ(sim::get(kSOMS, 9, 0), Bytes{9})
                << "a bad file must leave the document alone";
        } else {
            EXPECT_TRUE(result.ok) << result.error;
            EXPECT_EQ(sim::parts(), (std::vector<int16_t>{0, 1}));
        }
    }
    // The score alone, given by its id.
    const sim::FileResult score = sim::readDocumentText(
        R"({"format": "kx-document", "version": 1, "parts": [{"id": 0}]})", "score.json");
    EXPECT_TRUE(score.ok) << score.error;
    EXPECT_EQ(sim::parts(), (std::vector<int16_t>{0}));
}

// The JSON parser stops at a NUL byte as at the end of the text, so a whole
// document followed by a NUL and anything at all would read as that document.
TEST_F(DocumentFileTest, ANulByteIsRefusedWhereItStands) {
    sim::put(kSOMS, 9, 0, Bytes{9});
    std::string text = R"({"format": "kx-document", "version": 1})";
    text += '\0';
    text += "garbage";
    const sim::FileResult result = sim::readDocumentText(text, "bad.json");
    EXPECT_EQ(result.error, "bad.json: line 1, column 40: a NUL byte, which no document holds");
    EXPECT_EQ(sim::get(kSOMS, 9, 0), Bytes{9}) << "a bad file must leave the document alone";
}

TEST_F(DocumentFileTest, FileProblemsNameTheFileAndLeaveNothingHalfWritten) {
    const fs::path missing = dir_ / "missing.json";
    const sim::FileResult opened = sim::openDocument(missing.string());
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.error.rfind(missing.string() + ": cannot open", 0), 0u) << opened.error;

    const fs::path nowhere = dir_ / "no-such-folder" / "out.json";
    const sim::FileResult saved = sim::saveDocument(nowhere.string());
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error.rfind(nowhere.string() + ": cannot write", 0), 0u) << saved.error;

    const fs::path target = dir_ / "doc.json";
    { std::ofstream(target) << "old"; }
    sim::put(kSOMS, 1, 0, Bytes(26, 0));
    // A folder in the way is named as what it is.
    const fs::path folder = dir_ / "folder.json";
    fs::create_directory(folder);
    const sim::FileResult intoFolder = sim::saveDocument(folder.string());
    EXPECT_EQ(intoFolder.error, folder.string() + ": is a folder");
    // A file of the name the old save wrote beside the target is the user's,
    // and stays as it is.
    { std::ofstream(dir_ / "doc.json.partial") << "mine"; }

    ASSERT_TRUE(sim::saveDocument(target.string()).ok);
    EXPECT_EQ(slurp(target), sim::documentText());
    EXPECT_EQ(slurp(dir_ / "doc.json.partial"), "mine");
    fs::remove(dir_ / "doc.json.partial");
    fs::remove(folder);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename(), "doc.json") << "left behind: " << entry.path();
}

// A host can hold a part no document file holds (tests add parts of any
// number); saving it would make a file that every open refuses.
TEST_F(DocumentFileTest, APartBelowTheScoreIsNotSaved) {
    const fs::path target = dir_ / "doc.json";
    { std::ofstream(target) << "old"; }
    sim::addPart(2);
    sim::addPart(-3);
    sim::addPart(-1);
    const sim::FileResult saved = sim::saveDocument(target.string());
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error,
              target.string() +
                  ": part -3 cannot be saved: a document file holds parts 0 to 32767");
    EXPECT_EQ(slurp(target), "old");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename(), "doc.json") << "left behind: " << entry.path();
}

#if !defined(_WIN32)

// What a save does with what is at the path: a link's target is written and
// the link stays; a file keeps its permissions; things that are not regular
// files, and read-only files, are refused and left alone.
TEST_F(DocumentFileTest, SavingRespectsWhatIsAtThePath) {
    sim::put(kSOMS, 1, 0, Bytes(26, 0));
    const std::string text = sim::documentText();

    const fs::path real = dir_ / "real.json";
    { std::ofstream(real) << "old"; }
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = dir_ / "link.json";
    fs::create_symlink("real.json", link);
    ASSERT_TRUE(sim::saveDocument(link.string()).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(real), text);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link to a file not there yet makes that file.
    const fs::path dangling = dir_ / "dangling.json";
    fs::create_symlink("made.json", dangling);
    ASSERT_TRUE(sim::saveDocument(dangling.string()).ok);
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(slurp(dir_ / "made.json"), text);

    // Only things made in the test's own folder: a save that went wrong
    // here must not replace anything of the system's.
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path readOnly = dir_ / "read-only.json";
    { std::ofstream(readOnly) << "kept"; }
    fs::permissions(readOnly, fs::perms::owner_read);
    std::vector<std::pair<fs::path, std::string>> refused = {
        {fifo, fifo.string() + ": is not a regular file"},
        {readOnly, readOnly.string() + ": is read-only"},
    };
    // A null device of the folder's own, where the system lets this user make one.
    const fs::path device = dir_ / "null";
    const bool madeDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (madeDevice) refused.push_back({device, device.string() + ": is not a regular file"});
    for (const auto& [path, error] : refused) {
        const sim::FileResult saved = sim::saveDocument(path.string());
        EXPECT_EQ(saved.error, error);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    if (madeDevice) {
        EXPECT_TRUE(fs::is_character_file(device));
    }
    EXPECT_EQ(slurp(readOnly), "kept");
    EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::all, fs::perms::owner_read);
}

// A disk that fills up midway: the old file stays whole, nothing is left
// beside it, and the message gives the system's cause.
TEST_F(DocumentFileTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    sim::put(kSOMS, 1, 0, Bytes(26, 0));
    const fs::path target = dir_ / "doc.json";
    { std::ofstream(target) << "old"; }

    // A file size limit fails the write as a full disk would; the signal it
    // raises is ignored so that the write reports it instead.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 16;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const sim::FileResult saved = sim::saveDocument(target.string());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(saved.error, target.string() + ": cannot write all of it: " + std::strerror(EFBIG));
    EXPECT_EQ(slurp(target), "old");
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename(), "doc.json") << "left behind: " << entry.path();
}

#endif

} // namespace
