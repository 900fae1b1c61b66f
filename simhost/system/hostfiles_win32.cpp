#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "simhost/system/hostfiles.h"
#include "simhost/system/widenames.h"

namespace sim {

bool toWide(const std::string& name, std::wstring* wide) {
    wide->clear();
    if (name.empty()) return true;
    const int n = MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (n <= 0) return false;
    wide->resize(static_cast<size_t>(n));
    MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), wide->data(), n);
    return true;
}

std::string toUtf8(const std::wstring& wide) {
    if (wide.empty()) return "";
    const int n = WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string name(static_cast<size_t>(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), name.data(), n, nullptr, nullptr);
    return name;
}

} // namespace sim

namespace sim::hostfiles {

namespace {

constexpr const char* kNotUtf8 = "its name is not UTF-8 text";

bool notThere(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME;
}

// The system's causes in the words the POSIX build uses for the same ones,
// so both builds say the same.
std::string cause(DWORD error) {
    if (notThere(error)) return std::strerror(ENOENT);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        return std::strerror(EACCES);
    // The C runtime has no words for ELOOP.
    if (error == ERROR_CANT_RESOLVE_FILENAME) return "Too many levels of symbolic links";
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return std::strerror(ENOSPC);
    char text[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr,
                             error,
                             0,
                             text,
                             sizeof text,
                             nullptr);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ')) --n;
    return std::string(text, n) + " (error " + std::to_string(error) + ")";
}

FileFacts unknown(const std::string& why) {
    FileFacts f;
    f.kind = FileKind::unknown;
    f.cause = why;
    return f;
}

// Opened for nothing but its facts: no read access, so a FIFO or a device is
// not waited on; folders open too.
HANDLE openForFacts(const std::wstring& name) {
    return CreateFileW(name.c_str(),
                       0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr,
                       OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

FileFacts factsOf(HANDLE file) {
    FileFacts f;
    const DWORD type = GetFileType(file);
    if (type == FILE_TYPE_CHAR) {
        f.kind = FileKind::device;
        return f;
    }
    if (type == FILE_TYPE_PIPE) {
        f.kind = FileKind::fifo;
        return f;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) {
        f.kind = FileKind::other;
        return f;
    }
    f.kind =
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::folder : FileKind::regular;
    f.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    f.readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    f.volume = info.dwVolumeSerialNumber;
    f.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return f;
}

// "\\?\C:\a" as "C:\a", "\\?\UNC\host\share" as "\\host\share".
std::string withoutLongPrefix(std::wstring name) {
    if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) return toUtf8(L"\\\\" + name.substr(8));
    if (name.rfind(L"\\\\?\\", 0) == 0) return toUtf8(name.substr(4));
    return toUtf8(name);
}

} // namespace

FileFacts facts(const std::string& path) {
    std::wstring name;
    if (!toWide(path, &name)) return unknown(kNotUtf8);
    const HANDLE file = openForFacts(name);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        FileFacts f = unknown(cause(error));
        if (notThere(error)) f.kind = FileKind::missing;
        return f;
    }
    const FileFacts f = factsOf(file);
    CloseHandle(file);
    return f;
}

bool readOpened(const std::string& path,
                uint64_t limit,
                FileFacts* opened,
                std::string* text,
                std::string* problem) {
    *opened = facts(path);
    if (opened->kind == FileKind::missing || opened->kind == FileKind::unknown) {
        *problem = "cannot open: " + opened->cause;
        return false;
    }
    if (opened->kind != FileKind::regular || opened->size > limit) return true;
    std::wstring name;
    toWide(path, &name);
    const HANDLE file = CreateFileW(name.c_str(),
                                    GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *problem = "cannot open: " + cause(GetLastError());
        return false;
    }
    *opened = factsOf(file);
    text->clear();
    // One string of the file's size: growing it by doubling would hold it twice.
    text->reserve(static_cast<size_t>(opened->size));
    char piece[1 << 16];
    // A file that grows while it is read: one byte past the limit is enough
    // to refuse it.
    while (opened->kind == FileKind::regular && text->size() <= limit) {
        DWORD got = 0;
        if (!ReadFile(file, piece, sizeof piece, &got, nullptr)) {
            *problem = "cannot read: " + cause(GetLastError());
            CloseHandle(file);
            return false;
        }
        if (got == 0) break;
        text->append(piece, got);
    }
    CloseHandle(file);
    return true;
}

bool finalTarget(const std::string& path, std::string* target, std::string* problem) {
    std::wstring name;
    *target = path;
    if (!toWide(path, &name)) return true; // the write says why
    const HANDLE file = openForFacts(name);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_CANT_RESOLVE_FILENAME) return true;
        *problem = "cannot follow the link: " + cause(error);
        return false;
    }
    // The system follows every link (under Wine the Unix ones too) to the
    // file it opened; a rename over the name itself would replace the link.
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    CloseHandle(file);
    if (n > 0 && n < final.size()) {
        final.resize(n);
        *target = withoutLongPrefix(final);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
    // The root of a drive or of the system keeps its separator.
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string replaceWith(const std::string& target, const std::string& text) {
    std::wstring wideTarget;
    if (!toWide(target, &wideTarget)) return std::string("cannot write: ") + kNotUtf8;
    std::wstring temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = wideTarget + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(attempt) + L".new";
        fd = _wopen(
            temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) return "cannot write: " + std::string(std::strerror(errno));
    }
    if (fd < 0) return "cannot write: " + std::string(std::strerror(EEXIST));
    size_t written = 0;
    while (written < text.size()) {
        const int n =
            _write(fd, text.data() + written, static_cast<unsigned>(text.size() - written));
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            _close(fd);
            _wunlink(temporary.c_str());
            return "cannot write all of it: " + std::string(std::strerror(error));
        }
        written += static_cast<size_t>(n);
    }
    if (_commit(fd) != 0 || _close(fd) != 0) {
        const int error = errno;
        _wunlink(temporary.c_str());
        return "cannot write all of it: " + std::string(std::strerror(error));
    }
    if (!MoveFileExW(temporary.c_str(),
                     wideTarget.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string problem = cause(GetLastError());
        _wunlink(temporary.c_str());
        return "cannot replace: " + problem;
    }
    return "";
}

} // namespace sim::hostfiles
