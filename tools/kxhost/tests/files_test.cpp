// kxhost never loses a file and never waits on one: no command writes over a
// file it reads, inputs are read only from regular files of bounded size,
// every output is checked before the command runs, -o onto a link writes the
// link's target, and every name the user can type works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "simhost/simhost.h"
#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/tests/kxhostrun.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string kFolder = KXHOST_TEST_SCRATCH;
const std::string kDocumentStart = "{\n  \"format\": \"kx-document\"";

void writeFile(const std::string& path, const std::string& text) {
    std::error_code ignored;
    fs::permissions(kxhost::osPath(path), fs::perms::owner_write, fs::perm_options::add, ignored);
    std::ofstream(kxhost::osPath(path), std::ios::binary) << text;
}

std::string copyOfSmall(const std::string& name) {
    const std::string path = scratch(name);
    writeFile(path, fileText(testData("small.json")));
    return path;
}

std::vector<std::string> runOn(const std::string& document, const std::string& output) {
    return {"run", probePlugin(), document, "--item", "0", "--measures", "2", "-o", output};
}

std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    return line;
}

TEST(Files, NoRunWritesOverTheDocumentItReadsHoweverTheNameIsSpelled) {
    const std::string document = copyOfSmall("own.json");
    const std::string before = fileText(document);
    fs::create_directories(kxhost::osPath(kFolder + "/sub"));
    std::vector<std::string> spellings = {
        document, kFolder + "/./own.json", kFolder + "/sub/../own.json"};
#if !defined(_WIN32)
    // Links made here natively; the Windows build sees the Unix ones too,
    // which its suite cannot make.
    const std::string symbolic = scratch("own-link.json"), hard = scratch("own-hard.json");
    fs::create_symlink("own.json", symbolic);
    fs::create_hard_link(document, hard);
    spellings.insert(spellings.end(), {symbolic, hard});
#endif
    for (const std::string& output : spellings) {
        const Outcome o = runKxhost(runOn(document, output));
        EXPECT_EQ(o.status, 1) << output << "\n" << o.out << o.err;
        EXPECT_EQ(o.err,
                  "kxhost: " + output + ": is the document this command reads" +
                      (output == document ? "" : " (" + document + ")") +
                      "; -o must name another file\n");
        EXPECT_EQ(o.out, "") << output << ": the run went ahead";
        EXPECT_EQ(fileText(document), before) << output;
    }
}

// Nothing is read of a file that is not a regular one (a device never ends,
// a FIFO waits for a writer), nor of a file larger than any document.
TEST(Files, AnInputThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    const std::string big = scratch("too-large.json");
    writeFile(big, "{");
    fs::resize_file(kxhost::osPath(big), sim::kMaxDocumentBytes + 1);
    const std::string folder = kFolder + "/sub";
    fs::create_directories(kxhost::osPath(folder));
    const std::string device = "/dev/zero";
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"show", device}, device + ": is a device, not a document file"},
        {{"run", probePlugin(), device, "--item", "0", "--measures", "2"},
         device + ": is a device, not a document file"},
        {{"menu", device}, "cannot load plug-in " + device + ": is a device, not a plug-in file"},
        {{"show", folder}, folder + ": is a folder, not a document file"},
        {{"show", big},
         big + ": 67108865 bytes; documents of more than 67108864 bytes are not read"},
        {{"validate", probePlugin(), "--doc", big},
         big + ": 67108865 bytes; documents of more than 67108864 bytes are not read"},
    };
#if !defined(_WIN32)
    const std::string fifo = scratch("waits.json");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({{"show", fifo}, fifo + ": is a FIFO, not a document file"});
    cases.push_back({{"run", probePlugin(), fifo, "--item", "0", "--measures", "2"},
                     fifo + ": is a FIFO, not a document file"});
    cases.push_back({{"run", fifo, testData("small.json"), "--item", "0", "--measures", "2"},
                     "cannot load plug-in " + fifo + ": is a FIFO, not a plug-in file"});
    cases.push_back(
        {{"validate", probePlugin(), "--doc", fifo}, fifo + ": is a FIFO, not a document file"});
#endif
    for (const auto& [args, message] : cases) {
        const Outcome o = runKxhost(args);
        EXPECT_EQ(o.status, 1) << joined(args) << "\n" << o.out << o.err;
        EXPECT_EQ(o.err, "kxhost: " + message + "\n") << joined(args);
        EXPECT_EQ(o.out, "") << joined(args) << ": the command went ahead";
    }
    fs::remove(kxhost::osPath(big));
}

TEST(Files, AnOutputThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const std::string readOnly = scratch("read-only.json");
    writeFile(readOnly, "kept");
    fs::permissions(kxhost::osPath(readOnly), fs::perms::owner_read);
    const std::pair<std::string, std::string> cases[] = {
        {readOnly, "is read-only"},
        {"/dev/null", "is not a regular file"},
        // A loop of links the build makes in the scratch folder.
        {kFolder + "/loop-a", "cannot follow the link: Too many levels of symbolic links"},
    };
    for (const auto& [output, problem] : cases) {
        const Outcome o = runKxhost(runOn(testData("small.json"), output));
        EXPECT_EQ(o.status, 1) << output << "\n" << o.out << o.err;
        EXPECT_EQ(o.err, "kxhost: " + output + ": " + problem + "\n");
        EXPECT_EQ(o.out, "") << output << ": the run went ahead";
    }
    EXPECT_EQ(fileText(readOnly), "kept");
    fs::permissions(kxhost::osPath(readOnly), fs::perms::owner_write, fs::perm_options::add);
}

// The build links link.json to link-target.json in the scratch folder.
TEST(Files, AnOutputThroughALinkWritesTheLinksTarget) {
    const std::string link = kFolder + "/link.json", target = kFolder + "/link-target.json";
    writeFile(target, "old");
    const Outcome o = runKxhost(runOn(testData("small.json"), link));
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(fileText(target).rfind(kDocumentStart, 0), 0u) << "the link's target was not written";
#if !defined(_WIN32)
    EXPECT_TRUE(fs::is_symlink(link)) << "the link itself was replaced";
#endif
}

// Names outside ASCII reach every command as typed; on Windows the check
// process of validate gets its document through the system's command line.
TEST(Files, ANameOutsideAsciiWorksInEveryCommand) {
    const std::string document = copyOfSmall("caf\xC3\xA9.json");
    const std::string output = scratch("\xC3\xA9t\xC3\xA9.json");
    const Outcome run = runKxhost(runOn(document, output));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("\nwritten   " + output + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(fileText(output).rfind(kDocumentStart, 0), 0u);

    const Outcome show = runKxhost({"show", document});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out.rfind("document  " + document + "\n", 0), 0u) << show.out;

    std::vector<std::string> validate = {
        "validate", realPlugin(), "--doc", document, "--check", "piece-system"};
#if defined(_WIN32)
    validate.insert(validate.end(), {"--check-program", KXHOST_TEST_HOST_PROGRAM});
#endif
    const Outcome checked = runKxhost(validate);
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find("\npass  piece-system"), std::string::npos) << checked.out;
}

// A name the system has no form for is refused with the reason; natively a
// name is bytes, and any bytes are a name.
TEST(Files, ANameThatIsNoUtf8IsAFileNativelyAndARefusalOnWindows) {
    const std::string latin1 = kFolder + "/caf\xE9.json";
#if defined(_WIN32)
    const Outcome o = runKxhost({"show", latin1});
    EXPECT_EQ(o.status, 1) << o.out;
    EXPECT_EQ(o.err, "kxhost: " + latin1 + ": cannot open: its name is not UTF-8 text\n");
#else
    writeFile(latin1, fileText(testData("small.json")));
    const Outcome o = runKxhost({"show", latin1});
    EXPECT_EQ(o.status, 0) << o.err;
    fs::remove(latin1);
#endif
}

} // namespace
