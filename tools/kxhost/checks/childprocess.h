// Running one validation check in a process of its own, so that a plug-in that
// crashes, aborts or never returns costs that check and not the validator.
//
// The child writes what it found as lines on its standard output and ends with
// a verdict line; the parent reads them within a time limit. A child that dies
// or is stopped before its verdict is a failure, with the reason why.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kxhost {

struct ChildOutcome {
    bool passed = false;
    std::string findings; // the lines the check wrote
    std::string ending;   // "" for a check that gave its verdict, else how it ended
};

// The verdict line the child writes last.
void writeVerdict(std::ostream& out, bool passed);

// Called from the crash handler of a child before it ends, e.g. to keep the host
// calls traced so far. It runs in a process that has already failed, so it may
// not get everything out.
void onChildCrash(std::function<void()> lastWords);

// Puts the crash handler of a check process in place: a fault ends the process
// with a verdict that names it.
void installCrashHandler();

#if defined(_WIN32)
// Starts `program` with `args` and waits for it at most `seconds`.
ChildOutcome
runChildProgram(const std::string& program, const std::vector<std::string>& args, int32_t seconds);
#else
// Forks; the child runs `check` with its standard output as the stream and
// leaves with _exit. Waits for it at most `seconds`.
ChildOutcome runForked(const std::function<void(std::ostream&)>& check, int32_t seconds);
#endif

} // namespace kxhost
