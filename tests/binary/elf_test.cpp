#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/binary/elfimage.h"
#include "tests/binary/filebytes.h"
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

} // namespace
