#include "tools/kxhost/commands/menucommand.h"

#include "tools/kxhost/commands/commandfiles.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/handshake.h"
#include "tools/kxhost/loading/pluginmodule.h"
#include "tools/kxhost/report/reporttext.h"

namespace kxhost {

void menuCommand(const MenuOptions& options, std::ostream& out) {
    CommandFiles files;
    files.reads(options.plugin, kPluginInput);
    files.check();
    PluginModule module(options.plugin);
    out << "plug-in   " << module.path() << "\n";
    Handshake handshake = startPlugin(module.entry(), options.hostVersion);
    printHandshake(handshake, out);
    out << format("status    %d\n", module.entry().getMenuStatus(0));
    module.entry().terminate(0);
    out << "terminate done\n";
    // A menu that never ends is the plug-in's fault, which the report shows and
    // the exit status must not hide.
    if (handshake.gaveUp)
        throw inputError(format("plug-in %s: its menu does not end; FinaleExtensionEnumerate "
                                "still answered at index %d",
                                options.plugin.c_str(),
                                kMaxMenuItems));
}

} // namespace kxhost
