// The thread services the C++ runtime inside a Windows module asks for by
// their POSIX names (pthread_once, pthread_key_create, pthread_getspecific,
// pthread_setspecific): the exception unwinder's one-time set-up and the
// per-thread exception state. win32threadruntime.cpp answers them from the
// system's one-time initialisation and fiber-local storage, so the module
// carries no thread library of its own, and with it no start-up code that
// adds handlers to the process that loads it or keeps handles of its threads.
// Its mutexes still come from the toolchain's thread library, whose mutex
// code touches nothing outside the mutex.
//
// Only Windows modules link this, and only modules that link nothing else
// providing those names (the linker would refuse the second definition).
#pragma once

#include <cstdint>

namespace platform {

// Hands a key from pthread_key_create back to the system, which first runs
// the key's destructor on the value every thread still holds (those threads'
// slots are then empty). 0, or EINVAL for a key this runtime did not give.
// The module's unload hands back every key still held, so no destructor of
// an unloaded module is ever left for a thread's exit to call.
int ReleaseThreadKey(uint32_t key);

} // namespace platform
