// The bunnymark: N moving sprites of one texture at 800 × 600, updated from
// script each frame, and beside it a bare GLES2 loop drawing the same quads,
// both in this process so that their ratio comes from one run.
//
//   bench_bunnymark [--count N] [--size PIXELS] [--window] [--batch]
//                   [--finish-each-frame] [--warmup N] [--frames N]
//                   [--engine-only | --bare-only] [--capture STEM]
//                   [--resident-every N]
//
// Two bare loops run: one finishing every frame (glFinish), one pipelined
// (two frames in flight by fences, one glFinish at the end); the engine's
// ratio to each is printed. The engine runs headless by default (a
// surfaceless EGL pbuffer, two frames in flight); --window draws into a
// window of the display (run it under Xvfb); --batch puts the sprites into
// sprite batch nodes; --finish-each-frame makes the engine glFinish every
// frame. --capture writes each run's last frame to STEM-bare.png,
// STEM-pipelined.png and STEM-engine.png. --resident-every prints the
// engine run's resident memory every N frames.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "benchmarks/frame/BareQuadLoop.h"
#include "benchmarks/frame/EngineBunnymark.h"

namespace {

bool bunnymarkNumber(const char* text, int min, int max, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < min || v > max) return false;
    *out = static_cast<int>(v);
    return true;
}

void bunnymarkPrint(const char* what, const mosaic::bench::FrameRunResult& r) {
    if (!r.ok) {
        std::printf("%-7s failed: %s\n", what, r.error.c_str());
        return;
    }
    std::printf("%-7s %8.2f ms/frame  %6.1f draw calls/frame  main thread %.2f  resident %ld KiB", what,
                r.msPerFrame, r.drawCallsPerFrame, r.mainThreadShare, r.residentKiB);
    if (r.waitedCallsPerFrame >= 0) std::printf("  waits for GL %.1f/frame", r.waitedCallsPerFrame);
    std::printf("\n        CPU ms/frame: main %.2f  render thread %.2f  rasteriser %.2f  total %.2f\n", r.mainCpuMs,
                r.renderCpuMs, r.rasterCpuMs, r.mainCpuMs + r.renderCpuMs + r.rasterCpuMs);
    // The threads that feed the rasteriser lose this to it (and to each
    // other) when there are more runnable threads than cores.
    if (r.mainRunnableMs >= 0) {
        std::printf("        waiting for a CPU, ms/frame: main %.2f", r.mainRunnableMs);
        if (r.renderRunnableMs >= 0) std::printf("  render thread %.2f", r.renderRunnableMs);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    mosaic::bench::BunnymarkSettings settings;
    bool window = false;
    bool runEngine = true;
    bool runBare = true;
    std::string captureStem;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        bool ok = true;
        if (!std::strcmp(a, "--count")) {
            ok = bunnymarkNumber(v, 0, 10000000, &settings.count), ++i;
        } else if (!std::strcmp(a, "--size")) {
            ok = bunnymarkNumber(v, 1, 1024, &settings.spriteSize), ++i;
        } else if (!std::strcmp(a, "--warmup")) {
            ok = bunnymarkNumber(v, 0, 1000000, &settings.warmupFrames), ++i;
        } else if (!std::strcmp(a, "--frames")) {
            ok = bunnymarkNumber(v, 1, 1000000, &settings.timedFrames), ++i;
        } else if (!std::strcmp(a, "--resident-every")) {
            ok = bunnymarkNumber(v, 1, 1000000, &settings.residentEvery), ++i;
        } else if (!std::strcmp(a, "--capture") && v[0]) {
            captureStem = v, ++i;
        } else if (!std::strcmp(a, "--window")) {
            window = true;
        } else if (!std::strcmp(a, "--batch")) {
            settings.batchNodes = true;
        } else if (!std::strcmp(a, "--finish-each-frame")) {
            settings.engineFinishesFrames = true;
        } else if (!std::strcmp(a, "--engine-only")) {
            runBare = false;
        } else if (!std::strcmp(a, "--bare-only")) {
            runEngine = false;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "usage: bench_bunnymark [--count N] [--size PIXELS] [--window] [--batch]"
                         " [--finish-each-frame] [--warmup N] [--frames N] [--capture STEM]"
                         " [--engine-only | --bare-only] [--resident-every N]\n");
            return 2;
        }
    }
    std::printf("bunnymark: %d sprites of %d px, %dx%d, %d warm-up + %d timed frames, %s%s%s\n", settings.count,
                settings.spriteSize, settings.width, settings.height, settings.warmupFrames, settings.timedFrames,
                window ? "window" : "headless", settings.batchNodes ? ", batch nodes" : "",
                settings.engineFinishesFrames ? ", engine finishes each frame" : "");
    mosaic::bench::FrameRunResult bare, pipelined, engine;
    if (runBare) {
        if (!captureStem.empty()) settings.capturePath = captureStem + "-bare.png";
        bare = mosaic::bench::runBareQuadLoop(settings, mosaic::bench::BarePacing::FINISH_EACH_FRAME);
        bunnymarkPrint("bare", bare);
        if (!captureStem.empty()) settings.capturePath = captureStem + "-pipelined.png";
        pipelined = mosaic::bench::runBareQuadLoop(settings, mosaic::bench::BarePacing::PIPELINED);
        bunnymarkPrint("piped", pipelined);
    }
    if (runEngine) {
        if (!captureStem.empty()) settings.capturePath = captureStem + "-engine.png";
        engine = mosaic::bench::runEngineBunnymark(settings, window, MOSAIC_BUNNYMARK_SCRIPT_DIR);
        bunnymarkPrint(window ? "window" : "engine", engine);
    }
    if (bare.ok && engine.ok && bare.msPerFrame > 0)
        std::printf("ratio   %8.2f (engine / bare, finishing each frame)\n", engine.msPerFrame / bare.msPerFrame);
    if (pipelined.ok && engine.ok && pipelined.msPerFrame > 0)
        std::printf("ratio   %8.2f (engine / bare, pipelined)\n", engine.msPerFrame / pipelined.msPerFrame);
    std::fflush(stdout);
    return (runBare && (!bare.ok || !pipelined.ok)) || (runEngine && !engine.ok) ? 1 : 0;
}
