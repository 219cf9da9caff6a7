#pragma once

#include <string>

#include "benchmarks/frame/BareQuadLoop.h"

namespace mosaic {
namespace bench {

// The bunnymark in the engine: a headless (or window) GL view, the script
// host with the core bindings, bunnymark.js moving N sprites of one texture
// each frame; the director's main loop once per frame, paced by the view
// (two frames in flight headless) or finished each frame when asked, and one
// glFinish after the last.
FrameRunResult runEngineBunnymark(const BunnymarkSettings& settings, bool window, const std::string& scriptDir);

}  // namespace bench
}  // namespace mosaic
