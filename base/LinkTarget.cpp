/*
 * Follows a chain of symbolic links one lstat and readlink at a time, so that even a file not yet
 * made gets its final path.
 */
#include "base/LinkTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "base/Errors.h"

namespace base {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int MAX_LINKS = 40;

}  // namespace

std::string finalLinkTarget(const std::string& path) {
    std::string current = path;
    // The bound is inclusive: after 40 links one more pass can still return their end, while a
    // 41st link leads to ELOOP.
    for (int followed = 0; followed <= MAX_LINKS; ++followed) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return current;  // a file still to be made
            throw IOException(current + ": " + std::strerror(errno));
        }
        if (!S_ISLNK(info.st_mode)) return current;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length < 0) throw IOException(current + ": " + std::strerror(errno));
        // readlink cuts a long target without an error, so a full buffer is taken as too long.
        if (static_cast<size_t>(length) == sizeof target) {
            throw IOException(current + ": " + std::strerror(ENAMETOOLONG));
        }
        const std::string destination(target, static_cast<size_t>(length));
        if (destination.front() == '/') {
            current = destination;
        } else {
            // In a/b, a link to ../c gives a/b/../c; the dots stay for the system to resolve.
            std::string folder = std::filesystem::path(current).parent_path().string();
            current = folder.empty() ? destination : folder.append("/").append(destination);
        }
    }
    throw IOException(path + ": " + std::strerror(ELOOP));
}

}  // namespace base
