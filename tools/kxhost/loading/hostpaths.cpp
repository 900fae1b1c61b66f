#include "tools/kxhost/loading/hostpaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "simhost/json/filefacts.h"

#if defined(_WIN32)
#include <windows.h>

#include "simhost/system/widenames.h"
#else
#include <unistd.h>
#endif

namespace kxhost {

namespace {

#if defined(_WIN32)
constexpr const char* kPluginFile = "KXRarAveda.fxt";

std::string executablePath() {
    wchar_t buffer[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 2);
    return sim::toUtf8(std::wstring(buffer, n < MAX_PATH * 2 ? n : 0));
}

bool underWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
#else
constexpr const char* kPluginFile = "KXRarAveda.so";

std::string executablePath() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    return n > 0 && static_cast<size_t>(n) < buffer.size() ? std::string(buffer.data(), n) : "";
}
#endif

bool isFile(const std::string& path) {
    return sim::fileFacts(nativePath(path)).kind == sim::FileKind::regular;
}

} // namespace

std::string defaultPlugin() {
    const std::filesystem::path here = std::filesystem::u8path(executablePath()).parent_path();
    // Beside kxhost (an unpacked build), then the build tree's plugin/ folder,
    // seen from build/<preset>/tools/kxhost.
    for (const char* dir : {".", "../plugin", "../../plugin"}) {
        std::string candidate = (here / dir / kPluginFile).lexically_normal().u8string();
        if (isFile(candidate)) return candidate;
    }
    return "";
}

std::string defaultDocument() {
    if (std::string(KXHOST_EXAMPLE_DOCUMENT).empty()) return "";
    std::string candidate = std::string(KXHOST_EXAMPLES_DIR) + "/" + KXHOST_EXAMPLE_DOCUMENT;
    return isFile(candidate) ? candidate : "";
}

std::string engraveDirectory() { return KXHOST_ENGRAVE_DIR; }

std::vector<std::string> bundledDocuments() {
    std::vector<std::string> documents;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(osPath(KXHOST_EXAMPLES_DIR), error)) {
        const std::string name = entry.path().filename().u8string();
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
            documents.push_back(std::string(KXHOST_EXAMPLES_DIR) + "/" + name);
    }
    std::sort(documents.begin(), documents.end());
    return documents;
}

std::string nativePath(const std::string& path) {
#if defined(_WIN32)
    if (!path.empty() && path[0] == '/' && (path.size() < 2 || path[1] != '/') && underWine())
        return "Z:" + path;
#endif
    return path;
}

std::filesystem::path osPath(const std::string& path) {
    return std::filesystem::u8path(nativePath(path));
}

bool namesAWindowsDevice(const std::string& path) {
    const size_t folderEnd = path.find_last_of("/\\");
    const std::string name = folderEnd == std::string::npos ? path : path.substr(folderEnd + 1);
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "NUL" || stem == "CON" || stem == "AUX" || stem == "PRN") return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

std::string devicePathProblem([[maybe_unused]] const std::string& path) {
#if defined(_WIN32)
    if (namesAWindowsDevice(path)) return "names a device on Windows, not a file";
#endif
    return "";
}

} // namespace kxhost
