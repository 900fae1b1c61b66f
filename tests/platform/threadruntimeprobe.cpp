// A module that carries the runtime's thread services as the plug-in module
// does, for threadruntime_test.cpp to load, call from its threads and unload.
// It hands out the services themselves and a piece of work that throws.
#include <windows.h>

#include <pthread.h>

#include <stdexcept>
#include <string>

#include "platform/threadruntime.h"

#define PROBE_EXPORT extern "C" __declspec(dllexport)

PROBE_EXPORT int ProbeOnce(pthread_once_t* once, void (*function)(void)) {
    return pthread_once(once, function);
}

PROBE_EXPORT int ProbeKeyCreate(pthread_key_t* key, void (*destructor)(void*)) {
    return pthread_key_create(key, destructor);
}

PROBE_EXPORT void* ProbeGetSpecific(pthread_key_t key) { return pthread_getspecific(key); }

PROBE_EXPORT int ProbeSetSpecific(pthread_key_t key, const void* value) {
    return pthread_setspecific(key, value);
}

PROBE_EXPORT int ProbeReleaseKey(pthread_key_t key) { return platform::ReleaseThreadKey(key); }

// Throws rounds exceptions tagged with tag, each with a second one thrown and
// caught inside its handler, and answers how many came back as they went.
PROBE_EXPORT int ProbeThrowAndCatch(int tag, int rounds) {
    int intact = 0;
    for (int round = 0; round < rounds; ++round) {
        try {
            throw std::runtime_error(std::to_string(tag));
        } catch (const std::runtime_error& outer) {
            bool right = std::uncaught_exceptions() == 0;
            try {
                throw tag;
            } catch (int inner) {
                right = right && inner == tag;
            }
            right = right && outer.what() == std::to_string(tag);
            if (right) ++intact;
        }
    }
    return intact;
}
