// The real plug-in with one fault put into it, for the validator's tests: a
// validator that passes the sound plug-in must fail each of these, and name the
// check that caught it. The fault is chosen when building:
//   KXFAULT_CRASH   Start Rar Aveda writes through a null pointer
//   KXFAULT_HANG    Start Rar Aveda never returns
//   KXFAULT_PART    Start Rar Aveda leaves another part current
//   KXFAULT_EDIT    Start Rar Aveda leaves an edit bracket open
//   KXFAULT_LACKING the module does not export FinaleExtensionGetMenuStatus
//   KXFAULT_STRAY   a Start Rar Aveda that succeeds also rewrites measure 1
//   KXFAULT_OVERRUN Enumerate writes the byte after the item record
//   KXFAULT_MENU    the menu never ends: every index answers with an item
//   KXFAULT_CHILD   Start Rar Aveda works, and leaves a process behind that
//                   holds standard output for half a minute (POSIX builds)
// The plug-in's own entry points are compiled under other names and the six
// exported here hand every call on to them.
#define FinaleExtensionVersion soundVersion
#define FinaleExtensionInit soundInit
#define FinaleExtensionEnumerate soundEnumerate
#define FinaleExtensionInvoke soundInvoke
#define FinaleExtensionTerminate soundTerminate
#define FinaleExtensionGetMenuStatus soundGetMenuStatus
#include "plugin/kxnewpiece.cpp"
#undef FinaleExtensionVersion
#undef FinaleExtensionInit
#undef FinaleExtensionEnumerate
#undef FinaleExtensionInvoke
#undef FinaleExtensionTerminate
#undef FinaleExtensionGetMenuStatus

#if defined(KXFAULT_CHILD)
#include <unistd.h>
#endif

#if defined(_WIN32)
#define FAULTY_EXPORT extern "C" __declspec(dllexport)
#else
#define FAULTY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr uint32_t kVer = 0x0F000200;

// A checking build would catch the null write as undefined behaviour and stop
// the process its own way; the fault must reach the process as the memory
// fault a release build meets.
#if defined(__SANITIZE_ADDRESS__)
__attribute__((no_sanitize("undefined")))
#endif
void fault() {
#if defined(KXFAULT_CRASH)
    volatile int* nowhere = nullptr;
    *nowhere = 1;
#elif defined(KXFAULT_HANG)
    volatile bool forever = true;
    while (forever) {}
#elif defined(KXFAULT_PART)
    const int16_t current = FX_GetCurrentPartID(kVer);
    FX_SetCurrentPartID(static_cast<int16_t>(current == 0 ? 1 : 0), kVer);
#elif defined(KXFAULT_EDIT)
    FX_StartFinaleEdit("left open", kVer);
#elif defined(KXFAULT_CHILD)
    if (fork() == 0) {
        // Standard output only: the test runner waits for whoever holds the others.
        for (int fd = 0; fd < 1024; ++fd)
            if (fd != 1) close(fd);
        sleep(120);
        _exit(0);
    }
#endif
}

// A write the command does not make: measure 1's record, flag by flag the
// same but for one bit.
void strayWrite() {
#if defined(KXFAULT_STRAY)
    FCMeasure first;
    if (first.Load(1)) {
        first._SetMeFlag(0x0001, !first._GetMeFlag(0x0001));
        first.Save();
    }
#endif
}

} // namespace

FAULTY_EXPORT uint32_t FXCALL FinaleExtensionVersion(uint32_t hostVersion) {
    return soundVersion(hostVersion);
}

FAULTY_EXPORT int32_t FXCALL FinaleExtensionInit(fxword ignored, uint32_t* flags) {
    return soundInit(ignored, flags);
}

FAULTY_EXPORT int32_t FXCALL FinaleExtensionEnumerate(fxword ignored, int16_t index, void* record) {
#if defined(KXFAULT_MENU)
    if (index > 0) index = 1;
#endif
    const int32_t result = soundEnumerate(ignored, index, record);
#if defined(KXFAULT_OVERRUN)
    if (result == 1) static_cast<uint8_t*>(record)[kItemRecordSize] = 0x5A;
#endif
    return result;
}

FAULTY_EXPORT int32_t FXCALL FinaleExtensionInvoke(fxword ignored,
                                                   int32_t index,
                                                   void* region,
                                                   fxword ignored2) {
    const int32_t result = soundInvoke(ignored, index, region, ignored2);
    if (index == 0) fault();
    if (index == 0 && result == 1) strayWrite();
    return result;
}

FAULTY_EXPORT void FXCALL FinaleExtensionTerminate(fxword ignored) { soundTerminate(ignored); }

#if !defined(KXFAULT_LACKING)
FAULTY_EXPORT int32_t FXCALL FinaleExtensionGetMenuStatus(fxword ignored) {
    return soundGetMenuStatus(ignored);
}
#endif
