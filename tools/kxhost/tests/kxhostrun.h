// Runs the kxhost command line inside the test process and keeps what it said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Outcome {
    int32_t status;
    std::string out, err;
};

// `args` as typed after "kxhost".
Outcome runKxhost(const std::vector<std::string>& args);

// Files the tests use, as built or checked in.
std::string probePlugin();                     // the probe plug-in
std::string probeWithoutTerminate();           // the probe lacking FinaleExtensionTerminate
std::string realPlugin();                      // the KX Rar Aveda plug-in
std::string testData(const std::string& name); // a file of tools/kxhost/tests
std::string scratch(const std::string& name);  // a fresh path in the build tree

// The file's bytes; "" when it cannot be read.
std::string fileText(const std::string& path);
