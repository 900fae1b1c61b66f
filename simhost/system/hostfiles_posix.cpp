#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "simhost/system/hostfiles.h"

namespace sim::hostfiles {

namespace {

std::string cause(int error) { return std::strerror(error); }

FileFacts factsOf(const struct stat& st) {
    FileFacts f;
    if (S_ISREG(st.st_mode)) {
        f.kind = FileKind::regular;
    } else if (S_ISDIR(st.st_mode)) {
        f.kind = FileKind::folder;
    } else if (S_ISFIFO(st.st_mode)) {
        f.kind = FileKind::fifo;
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        f.kind = FileKind::device;
    } else if (S_ISSOCK(st.st_mode)) {
        f.kind = FileKind::socket;
    } else {
        f.kind = FileKind::other;
    }
    f.size = static_cast<uint64_t>(st.st_size);
    // Write permission is the owner's word that the file may change, even
    // for a user whom the system would let write it anyway.
    f.readOnly = (st.st_mode & 0222) == 0;
    if (f.kind == FileKind::regular || f.kind == FileKind::folder) {
        f.volume = static_cast<uint64_t>(st.st_dev);
        f.index = static_cast<uint64_t>(st.st_ino);
    }
    return f;
}

FileFacts notFound(int error) {
    FileFacts f;
    f.kind = error == ENOENT || error == ENOTDIR ? FileKind::missing : FileKind::unknown;
    f.cause = cause(error);
    return f;
}

// What the folder holding target keeps of a rename only lasts once the
// folder itself is on the disk.
bool syncFolder(const std::string& target) {
    const int fd = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// A temporary name in the folder of target, which a rename can move over it.
std::string temporaryPattern(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const size_t name = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, name) + "." + target.substr(name) + ".XXXXXX";
}

} // namespace

FileFacts facts(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return notFound(errno);
    FileFacts f = factsOf(st);
    if (f.kind != FileKind::folder && access(path.c_str(), W_OK) != 0 && errno != ENOENT)
        f.readOnly = true;
    return f;
}

bool readOpened(const std::string& path,
                uint64_t limit,
                FileFacts* opened,
                std::string* text,
                std::string* problem) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *opened = notFound(errno);
        *problem = "cannot open: " + cause(errno);
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        *problem = "cannot open: " + cause(errno);
        close(fd);
        return false;
    }
    *opened = factsOf(st);
    if (opened->kind != FileKind::regular || opened->size > limit) {
        close(fd);
        return true;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    text->clear();
    // One string of the file's size: growing it by doubling would hold it twice.
    text->reserve(static_cast<size_t>(opened->size));
    char piece[1 << 16];
    // A file may say it is empty and still hold more (files of /proc), or
    // grow while it is read: one byte past the limit is enough to refuse it.
    while (text->size() <= limit) {
        const ssize_t n = read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *problem = "cannot read: " + cause(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        text->append(piece, static_cast<size_t>(n));
    }
    close(fd);
    return true;
}

bool finalTarget(const std::string& path, std::string* target, std::string* problem) {
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        std::string next(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(current.c_str(), next.data(), next.size());
        if (n < 0 || static_cast<size_t>(n) >= next.size()) {
            *problem = "cannot follow the link: " + cause(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        next.resize(static_cast<size_t>(n));
        const std::string folder = folderOf(current);
        current = next[0] == '/' || folder == "." ? next : folder + "/" + next;
    }
    *problem = "cannot follow the link: " + cause(ELOOP);
    return false;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string replaceWith(const std::string& target, const std::string& text) {
    struct stat old {};
    const bool exists = stat(target.c_str(), &old) == 0;
    std::string pattern = temporaryPattern(target);
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write: " + cause(errno);
    const std::string temporary = pattern;
    auto abandon = [&](const std::string& problem, int error) {
        close(fd);
        unlink(temporary.c_str());
        return problem + ": " + cause(error);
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
        return "cannot write all of it: " + cause(error);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return "cannot replace: " + cause(error);
    }
    if (!syncFolder(target)) return "written, but its folder cannot be flushed: " + cause(errno);
    return "";
}

} // namespace sim::hostfiles
