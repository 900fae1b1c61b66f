// kxhost's commands on documents of growing size, for ./kx bench: the
// instructions of `run ... -o` and of `show` in this process, between
// callgrind's collection toggles, and the peak memory of `run ... -o` as a
// process of its own, beside the size of the document file it reads.
//
//   bench_kxhost cases           the measured cases in order
//   bench_kxhost counts FOLDER   each case once, one profile each, named
//                                "kxhost <command> <systems>x<parts> run"
//   bench_kxhost peak FOLDER     a line per size: size, document bytes, peak kB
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
#include <sstream>
#include <string>
#include <vector>

#include "bench/sizeddocument.h"
#include "simhost/simhost.h"
#include "tests/support/score_records.h"
#include "tools/kxhost/kxhostmain.h"

extern char** environ;

namespace {

// Every 4x step in systems with one part, and in parts at 160 systems: the
// report walks every system of every part, the document files every record.
const std::vector<bench::DocumentSize> kCountedSizes = {
    {10, 1}, {40, 1}, {160, 1}, {640, 1}, {2560, 1}, {160, 4}, {160, 16}};

// Natively only: under callgrind the largest would take minutes.
const std::vector<bench::DocumentSize> kPeakSizes = {
    {160, 1}, {640, 1}, {2560, 1}, {640, 4}, {2560, 4}, {2560, 16}, {2560, 64}};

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

std::vector<std::string> runArguments(const std::string& document, const std::string& output) {
    return {"kxhost",
            "run",
            KX_BENCH_PLUGIN,
            document,
            "--item",
            "0",
            "--measures",
            "3-3",
            "-o",
            output};
}

struct Command {
    const char* name;
    std::vector<std::string> (*arguments)(const std::string& document, const std::string& folder);
};

const Command kCommands[] = {
    {"run",
     [](const std::string& document, const std::string& folder) {
         return runArguments(document, folder + "/after.json");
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

int listCases() {
    for (const Command& command : kCommands)
        for (const bench::DocumentSize& size : kCountedSizes)
            std::printf("kxhost %s %s\n", command.name, sizeName(size).c_str());
    return 0;
}

int countAll(const std::string& folder) {
    for (const Command& command : kCommands) {
        for (const bench::DocumentSize& size : kCountedSizes) {
            const std::string document = writeDocument(size, folder);
            const std::vector<std::string> arguments = command.arguments(document, folder);
            const std::string name =
                std::string("kxhost ") + command.name + " " + sizeName(size) + " run";
            // Once outside the measurement, so that a failing command shows
            // here and the measured one starts from the same files.
            if (runKxhost(arguments) != 0) return 1;
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            const int32_t status = runKxhost(arguments);
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(name.c_str());
            CALLGRIND_STOP_INSTRUMENTATION;
            if (status != 0) return 1;
            std::printf("%s: measured\n", name.c_str());
        }
    }
    return 0;
}

// The peak resident memory of kxhost run -o as a process of its own.
long peakOfRun(const std::string& document, const std::string& folder) {
    const std::vector<std::string> arguments = runArguments(document, folder + "/after.json");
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
    std::fprintf(stderr, "usage: bench_kxhost cases | counts FOLDER | peak FOLDER\n");
    return 2;
}
