// How a binding function reaches the host export of its own name.
//
// Each binding function owns one lookup: the first call asks the host module
// for the export and keeps the answer, found or not, so a missing export is
// never looked for again and a present one costs a single indirect call.
#pragma once

#include "abi/fxcall.h"
#include "hostbinding/hostmodule.h"

namespace hostbinding {

// The host export that stands behind the binding function Self; it has
// Self's signature in the host's calling convention.
template <auto Self>
struct HostExport;

template <typename R, typename... A, R (*Self)(A...)>
struct HostExport<Self> {
    using Function = R(FXCALL*)(A...);

    // The export called `name`, or null. Only the first call looks.
    static Function find(const char* name) {
        static Function fpProc = nullptr;
        static bool once = false;
        if (!once) {
            fpProc = reinterpret_cast<Function>(platform::FindExport(GetFinaleHandle(), name));
            once = true;
        }
        return fpProc;
    }

    // The host's result for args, or `missing` when the host lacks the export.
    template <typename Missing>
    static R callOr(const char* name, Missing missing, A... args) {
        if (Function host = find(name)) {
            return host(args...);
        }
        return static_cast<R>(missing);
    }

    // Forwards args when the host has the export; nothing happens otherwise.
    static void callIfPresent(const char* name, A... args) {
        if (Function host = find(name)) {
            host(args...);
        }
    }
};

} // namespace hostbinding

// The macros name the binding function once, so the export looked up is
// always the one that carries the binding function's own name.
#define KX_HOST(self) ::hostbinding::HostExport<&self>::find(#self)
#define KX_CALL_OR(self, missing, ...)                                                             \
    ::hostbinding::HostExport<&self>::callOr(#self, missing, __VA_ARGS__)
#define KX_CALL_IF_PRESENT(self, ...)                                                              \
    ::hostbinding::HostExport<&self>::callIfPresent(#self, __VA_ARGS__)
