#include "tools/kxhost/commands/commandfiles.h"

#include <filesystem>

#include "simhost/json/filefacts.h"
#include "simhost/json/filereplace.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"

namespace kxhost {

namespace {

// A plug-in's messages say that it was not loaded, the way the loader's own do.
std::string named(const std::string& path, const InputKind& kind) {
    return kind.what == kPluginInput.what ? "cannot load plug-in " + path : path;
}

// Two outputs that do not exist yet have no identity to compare; the same
// absolute name is the same file to be.
bool sameName(const std::string& a, const std::string& b) {
    try {
        std::error_code error;
        const auto absoluteA = std::filesystem::absolute(std::filesystem::u8path(a), error);
        const auto absoluteB = std::filesystem::absolute(std::filesystem::u8path(b), error);
        return !error && absoluteA.lexically_normal() == absoluteB.lexically_normal();
    } catch (const std::exception&) {
        return false; // a name the system has no form for, which the write refuses
    }
}

std::string outputProblem(const std::string& path, const std::string& option) {
    const std::string device = devicePathProblem(path);
    if (!device.empty()) return device + "; " + option + " names the file to write";
    const std::string native = nativePath(path);
    const std::string problem = sim::writeProblem(native);
    if (problem == "is a folder") return problem + "; " + option + " names the file to write";
    if (!problem.empty()) return problem;
    if (sim::fileFacts(native).kind != sim::FileKind::missing) return "";
    const std::string folder = sim::folderOf(path);
    const sim::FileFacts facts = sim::fileFacts(nativePath(folder));
    if (facts.kind == sim::FileKind::folder) return "";
    if (facts.kind == sim::FileKind::missing)
        return "cannot be written, the folder " + folder + " does not exist";
    if (facts.kind == sim::FileKind::unknown) return "cannot be written: " + facts.cause;
    return "cannot be written, " + folder + " is not a folder";
}

} // namespace

void CommandFiles::reads(const std::string& path, const InputKind& kind) {
    inputs_.push_back({path, kind});
}

void CommandFiles::writes(const std::string& path, const std::string& option) {
    outputs_.push_back({path, option});
}

void CommandFiles::writesInto(const std::string& folder,
                              const FolderFiles& files,
                              const std::string& option) {
    folders_.push_back({folder, files, option});
}

std::string CommandFiles::folderProblem(const FolderOutput& output,
                                        const std::vector<sim::FileFacts>& read) const {
    const std::string device = devicePathProblem(output.folder);
    if (!device.empty()) return device + "; " + output.option + " names the folder to write into";
    const sim::FileFacts folder = sim::fileFacts(nativePath(output.folder));
    for (size_t j = 0; j < inputs_.size(); ++j) {
        if (!sim::sameFile(folder, read[j])) continue;
        const Input& input = inputs_[j];
        return "is the " + input.kind.what + " this command reads" +
               (input.path == output.folder ? "" : " (" + input.path + ")") + "; " + output.option +
               " must name a folder";
    }
    if (folder.kind == sim::FileKind::missing) return "";
    if (folder.kind == sim::FileKind::unknown) return "cannot be written into: " + folder.cause;
    if (folder.kind != sim::FileKind::folder)
        return "is not a folder; " + output.option + " names the folder to write into";
    for (const Input& input : inputs_) {
        const std::string name = std::filesystem::u8path(input.path).filename().u8string();
        if (!output.files.includes(name) ||
            !sim::sameFile(folder, sim::fileFacts(nativePath(sim::folderOf(input.path)))))
            continue;
        return "holds " + input.path + ", the " + input.kind.what + " this command reads, " +
               "where it writes " + output.files.pattern + "; " + output.option +
               " must name another folder";
    }
    return "";
}

void CommandFiles::check() const {
    std::vector<sim::FileFacts> read;
    for (const Input& input : inputs_) {
        std::string problem = devicePathProblem(input.path);
        read.push_back(sim::fileFacts(nativePath(input.path)));
        if (problem.empty())
            problem = sim::readProblem(read.back(), input.kind.limit, input.kind.what);
        if (!problem.empty()) throw inputError(named(input.path, input.kind) + ": " + problem);
    }
    for (size_t i = 0; i < outputs_.size(); ++i) {
        const Output& output = outputs_[i];
        const std::string problem = outputProblem(output.path, output.option);
        if (!problem.empty()) throw inputError(output.path + ": " + problem);
        const sim::FileFacts written = sim::fileFacts(nativePath(output.path));
        for (size_t j = 0; j < inputs_.size(); ++j) {
            if (!sim::sameFile(written, read[j])) continue;
            const Input& input = inputs_[j];
            throw inputError(output.path + ": is the " + input.kind.what + " this command reads" +
                             (input.path == output.path ? "" : " (" + input.path + ")") + "; " +
                             output.option + " must name another file");
        }
        for (size_t j = 0; j < i; ++j) {
            const Output& earlier = outputs_[j];
            const sim::FileFacts other = sim::fileFacts(nativePath(earlier.path));
            if (!sim::sameFile(written, other) &&
                !sameName(nativePath(output.path), nativePath(earlier.path)))
                continue;
            throw inputError(output.path + ": is also written as " + earlier.option +
                             (earlier.path == output.path ? "" : " (" + earlier.path + ")") + "; " +
                             output.option + " must name another file");
        }
    }
    for (const FolderOutput& output : folders_) {
        const std::string problem = folderProblem(output, read);
        if (!problem.empty()) throw inputError(output.folder + ": " + problem);
    }
}

} // namespace kxhost
