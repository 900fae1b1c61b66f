#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/binimage/elfimage.h"
#include "tools/binimage/filebytes.h"
#include "tests/binary/pluginnames.h"

namespace {

TEST(NativePlugin, MakesOnlyTheSixEntryPointsVisible) {
    const std::vector<uint8_t> bytes = ReadFileBytes(KX_PLUGIN_SO);
    ASSERT_FALSE(bytes.empty()) << "cannot read " << KX_PLUGIN_SO << " (build the native preset)";
    ElfImage image;
    std::string error;
    ASSERT_TRUE(ReadElfImage(bytes, image, error)) << KX_PLUGIN_SO << ": " << error;
    EXPECT_EQ(image.type, 3) << "not a shared object";

    std::set<std::string> visible;
    for (const ElfSymbol& symbol : image.visibleDefinitions) {
        visible.insert(symbol.name);
        EXPECT_TRUE(symbol.isFunction) << symbol.name;
    }
    EXPECT_EQ(visible,
              std::set<std::string>(std::begin(kEntryPointNames), std::end(kEntryPointNames)));
}

TEST(NativePlugin, NeedsTheCRuntimeAndKeepsItsStackFromExecuting) {
    const std::vector<uint8_t> bytes = ReadFileBytes(KX_PLUGIN_SO);
    ASSERT_FALSE(bytes.empty()) << "cannot read " << KX_PLUGIN_SO << " (build the native preset)";
    ElfImage image;
    std::string error;
    ASSERT_TRUE(ReadElfImage(bytes, image, error)) << KX_PLUGIN_SO << ": " << error;
    const std::set<std::string> needed(image.neededLibraries.begin(), image.neededLibraries.end());
    EXPECT_EQ(needed.count("libc.so.6"), 1u);
    EXPECT_EQ(needed.size(), image.neededLibraries.size()) << "a library is named twice";
    EXPECT_TRUE(image.hasStackHeader);
    EXPECT_FALSE(image.executableStack);
}

} // namespace
