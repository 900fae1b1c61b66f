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
        if (!once) {
            fpProc = reinterpret_cast<Function>(platform::FindExport(GetFinaleHandle(), name));
            once = true;
        }
        return fpProc;
    }

    // The export when an earlier call found it, else null (not looked up
    // yet, or missing). Without a lookup to make it calls nothing, so a
    // binding function's fast path can stay a plain jump to the host.
    static Function found() { return fpProc; }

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

    // The host's result for args, or what `missing` gives when the host lacks
    // the export. A lambda lets one forwarder shape serve functions without
    // result, whose missing result is nothing.
    template <typename Missing>
    static R forward(const char* name, Missing missing, A... args) {
        if (Function host = find(name)) {
            return host(args...);
        }
        return missing();
    }

private:
    static inline Function fpProc = nullptr;
    static inline bool once = false;
};

} // namespace hostbinding

// The macros name the binding function once, so the export looked up is
// always the one that carries the binding function's own name.
#define KX_HOST(self) ::hostbinding::HostExport<&self>::find(#self)
#define KX_CALL_OR(self, missing, ...)                                                             \
    ::hostbinding::HostExport<&self>::callOr(#self, missing, __VA_ARGS__)
#define KX_CALL_IF_PRESENT(self, ...)                                                              \
    ::hostbinding::HostExport<&self>::callIfPresent(#self, __VA_ARGS__)

// The binding functions that only forward are made from the export table,
// which lists parameter types only; these name the parameters by position,
// last first, for up to 20 of them.
// clang-format off
#define KX_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, \
                  _19, _20, n, ...) n
// clang-format on
#define KX_COUNT(...)                                                                              \
    KX_COUNT_(__VA_ARGS__, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define KX_JOIN_(a, b) a##b
#define KX_JOIN(a, b) KX_JOIN_(a, b)

// "(int16_t, uint32_t)" becomes "(int16_t a2, uint32_t a1)".
#define KX_NAMED_PARAMETERS(...) (KX_JOIN(KX_P, KX_COUNT(__VA_ARGS__))(__VA_ARGS__))
// "(int16_t, uint32_t)" becomes "a2, a1", the same names in the same order.
#define KX_PARAMETER_NAMES(...) KX_JOIN(KX_A, KX_COUNT(__VA_ARGS__))

#define KX_P1(t) t a1
#define KX_P2(t, ...) t a2, KX_P1(__VA_ARGS__)
#define KX_P3(t, ...) t a3, KX_P2(__VA_ARGS__)
#define KX_P4(t, ...) t a4, KX_P3(__VA_ARGS__)
#define KX_P5(t, ...) t a5, KX_P4(__VA_ARGS__)
#define KX_P6(t, ...) t a6, KX_P5(__VA_ARGS__)
#define KX_P7(t, ...) t a7, KX_P6(__VA_ARGS__)
#define KX_P8(t, ...) t a8, KX_P7(__VA_ARGS__)
#define KX_P9(t, ...) t a9, KX_P8(__VA_ARGS__)
#define KX_P10(t, ...) t a10, KX_P9(__VA_ARGS__)
#define KX_P11(t, ...) t a11, KX_P10(__VA_ARGS__)
#define KX_P12(t, ...) t a12, KX_P11(__VA_ARGS__)
#define KX_P13(t, ...) t a13, KX_P12(__VA_ARGS__)
#define KX_P14(t, ...) t a14, KX_P13(__VA_ARGS__)
#define KX_P15(t, ...) t a15, KX_P14(__VA_ARGS__)
#define KX_P16(t, ...) t a16, KX_P15(__VA_ARGS__)
#define KX_P17(t, ...) t a17, KX_P16(__VA_ARGS__)
#define KX_P18(t, ...) t a18, KX_P17(__VA_ARGS__)
#define KX_P19(t, ...) t a19, KX_P18(__VA_ARGS__)
#define KX_P20(t, ...) t a20, KX_P19(__VA_ARGS__)

#define KX_A1 a1
#define KX_A2 a2, KX_A1
#define KX_A3 a3, KX_A2
#define KX_A4 a4, KX_A3
#define KX_A5 a5, KX_A4
#define KX_A6 a6, KX_A5
#define KX_A7 a7, KX_A6
#define KX_A8 a8, KX_A7
#define KX_A9 a9, KX_A8
#define KX_A10 a10, KX_A9
#define KX_A11 a11, KX_A10
#define KX_A12 a12, KX_A11
#define KX_A13 a13, KX_A12
#define KX_A14 a14, KX_A13
#define KX_A15 a15, KX_A14
#define KX_A16 a16, KX_A15
#define KX_A17 a17, KX_A16
#define KX_A18 a18, KX_A17
#define KX_A19 a19, KX_A18
#define KX_A20 a20, KX_A19
