/*
 * Caches the host's module handle behind a separate flag, because null is an answer worth keeping
 * too.
 */
#include "hostbinding/hostmodule.h"

platform::ModuleHandle GetFinaleHandle() {
    static platform::ModuleHandle hFinale = nullptr;
    static bool once = false;
    if (!once) {
        hFinale = platform::FindLoadedModule("FINALE.EXE");
        if (hFinale == nullptr) {
            hFinale = platform::FindLoadedModule("FINDEMO.EXE");
        }
        once = true;
    }
    return hFinale;
}
