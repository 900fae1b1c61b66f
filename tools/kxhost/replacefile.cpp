#include "tools/kxhost/replacefile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/kxhost/failure.h"
#include "tools/kxhost/hostpaths.h"

namespace kxhost {

void replaceFile(const std::string& path, const std::string& text) {
    const std::string target = nativePath(path);
    const std::string partial = target + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) throw inputError(path + ": cannot write: " + std::strerror(errno));
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::remove(partial.c_str());
            throw inputError(path + ": cannot write all of it");
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::remove(partial.c_str());
        throw inputError(path + ": cannot replace: " + error.message());
    }
}

} // namespace kxhost
