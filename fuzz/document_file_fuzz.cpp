// Any bytes as a document file on disk. The host either opens it or refuses
// it with a message that names the file, leaving the document as it was;
// what it opened it saves to a file that holds its text and opens again to
// that same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/invariant.h"
#include "simhost/simhost.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own for the files of one input, in memory where
// the system has such a folder: every save flushes its file to the disk,
// which on a real disk would slow the run a hundredfold.
const fs::path& scratch() {
    static const fs::path folder = [] {
        const fs::path memory = "/dev/shm";
        const fs::path base = fs::is_directory(memory) ? memory : fs::temp_directory_path();
        fs::path made = base / ("kx-fuzz-doc-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::reset();
    const std::string untouched = sim::documentText();
    const fs::path input = scratch() / "input.json";
    { std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), size); }

    const sim::FileResult read = sim::openDocument(input.string());
    if (!read.ok) {
        require(read.error.rfind(input.string() + ": ", 0) == 0, "a refusal names the file first");
        require(sim::documentText() == untouched, "a refused file leaves the document alone");
        return 0;
    }

    const std::string written = sim::documentText();
    const fs::path output = scratch() / "output.json";
    const sim::FileResult saved = sim::saveDocument(output.string());
    require(saved.ok, "a document that was read can be saved");
    require(fileText(output) == written, "the saved file holds the document's text");

    sim::reset();
    const sim::FileResult reread = sim::openDocument(output.string());
    if (!reread.ok) std::fprintf(stderr, "%s\n", reread.error.c_str());
    require(reread.ok, "the host reads what it wrote");
    require(sim::documentText() == written, "writing what was read back gives the same text");
    return 0;
}
