// What the substitute host's library exports besides the FX_ functions: the
// control interface, visible to the tests and kxhost that link it.
#pragma once

#if defined(_WIN32)
#define SIM_API
#else
#define SIM_API __attribute__((visibility("default")))
#endif
