// kxhost's commands on documents of growing size, for ./kx bench: the
// instructions of `run ... -o` and of `show` in this process, between
// callgrind's collection toggles, and the peak memory of `run ... -o` as a
// process of its own, beside the size of the document file it reads. And
// the MusicXML path, `run --musicxml ... -o`, on MuseScore's demos and
// generated scores, beside its floor: the same file read, parsed with
// pugixml as the score reader parses it, and written back.
//
//   bench_kxhost cases           the measured cases in order
//   bench_kxhost counts FOLDER   each case once, one profile each, named
//                                "kxhost <command> <systems>x<parts> run",
//                                "musicxml <score> run" and "... floor"
//   bench_kxhost peak FOLDER     a line per size: size, document bytes, peak kB
//   bench_kxhost scores FOLDER   a line per score: name, bytes
//
// FOLDER receives the document files and what the commands write.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/generatedscore.h"
#include "bench/sizeddocument.h"
#include "simhost/simhost.h"
#include "tests/support/score_records.h"
#include "tools/kxhost/kxhostmain.h"
#include "tools/kxhost/tests/demoscores.h"

extern char** environ;

namespace {

// Every 4x step in systems with one part, and in parts at 160 systems: the
// report walks every system of every part, the document files every record.
const std::vector<bench::DocumentSize> kCountedSizes = {
    {10, 1}, {40, 1}, {160, 1}, {640, 1}, {2560, 1}, {160, 4}, {160, 16}};

// Natively only: under callgrind the largest would take minutes.
// Up to the largest generated document under the size kxhost reads
// (sim::kMaxDocumentBytes): 2560 x 16 is 42 MB, 2560 x 64 would be 161 MB.
const std::vector<bench::DocumentSize> kPeakSizes = {
    {160, 1}, {640, 1}, {2560, 1}, {640, 4}, {2560, 4}, {2560, 16}};

std::string sizeName(const bench::DocumentSize& size) {
    return std::to_string(size.systems) + "x" + std::to_string(size.parts);
}

// The sized document with a document-wide staff list, which kxhost selects
// its slots from, written as a document file.
std::string writeDocument(const bench::DocumentSize& size, const std::string& folder) {
    bench::buildDocument(size);
    cmdtest::putStaffList(0, {1, 2});
    const std::string path = folder + "/document-" + sizeName(size) + ".json";
    const sim::FileResult saved = sim::saveDocument(path);
    if (!saved.ok) {
        std::fprintf(stderr, "%s\n", saved.error.c_str());
        std::exit(1);
    }
    return path;
}

// Start Rar Aveda at measure 3 of `input` (a document file, or --musicxml
// and a score), the result written to `output`.
std::vector<std::string> runArguments(const std::vector<std::string>& input,
                                      const std::string& output) {
    std::vector<std::string> arguments = {"kxhost", "run", KX_BENCH_PLUGIN};
    arguments.insert(arguments.end(), input.begin(), input.end());
    for (const char* option : {"--item", "0", "--measures", "3-3", "-o"})
        arguments.push_back(option);
    arguments.push_back(output);
    return arguments;
}

struct Command {
    const char* name;
    std::vector<std::string> (*arguments)(const std::string& document, const std::string& folder);
};

const Command kCommands[] = {
    {"run",
     [](const std::string& document, const std::string& folder) {
         return runArguments({document}, folder + "/after.json");
     }},
    {"show",
     [](const std::string& document, const std::string&) {
         return std::vector<std::string>{"kxhost", "show", document};
     }},
};

int32_t runKxhost(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int32_t status =
        kxhost::kxhostMain(static_cast<int32_t>(argv.size()), argv.data(), out, err);
    if (status != 0) std::fprintf(stderr, "%s", err.str().c_str());
    return status;
}

// ---- the MusicXML path ---------------------------------------------------

struct ScoreFile {
    std::string name;
    std::string path;
};

// Parts x measures of the generated scores, up to 16.6 MB of MusicXML.
const std::vector<std::pair<int32_t, int32_t>> kGeneratedScores = {
    {4, 250}, {16, 500}, {64, 500}, {64, 2000}};

// MuseScore's demos (converted once, as the MusicXML tests convert them),
// then the generated scores written into the folder.
std::vector<ScoreFile> scoreFiles(const std::string& folder) {
    std::vector<ScoreFile> files;
    for (const std::string& demo : demoScores())
        files.push_back({std::filesystem::path(demo).stem().string(), demo});
    for (const auto& [parts, measures] : kGeneratedScores) {
        const std::string name = std::to_string(parts) + "x" + std::to_string(measures);
        const std::string path = folder + "/generated-" + name + ".musicxml";
        if (!std::filesystem::exists(path))
            std::ofstream(path, std::ios::binary) << bench::generatedScore(parts, measures);
        files.push_back({name, path});
    }
    return files;
}

class StringWriter : public pugi::xml_writer {
public:
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

// What every way through a score costs at least: read it, parse it with the
// flags the score reader uses, write it back.
bool scoreFloor(const std::string& path, const std::string& output) {
    std::ifstream in(path, std::ios::binary);
    std::string text(std::filesystem::file_size(path), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
    pugi::xml_document xml;
    if (!xml.load_buffer(text.data(),
                         text.size(),
                         pugi::parse_full | pugi::parse_ws_pcdata,
                         pugi::encoding_utf8))
        return false;
    StringWriter written;
    xml.save(written, "", pugi::format_raw, pugi::encoding_utf8);
    std::ofstream out(output, std::ios::binary);
    out.write(written.text.data(), static_cast<std::streamsize>(written.text.size()));
    return static_cast<bool>(out);
}

int listCases() {
    for (const Command& command : kCommands)
        for (const bench::DocumentSize& size : kCountedSizes)
            std::printf("kxhost %s %s\n", command.name, sizeName(size).c_str());
    return 0;
}

int listScores(const std::string& folder) {
    for (const ScoreFile& score : scoreFiles(folder))
        std::printf("%s\t%ju\n",
                    score.name.c_str(),
                    static_cast<uintmax_t>(std::filesystem::file_size(score.path)));
    return 0;
}

// Collects callgrind's counts of one measurement into its own profile.
template <typename Work>
bool measured(const std::string& name, Work work) {
    // Once outside the measurement, so that a failure shows here and the
    // measured run starts from the same files.
    if (!work()) return false;
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    const bool done = work();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    CALLGRIND_STOP_INSTRUMENTATION;
    if (done) std::printf("%s: measured\n", name.c_str());
    return done;
}

int countAll(const std::string& folder) {
    for (const Command& command : kCommands) {
        for (const bench::DocumentSize& size : kCountedSizes) {
            const std::vector<std::string> arguments =
                command.arguments(writeDocument(size, folder), folder);
            const std::string name =
                std::string("kxhost ") + command.name + " " + sizeName(size) + " run";
            if (!measured(name, [&] { return runKxhost(arguments) == 0; })) return 1;
        }
    }
    for (const ScoreFile& score : scoreFiles(folder)) {
        const std::string output = folder + "/after.musicxml";
        const std::vector<std::string> arguments = runArguments({"--musicxml", score.path}, output);
        if (!measured("musicxml " + score.name + " run",
                      [&] { return runKxhost(arguments) == 0; }) ||
            !measured("musicxml " + score.name + " floor",
                      [&] { return scoreFloor(score.path, output); }))
            return 1;
    }
    return 0;
}

// The peak resident memory of kxhost run -o as a process of its own.
long peakOfRun(const std::string& document, const std::string& folder) {
    const std::vector<std::string> arguments = runArguments({document}, folder + "/after.json");
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, KX_BENCH_KXHOST, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

int peakAll(const std::string& folder) {
    for (const bench::DocumentSize& size : kPeakSizes) {
        const std::string document = writeDocument(size, folder);
        const long peak = peakOfRun(document, folder);
        if (peak < 0) {
            std::fprintf(stderr, "kxhost run failed on %s\n", document.c_str());
            return 1;
        }
        std::printf("%s\t%ju\t%ld\n",
                    sizeName(size).c_str(),
                    static_cast<uintmax_t>(std::filesystem::file_size(document)),
                    peak);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "cases") == 0) return listCases();
    if (argc == 3 && std::strcmp(argv[1], "counts") == 0) return countAll(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "peak") == 0) return peakAll(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "scores") == 0) return listScores(argv[2]);
    std::fprintf(stderr,
                 "usage: bench_kxhost cases | counts FOLDER | peak FOLDER | scores FOLDER\n");
    return 2;
}
