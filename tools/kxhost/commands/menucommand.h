// `kxhost menu`: what the host shows of a plug-in in its menu.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace kxhost {

struct MenuOptions {
    std::string plugin;
    uint32_t hostVersion = 0;
};

// Loads the plug-in, runs the handshake, asks for the menu status, terminates
// it, and prints each step. Throws Failure when the plug-in cannot be loaded,
// and after the report when its menu does not end.
void menuCommand(const MenuOptions& options, std::ostream& out);

} // namespace kxhost
