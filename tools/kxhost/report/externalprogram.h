// Running one of the programs kxhost leaves the engraving to (node, mscore3)
// and what it said.
#pragma once

#include <string>
#include <vector>

namespace kxhost {

struct ProgramOutcome {
    bool started = false;   // false: not found on PATH, or it could not be run
    std::string startError; // why it did not start
    int status = -1;        // the exit status; -1 when a signal ended it
    std::string out, err;   // what it wrote to its standard output and error
    bool succeeded() const { return started && status == 0; }
};

// Runs `args[0]`, found on PATH, with `args` as its arguments and the
// environment of kxhost with each "NAME=value" of `environment` put in place
// of NAME's own. Its standard input is empty. Waits for it to end.
ProgramOutcome runProgram(const std::vector<std::string>& args,
                          const std::vector<std::string>& environment = {});

// A folder of its own under the system's temporary folder, removed with
// everything in it when this ends. Throws Failure when it cannot be made.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace kxhost
