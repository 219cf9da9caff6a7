// Process start to first frame:
//
//   bench_boot [--runs N] [PROGRAM [ARGUMENTS...]]
//
// Without a program it measures the floor program, bench_boot_floor.
// Starts the program N times (default 10) with the first-frame probe preloaded
// and prints the fastest and the median time from just before the process is
// made to the end of its first presented, finished frame, and to its exit.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

long long bootNow() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double bootMedian(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int first = 1;
    if (argc > 2 && !std::strcmp(argv[1], "--runs")) {
        runs = std::atoi(argv[2]);
        first = 3;
    }
    if (runs < 1) {
        std::fprintf(stderr, "usage: bench_boot [--runs N] [PROGRAM [ARGUMENTS...]]\n");
        return 2;
    }
    char* floorCommand[] = {const_cast<char*>(MOSAIC_BOOT_FLOOR_PROGRAM), nullptr};
    char** command = first < argc ? argv + first : floorCommand;
    const std::string stamp = "/tmp/mosaic-first-frame-" + std::to_string(getpid());
    std::vector<double> toFrame, toExit;
    for (int run = 0; run < runs; ++run) {
        std::remove(stamp.c_str());
        const long long start = bootNow();
        const pid_t child = fork();
        if (child == 0) {
            setenv("LD_PRELOAD", MOSAIC_FIRST_FRAME_PROBE, 1);
            setenv("MOSAIC_FIRST_FRAME_FILE", stamp.c_str(), 1);
            if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
            execvp(command[0], command);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const long long end = bootNow();
        long long frame = 0;
        std::ifstream in(stamp);
        if (!(in >> frame) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_boot: run %d: no first frame (exit status %d)\n", run,
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            return 1;
        }
        toFrame.push_back((frame - start) / 1e6);
        toExit.push_back((end - start) / 1e6);
    }
    std::remove(stamp.c_str());
    std::printf("%s: first frame %.1f ms (median %.1f), exit %.1f ms (median %.1f), %d runs\n", command[0],
                *std::min_element(toFrame.begin(), toFrame.end()), bootMedian(toFrame),
                *std::min_element(toExit.begin(), toExit.end()), bootMedian(toExit), runs);
    return 0;
}
