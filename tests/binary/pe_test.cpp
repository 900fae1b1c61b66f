#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "tools/binimage/filebytes.h"
#include "tools/binimage/peimage.h"
#include "tests/binary/pluginnames.h"

namespace {

class WindowsPlugin : public ::testing::Test {
protected:
    void SetUp() override {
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
    const std::set<std::string> system = {"kernel32.dll",
                                          "user32.dll",
                                          "msvcrt.dll",
                                          "advapi32.dll",
                                          "ntdll.dll",
                                          "gdi32.dll",
                                          "shell32.dll"};
    ASSERT_FALSE(image.importedModules.empty());
    for (std::string name : image.importedModules) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
            return static_cast<char>(std::tolower(c));
        });
        EXPECT_EQ(system.count(name), 1u) << "imports " << name;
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
