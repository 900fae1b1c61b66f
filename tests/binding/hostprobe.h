// A stand-in for the host export behind one binding function, planted with
// plantExport (hostlookups.h): it records what reached the host, runs the
// suite's check of the moment, and answers a value no missing-export result is.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "abi/fxcall.h"

namespace probe {

// Widened to 64 bits as the probes record them: addresses by value and
// floating-point values by their bits.
template <typename T>
int64_t widened(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        int64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        return bits;
    } else {
        return static_cast<int64_t>(value);
    }
}

// A value for the argument at `position` that no other position of the same
// call shares; signed values are negative, unsigned ones use the top bit, so
// a lost sign, a narrowed width or a swapped pair shows.
template <typename T>
T argumentAt(size_t position) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(0x10000 + 0x100 * position));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(1000.25 + static_cast<double>(position));
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<T>(-100 - static_cast<int>(position));
    } else {
        return static_cast<T>(std::numeric_limits<T>::max() - position);
    }
}

// What a probe answers: 7 away from the type's most negative or largest value.
template <typename R>
R hostAnswer() {
    if constexpr (std::is_pointer_v<R>) {
        return reinterpret_cast<R>(static_cast<uintptr_t>(0xABC000));
    } else if constexpr (std::is_signed_v<R>) {
        return static_cast<R>(std::numeric_limits<R>::min() + 7);
    } else {
        return static_cast<R>(std::numeric_limits<R>::max() - 7);
    }
}

// One call that reached a probe: which probe, and its arguments in order.
struct Received {
    void* probe;
    std::vector<int64_t> args;
};

inline std::vector<Received>& received() {
    static std::vector<Received> calls;
    return calls;
}

template <auto Binding>
struct Probe;

template <typename R, typename... A, R (*Binding)(A...)>
struct Probe<Binding> {
    // Run inside the host call, before it answers; null for nothing.
    static inline void (*onCall)() = nullptr;

    static void* address() { return reinterpret_cast<void*>(&host); }

    static R FXCALL host(A... args) {
        received().push_back({address(), {widened(args)...}});
        if (onCall != nullptr) onCall();
        if constexpr (!std::is_void_v<R>) return hostAnswer<R>();
    }

    // The binding function called with the argumentAt values; its result
    // widened, 0 for a function without result.
    static int64_t call() { return callWith(std::index_sequence_for<A...>{}); }
    // Those values as the probe records them.
    static std::vector<int64_t> sent() { return sentWith(std::index_sequence_for<A...>{}); }
    // The probe's answer as the binding function should hand it back.
    static int64_t answered() {
        if constexpr (std::is_void_v<R>) {
            return 0;
        } else {
            return widened(hostAnswer<R>());
        }
    }

private:
    template <size_t... I>
    static int64_t callWith(std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            Binding(argumentAt<A>(I)...);
            return 0;
        } else {
            return widened(Binding(argumentAt<A>(I)...));
        }
    }

    template <size_t... I>
    static std::vector<int64_t> sentWith(std::index_sequence<I...>) {
        return {widened(argumentAt<A>(I))...};
    }
};

} // namespace probe
