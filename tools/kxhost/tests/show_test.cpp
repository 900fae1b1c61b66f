// `kxhost show`: staff names and the expressions of each measure, read through
// the framework, with every record a document may lack.
#include <gtest/gtest.h>

#include "tools/kxhost/tests/kxhostrun.h"

namespace {

TEST(Show, NamesStavesAndListsExpressionsAsTheyRead) {
    const std::string doc = testData("expressions.json");
    Outcome r = runKxhost({"show", doc});
    ASSERT_EQ(r.status, 0) << r.err;
    // Staff 2 names a text block the document lacks, staff 3 a block whose
    // text is missing. Measure 2 holds a shape, an assignment whose definition
    // is missing, a text with an unclosed tag and one that is all tags; the
    // second assignment of measure 3 follows a gap and is never reached.
    const std::string expected = "document  " + doc +
                                 "\n"
                                 "staves    3\n"
                                 "  1    Oboe ^1\n"
                                 "  2    (no name)\n"
                                 "  3    (no name)\n"
                                 "expressions\n"
                                 "  m 1    staff 1   ff\n"
                                 "  m 2    staff 1   rit.\n"
                                 "  m 2    staff 1   (no text)\n"
                                 "  m 2    staff 2   (shape 4)\n"
                                 "  m 2    staff 3   (definition 7 is missing)\n"
                                 "  m 3    staff 1   ff\n"
                                 "  m 3    staff 2   ff   (from staff 1)\n"
                                 "  m 3    staff 3   ff   (from staff 1)\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST(Show, ADocumentWithoutExpressionsSaysSo) {
    Outcome r = runKxhost({"show", testData("small.json")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("staves    0\nexpressions\n  none\n"), std::string::npos) << r.out;
}

TEST(Show, ABrokenDocumentIsNamedAndRefused) {
    Outcome r = runKxhost({"show", testData("malformed.json")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("kxhost: " + testData("malformed.json") + ": line ", 0), 0u) << r.err;
}

} // namespace
