#include "tools/kxhost/tests/kxhostrun.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/kxhost/hostpaths.h"
#include "tools/kxhost/kxhostmain.h"

Outcome runKxhost(const std::vector<std::string>& args) {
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

namespace {

// Windows takes a file whose name before its first dot is a device's (NUL,
// CON, COM1, ...) for that device in any folder: "nul.json" would be written
// to and read from the null device, an empty file whatever was written.
bool namesADevice(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "NUL" || stem == "CON" || stem == "AUX" || stem == "PRN") return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

std::string scratch(const std::string& name) {
    if (namesADevice(name)) ADD_FAILURE() << "scratch file " << name << " names a Windows device";
    std::string path = std::string(KXHOST_TEST_SCRATCH) + "/" + name;
    std::remove(kxhost::nativePath(path).c_str());
    return path;
}

std::string fileText(const std::string& path) {
    std::ifstream in(kxhost::nativePath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
