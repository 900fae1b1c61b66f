#include "simhost/json/filefacts.h"

#include "simhost/system/hostfiles.h"

namespace sim {

namespace {

std::string tooLarge(uint64_t size, uint64_t limit, const std::string& what) {
    return std::to_string(size) + " bytes; " + what + "s of more than " + std::to_string(limit) +
           " bytes are not read";
}

// What a file that is not a regular one is, in a few words.
std::string kindName(FileKind kind) {
    switch (kind) {
    case FileKind::folder: return "a folder";
    case FileKind::fifo: return "a FIFO";
    case FileKind::device: return "a device";
    case FileKind::socket: return "a socket";
    default: return "not a regular file";
    }
}

} // namespace

FileFacts fileFacts(const std::string& path) { return hostfiles::facts(path); }

bool sameFile(const FileFacts& a, const FileFacts& b) {
    const auto identified = [](const FileFacts& f) {
        return f.kind == FileKind::regular || f.kind == FileKind::folder;
    };
    return identified(a) && identified(b) && a.volume == b.volume && a.index == b.index;
}

std::string readProblem(const FileFacts& facts, uint64_t limit, const std::string& what) {
    switch (facts.kind) {
    case FileKind::regular: return facts.size > limit ? tooLarge(facts.size, limit, what) : "";
    case FileKind::missing:
    case FileKind::unknown: return "cannot open: " + facts.cause;
    case FileKind::other: return "is not a regular file, not a " + what + " file";
    default: return "is " + kindName(facts.kind) + ", not a " + what + " file";
    }
}

FileResult
readWholeFile(const std::string& path, uint64_t limit, const std::string& what, std::string* text) {
    FileFacts opened;
    std::string problem;
    if (!hostfiles::readOpened(path, limit, &opened, text, &problem))
        return FileResult{false, path + ": " + problem};
    problem = readProblem(opened, limit, what);
    // Grown while it was read, or a file that gives more than it says it holds.
    if (problem.empty() && text->size() > limit)
        problem = "more than " + std::to_string(limit) + " bytes; " + what + "s of more than " +
                  std::to_string(limit) + " bytes are not read";
    if (!problem.empty()) {
        text->clear();
        return FileResult{false, path + ": " + problem};
    }
    return FileResult{};
}

} // namespace sim
