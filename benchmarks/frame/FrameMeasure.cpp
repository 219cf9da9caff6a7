#include "benchmarks/frame/FrameMeasure.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace mosaic {
namespace bench {

long residentKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof(line), status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kib);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

namespace {

struct TaskTimes {
    double cpuSeconds = 0;
    double runnableSeconds = -1;
};

// A task's time on a CPU, and its time runnable but waiting for one: schedstat
// counts both in nanoseconds from the scheduler's own clock. stat's ticks
// are sampled, and under a tickless kernel in a VM they miss much of a thread
// that sleeps and wakes often; they are the fallback, without the wait.
TaskTimes taskTimes(const std::string& dir, long ticks) {
    TaskTimes times;
    if (FILE* schedstat = std::fopen((dir + "/schedstat").c_str(), "r")) {
        unsigned long long ns = 0, waitedNs = 0;
        const int read = std::fscanf(schedstat, "%llu %llu", &ns, &waitedNs);
        std::fclose(schedstat);
        if (read >= 1) {
            times.cpuSeconds = static_cast<double>(ns) * 1e-9;
            if (read == 2) times.runnableSeconds = static_cast<double>(waitedNs) * 1e-9;
            return times;
        }
    }
    unsigned long user = 0, system = 0;
    if (FILE* stat = std::fopen((dir + "/stat").c_str(), "r")) {
        char line[1024] = {};
        if (std::fgets(line, sizeof(line), stat)) {
            // Fields 14 and 15 (user and system ticks) come after the
            // name in parentheses, which may hold spaces.
            const char* rest = std::strrchr(line, ')');
            if (rest) std::sscanf(rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system);
        }
        std::fclose(stat);
    }
    times.cpuSeconds = ticks > 0 ? static_cast<double>(user + system) / ticks : 0;
    return times;
}

}  // namespace

ThreadCpuTimes threadCpuTimes() {
    ThreadCpuTimes times;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return times;
    const long ticks = sysconf(_SC_CLK_TCK);
    const std::string self = std::to_string(getpid());
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        char name[64] = {};
        if (FILE* comm = std::fopen((dir + "/comm").c_str(), "r")) {
            if (!std::fgets(name, sizeof(name), comm)) name[0] = 0;
            std::fclose(comm);
        }
        const TaskTimes task = taskTimes(dir, ticks);
        if (std::strncmp(name, "llvmpipe", 8) == 0) {
            times.rasterSeconds += task.cpuSeconds;
        } else if (std::strncmp(name, "mosaic-render", 13) == 0) {
            times.renderSeconds += task.cpuSeconds;
            times.renderRunnableSeconds = task.runnableSeconds;
        } else if (self == entry->d_name) {
            times.mainSeconds += task.cpuSeconds;
            times.mainRunnableSeconds = task.runnableSeconds;
        }
    }
    closedir(tasks);
    return times;
}

}  // namespace bench
}  // namespace mosaic
