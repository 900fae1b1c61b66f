// Document files: the readable forms of expression definitions, assignments,
// expression staff lists, MIDI expressions, categories and articulation
// definitions.
#include <string>
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Compares document files with the raw records in the store, in both directions. readDocumentText
// turns readable sections into record bytes, and documentText turns the records back into
// sections, or into raw tagged records where their shape does not fit a section. The expected
// bytes are built here from offsets and words, independently of the reader. A refused file gives
// an error that starts with the file name and the path to the faulty member.
constexpr uint32_t kSODT = 0x534F4454;
constexpr uint32_t kSODY = 0x534F4459;
constexpr uint32_t kSOCD = 0x534F4344;
constexpr uint32_t kSOAD = 0x534F4144;
constexpr uint32_t kOtDC = 0x6F744443;
constexpr uint32_t kOtio = 0x6F74696F;

// Offsets count bytes, and at + 1 must be below size, as nothing here checks it. Bytes that no
// pair names stay 0. The pair {0, 0x013E} stores 3E 01.
Bytes withWords(size_t size, std::vector<std::pair<size_t, uint16_t>> words) {
    Bytes b(size, 0);
    for (auto [at, value] : words) {
        b[at] = static_cast<uint8_t>(value);
        b[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    return b;
}

// The fixed part is 34 bytes, so the text starts at offset 34. No ending is added: the caller's
// tail must hold its own zeros, which lets a test leave them out.
Bytes definition(std::vector<std::pair<size_t, uint16_t>> words, const std::string& tail) {
    Bytes b = withWords(34, std::move(words));
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using NotationFileTest = HostTest;

TEST_F(NotationFileTest, ReadableSectionsBuildTheRecordBytes) {
    const char* text = R"({
    "format": "kx-document", "version": 1,
    "categories": [{"category": 2, "number": 2}],
    "articulationDefs": [{"articulation": 1, "mainSymbol": 62, "mainFont": 3, "mainSize": 24,
                          "mainEffects": 1, "placement": "0x000C", "flippedSymbol": 86,
                          "kinds": "0x0004"}],
    "expressionDefs": [{"definition": 3, "textBlock": 7, "rehearsalStyle": 1, "category": 2,
                        "categoryFlags": "0x8000", "description": "Tempo mark"}],
    "expressions": [{"measure": 2, "assignments": [{"definition": 3, "staff": 1},
                                                    {"inci": 4, "definition": 3, "staff": 2,
                                                     "staffList": 6, "flags": "0x2000"}]}],
    "expressionStaffLists": [{"family": "otio", "list": 6, "staves": [3, -1]}],
    "midiExpressions": [{"staff": 1, "measure": 2, "inci": 1,
                         "bytes": "01 02 03 04 05 06 07 08 09 0a"}]
  })";
    const sim::FileResult read = sim::readDocumentText(text, "inline.json");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(sim::get(kSOCD, 2, 0), withWords(98, {{0, 2}}));
    // Byte-sized members share a word: symbol 62 is 0x3E with effects 1 above it, giving 0x013E,
    // and font 3 lies below size 24, which is 0x18, giving 0x1803.
    EXPECT_EQ(sim::get(kSOAD, 1, 0),
              withWords(48, {{0, 0x013E}, {2, 0x1803}, {10, 0x000C}, {12, 0x0056}, {22, 0x0004}}));
    // Category 2 and the flags 0x8000 share the word at 26, giving 0x8002. The length 12 is the
    // ten letters plus two zeros; without it the string would end at the first zero.
    EXPECT_EQ(sim::get(kSODT, 3, 0),
              definition({{0, 7}, {2, 1}, {26, 0x8002}}, std::string("Tempo mark\0\0", 12)));
    // An assignment that names no inci becomes incidence 0.
    EXPECT_EQ(sim::get(kSODY, 2, 0), withWords(24, {{0, 3}, {8, 1}}));
    EXPECT_EQ(sim::get(kSODY, 2, 4), withWords(24, {{0, 3}, {8, 2}, {10, 0x2000}, {14, 6}}));
    // A staff list is one record per staff, with the position in the array as its incidence; -1 is
    // stored as 0xFFFF.
    EXPECT_EQ(sim::get(kOtio, 6, 0), withWords(2, {{0, 3}}));
    EXPECT_EQ(sim::get(kOtio, 6, 1), withWords(2, {{0, 0xFFFF}}));
    EXPECT_EQ(sim::get(kDtME, 1, 2, 1), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Written back, every record keeps its readable form, and reads back the same.
    const std::string written = sim::documentText();
    EXPECT_FALSE(Has(written, "\"records\"")) << written;
    EXPECT_TRUE(Has(written, "\"description\": \"Tempo mark\"")) << written;
    EXPECT_TRUE(Has(written, "\"inci\": 4")) << written;
    // Incidence 0 is what a missing member means on reading, so it is left out on writing.
    EXPECT_FALSE(Has(written, "\"inci\": 0")) << written;
    EXPECT_TRUE(Has(written, "\"staves\": [3, -1]")) << written;
    ASSERT_TRUE(sim::readDocumentText(written, "again.json").ok);
    EXPECT_EQ(sim::documentText(), written);
}

TEST_F(NotationFileTest, RecordsOfOtherShapesStayRawAndComeBackByteForByte) {
    sim::put(kSODT, 1, 0, definition({{0, 1}}, std::string("caf\xE9\0\0", 6))); // not ASCII
    sim::put(kSODT, 2, 0, definition({}, "no zero"));
    sim::put(kSODT, 3, 0, Bytes{1, 2, 3});                          // shorter than its fixed part
    sim::put(kSODT, 4, 0, definition({}, std::string("one\0", 4))); // no spare byte
    sim::put(kOtDC, 5, 0, withWords(2, {{0, 1}}));
    // The readable form has only array positions to give the incidences, so 0 and 2 written that
    // way would come back as 0 and 1.
    sim::put(kOtDC, 5, 2, withWords(2, {{0, 2}})); // a gap in the list
    sim::put(kOtDC, 6, 0, Bytes{1, 2, 3, 4});      // not one staff number
    sim::put(kSODY, 1, 0, Bytes(30, 1));           // an assignment of another size
    // A readable MIDI expression has ten bytes, not one.
    sim::put(kDtME, 1, 1, 0, Bytes{1});
    const std::string written = sim::documentText();
    for (const char* section :
         {"expressionDefs", "expressionStaffLists", "\"expressions\"", "midiExpressions"})
        EXPECT_FALSE(Has(written, section)) << written;
    for (const char* tag : {"SODT", "otDC", "SODY", "dtME"})
        EXPECT_TRUE(Has(written, std::string("\"tag\": \"") + tag + "\"")) << tag;

    // Emptying the store shows that the records below come from the text and not from the puts
    // above.
    sim::reset();
    ASSERT_TRUE(sim::readDocumentText(written, "raw.json").ok);
    EXPECT_EQ(sim::get(kSODT, 1, 0), definition({{0, 1}}, std::string("caf\xE9\0\0", 6)));
    EXPECT_EQ(sim::get(kSODT, 2, 0), definition({}, "no zero"));
    EXPECT_EQ(sim::get(kOtDC, 5, 2), withWords(2, {{0, 2}}));
    EXPECT_EQ(sim::get(kDtME, 1, 1, 0), Bytes{1});
    EXPECT_EQ(sim::documentText(), written);
}

TEST_F(NotationFileTest, BadSectionsAreNamedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The head leaves the object open; each case supplies the rest with its closing brace.
    const std::string head = R"({"format": "kx-document", "version": 1, )";
    // Category stops at 16383, or 0x3FFF, because the two bits above it in the same word belong to
    // categoryFlags; the flag 0x0001 is refused as it would fall among the category's bits. In the
    // duplicate case {} means incidence 0, the same as the explicit 0 after it, so both name one
    // record.
    const Case cases[] = {
        {R"("expressionDefs": [{"description": "x"}]})",
         "bad.json: /expressionDefs/0: \"definition\" is missing"},
        {R"("expressionDefs": [{"definition": 1, "description": 5}]})",
         "bad.json: /expressionDefs/0/description: expected a text"},
        {R"("expressionDefs": [{"definition": 1, "description": "caf\u00e9"}]})",
         "bad.json: /expressionDefs/0/description: only printable ASCII characters"},
        {R"("expressionDefs": [{"definition": 1, "category": 16384}]})",
         "bad.json: /expressionDefs/0/category: 16384 is out of range (0 to 16383)"},
        {R"("expressionDefs": [{"definition": 1, "categoryFlags": "0x0001"}]})",
         "bad.json: /expressionDefs/0/categoryFlags: bits 0x0001 are not this word's"},
        {R"("expressions": [{"measure": 1, "assignments": [{"staf": 1}]}]})",
         "bad.json: /expressions/0/assignments/0/staf: unknown member \"staf\""},
        {R"("expressions": [{"measure": 1, "assignments": [{}, {"inci": 0}]}]})",
         "bad.json: /expressions/0/assignments/1: the same record as /expressions/0/assignments/0"},
        {R"("expressions": [{"assignments": []}]})",
         "bad.json: /expressions/0: \"measure\" is missing"},
        {R"("expressionStaffLists": [{"family": "otXX", "list": 1, "staves": []}]})",
         "bad.json: /expressionStaffLists/0/family: expected \"otDC\", \"otdc\", \"otIO\" or "
         "\"otio\""},
        {R"("expressionStaffLists": [{"family": "otDC", "list": 1, "staves": [40000]}]})",
         "bad.json: /expressionStaffLists/0/staves/0: 40000 is out of range"},
        {R"("midiExpressions": [{"staff": 1, "measure": 1, "bytes": "00"}]})",
         "bad.json: /midiExpressions/0/bytes: 1 bytes where a MIDI expression has 10"},
        {R"("articulationDefs": [{"articulation": 1, "mainSize": 256}]})",
         "bad.json: /articulationDefs/0/mainSize: 256 is out of range (0 to 255)"},
        {R"("categories": [{"category": 1, "number": 1, "bytes": "00"}]})",
         "bad.json: /categories/0/bytes: 1 bytes where this record has 98"},
    };
    for (const Case& c : cases) {
        const sim::FileResult result = sim::readDocumentText(head + c.text, "bad.json");
        EXPECT_FALSE(result.ok) << c.text;
        // A search from position 0 backwards can match only at the start, so the expected text may
        // be just the beginning of the message.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << "got: " << result.error;
    }
}

} // namespace
