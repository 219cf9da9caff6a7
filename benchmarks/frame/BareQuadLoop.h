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
    // When set, the last frame is written there as a PNG file.
    std::string capturePath;
};

// The reference: a plain GLES2 program on its own surfaceless EGL context
// drawing the bunnymark's quads (one texture, one VBO re-filled per batch of
// 16384 quads, a prebuilt index buffer, one clear), glFinish after each frame.
FrameRunResult runBareQuadLoop(const BunnymarkSettings& settings);

}  // namespace bench
}  // namespace mosaic
