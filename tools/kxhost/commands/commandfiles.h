// The files one kxhost command reads and writes, checked together before the
// command does anything, so that no file is lost and nothing is waited on:
// every input is a regular file of bounded size, every output can be written,
// and no output is one of the command's inputs or another of its outputs,
// however the two names are spelled (links, "./", hard links).
//
// A command names each of its files here and calls check() first; the
// readers and writers it then uses (documentfiles.h, replacefile.h) refuse
// the same things again when they open the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/files.h"

namespace kxhost {

// What an input is called in messages, and the most of it that is read.
struct InputKind {
    std::string what; // "document", "score"
    uint64_t limit;
};

inline const InputKind kDocumentInput{"document", sim::kMaxDocumentBytes};
// Plug-in files are read whole to check their headers before they are loaded.
inline const InputKind kPluginInput{"plug-in", 256u * 1024 * 1024};

class CommandFiles {
public:
    void reads(const std::string& path, const InputKind& kind);
    // `option` is what names the output on the command line ("-o", "--svg"),
    // also for a name the command made up itself (import's default output).
    void writes(const std::string& path, const std::string& option);

    // Throws Failure (exit 1) for the first file that cannot be used, naming
    // it and the reason.
    void check() const;

private:
    struct Input {
        std::string path;
        InputKind kind;
    };
    struct Output {
        std::string path, option;
    };
    std::vector<Input> inputs_;
    std::vector<Output> outputs_;
};

} // namespace kxhost
