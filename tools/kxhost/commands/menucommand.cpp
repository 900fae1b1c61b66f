#include "tools/kxhost/commands/menucommand.h"

#include "tools/kxhost/loading/handshake.h"
#include "tools/kxhost/loading/pluginmodule.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

void menuCommand(const MenuOptions& options, std::ostream& out) {
    PluginModule module(options.plugin);
    out << "plug-in   " << module.path() << "\n";
    Handshake handshake = startPlugin(module.entry(), options.hostVersion);
    printHandshake(handshake, out);
    out << format("status    %d\n", module.entry().getMenuStatus(0));
    module.entry().terminate(0);
    out << "terminate done\n";
}

} // namespace kxhost
