// What the host module exports by name: everything in its export list, except the
// names a suite was built without.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/hostexports.h"

namespace {

using kit::hostExports;

std::vector<std::string> words(const char* text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(HostExports, EveryListedNameIsFoundAndEveryLackingOneIsNot) {
    const auto lacking = words(KX_HOST_LACKING);
    for (const std::string& name : words(KX_HOST_EXPORTS)) {
        bool absent = false;
        for (const std::string& l : lacking) absent |= (l == name);
        EXPECT_EQ(hostExports(name), !absent) << name;
    }
    EXPECT_FALSE(hostExports("FX_NoSuchFunction"));
}

} // namespace
