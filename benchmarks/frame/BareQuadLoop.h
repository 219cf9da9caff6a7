#pragma once

#include <string>

#include "benchmarks/frame/FrameMeasure.h"

namespace mosaic {
namespace bench {

struct BunnymarkSettings {
    int count = 1000;
    int spriteSize = 32;
    int width = 800;
    int height = 600;
    int warmupFrames = 60;
    int timedFrames = 300;
    // The engine's sprites sit in sprite batch nodes instead of the scene.
    bool batchNodes = false;
    // The engine finishes every frame (glFinish) instead of keeping the
    // headless view's two frames in flight.
    bool engineFinishesFrames = false;
    // When set, the last frame is written there as a PNG file.
    std::string capturePath;
    // When above 0, the engine run prints its resident memory every this
    // many frames (warm-up included), to show whether it stays flat.
    int residentEvery = 0;
};

// How the bare loop paces its frames.
enum class BarePacing {
    // glFinish after every frame: the CPU and the rasteriser never overlap.
    FINISH_EACH_FRAME,
    // Two frames in flight, bounded by a fence per frame; one glFinish after
    // the last. Every vertex buffer a frame writes is one no frame in flight
    // reads, so no upload waits for the rasteriser.
    PIPELINED,
};

// The reference: a plain GLES2 program on its own surfaceless EGL context
// drawing the bunnymark's quads (one texture, batches of 16384 quads uploaded
// with glBufferSubData, a prebuilt index buffer, one clear), allocating
// nothing per frame.
FrameRunResult runBareQuadLoop(const BunnymarkSettings& settings, BarePacing pacing);

}  // namespace bench
}  // namespace mosaic
