// `kxhost serve`: the local page, served to a browser on this machine until
// the user stops it (Ctrl-C, or SIGTERM).
#pragma once

#include <cstdint>
#include <ostream>

#include "tools/kxhost/page/scoresession.h"

namespace kxhost {

struct ServeOptions {
    StepSettings steps;
    int32_t port = 0; // 0: one the system finds free
};

// Prints the address to open, serves until stopped, and says so. Throws
// Failure when the page's files are missing or the port cannot be had.
void serveCommand(const ServeOptions& options, std::ostream& out);

} // namespace kxhost
