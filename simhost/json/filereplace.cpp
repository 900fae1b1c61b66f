#include "simhost/json/filereplace.h"

#include "simhost/json/filefacts.h"
#include "simhost/system/hostfiles.h"

namespace sim {

namespace {

std::string targetProblem(const std::string& target) {
    const FileFacts facts = fileFacts(target);
    switch (facts.kind) {
    case FileKind::missing: return "";
    case FileKind::unknown: return "cannot write: " + facts.cause;
    case FileKind::folder: return "is a folder";
    case FileKind::regular: return facts.readOnly ? "is read-only" : "";
    default: return "is not a regular file";
    }
}

} // namespace

std::string writeProblem(const std::string& path) {
    std::string target, problem;
    if (!hostfiles::finalTarget(path, &target, &problem)) return problem;
    return targetProblem(target);
}

std::string folderOf(const std::string& path) { return hostfiles::folderOf(path); }

FileResult replaceFile(const std::string& path, const std::string& text) {
    std::string target, problem;
    if (hostfiles::finalTarget(path, &target, &problem)) problem = targetProblem(target);
    if (problem.empty()) problem = hostfiles::replaceWith(target, text);
    if (!problem.empty()) return FileResult{false, path + ": " + problem};
    return FileResult{};
}

} // namespace sim
