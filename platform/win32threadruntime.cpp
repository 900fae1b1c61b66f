// Windows: the runtime's once-flags and thread keys, on the system's own
// services (see threadruntime.h for why the module carries them).
#include <windows.h>

#include <pthread.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <utility>

#include "platform/threadruntime.h"

// The flag the runtime hands over is its own static word, zero until the
// first call; the system's one-time state is one word that starts at zero
// too, so the flag is used as that state in place.
static_assert(sizeof(pthread_once_t) == sizeof(INIT_ONCE), "a once-flag holds the system's state");
static_assert(alignof(pthread_once_t) >= alignof(INIT_ONCE),
              "a once-flag holds the system's state");
static_assert(sizeof(pthread_key_t) == sizeof(DWORD), "a key is a fiber-local storage index");

namespace {

struct OnceCall {
    void (*function)(void);
};

BOOL CALLBACK runOnce(INIT_ONCE*, void* parameter, void**) {
    static_cast<OnceCall*>(parameter)->function();
    return TRUE;
}

// The system calls a key's destructor with the thread's value only, in its
// own calling convention; each slot has a callback of its own that knows
// which destructor is the key's. The runtime creates one key per module;
// the rest are room for tests.
constexpr size_t kKeySlots = 8;

struct KeySlot {
    volatile LONG taken;
    DWORD index;
    void (*destructor)(void*);
};

KeySlot keySlots[kKeySlots];

template <size_t Slot>
void NTAPI destroyValue(void* value) {
    void (*const destructor)(void*) = keySlots[Slot].destructor;
    if (value != nullptr && destructor != nullptr) destructor(value);
}

template <size_t... Slots>
constexpr std::array<PFLS_CALLBACK_FUNCTION, sizeof...(Slots)>
slotCallbacks(std::index_sequence<Slots...>) {
    return {&destroyValue<Slots>...};
}

constexpr std::array<PFLS_CALLBACK_FUNCTION, kKeySlots> kSlotCallbacks =
    slotCallbacks(std::make_index_sequence<kKeySlots>());

void freeSlot(KeySlot& slot) {
    slot.destructor = nullptr;
    slot.index = FLS_OUT_OF_INDEXES;
    InterlockedExchange(&slot.taken, 0);
}

} // namespace

extern "C" int pthread_once(pthread_once_t* once, void (*function)(void)) {
    if (once == nullptr || function == nullptr) return EINVAL;
    OnceCall call{function};
    InitOnceExecuteOnce(reinterpret_cast<INIT_ONCE*>(once), runOnce, &call, nullptr);
    return 0;
}

extern "C" int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    if (key == nullptr) return EINVAL;
    for (size_t i = 0; i < kKeySlots; ++i) {
        KeySlot& slot = keySlots[i];
        if (InterlockedCompareExchange(&slot.taken, 1, 0) != 0) continue;
        slot.destructor = destructor;
        const DWORD index = FlsAlloc(destructor != nullptr ? kSlotCallbacks[i] : nullptr);
        if (index == FLS_OUT_OF_INDEXES) {
            freeSlot(slot);
            return EAGAIN;
        }
        slot.index = index;
        *key = index;
        return 0;
    }
    return EAGAIN;
}

// The caller may be between a system call and its look at the last error.
extern "C" void* pthread_getspecific(pthread_key_t key) {
    const DWORD lastError = GetLastError();
    void* value = FlsGetValue(key);
    SetLastError(lastError);
    return value;
}

extern "C" int pthread_setspecific(pthread_key_t key, const void* value) {
    const DWORD lastError = GetLastError();
    const bool stored = FlsSetValue(key, const_cast<void*>(value)) != FALSE;
    const int result = stored ? 0 : (GetLastError() == ERROR_INVALID_PARAMETER ? EINVAL : ENOMEM);
    SetLastError(lastError);
    return result;
}

namespace platform {

int ReleaseThreadKey(uint32_t key) {
    for (KeySlot& slot : keySlots) {
        if (slot.taken == 0 || slot.index != key) continue;
        // Runs the slot's callback on every thread's value, so the slot
        // keeps its destructor until the system is done.
        FlsFree(slot.index);
        freeSlot(slot);
        return 0;
    }
    return EINVAL;
}

} // namespace platform

// At an unload the keys go back to the system while the module's code is
// still there for their destructors. When the process ends instead, its other
// threads are gone already and nothing is left to give back.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        for (KeySlot& slot : keySlots) {
            if (slot.taken != 0) platform::ReleaseThreadKey(slot.index);
        }
    }
    return TRUE;
}
