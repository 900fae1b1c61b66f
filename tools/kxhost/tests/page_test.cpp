// The local page's server without a browser: who it lets in, the steps on a
// score and their undo and redo, and what it answers to requests it cannot
// carry out. The same score run with `kxhost run --musicxml` is the measure of
// every step.

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "musicxml/score.h"
#include "musicxml/scoreencoding.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/page/pageserver.h"
#include "tools/kxhost/page/requestguard.h"
#include "tools/kxhost/page/scoresession.h"
#include "tools/kxhost/tests/kxhostrun.h"

namespace {

using Json = nlohmann::json;
using kxhost::Range;

std::string fixture() { return testData("musicxml/twoparts.musicxml"); }

// What `kxhost run --musicxml SCORE --item N --measures A-B -o OUT` writes.
std::string runWrites(const std::string& score, int16_t item, const std::string& measures) {
    const std::string out = scratch("page-expected-" + std::to_string(item) + ".musicxml");
    Outcome o = runKxhost({"run",
                           realPlugin(),
                           "--musicxml",
                           score,
                           "--item",
                           std::to_string(item),
                           "--measures",
                           measures,
                           "-o",
                           out});
    EXPECT_EQ(o.status, 0) << o.err;
    return fileText(out);
}

kxhost::StepSettings settings() { return {realPlugin(), 0x1A000000}; }

// The fixture as a program that writes UTF-16 writes it, mark and declaration
// included, stored where `run --musicxml` can read it.
std::string utf16Fixture() {
    std::string text = fileText(fixture());
    text.replace(text.find("encoding=\"UTF-8\""), 16, "encoding=\"UTF-16\"");
    const std::string path = scratch("page-utf16.musicxml");
    std::ofstream(path, std::ios::binary)
        << musicxml::encodeScore(text, {musicxml::ScoreEncoding::Form::Utf16LittleEndian, true});
    return path;
}

TEST(PageGuard, LetsInOnlyTheLoopbackHostWithTheToken) {
    const std::string token = kxhost::newToken();
    const kxhost::RequestGuard guard(token, 8123);
    struct Case {
        const char* what;
        std::string host, token;
        bool allowed;
    };
    const Case cases[] = {
        {"the address and the token", "127.0.0.1:8123", token, true},
        {"localhost and the token", "localhost:8123", token, true},
        {"no token", "127.0.0.1:8123", "", false},
        {"a wrong token", "127.0.0.1:8123", std::string(32, '0'), false},
        {"the token cut short", "127.0.0.1:8123", token.substr(0, 31), false},
        {"the token and more", "127.0.0.1:8123", token + "0", false},
        {"another port", "127.0.0.1:8124", token, false},
        {"no port", "127.0.0.1", token, false},
        {"a name rebound to the loopback address", "rebound.example:8123", token, false},
        {"a name ending like the address", "x127.0.0.1:8123", token, false},
        {"no Host", "", token, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guard.refusal(c.host, c.token).empty(), c.allowed) << c.what;
    EXPECT_NE(guard.refusal("rebound.example:8123", token).find("127.0.0.1:8123"),
              std::string::npos);
}

TEST(PageGuard, TokensAreLongAndNeverTheSame) {
    const std::string a = kxhost::newToken(), b = kxhost::newToken();
    EXPECT_TRUE(std::regex_match(a, std::regex("[0-9a-f]{32}"))) << a;
    EXPECT_NE(a, b);
}

TEST(PageSession, StepsAreTheFilesRunWritesOneAfterAnother) {
    kxhost::ScoreSession session(settings());
    session.open(fileText(fixture()), "twoparts.musicxml");
    EXPECT_EQ(session.current().text, fileText(fixture()));
    EXPECT_EQ(session.current().measures, 8);
    ASSERT_EQ(session.current().rests.size(), 1u);
    EXPECT_EQ(session.current().rests[0].firstMeasure, 5);

    kxhost::StepOutcome started = session.run(0, Range{3, 3}, "new piece at 3");
    EXPECT_EQ(started.invocation.result, 1);
    EXPECT_NE(started.report.find("invoke    item 0 \"Start Rar Aveda\", measures 3-3"),
              std::string::npos);
    const std::string first = runWrites(fixture(), 0, "3");
    EXPECT_EQ(session.current().text, first);
    EXPECT_EQ(session.current().step, "new piece at 3");
    // The new piece: a system starts at 3 and the numbers after it restart.
    const std::vector<int16_t> changed = session.current().changed;
    EXPECT_FALSE(changed.empty());
    EXPECT_NE(std::find(changed.begin(), changed.end(), 3), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), 1), changed.end());

    const std::string between = scratch("page-between.musicxml");
    std::ofstream(between, std::ios::binary) << first;
    session.run(1, Range{1, 8}, "fix indents");
    EXPECT_EQ(session.current().text, runWrites(between, 1, "1-8"));
    EXPECT_EQ(session.position(), 2u);
}

// The page engraves UTF-8 text, but what a user downloads is the file the
// same runs write: a UTF-16 score stays UTF-16, mark and all, as it was
// opened and after every step, and undo gives back the file as opened.
TEST(PageSession, AUtf16ScoreIsDownloadedInItsOwnEncoding) {
    const std::string source = utf16Fixture();
    kxhost::ScoreSession session(settings());
    session.open(fileText(source), "page-utf16.musicxml");
    EXPECT_EQ(session.current().text.rfind("<?xml", 0), 0u) << "the page engraves UTF-8";
    EXPECT_EQ(session.file(), fileText(source));

    ASSERT_EQ(session.run(0, Range{3, 3}, "new piece at 3").invocation.result, 1);
    const std::string started = runWrites(source, 0, "3");
    ASSERT_EQ(started.substr(0, 2), "\xFF\xFE") << "run --musicxml keeps the mark";
    EXPECT_EQ(session.file(), started);

    const std::string between = scratch("page-utf16-between.musicxml");
    std::ofstream(between, std::ios::binary) << started;
    session.run(1, Range{1, 8}, "fix indents");
    EXPECT_EQ(session.file(), runWrites(between, 1, "1-8"));
    ASSERT_TRUE(session.undo());
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.file(), fileText(source));
}

TEST(PageSession, UndoAndRedoWalkTheStepsAndANewStepDropsTheUndoneOnes) {
    kxhost::ScoreSession session(settings());
    EXPECT_FALSE(session.undo());
    session.open(fileText(fixture()), "twoparts.musicxml");
    EXPECT_FALSE(session.undo());
    EXPECT_FALSE(session.redo());
    session.run(0, Range{3, 3}, "at 3");
    const std::string atThree = session.current().text;
    session.run(0, Range{7, 7}, "at 7");
    ASSERT_EQ(session.versions().size(), 3u);

    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.current().text, atThree);
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.current().text, fileText(fixture()));
    EXPECT_FALSE(session.undo());
    EXPECT_TRUE(session.redo());
    EXPECT_EQ(session.current().text, atThree);

    session.run(0, Range{5, 5}, "at 5");
    EXPECT_EQ(session.versions().size(), 3u);
    EXPECT_EQ(session.versions().back().step, "at 5");
    EXPECT_FALSE(session.redo());
}

TEST(PageSession, ARefusedStepIsNotKept) {
    kxhost::ScoreSession session(settings());
    session.open(fileText(fixture()), "twoparts.musicxml");
    kxhost::StepOutcome refused = session.run(0, Range{1, 1}, "at 1");
    EXPECT_EQ(refused.invocation.result, 0);
    EXPECT_EQ(refused.invocation.refusal,
              "a new piece cannot start at the first measure; select from measure 2 on");
    EXPECT_EQ(session.versions().size(), 1u);
    EXPECT_FALSE(session.undo());
}

// The score is held in memory; its name is the picked file's, which may name
// nothing here, or something else (a folder, another score) that must not be
// read in its place.
TEST(PageSession, AStepRunsOnTheScoreInMemoryWhateverItsNameNames) {
    const std::string folder = scratch("page-picked-folder.musicxml");
    std::filesystem::create_directories(folder);
    const std::string other = scratch("page-picked-other.musicxml");
    std::ofstream(other, std::ios::binary) << "not the score that was opened";
    const std::string expected = runWrites(fixture(), 0, "3");
    for (const std::string& name : {std::string("nowhere/twoparts.musicxml"), folder, other}) {
        kxhost::ScoreSession session(settings());
        session.open(fileText(fixture()), name);
        kxhost::StepOutcome started;
        try {
            started = session.run(0, Range{3, 3}, "at 3");
        } catch (const kxhost::Failure& e) {
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        EXPECT_EQ(started.invocation.result, 1) << name;
        EXPECT_EQ(session.current().text, expected) << name;
    }
}

TEST(PageSession, ABadScoreGetsImportsMessageAndLeavesTheOpenOne) {
    kxhost::ScoreSession session(settings());
    EXPECT_THROW(session.run(0, Range{2, 2}, "no score"), kxhost::Failure);
    session.open(fileText(fixture()), "twoparts.musicxml");
    const std::string notes = scratch("notes.txt");
    std::ofstream(notes) << "Just some words.\n";
    Outcome imported = runKxhost({"import", notes, "-o", scratch("notes.json")});
    ASSERT_EQ(imported.status, 1);
    try {
        session.open("Just some words.\n", notes);
        FAIL() << "a text file was opened";
    } catch (const kxhost::Failure& e) {
        EXPECT_EQ("kxhost: " + std::string(e.what()) + "\n", imported.err);
    }
    EXPECT_EQ(session.name(), "twoparts.musicxml");
    EXPECT_EQ(session.current().text, fileText(fixture()));
    // Measures the score does not have are refused, and nothing changes.
    EXPECT_THROW(session.run(0, Range{9, 9}, "past the end"), kxhost::Failure);
    EXPECT_EQ(session.versions().size(), 1u);
}

TEST(PageSession, ABookIsTheFileJoinWritesAndStepsGoOnFromIt) {
    const std::string second = scratch("second.musicxml");
    std::ofstream(second, std::ios::binary) << fileText(fixture());
    const std::string joined = scratch("page-book.musicxml");
    Outcome join = runKxhost({"join", fixture(), second, "-o", joined, "--plugin", realPlugin()});
    ASSERT_EQ(join.status, 0) << join.err;

    kxhost::ScoreSession session(settings());
    session.openBook(
        {{fileText(fixture()), "twoparts.musicxml"}, {fileText(second), "second.musicxml"}});
    EXPECT_EQ(session.current().text, fileText(joined));
    EXPECT_EQ(session.name(), kxhost::ScoreSession::kBookName);
    EXPECT_EQ(session.current().measures, 16);
    ASSERT_EQ(session.pieces().size(), 2u);
    EXPECT_NE(session.pieces()[1].find("measures 9 to 16"), std::string::npos)
        << session.pieces()[1];
    // The plug-in started the second piece: its first measure is among the changed.
    const std::vector<int16_t>& changed = session.current().changed;
    EXPECT_NE(std::find(changed.begin(), changed.end(), 9), changed.end());
    EXPECT_FALSE(session.current().words.empty());

    session.run(0, Range{3, 3}, "at 3");
    EXPECT_EQ(session.current().text, runWrites(joined, 0, "3"));
}

TEST(PageSession, ABookNeedsTwoReadableScores) {
    kxhost::ScoreSession session(settings());
    session.open(fileText(fixture()), "twoparts.musicxml");
    EXPECT_THROW(session.openBook({{fileText(fixture()), "one.musicxml"}}), kxhost::Failure);
    try {
        session.openBook({{fileText(fixture()), "one.musicxml"}, {"words", "notes.txt"}});
        FAIL() << "a text file was joined";
    } catch (const kxhost::Failure& e) {
        EXPECT_EQ(std::string(e.what()).rfind("notes.txt: line 1", 0), 0u) << e.what();
    }
    EXPECT_EQ(session.name(), "twoparts.musicxml");
    EXPECT_TRUE(session.pieces().empty());
    EXPECT_EQ(session.current().text, fileText(fixture()));
}

// A server on a free port, serving on a thread of its own for one test.
class PageServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<kxhost::PageServer>(
            settings(),
            std::map<std::string, kxhost::PageFile>{
                {"/", {"text/html", "<body data-token=\"__KX_TOKEN__\">"}}});
        port_ = server_->bind(0);
        const std::string address = server_->address();
        token_ = address.substr(address.find("?t=") + 3);
        thread_ = std::thread([this] { server_->serve(); });
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // Wait until it answers.
        for (int32_t i = 0; i < 200 && !client_->Get("/api/state?t=" + token_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    void TearDown() override {
        server_->stop();
        thread_.join();
    }
    std::string withToken(const std::string& path) const {
        return path + (path.find('?') == std::string::npos ? "?t=" : "&t=") + token_;
    }
    httplib::Result post(const std::string& path, const std::string& body) {
        return client_->Post(withToken(path).c_str(), body, "application/json");
    }
    Json json(const httplib::Result& r) { return Json::parse(r->body); }

    std::unique_ptr<kxhost::PageServer> server_;
    int32_t port_ = 0;
    std::string token_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(PageServerTest, RefusesRequestsWithoutTheTokenOrForAnotherHost) {
    auto noToken = client_->Get("/api/state");
    ASSERT_TRUE(noToken);
    EXPECT_EQ(noToken->status, 403);
    EXPECT_TRUE(json(noToken).contains("error"));
    auto foreign = client_->Get(withToken("/api/state").c_str(),
                                {{"Host", "rebound.example:" + std::to_string(port_)}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    // A step without the token does nothing.
    auto step = client_->Post("/api/open?name=x.musicxml", fileText(fixture()), "text/xml");
    ASSERT_TRUE(step);
    EXPECT_EQ(step->status, 403);
    EXPECT_FALSE(json(client_->Get(withToken("/api/state").c_str()))["open"]);

    auto page = client_->Get(withToken("/").c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "<body data-token=\"" + token_ + "\">");
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
}

TEST_F(PageServerTest, OpensAScoreTakesStepsUndoesAndDownloads) {
    auto opened = post("/api/open?name=" + std::string("twoparts.musicxml"), fileText(fixture()));
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->status, 200) << opened->body;
    EXPECT_EQ(json(opened)["measures"], 8);
    EXPECT_EQ(json(opened)["rests"], Json::parse("[[5, 7]]"));

    auto step = post("/api/step", R"({"action": "new-piece", "measure": 3})");
    ASSERT_EQ(step->status, 200) << step->body;
    EXPECT_EQ(json(step)["outcome"]["result"], 1);
    EXPECT_EQ(json(step)["steps"], Json::parse(R"(["Start a new piece at measure 3"])"));
    EXPECT_TRUE(json(step)["canUndo"]);

    auto download = client_->Get(withToken("/api/download").c_str());
    ASSERT_EQ(download->status, 200);
    EXPECT_EQ(download->body, runWrites(fixture(), 0, "3"));
    EXPECT_EQ(download->get_header_value("Content-Disposition"),
              "attachment; filename=\"twoparts-after.musicxml\"");

    auto undone = post("/api/undo", "");
    EXPECT_EQ(json(undone)["position"], 0);
    EXPECT_EQ(client_->Get(withToken("/api/score").c_str())->body, fileText(fixture()));
    EXPECT_EQ(post("/api/undo", "")->status, 409);
    EXPECT_EQ(json(post("/api/redo", ""))["position"], 1);

    auto fixed = post("/api/step", R"({"action": "fix-indent", "first": 2, "last": 8})");
    EXPECT_EQ(json(fixed)["steps"][1], "Fix indents from measure 2 to 8");
}

TEST_F(PageServerTest, DownloadsAUtf16ScoreAsRunWritesIt) {
    const std::string source = utf16Fixture();
    ASSERT_EQ(post("/api/open?name=page-utf16.musicxml", fileText(source))->status, 200);
    ASSERT_EQ(post("/api/step", R"({"action": "new-piece", "measure": 3})")->status, 200);
    auto download = client_->Get(withToken("/api/download").c_str());
    ASSERT_EQ(download->status, 200);
    EXPECT_EQ(download->body, runWrites(source, 0, "3"));
    EXPECT_EQ(client_->Get(withToken("/api/score").c_str())->body.rfind("<?xml", 0), 0u);
}

TEST_F(PageServerTest, JoinsTheScoresOfAFormIntoABook) {
    const httplib::MultipartFormDataItems form = {
        {"score", fileText(fixture()), "twoparts.musicxml", "application/xml"},
        {"score", fileText(fixture()), "again.musicxml", "application/xml"},
    };
    auto book = client_->Post(withToken("/api/book").c_str(), form);
    ASSERT_TRUE(book);
    ASSERT_EQ(book->status, 200) << book->body;
    EXPECT_EQ(json(book)["name"], "book.musicxml");
    EXPECT_EQ(json(book)["pieces"].size(), 2u);
    EXPECT_EQ(json(book)["measures"], 16);
    auto plain = post("/api/book", fileText(fixture()));
    EXPECT_EQ(plain->status, 400);
    auto one = client_->Post(withToken("/api/book").c_str(),
                             httplib::MultipartFormDataItems{form.front()});
    EXPECT_EQ(one->status, 400);
    EXPECT_NE(json(one)["error"].get<std::string>().find("two scores or more"), std::string::npos);
}

TEST_F(PageServerTest, AnswersWhatItCannotDoWithAMessage) {
    struct Case {
        const char* what;
        std::string path, body;
        int32_t status;
        std::string message; // a part of it
    };
    const Case beforeOpen[] = {
        {"a step before a score",
         "/api/step",
         R"({"action": "new-piece", "measure": 2})",
         400,
         "no score is open"},
        {"a download before a score", "/api/download", "", 404, "no score is open"},
    };
    for (const Case& c : beforeOpen) {
        auto r = c.path == "/api/download" ? client_->Get(withToken(c.path).c_str())
                                           : post(c.path, c.body);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what;
        EXPECT_NE(json(r)["error"].get<std::string>().find(c.message), std::string::npos) << c.what;
    }
    ASSERT_EQ(post("/api/open?name=dir/../twoparts.musicxml", fileText(fixture()))->status, 200);
    // Only the last part of a picked file's name is kept.
    EXPECT_EQ(json(client_->Get(withToken("/api/state").c_str()))["name"], "twoparts.musicxml");
    const Case cases[] = {
        {"not JSON", "/api/step", "new piece", 400, "a step is"},
        {"no such step", "/api/step", R"({"action": "delete"})", 400, "no such step: delete"},
        {"no measure", "/api/step", R"({"action": "new-piece"})", 400, "\"measure\""},
        {"measure 0", "/api/step", R"({"action": "new-piece", "measure": 0})", 400, "1 to 32767"},
        {"a measure not there",
         "/api/step",
         R"({"action": "new-piece", "measure": 9})",
         400,
         "has no measure 9"},
        {"backwards",
         "/api/step",
         R"({"action": "fix-indent", "first": 5, "last": 2})",
         400,
         "comes before"},
        {"a text file",
         "/api/open?name=notes.txt",
         "Just some words.",
         400,
         "notes.txt: line 1, column 17: not XML"},
        {"nothing to redo", "/api/redo", "", 409, "no step to redo"},
    };
    for (const Case& c : cases) {
        auto r = post(c.path, c.body);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        EXPECT_NE(json(r)["error"].get<std::string>().find(c.message), std::string::npos)
            << c.what << ": " << r->body;
    }
    auto refused = post("/api/step", R"({"action": "new-piece", "measure": 1})");
    EXPECT_EQ(json(refused)["outcome"]["result"], 0);
    EXPECT_NE(json(refused)["outcome"]["refusal"].get<std::string>().find("first measure"),
              std::string::npos);
    auto missing = client_->Get(withToken("/nothing.js").c_str());
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(json(missing).contains("error"));
    // Still the score that was opened.
    EXPECT_EQ(client_->Get(withToken("/api/score").c_str())->body, fileText(fixture()));
}

TEST_F(PageServerTest, RefusesAScoreLargerThanImportReads) {
    const std::string large(musicxml::kMaxScoreBytes + 1, ' ');
    auto r = post("/api/open?name=huge.musicxml", large);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    EXPECT_EQ(json(r)["error"],
              "huge.musicxml: " + std::to_string(large.size()) + " bytes; scores of more than " +
                  std::to_string(musicxml::kMaxScoreBytes) + " bytes are not read");
    const std::string exactly(musicxml::kMaxScoreBytes, ' ');
    auto fits = post("/api/open?name=blank.musicxml", exactly);
    EXPECT_EQ(fits->status, 400) << "read, and refused for what it holds";
}

} // namespace
