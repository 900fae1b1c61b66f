#include "tools/kxhost/page/pagefiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/kxhost/failure.h"

namespace kxhost {

namespace {

struct Source {
    const char* path; // as the page asks for it
    bool fromEngrave; // in the Node.js folder, else the page's own
    const char* file; // relative to its folder
    const char* type;
};

constexpr Source kSources[] = {
    {"/", false, "index.html", "text/html; charset=utf-8"},
    {"/page.js", false, "page.js", "text/javascript; charset=utf-8"},
    {"/page.css", false, "page.css", "text/css; charset=utf-8"},
    {"/engraving.mjs", true, "engraving.mjs", "text/javascript; charset=utf-8"},
    {"/verovio.mjs",
     true,
     "node_modules/verovio/dist/verovio.mjs",
     "text/javascript; charset=utf-8"},
    {"/verovio-module.mjs",
     true,
     "node_modules/verovio/dist/verovio-module.mjs",
     "text/javascript; charset=utf-8"},
};

} // namespace

std::map<std::string, PageFile> readPageFiles(const std::string& site, const std::string& engrave) {
    std::map<std::string, PageFile> files;
    for (const Source& source : kSources) {
        const std::filesystem::path path =
            std::filesystem::path(source.fromEngrave ? engrave : site) / source.file;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            const bool installed = std::string(source.file).rfind("node_modules/", 0) != 0;
            throw inputError(path.string() + ": not there; " +
                             (installed ? "the page's files come with the project's sources"
                                        : "./kx deps installs Verovio"));
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[source.path] = PageFile{source.type, bytes.str()};
    }
    return files;
}

} // namespace kxhost
