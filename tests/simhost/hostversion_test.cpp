// A document file may name the host version it belongs to: it is read, kept
// and written again exactly, and a value that is no version is refused with
// its place.
#include <cstdio>
#include <optional>
#include <string>

#include "tests/simhost/hostfixture.h"

namespace {

using HostVersionTest = HostTest;

const std::string kHead = R"({"format": "kx-document", "version": 1)";

TEST_F(HostVersionTest, IsReadKeptAndWrittenAgain) {
    const struct {
        const char* member; // what follows the head
        std::optional<uint32_t> version;
    } cases[] = {
        {"", std::nullopt},
        {R"(, "hostVersion": "0x0E000000")", 0x0E000000},
        {R"(, "hostVersion": 436207616)", 0x1A000000},
    };
    for (const auto& c : cases) {
        const std::string text = kHead + c.member + "}";
        const sim::FileResult read = sim::readDocumentText(text, "doc.json");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(sim::documentHostVersion(), c.version) << text;
        const std::string written = sim::documentText();
        if (c.version) {
            char line[64];
            std::snprintf(line, sizeof line, "\"hostVersion\": \"0x%08X\"", *c.version);
            EXPECT_NE(written.find(line), std::string::npos) << written;
            // Read back, the version is the same.
            ASSERT_TRUE(sim::readDocumentText(written, "again.json").ok);
            EXPECT_EQ(sim::documentHostVersion(), c.version);
        } else {
            EXPECT_EQ(written.find("hostVersion"), std::string::npos) << written;
        }
    }
}

TEST_F(HostVersionTest, AValueThatIsNoVersionIsRefusedWithItsPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "hostVersion": "fourteen"})", "bad.json: /hostVersion: "},
        {R"(, "hostVersion": -1})", "bad.json: /hostVersion: -1 is out of range"},
        {R"(, "hostVersion": "0x1G000000"})", "bad.json: /hostVersion: "},
    };
    ASSERT_TRUE(sim::readDocumentText(kHead + R"(, "hostVersion": "0x10000000"})", "ok.json").ok);
    for (const auto& [member, error] : cases) {
        const sim::FileResult read = sim::readDocumentText(kHead + member, "bad.json");
        EXPECT_FALSE(read.ok) << member;
        EXPECT_EQ(read.error.rfind(error, 0), 0u) << read.error;
        EXPECT_EQ(sim::documentHostVersion(), 0x10000000u) << "a bad file changed the document";
    }
}

} // namespace
