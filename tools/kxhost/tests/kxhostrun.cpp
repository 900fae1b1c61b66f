#include "tools/kxhost/tests/kxhostrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/kxhost/loading/hostpaths.h"
#include "tools/kxhost/kxhostmain.h"

Outcome runKxhost(const std::vector<std::string>& args) {
    // The pointers borrow from args, which outlives the call.
    std::vector<const char*> argv{"kxhost"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int32_t status = kxhost::kxhostMain(static_cast<int32_t>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

std::string probePlugin() { return KXHOST_TEST_PROBE; }
std::string probeWithoutTerminate() { return KXHOST_TEST_PROBE_NO_TERMINATE; }
std::string realPlugin() { return KXHOST_TEST_PLUGIN; }
std::string testData(const std::string& name) { return std::string(KXHOST_TEST_DATA) + "/" + name; }

// A device-named scratch file would be the device itself under Wine: an empty
// file whatever was written.
std::string scratch(const std::string& name) {
    if (kxhost::namesAWindowsDevice(name))
        ADD_FAILURE() << "scratch file " << name << " names a Windows device";
    std::string path = std::string(KXHOST_TEST_SCRATCH) + "/" + name;
    std::error_code ignored;
    std::filesystem::remove(kxhost::osPath(path), ignored);
    return path;
}

std::string fileText(const std::string& path) {
    std::ifstream in(kxhost::osPath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
