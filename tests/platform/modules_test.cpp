/*
 * Checks how the platform layer finds modules already loaded in the process and looks up their
 * exports. The tests work on three real modules: the suite's own file, the system's C library and
 * the substitute host. Conditional blocks pick the library, the export name and the matching
 * direct call for each system, and the tests then share one body. A handle from FindLoadedModule
 * is what FindExport searches, so most export tests first assert that the library was found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#ifdef _WIN32
#include <process.h>
#define KX_PROCESS_ID _getpid
#else
#include <unistd.h>
#define KX_PROCESS_ID getpid
#endif

#include "platform/platform.h"

namespace {

// A system library every test process has loaded, and an export of it whose
// answer the test can check, so a found address is proven by calling it.
#ifdef _WIN32
const char* const kSystemLibrary = "msvcrt.dll";
const char* const kProcessIdExport = "_getpid";
#else
const char* const kSystemLibrary = "libc.so.6";
const char* const kProcessIdExport = "getpid";
#endif
using ProcessIdFunction = int (*)();

std::string upper(std::string text) {
    // The parameter is unsigned because toupper is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(std::toupper(c));
    });
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(std::tolower(c));
    });
    return text;
}

TEST(FindLoadedModule, FindsModulesByFileNameWhateverTheCase) {
    for (const char* name : {KX_SUITE_FILE_NAME, kSystemLibrary, "FINALE.EXE"}) {
        SCOPED_TRACE(name);
        const platform::ModuleHandle module = platform::FindLoadedModule(name);
        ASSERT_NE(module, nullptr);
        // The same handle must come back, not merely some handle, so the spelling cannot select
        // another module.
        EXPECT_EQ(platform::FindLoadedModule(upper(name).c_str()), module);
        EXPECT_EQ(platform::FindLoadedModule(lower(name).c_str()), module);
    }
}

TEST(FindLoadedModule, TheSubstituteHostIsTheExecutableOnlyOnWindows) {
    const platform::ModuleHandle host = platform::FindLoadedModule("FINALE.EXE");
    const platform::ModuleHandle suite = platform::FindLoadedModule(KX_SUITE_FILE_NAME);
#ifdef _WIN32
    // On Windows both names lead to one module; elsewhere the host is a module of its own.
    EXPECT_EQ(host, suite);
#else
    EXPECT_NE(host, suite);
#endif
    // Holds on both systems, so callers can look up host functions without knowing which module
    // carries them.
    EXPECT_NE(platform::FindExport(host, "FX_LoadEData"), nullptr);
}

TEST(FindLoadedModule, NamesOfNoLoadedModuleFindNothing) {
    const std::string system = kSystemLibrary;
    // Names must match as a whole: missing the first or last character, or having one too many, is
    // no match.
    const std::string names[] = {
        "",
        "no-such-module.dll",
        system.substr(1),                    // a tail of a real name
        system.substr(0, system.size() - 1), // a head of a real name
        system + "x",
        "FINDEMO.EXE",
    };
    // Unlike GetModuleHandle in Win32, null does not stand for the executable.
    EXPECT_EQ(platform::FindLoadedModule(nullptr), nullptr);
    for (const std::string& name : names) {
        EXPECT_EQ(platform::FindLoadedModule(name.c_str()), nullptr) << '"' << name << '"';
    }
}

TEST(FindExport, FindsAnExportThatCanBeCalled) {
    const platform::ModuleHandle library = platform::FindLoadedModule(kSystemLibrary);
    ASSERT_NE(library, nullptr);
    void* found = platform::FindExport(library, kProcessIdExport);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(reinterpret_cast<ProcessIdFunction>(found)(), KX_PROCESS_ID());
}

TEST(FindExport, AnswersOnlyForTheModuleItself) {
    // The suite calls the function, but the executable does not export it.
    const platform::ModuleHandle suite = platform::FindLoadedModule(KX_SUITE_FILE_NAME);
    ASSERT_NE(suite, nullptr);
    // A plain dlsym lookup may also search a module's dependencies, where this name exists, so the
    // result has to be limited to the module asked.
    EXPECT_EQ(platform::FindExport(suite, kProcessIdExport), nullptr);
}

TEST(FindExport, MissingModuleNameOrExportGivesNull) {
    const platform::ModuleHandle library = platform::FindLoadedModule(kSystemLibrary);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(platform::FindExport(nullptr, kProcessIdExport), nullptr);
    EXPECT_EQ(platform::FindExport(library, nullptr), nullptr);
    EXPECT_EQ(platform::FindExport(library, "kx_no_such_export"), nullptr);
    // Export names are case-sensitive, unlike module names.
    EXPECT_EQ(platform::FindExport(library, upper(kProcessIdExport).c_str()), nullptr);
}

} // namespace
