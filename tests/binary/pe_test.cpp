#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "tools/binimage/filebytes.h"
#include "tools/binimage/peimage.h"
#include "tools/binimage/systemdlls.h"
#include "tests/binary/pluginnames.h"

namespace {

class WindowsPlugin : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(_WIN32)
        // Natively the module is the Windows build's, which a native-only
        // build does not have; the Windows suites check their own.
        if (!std::filesystem::exists(KX_PLUGIN_FXT))
            GTEST_SKIP() << "no Windows build: " << KX_PLUGIN_FXT << " does not exist";
#endif
        const std::vector<uint8_t> bytes = ReadFileBytes(KX_PLUGIN_FXT);
        ASSERT_FALSE(bytes.empty())
            << "cannot read " << KX_PLUGIN_FXT << " (build the win32 preset)";
        std::string error;
        ASSERT_TRUE(ReadPeImage(bytes, image, error)) << KX_PLUGIN_FXT << ": " << error;
    }

    PeImage image;
};

TEST_F(WindowsPlugin, IsA32BitDllThatCanMoveAndNeverExecutesData) {
    EXPECT_EQ(image.machine, 0x14C);
    EXPECT_EQ(image.optionalMagic, 0x10B);
    EXPECT_NE(image.characteristics & 0x2000, 0) << "not flagged as a DLL";
    EXPECT_NE(image.dllCharacteristics & 0x0040, 0) << "no DYNAMIC_BASE";
    EXPECT_NE(image.dllCharacteristics & 0x0100, 0) << "no NX_COMPAT";
    EXPECT_GT(image.relocationsSize, 0u) << "DYNAMIC_BASE without relocations cannot be moved";
}

// No code of the module registers a structured exception handler, and the
// image says so: the host's exception dispatch never runs a handler of ours.
TEST_F(WindowsPlugin, DeclaresThatItHasNoStructuredExceptionHandlers) {
    EXPECT_NE(image.dllCharacteristics & 0x0400, 0) << "no NO_SEH";
}

bool isDebugSection(const PeSection& section) { return section.name.rfind(".debug", 0) == 0; }

// The module ships without its debug information and names the file beside
// it that holds it; that file has the symbols, among them the stack
// protector's, which every function with a buffer on its stack calls.
TEST_F(WindowsPlugin, IsStrippedAndItsDebugInformationLiesBesideIt) {
    EXPECT_TRUE(std::none_of(image.sections.begin(), image.sections.end(), isDebugSection));
    EXPECT_TRUE(image.symbols.empty()) << "the module keeps its symbol table";
    const std::vector<uint8_t> bytes = ReadFileBytes(KX_PLUGIN_FXT);
    const auto link = std::find_if(image.sections.begin(),
                                   image.sections.end(),
                                   [](const PeSection& s) { return s.name == ".gnu_debuglink"; });
    ASSERT_NE(link, image.sections.end()) << "the module does not name its debug file";
    const std::string named(reinterpret_cast<const char*>(bytes.data() + link->rawOffset));
    EXPECT_EQ(named, "KXRarAveda.fxt.debug");

    const std::string debugPath = std::string(KX_PLUGIN_FXT) + ".debug";
    const std::vector<uint8_t> debugBytes = ReadFileBytes(debugPath);
    ASSERT_FALSE(debugBytes.empty()) << "cannot read " << debugPath;
    // The debug file keeps the headers but no section contents, so its
    // export and import tables point at nothing; its sections and symbols
    // are read all the same.
    PeImage debug;
    std::string error;
    ReadPeImage(debugBytes, debug, error);
    ASSERT_FALSE(debug.sections.empty()) << debugPath << ": " << error;
    EXPECT_TRUE(std::any_of(debug.sections.begin(), debug.sections.end(), [](const PeSection& s) {
        return s.name == ".debug_info";
    }));
    EXPECT_TRUE(std::any_of(debug.symbols.begin(), debug.symbols.end(), [](const std::string& s) {
        return s == "___stack_chk_fail";
    })) << "no function of the module checks its stack";
}

TEST_F(WindowsPlugin, ExportsExactlyTheSixEntryPointsAtOrdinalsOneToSix) {
    EXPECT_EQ(image.exportModuleName, "KXRarAveda.fxt");
    EXPECT_EQ(image.exportedFunctionCount, 6u);
    ASSERT_EQ(image.exports.size(), 6u);
    std::set<uint32_t> addresses;
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(image.exports[i].name, kEntryPointNames[i]);
        EXPECT_EQ(image.exports[i].ordinal, i + 1) << kEntryPointNames[i];
        addresses.insert(image.exports[i].rva);
    }
    EXPECT_EQ(addresses.size(), 6u) << "two names share one function";
}

TEST_F(WindowsPlugin, ImportsSystemDllsOnly) {
    ASSERT_FALSE(image.importedModules.empty());
    for (const std::string& name : image.importedModules)
        EXPECT_TRUE(IsSystemDll(name)) << "imports " << name;
}

// Inside the host the module changes nothing of the process: it installs no
// exception handler or filter, touches no thread or affinity of the host's,
// keeps no copy of a handle and takes no thread-local slot it would never
// give back. (The toolchain's thread library would bring most of these.)
TEST_F(WindowsPlugin, ImportsNothingThatChangesTheHostsProcess) {
    EXPECT_TRUE(std::find(image.importedFunctions.begin(),
                          image.importedFunctions.end(),
                          "GetProcAddress") != image.importedFunctions.end())
        << "the import names were not read";
    const char* const processWide[] = {"AddVectoredExceptionHandler",
                                       "AddVectoredContinueHandler",
                                       "SetUnhandledExceptionFilter",
                                       "SetProcessAffinityMask",
                                       "SetThreadContext",
                                       "SetThreadPriority",
                                       "SuspendThread",
                                       "DuplicateHandle",
                                       "TlsAlloc"};
    for (const char* name : processWide) {
        EXPECT_TRUE(std::find(image.importedFunctions.begin(),
                              image.importedFunctions.end(),
                              name) == image.importedFunctions.end())
            << "imports " << name;
    }
}

TEST_F(WindowsPlugin, VersionResourceNamesTheProductAndVersion) {
    ASSERT_TRUE(image.hasVersionInfo);
    const PeVersionInfo& version = image.version;
    EXPECT_EQ(version.fileVersionMS, 0x00010000u);
    EXPECT_EQ(version.fileVersionLS, 0x00020000u);
    EXPECT_EQ(version.productVersionMS, 0x00010000u);
    EXPECT_EQ(version.productVersionLS, 0x00020000u);
    const std::pair<std::string, std::string> expected[] = {
        {"FileDescription", "KX Rar Aveda plug-in for Finale(R)"},
        {"ProductName", "KX Rar Aveda"},
        {"FileVersion", "1,0,2,0"},
        {"ProductVersion", "1,0,2,0"},
    };
    for (const auto& [key, text] : expected) {
        const auto found = version.strings.find(key);
        ASSERT_NE(found, version.strings.end()) << "no " << key;
        EXPECT_EQ(found->second, text) << key;
    }
}

} // namespace
