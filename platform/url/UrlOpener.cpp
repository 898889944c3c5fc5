#include "platform/url/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "base/ProcessState.h"
#include "base/SpawnAttributes.h"

extern char** environ;

namespace platform {
namespace {

// The program set for this process, if any (base::ProcessState).
struct HandlerSetting {
    std::mutex lock;
    std::string program;
};

HandlerSetting& setting() {
    return base::ProcessState::of<HandlerSetting>();
}

// Without a setting: the one the environment names, else the desktop's.
std::string defaultProgram() {
    const char* env = std::getenv("ZAVROSK_URL_HANDLER");
    return env && *env ? env : "xdg-open";
}

}  // namespace

void UrlOpener::setHandlerProgram(std::string program) {
    std::lock_guard<std::mutex> guard(setting().lock);
    setting().program = std::move(program);
}

std::string UrlOpener::handlerProgram() {
    std::lock_guard<std::mutex> guard(setting().lock);
    return setting().program.empty() ? defaultProgram() : setting().program;
}

bool UrlOpener::open(const std::string& url) {
    std::string program = handlerProgram();
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    // The handler, often a shell script, starts with the usual signal defaults.
    const base::SpawnAttributes attributes;
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
