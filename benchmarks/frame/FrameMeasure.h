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
    // Time per frame the main and the render thread were ready to run but
    // waited for a CPU (ms; -1 when the kernel does not say or, for the
    // render thread, when there is none).
    double mainRunnableMs = -1;
    double renderRunnableMs = -1;
};

// CPU time so far of this process's threads, by kind.
struct ThreadCpuTimes {
    double mainSeconds = 0;
    double renderSeconds = 0;
    double rasterSeconds = 0;
    // Time runnable but not running; -1 when unknown or there is no such thread.
    double mainRunnableSeconds = -1;
    double renderRunnableSeconds = -1;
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
        out->mainRunnableMs = runnablePerFrame(_threads0.mainRunnableSeconds, threads.mainRunnableSeconds, perFrame);
        out->renderRunnableMs =
            runnablePerFrame(_threads0.renderRunnableSeconds, threads.renderRunnableSeconds, perFrame);
    }

private:
    static double seconds(const timespec& t) { return t.tv_sec + t.tv_nsec * 1e-9; }
    static double runnablePerFrame(double before, double after, double perFrame) {
        return before < 0 || after < 0 ? -1 : (after - before) * perFrame;
    }
    timespec _wall0{};
    timespec _cpu0{};
    ThreadCpuTimes _threads0;
};

// VmRSS of this process in KiB; 0 when /proc cannot tell.
long residentKiB();

}  // namespace bench
}  // namespace mosaic
