/*
 * A chain of system calls in which the sync and the rename run only if the steps before them
 * succeeded, while the close always runs. The errno of the first failure is kept for the
 * exception.
 */
#include "base/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/Errors.h"

namespace base {

namespace {

// write may take fewer bytes than asked, so the loop advances by what was taken; an interrupting
// signal (EINTR) means a retry.
bool writeAll(int fd, const int8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::span<const int8_t> data) {
    // The process id keeps two processes that replace the same file from sharing a temporary.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw IOException(temp + ": " + std::strerror(errno));
    bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may overwrite errno; it has meaning only when ok is
    // false.
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw IOException(path + ": " + std::strerror(error));
    }
    // The rename itself is made durable by syncing the folder that holds it.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, so its folder is the current one.
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace base
