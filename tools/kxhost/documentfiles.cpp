#include "tools/kxhost/documentfiles.h"

#include "simhost/simhost.h"
#include "tools/kxhost/failure.h"
#include "tools/kxhost/loading/hostpaths.h"

namespace kxhost {

namespace {

// The host names the file, the place in it and the problem; the file goes by the
// name the user gave it, not the one the operating system was handed.
Failure documentError(const std::string& path, std::string error) {
    const std::string native = nativePath(path);
    if (error.compare(0, native.size(), native) == 0) error.replace(0, native.size(), path);
    return inputError(error);
}

} // namespace

void openDocument(const std::string& path) {
    const std::string device = devicePathProblem(path);
    if (!device.empty()) throw inputError(path + ": " + device);
    sim::FileResult opened = sim::openDocument(nativePath(path));
    if (!opened.ok) throw documentError(path, opened.error);
}

void writeDocument(const std::string& path) {
    sim::FileResult saved = sim::saveDocument(nativePath(path));
    if (!saved.ok) throw documentError(path, saved.error);
}

} // namespace kxhost
