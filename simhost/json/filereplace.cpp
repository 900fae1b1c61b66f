#include "simhost/json/filereplace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sim {

namespace {

namespace fs = std::filesystem;

FileResult failure(const std::string& name, const std::string& problem) {
    return FileResult{false, name + ": " + problem};
}

std::string cause(int error) { return std::strerror(error); }

// The file a path names once every symbolic link on the way is followed; a
// link to a file that does not exist yet names the file it would create.
bool resolveLinks(const std::string& path, std::string* target, std::string* problem) {
    fs::path current = fs::u8path(path);
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(current, error);
        if (error || status.type() != fs::file_type::symlink) {
            *target = current.u8string();
            return true;
        }
        const fs::path next = fs::read_symlink(current, error);
        if (error) {
            *problem = "cannot follow the link: " + error.message();
            return false;
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    *problem = "cannot follow the link: " + cause(ELOOP);
    return false;
}

#if defined(_WIN32)

FileResult replaceWith(const std::string& target, const std::string& text) {
    struct _stat64 old {};
    const bool exists = _stat64(target.c_str(), &old) == 0;
    if (exists && (old.st_mode & _S_IFMT) == _S_IFDIR) return failure(target, "is a folder");
    if (exists && (old.st_mode & _S_IFMT) != _S_IFREG)
        return failure(target, "is not a regular file");
    if (exists && !(old.st_mode & _S_IWRITE)) return failure(target, "is read-only");

    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + "." + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(attempt) + ".new";
        fd = _open(
            temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) return failure(target, "cannot write: " + cause(errno));
    }
    if (fd < 0) return failure(target, "cannot write: " + cause(EEXIST));
    size_t written = 0;
    while (written < text.size()) {
        const int n =
            _write(fd, text.data() + written, static_cast<unsigned>(text.size() - written));
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            _close(fd);
            _unlink(temporary.c_str());
            return failure(target, "cannot write all of it: " + cause(error));
        }
        written += static_cast<size_t>(n);
    }
    if (_commit(fd) != 0 || _close(fd) != 0) {
        const int error = errno;
        _unlink(temporary.c_str());
        return failure(target, "cannot write all of it: " + cause(error));
    }
    if (!MoveFileExA(temporary.c_str(),
                     target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string problem = std::system_category().message(GetLastError());
        _unlink(temporary.c_str());
        return failure(target, "cannot replace: " + problem);
    }
    return FileResult{};
}

#else

// What the folder holding target keeps of a rename only lasts once the
// folder itself is on the disk.
bool syncFolder(const std::string& target) {
    fs::path folder = fs::u8path(target).parent_path();
    if (folder.empty()) folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// The permissions a new file gets where none was before.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

FileResult replaceWith(const std::string& target, const std::string& text) {
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failure(target, "cannot write: " + cause(errno));
    if (exists && S_ISDIR(old.st_mode)) return failure(target, "is a folder");
    if (exists && !S_ISREG(old.st_mode)) return failure(target, "is not a regular file");
    // Write permission is the owner's word that the file may change, even
    // for a user whom the system would let write it anyway.
    if (exists && ((old.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
        return failure(target, "is read-only");

    const fs::path place = fs::u8path(target);
    std::string pattern =
        (place.parent_path() / ("." + place.filename().u8string() + ".XXXXXX")).u8string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return failure(target, "cannot write: " + cause(errno));
    const std::string temporary = pattern;
    auto abandon = [&](const std::string& problem, int error) {
        close(fd);
        unlink(temporary.c_str());
        return failure(target, problem + ": " + cause(error));
    };

    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return abandon("cannot write all of it", n < 0 ? errno : ENOSPC);
        written += static_cast<size_t>(n);
    }
    if (fchmod(fd, exists ? (old.st_mode & 07777) : newFileMode()) != 0)
        return abandon("cannot keep its permissions", errno);
    // The owner stays too, where the system lets this user give it.
    if (exists && fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM)
        return abandon("cannot keep its owner", errno);
    if (fsync(fd) != 0) return abandon("cannot write all of it", errno);
    if (close(fd) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return failure(target, "cannot write all of it: " + cause(error));
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return failure(target, "cannot replace: " + cause(error));
    }
    if (!syncFolder(target))
        return failure(target, "written, but its folder cannot be flushed: " + cause(errno));
    return FileResult{};
}

#endif

} // namespace

FileResult replaceFile(const std::string& path, const std::string& text) {
    std::string target;
    std::string problem;
    if (!resolveLinks(path, &target, &problem)) return failure(path, problem);
    return replaceWith(target, text);
}

} // namespace sim
