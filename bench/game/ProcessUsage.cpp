/*
 * Turns the kernel's text files for a process under /proc into one reading of CPU time and context
 * switches, and subtracts the switch counts of two readings. The process's own stat file gives the
 * CPU total; a walk over its task folder then picks out the rasteriser threads and notes a switch
 * count for each thread id. A process that cannot be read raises NotReached, while a thread that
 * ends during the walk is passed over.
 */
#include "bench/game/ProcessUsage.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bench/game/NotReached.h"

namespace bench {
namespace {

// The name and the user and system CPU seconds of one stat file.
struct StatLine {
    std::string name;
    double seconds = 0;
};

bool readStat(const std::string& path, StatLine& stat) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name may itself hold spaces and parentheses, so the last closing one ends it: "7 (a) b)
    // S 1" gives the name "a) b".
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > text.size())
        return false;
    stat.name = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Starts at 3 because the pid and the name are already cut off. Fields 14 and 15 are clock
    // ticks: 150 and 50 at 100 ticks a second make 2 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    stat.seconds = ticks / double(sysconf(_SC_CLK_TCK));
    return true;
}

// Voluntary and involuntary switches of one thread; -1 when it is gone.
long long switchesOf(const std::string& statusPath) {
    std::ifstream status(statusPath);
    long long total = 0;
    int found = 0;
    for (std::string key; status >> key;) {
        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
            long long count = 0;
            status >> count;
            total += count;
            ++found;
        }
        status.ignore(4096, '\n');
    }
    // A file that could not be opened yields neither line, and the -1 keeps that thread out of the
    // map.
    return found == 2 ? total : -1;
}

}  // namespace

ProcessUsage ProcessUsage::of(pid_t pid) {
    ProcessUsage usage;
    usage.at = Clock::now();
    const std::string root = "/proc/" + std::to_string(pid);
    StatLine stat;
    if (!readStat(root + "/stat", stat)) throw NotReached("the process is gone");
    usage.cpuSeconds = stat.seconds;
    DIR* tasks = opendir((root + "/task").c_str());
    if (!tasks) throw NotReached("the process is gone");
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = root + "/task/" + entry->d_name;
        if (readStat(task + "/stat", stat) && stat.name.rfind("llvmpipe", 0) == 0)
            usage.rasteriserSeconds += stat.seconds;
        const long long switches = switchesOf(task + "/status");
        if (switches >= 0) usage.switchesByThread[std::stoi(entry->d_name)] = switches;
    }
    closedir(tasks);
    return usage;
}

long long ProcessUsage::switchesBetween(const ProcessUsage& earlier, const ProcessUsage& later) {
    long long total = 0;
    for (const auto& [thread, count] : later.switchesByThread) {
        const auto before = earlier.switchesByThread.find(thread);
        // A thread with 40 switches earlier and 55 later adds 15; one seen only later with 7 adds
        // 7.
        total += count - (before == earlier.switchesByThread.end() ? 0 : before->second);
    }
    return total;
}

}  // namespace bench
