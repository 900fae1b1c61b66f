// The files one kxhost command reads and writes, checked together before the
// command does anything, so that no file is lost and nothing is waited on:
// every input is a regular file of bounded size, every output can be written,
// and no output is one of the command's inputs or another of its outputs,
// however the two names are spelled (links, "./", hard links); a folder the
// command writes files into is a folder, and none of the files it writes or
// removes there is an input.
//
// A command names each of its files here and calls check() first; the
// readers and writers it then uses (documentfiles.h, replacefile.h) refuse
// the same things again when they open the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simhost/control/files.h"

namespace sim {
struct FileFacts;
}

namespace kxhost {

// What an input is called in messages, and the most of it that is read.
struct InputKind {
    std::string what; // "document", "score"
    uint64_t limit;
};

inline const InputKind kDocumentInput{"document", sim::kMaxDocumentBytes};
// Plug-in files are read whole to check their headers before they are loaded.
inline const InputKind kPluginInput{"plug-in", 256u * 1024 * 1024};

// Files a command writes into a folder, and removes there from an earlier
// run, whose names it learns only as it goes (one page file per page).
struct FolderFiles {
    std::string pattern; // how messages name them: "twoparts-N.svg"
    std::function<bool(const std::string& fileName)> includes;
};

class CommandFiles {
public:
    void reads(const std::string& path, const InputKind& kind);
    // `option` is what names the output on the command line ("-o", "--svg"),
    // also for a name the command made up itself (import's default output).
    void writes(const std::string& path, const std::string& option);
    // `option` names the folder on the command line; it may not exist yet.
    void writesInto(const std::string& folder, const FolderFiles& files, const std::string& option);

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
    struct FolderOutput {
        std::string folder;
        FolderFiles files;
        std::string option;
    };
    std::vector<Input> inputs_;
    std::vector<Output> outputs_;
    std::vector<FolderOutput> folders_;

    // The first problem of a folder output, the inputs' facts in `read`: not
    // a folder, or one holding an input under a name of the files written there.
    std::string folderProblem(const FolderOutput& output,
                              const std::vector<sim::FileFacts>& read) const;
};

} // namespace kxhost
