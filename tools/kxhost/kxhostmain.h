// The kxhost command line, apart from the process around it so that tests can
// run it in their own process.
#pragma once

#include <cstdint>
#include <ostream>

namespace kxhost {

// Runs one kxhost command line (argv[0] is the program name). The report goes to
// `out`, errors to `err`; returns the process exit status.
int32_t kxhostMain(int32_t argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace kxhost
