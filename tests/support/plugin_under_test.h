// The plug-in binary as the host sees it: loaded once into this process,
// which is the host (it carries the substitute host's FX_ exports), and
// driven through its entry points only.
#pragma once

#include <cstdint>

#include "tools/kxhost/loading/loadedentrypoints.h"

namespace cmdtest {

constexpr uint32_t kHostVersion2012 = 0x10000000; // knows full staff names
constexpr uint32_t kHostVersion2011 = 0x0FFFFFFF; // the last without them

// The six entry points of the plug-in built for this suite; loaded on first use
// and kept for the life of the process, as a host keeps its plug-ins.
const kxhost::EntryPoints& plugin();

// The host's selection: measures start..end on the first staff, whole measures.
struct Selection {
    int16_t start;
    int16_t end;
};

// Announces hostVersion, then calls FinaleExtensionInvoke with the item index
// and the selection as the host's 20-byte region record.
int32_t invoke(int32_t index, Selection selection, uint32_t hostVersion = kHostVersion2012);

// Menu item indexes.
constexpr int32_t kStartRarAveda = 0;
constexpr int32_t kFixIndent = 1;

} // namespace cmdtest
