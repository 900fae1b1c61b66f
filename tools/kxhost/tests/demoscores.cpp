#include "tools/kxhost/tests/demoscores.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

std::vector<std::string> demoScores() {
    static std::vector<std::string> scores = [] {
        std::vector<std::string> out;
        const std::filesystem::path cache = std::filesystem::path(KXHOST_TEST_SCRATCH) / "demos";
        std::filesystem::create_directories(cache);
        std::vector<std::filesystem::path> demos;
        for (const auto& share : std::filesystem::directory_iterator("/usr/share")) {
            if (share.path().filename().string().rfind("mscore3", 0) != 0) continue;
            if (!std::filesystem::is_directory(share.path() / "demos")) continue;
            for (const auto& demo : std::filesystem::directory_iterator(share.path() / "demos"))
                demos.push_back(demo.path());
        }
        std::sort(demos.begin(), demos.end());
        for (const auto& demo : demos) {
            const auto target = cache / (demo.stem().string() + ".musicxml");
            if (!std::filesystem::exists(target)) {
                const std::string command = "QT_QPA_PLATFORM=offscreen mscore3 -o '" +
                                            target.string() + "' '" + demo.string() +
                                            "' >/dev/null 2>&1";
                if (std::system(command.c_str()) != 0) continue;
            }
            out.push_back(target.string());
        }
        return out;
    }();
    return scores;
}
