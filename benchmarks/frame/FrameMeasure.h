#pragma once

#include <time.h>

#include <string>

namespace mosaic {
namespace bench {

// What one timed run of frames cost.
struct FrameRunResult {
    bool ok = false;
    std::string error;
    int frames = 0;
    double msPerFrame = 0;
    double drawCallsPerFrame = 0;
    // CPU time of the main thread over wall time during the timed frames.
    double mainThreadShare = 0;
    // Resident memory after the last frame, in KiB.
    long residentKiB = 0;
    // With a render thread: the GL calls per frame that waited for it (-1
    // when GL ran on the main thread).
    double waitedCallsPerFrame = -1;
    // CPU time per frame of the process's threads: the main thread, the
    // render thread and the rasteriser's threads together (ms).
    double mainCpuMs = 0;
    double renderCpuMs = 0;
    double rasterCpuMs = 0;
};

// CPU time so far of this process's threads, by kind.
struct ThreadCpuTimes {
    double mainSeconds = 0;
    double renderSeconds = 0;
    double rasterSeconds = 0;
};
ThreadCpuTimes threadCpuTimes();

// Wall and main-thread CPU clocks over the timed frames.
class FrameTimer {
public:
    void start() {
        clock_gettime(CLOCK_MONOTONIC, &_wall0);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &_cpu0);
        _threads0 = threadCpuTimes();
    }
    void stop(int frames, FrameRunResult* out) const {
        timespec wall1, cpu1;
        clock_gettime(CLOCK_MONOTONIC, &wall1);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        const double wall = seconds(wall1) - seconds(_wall0);
        const double cpu = seconds(cpu1) - seconds(_cpu0);
        out->frames = frames;
        out->msPerFrame = frames > 0 ? wall * 1000.0 / frames : 0;
        out->mainThreadShare = wall > 0 ? cpu / wall : 0;
        const ThreadCpuTimes threads = threadCpuTimes();
        const double perFrame = frames > 0 ? 1000.0 / frames : 0;
        out->mainCpuMs = cpu * perFrame;
        out->renderCpuMs = (threads.renderSeconds - _threads0.renderSeconds) * perFrame;
        out->rasterCpuMs = (threads.rasterSeconds - _threads0.rasterSeconds) * perFrame;
    }

private:
    static double seconds(const timespec& t) { return t.tv_sec + t.tv_nsec * 1e-9; }
    timespec _wall0{};
    timespec _cpu0{};
    ThreadCpuTimes _threads0;
};

// VmRSS of this process in KiB; 0 when /proc cannot tell.
long residentKiB();

}  // namespace bench
}  // namespace mosaic
