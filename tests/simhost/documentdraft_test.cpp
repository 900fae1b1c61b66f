// A document made record by record from named fields: the same records a
// document file naming those fields reads to, and a refusal naming the record
// and field for everything the file's reader would refuse.
#include <string>
#include <vector>

#include "simhost/control/documentdraft.h"
#include "tests/simhost/hostfixture.h"

namespace {

constexpr uint32_t kSOIS = 0x534F4953;
constexpr uint32_t kSOMN = 0x534F4D4E;
constexpr uint32_t kSOIu = 0x534F4975;
constexpr uint32_t kOtFM = 0x6F74464D;
constexpr uint32_t kRest = 0x4F025849;
constexpr uint32_t kOt25 = 0x6F743235;
constexpr uint32_t kTxbl = 0x7478626C;
constexpr uint32_t kSOTX = 0x534F5458;

using DraftTest = HostTest;

// The same document as a file names it, one record of each kind the draft makes.
const char* const kSameAsFile = R"({
  "format": "kx-document", "version": 1,
  "durations": [{"measure": 1, "units": 3072}],
  "measures": [{"measure": 1, "aux": "0x0001", "me": "0x0100", "barline": 2, "new": "0x0000",
                "leftBarline": 3,
                "bytes": "34 12 00 00 00 00 00 00 .. .. .. .. 00 00 00 00 .. .. 07 00 00 00 00 00 00 00"}],
  "staves": [{"staff": 1, "fullNameBlock": 1}],
  "numberRegions": [{"region": 1, "layout": "current", "startMeasure": 1, "lastMeasure": 4,
                     "startChar": 48, "base": 10, "startNumber": 5, "prefix": "A-",
                     "flags": "0x0080", "id": 1}],
  "textBlocks": [{"block": 1, "rawText": 1, "setting": 100, "flags": "0x1A08"}],
  "blockTexts": [{"text": 1, "chars": "Fl\u00fbte"}],
  "preferences": [{"tag": "ot25", "item": -2, "inci": 1, "words": [0, 24, 0, 0, 0, 0]}],
  "parts": [
    {"id": 0, "name": "Score"},
    {"id": 1, "name": "Flute",
     "systems": [{"system": 1, "top": -96, "indent": 40, "bottom": -120, "firstMeasure": 1,
                  "lastMeasure": 4, "scaleA": 100, "scaleB": 6144}],
     "freezes": [{"measure": 1, "lastMeasure": 4, "word1": 1}],
     "staffLists": [{"list": 1, "staves": [{"staff": 1, "position": -288}]}],
     "rests": [{"measure": 2, "lastMeasure": 3}]}
  ]
})";

TEST_F(DraftTest, MakesTheRecordsADocumentFileNamingTheSameFieldsReadsTo) {
    ASSERT_TRUE(sim::readDocumentText(kSameAsFile, "same.json").ok);
    const std::string fromFile = sim::documentText();

    // Something of an earlier document that the draft must replace.
    sim::reset();
    sim::put(kSOMS, 9, 0, std::vector<uint8_t>(26, 1));
    sim::setDocumentPath("earlier.json");

    sim::DocumentDraft draft;
    draft.setMeasureDuration(1, 3072);
    std::vector<uint8_t> unnamed(26, 0);
    unnamed[0] = 0x34;
    unnamed[1] = 0x12;
    unnamed[18] = 0x07;
    // Bytes a field names are the field's, whatever `unnamed` holds there.
    unnamed[8] = 0xFF;
    draft.putFields(0,
                    kSOMS,
                    1,
                    0,
                    {{"aux", 1}, {"me", 0x0100}, {"barline", 2}, {"new", 0}, {"leftBarline", 3}},
                    unnamed);
    draft.putFields(0, kSOIS, 1, 0, {{"fullNameBlock", 1}});
    const std::string prefix = "A-", noSuffix;
    draft.putFields(0,
                    kSOMN,
                    1,
                    0,
                    {{"startMeasure", 1},
                     {"lastMeasure", 4},
                     {"startChar", 48},
                     {"base", 10},
                     {"startNumber", 5},
                     {"prefix", 0, &prefix},
                     {"suffix", 0, &noSuffix},
                     {"flags", 0x0080},
                     {"id", 1}});
    draft.putFields(0, kSOTX, 1, 0, {{"rawText", 1}, {"setting", 100}, {"flags", 0x1A08}});
    draft.putText(kTxbl, 1, "Fl\xC3\xBBte");
    draft.putBytes(kOt25, 0xFFFE, 1, {0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    draft.addPart(1, "Flute");
    draft.putFields(1,
                    kSOSS,
                    1,
                    0,
                    {{"top", -96},
                     {"indent", 40},
                     {"bottom", -120},
                     {"firstMeasure", 1},
                     {"lastMeasure", 4},
                     {"scaleA", 100},
                     {"scaleB", 6144}});
    draft.putFields(1, kOtFM, 1, 0, {{"lastMeasure", 4}, {"word1", 1}});
    draft.putFields(1, kSOIu, 1, 0, {{"staff", 1}, {"position", -288}});
    draft.putFields(1, kRest, 2, 0, {{"lastMeasure", 3}});
    // Nothing reaches the host before the draft is adopted.
    EXPECT_TRUE(sim::get(kSOMS, 9, 0).has_value());
    EXPECT_FALSE(sim::get(kSOMS, 1, 0).has_value());

    draft.adopt();
    EXPECT_EQ(sim::documentText(), fromFile);
    EXPECT_FALSE(sim::get(kSOMS, 9, 0).has_value());
    EXPECT_EQ(sim::currentPart(), 0);
    EXPECT_EQ(sim::parts(), (std::vector<int16_t>{0, 1}));
}

TEST_F(DraftTest, RefusesWhatADocumentFileCouldNotSayNamingTheRecordAndField) {
    struct Case {
        const char* what;
        void (*put)(sim::DocumentDraft&);
        const char* message;
    };
    const Case cases[] = {
        {"a tag without named fields",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kTxbl, 1, 0, {{"chars", 1}});
         },
         "txbl 1.0: a record without named fields"},
        {"an unknown field",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kSOSS, 1, 0, {{"indnet", 1}});
         },
         "SOSS 1.0: indnet: unknown member"},
        {"a number out of range",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kSOSS, 2, 0, {{"indent", 40000}});
         },
         "SOSS 2.0: indent: 40000 is out of range (-32768 to 32767)"},
        {"a range end past the last measure the host can hold",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kSOSS, 2, 0, {{"lastMeasure", 32767}});
         },
         "SOSS 2.0: lastMeasure: 32767 is out of range (-32769 to 32766)"},
        {"a flag another field holds",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kSOMS, 3, 0, {{"me", 0x0010}});
         },
         "SOMS 3.0: me: bits 0x0010 are not this word's; they have fields of their own"},
        {"a text for a number",
         [](sim::DocumentDraft& d) {
             static const std::string text = "1";
             d.putFields(0, kSOSS, 1, 0, {{"indent", 0, &text}});
         },
         "SOSS 1.0: indent: expected a whole number"},
        {"a number for a text",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kSOMN, 1, 0, {{"prefix", 65}});
         },
         "SOMN 1.0: prefix: expected a text"},
        {"a text too long",
         [](sim::DocumentDraft& d) {
             static const std::string text(25, 'x');
             d.putFields(0, kSOMN, 1, 0, {{"suffix", 0, &text}});
         },
         "SOMN 1.0: suffix: a text holds at most 24 characters"},
        {"a part not added",
         [](sim::DocumentDraft& d) {
             d.putFields(3, kSOSS, 1, 0, {{"indent", 1}});
         },
         "SOSS 1.0: no part 3"},
        {"other bytes of another size",
         [](sim::DocumentDraft& d) {
             d.putFields(0, kSOMS, 1, 0, {{"aux", 1}}, std::vector<uint8_t>(24, 0));
         },
         "SOMS 1.0: 24 bytes where this record has 26"},
        {"a character a raw text cannot hold",
         [](sim::DocumentDraft& d) { d.putText(kTxbl, 4, "\xC4\x80"); },
         "txbl 4.0: chars: character 0 is U+0100; a raw text holds 8-bit characters, U+0001 to "
         "U+00FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::reset();
        sim::put(kSOMS, 9, 0, std::vector<uint8_t>(26, 1));
        sim::DocumentDraft draft;
        try {
            c.put(draft);
            ADD_FAILURE() << "not refused";
        } catch (const sim::DraftError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The host's document is the earlier one still.
        EXPECT_TRUE(sim::get(kSOMS, 9, 0).has_value());
    }
}

} // namespace
