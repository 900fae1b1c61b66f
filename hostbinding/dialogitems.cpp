// Dialog controls. Hosts up to 0x0B01FFFF had no such exports, so callers
// written for them -- and hosts without the export -- reach the control
// through Windows itself.
#include "hostbinding/hostexport.h"
#include "hostbinding/hostfunctions.h"

namespace {

const uint32_t lastVersionWithoutExport = 0x0B01FFFF;

platform::WindowHandle control(fxword dialog, fxword item) {
    return platform::GetDlgItem(reinterpret_cast<platform::WindowHandle>(dialog),
                                static_cast<int>(item));
}

} // namespace

void FX_ShowHideDlgItem(fxword dialog, fxword item, int16_t show, uint32_t ver) {
    auto host = KX_HOST(FX_ShowHideDlgItem);
    if (ver > lastVersionWithoutExport && host != nullptr) {
        host(dialog, item, show, ver);
        return;
    }
    platform::ShowWindow(control(dialog, item), show != 0 ? 1 : 0);
}

fxword FX_GetDlgCntl(fxword dialog, fxword item, uint32_t ver) {
    auto host = KX_HOST(FX_GetDlgCntl);
    if (ver > lastVersionWithoutExport && host != nullptr) {
        return host(dialog, item, ver);
    }
    return reinterpret_cast<fxword>(control(dialog, item));
}
