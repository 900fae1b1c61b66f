#include "tests/support/plugin_under_test.h"

#include <memory>

#include "abi/lebytes.h"
#include "abi/regionrecord.h"
#include "tools/kxhost/loading/pluginmodule.h"

namespace cmdtest {

const kxhost::EntryPoints& plugin() {
    static const std::unique_ptr<kxhost::PluginModule> module =
        std::make_unique<kxhost::PluginModule>(KX_PLUGIN_PATH);
    return module->entry();
}

int32_t invoke(int32_t index, Selection selection, uint32_t hostVersion) {
    const kxhost::EntryPoints& entry = plugin();
    entry.version(hostVersion);
    // Fields not written below stay zero; the slots of 1 select the first staff.
    uint8_t region[kRegionRecordSize] = {};
    le::put16(region, kRegionStartSlotAt, 1);
    le::put16(region, kRegionStartMeasureAt, static_cast<uint16_t>(selection.start));
    le::put16(region, kRegionEndSlotAt, 1);
    le::put16(region, kRegionEndMeasureAt, static_cast<uint16_t>(selection.end));
    le::put32(region, kRegionEndPosAt, kRegionToMeasureEnd);
    return entry.invoke(0, index, region, 0);
}

} // namespace cmdtest
