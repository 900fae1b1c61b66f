#include "tools/kxhost/report/runexplanations.h"

#include <filesystem>

#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"

namespace kxhost {

void checkOutputPath(const std::string& output, const std::string& option) {
    if (output.empty()) return;
    const std::string device = devicePathProblem(output);
    if (!device.empty())
        throw inputError(output + ": " + device + "; " + option + " names the file to write");
    const std::filesystem::path path(nativePath(output));
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw inputError(output + ": is a folder; " + option + " names the file to write");
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        throw inputError(output + ": cannot be written, the folder " +
                         std::filesystem::path(output).parent_path().string() + " does not exist");
}

std::string refusalReason(const std::string& itemShortName, Range measures) {
    if (itemShortName == "Start Rar Aveda" && measures.first == 1)
        return "a new piece cannot start at the first measure; select from measure 2 on";
    return "the plug-in did nothing and gave no reason";
}

} // namespace kxhost
