#pragma once

#include <string>

#include "benchmarks/frame/BareQuadLoop.h"

namespace mosaic {
namespace bench {

// The bunnymark in the engine: a headless (or window) GL view, the script
// host with the core bindings, bunnymark.js moving N sprites of one texture
// each frame; the director's main loop, then glFinish, once per frame.
FrameRunResult runEngineBunnymark(const BunnymarkSettings& settings, bool window, const std::string& scriptDir);

}  // namespace bench
}  // namespace mosaic
