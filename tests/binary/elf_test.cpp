#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "tools/binimage/elfimage.h"
#include "tools/binimage/filebytes.h"
#include "tests/binary/pluginnames.h"

namespace {

class NativePlugin : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(_WIN32)
        // Under Wine the module is the native build's, which a Windows-only
        // build does not have; the native suites check their own.
        if (!std::filesystem::exists(KX_PLUGIN_SO))
            GTEST_SKIP() << "no native build: " << KX_PLUGIN_SO << " does not exist";
#endif
        const std::vector<uint8_t> bytes = ReadFileBytes(KX_PLUGIN_SO);
        ASSERT_FALSE(bytes.empty())
            << "cannot read " << KX_PLUGIN_SO << " (build the native preset)";
        std::string error;
        ASSERT_TRUE(ReadElfImage(bytes, image, error)) << KX_PLUGIN_SO << ": " << error;
    }

    ElfImage image;
};

TEST_F(NativePlugin, MakesOnlyTheSixEntryPointsVisible) {
    EXPECT_EQ(image.type, 3) << "not a shared object";

    std::set<std::string> visible;
    for (const ElfSymbol& symbol : image.visibleDefinitions) {
        visible.insert(symbol.name);
        EXPECT_TRUE(symbol.isFunction) << symbol.name;
    }
    EXPECT_EQ(visible,
              std::set<std::string>(std::begin(kEntryPointNames), std::end(kEntryPointNames)));
}

// The module needs only the C runtime, and its stack is never executable.
TEST_F(NativePlugin, NeedsTheCRuntimeAndKeepsItsStackFromExecuting) {
    const std::set<std::string> needed(image.neededLibraries.begin(), image.neededLibraries.end());
    EXPECT_EQ(needed.count("libc.so.6"), 1u);
    EXPECT_EQ(needed.size(), image.neededLibraries.size()) << "a library is named twice";
    EXPECT_TRUE(image.hasStackHeader);
    EXPECT_FALSE(image.executableStack);
}

// Inside the host nothing of the module stays writable that the loader
// filled in, and a stack overrun in its code is caught before it returns.
TEST_F(NativePlugin, IsHardenedForLifeInsideTheHost) {

    const uint32_t relro = 0x6474E552; // PT_GNU_RELRO
    EXPECT_NE(std::find(image.segmentTypes.begin(), image.segmentTypes.end(), relro),
              image.segmentTypes.end())
        << "no read-only-after-relocation segment";
    const uint64_t bindNow = 0x8; // DF_BIND_NOW
    const uint64_t now = 0x1;     // DF_1_NOW
    EXPECT_TRUE((image.dynamicFlags & bindNow) || (image.dynamicFlags1 & now))
        << "relocations are resolved lazily, so their table stays writable";
    EXPECT_NE(std::find(image.imports.begin(), image.imports.end(), "__stack_chk_fail"),
              image.imports.end())
        << "no function of the module checks its stack";
}

} // namespace
