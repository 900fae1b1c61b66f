// The host's file operations that differ from one system to the next, one
// source file per system (hostfiles_posix.cpp, hostfiles_win32.cpp); nothing
// above them knows which system it runs on. Names are UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "simhost/json/filefacts.h"

namespace sim::hostfiles {

// The facts of the file a name leads to, links followed, asked without
// opening it for reading.
FileFacts facts(const std::string& path);

// Opens the file without waiting on a FIFO or a device and fills `opened`
// with the facts of what was opened; only a regular file of at most `limit`
// bytes is then read, up to one byte past the limit, into `text`. False, with
// the system's cause, when it cannot be opened or read.
bool readOpened(const std::string& path,
                uint64_t limit,
                FileFacts* opened,
                std::string* text,
                std::string* cause);

// The file that writing to `path` would reach once every link on the way is
// followed; a name that leads to no file yet names itself, or the file a
// dangling link names. False, with the problem, when the way cannot be
// followed (a loop of links).
bool finalTarget(const std::string& path, std::string* target, std::string* problem);

// The folder a file of that name lives in, "." for a bare name.
std::string folderOf(const std::string& path);

// Replaces the regular file `target`, or makes it, with `text`: a new file of
// a unique name beside it, flushed, given the old file's permissions, then
// renamed over it in one step. "" on success, else the problem ("cannot write
// all of it: No space left on device").
std::string replaceWith(const std::string& target, const std::string& text);

} // namespace sim::hostfiles
