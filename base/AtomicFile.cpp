#include "base/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "base/Errors.h"
#include "base/LinkTarget.h"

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

// The temporary files of this process's replacements under way. A file is
// created and renamed under the lock, so whoever holds it sees every one.
struct Replacements {
    std::mutex lock;
    std::set<std::string> temporaries;
    bool abandoned = false;
};

Replacements& replacements() {
    static auto* r = new Replacements();  // used until the process ends
    return *r;
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

}  // namespace

void replaceFileAtomically(const std::string& path, std::span<const int8_t> data) {
    // Through a symbolic link the file it names is replaced, beside itself,
    // so that the link stays a link.
    const std::string target = finalLinkTarget(path);
    const std::string temp = target + "." + std::to_string(::getpid()) + ".tmp";
    Replacements& r = replacements();
    int fd = -1;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.abandoned) throw IOException(target + ": the process is ending");
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) throw IOException(temp + ": " + std::strerror(errno));
        r.temporaries.insert(temp);
    }
    bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (ok && r.abandoned) {
            ok = false;
            error = ECANCELED;
        }
        if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
            ok = false;
            error = errno;
        }
        if (!ok) ::unlink(temp.c_str());
        r.temporaries.erase(temp);
    }
    if (!ok) throw IOException(target + ": " + std::strerror(error));
    // The rename itself is made durable by syncing the folder that holds it.
    const int dir = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void removeAbandonedTemporaryFiles(const std::string& path) {
    std::string target;
    try {
        target = finalLinkTarget(path);
    } catch (const IOException&) {
        return;  // no file a replacement could have been writing beside
    }
    const std::string prefix = std::filesystem::path(target).filename().string() + ".";
    const std::string suffix = ".tmp";
    std::error_code error;
    std::filesystem::directory_iterator entries(folderOf(target), error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        const std::string digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Only a process that certainly no longer exists: a process of
        // another user answers EPERM and keeps its file.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (!entry.is_regular_file(error)) continue;
        std::filesystem::remove(entry.path(), error);
    }
}

void abandonReplacements() {
    Replacements& r = replacements();
    // A writer stuck in a rename must not keep the process from ending.
    std::unique_lock<std::mutex> guard(r.lock, std::defer_lock);
    for (int waited = 0; waited < 200 && !guard.try_lock(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!guard.owns_lock()) return;
    r.abandoned = true;
    for (const std::string& temp : r.temporaries) ::unlink(temp.c_str());
    r.temporaries.clear();
}

}  // namespace base
