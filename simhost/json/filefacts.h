// What the host knows of a file before it reads or writes one, and reading
// one whole. Names are UTF-8 everywhere; the system gets them in its own form
// (wide on Windows). The system is asked without opening the file, so that a
// FIFO or a device is never waited on, and a file is read only when it is a
// regular one of bounded size.
#pragma once

#include <cstdint>
#include <string>

#include "simhost/control/files.h"

namespace sim {

// `missing`: nothing of that name; `unknown`: the system would not say (a
// loop of links, a folder this user may not look into).
enum class FileKind { missing, unknown, regular, folder, fifo, device, socket, other };

// The file a name leads to, symbolic links followed.
struct FileFacts {
    FileKind kind = FileKind::missing;
    std::string cause; // the system's words, for a missing or unknown file
    uint64_t size = 0;
    bool readOnly = false; // its permissions say it may not change
    // Equal for two names of one file (links, "./", other spellings); only
    // for a regular file or a folder.
    uint64_t volume = 0, index = 0;
};

SIM_API FileFacts fileFacts(const std::string& path);

// Whether two names found files and they are one file.
SIM_API bool sameFile(const FileFacts& a, const FileFacts& b);

// "" when a file with these facts can be read as one `what` ("document",
// "score", "plug-in") of at most `limit` bytes; otherwise why not:
// "is a folder, not a document file", "is a FIFO, not a regular file", "N
// bytes; documents of more than L bytes are not read".
SIM_API std::string readProblem(const FileFacts& facts, uint64_t limit, const std::string& what);

// Reads the whole file into `text`, refused as readProblem says, judged on the
// file that was opened. The error names the file as `path` spells it.
SIM_API FileResult readWholeFile(const std::string& path,
                                 uint64_t limit,
                                 const std::string& what,
                                 std::string* text);

} // namespace sim
