/*
 * Runs the sprite benchmark once through the real engine and returns its measurements in a
 * FrameRunResult. It creates a view, registers one generated texture, starts the script engine and
 * runs the benchmark script, then drives the director's main loop through warm-up frames followed
 * by timed ones. Counters kept by the script, the renderer and the render thread are sampled as
 * timing starts and read again after the last frame, so warm-up work drops out of the results. A
 * run counts as ok only if the script's own step count matches the timed frames and no script
 * error is pending.
 */
#include "benchmarks/frame/EngineBunnymark.h"

#include "engine/platform/GLCalls.h"
#include <malloc.h>

#include <cstdio>
#include <vector>

#include "benchmarks/frame/BunnyWorld.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/RenderThread.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"

namespace mosaic {
namespace bench {

namespace {

// Reads the script's step counter by evaluating an expression in the running engine, so it works
// only between start() and cleanup(). A missing or non-numeric counter gives -1; two such readings
// differ by 0, which the caller's check reports as no steps moved.
int scriptSteps(ScriptingCore* core) {
    JS::RootedValue steps(core->getGlobalContext());
    if (!core->evalString("bunnymark.steps", &steps) || !steps.isNumber()) return -1;
    return static_cast<int>(steps.toNumber());
}

}  // namespace

FrameRunResult runEngineBunnymark(const BunnymarkSettings& s, bool window, const std::string& scriptDir) {
    FrameRunResult result;
    // The shell's formats: RGBA8 colour, 24-bit depth and 8-bit stencil.
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8};
    GLView::setGLContextAttrs(attrs);
    GLViewImpl::convertAttrs();
    // As the shell makes its view.
    GLViewImpl::setRenderThreadByDefault(true);
    GLViewImpl* view = GLViewImpl::createWithRect(
        "bunnymark", Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height)), 1.0f,
        window ? GLViewImpl::Backend::WINDOW : GLViewImpl::Backend::HEADLESS);
    // The script engine has not been started yet, so this exit needs none of the teardown the
    // later ones perform.
    if (!view) {
        result.error = window ? "no window view" : "no headless view";
        return result;
    }
    Director* director = Director::getInstance();
    director->setOpenGLView(view);

    const std::vector<uint8_t> pixels = makeBunnyPixels(s.spriteSize);
    Image* image = new Image();
    image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), s.spriteSize, s.spriteSize, 8, true);
    director->getTextureCache()->addImage(image, "bunnymark");
    image->release();

    // The game's start-up scripts (script/jsb_prepare.js, script/jsb_boot.js)
    // are the engine's, as the shell runs them before any game script.
    FileUtils::getInstance()->setSearchPaths({scriptDir, MOSAIC_BUNNYMARK_STARTUP_DIR});
    ScriptingCore* core = ScriptingCore::getInstance();
    ScriptEngineManager::getInstance()->setScriptEngine(core);
    core->addRegisterCallback(js_mosaic_register_all);
    core->addRegisterCallback(register_mosaic_js_core);
    core->start();
    // With 1000 sprites and batching on this yields "var bunnymark = {count: 1000, batchNodes:
    // true};". The steps field that scriptSteps reads is not set here, so the script has to add it
    // to this object.
    const std::string setup = "var bunnymark = {count: " + std::to_string(s.count) +
                              ", batchNodes: " + (s.batchNodes ? "true" : "false") + "};";
    // The || chain fixes the order, boot script, settings, benchmark script, and stops at the
    // first failure.
    if (!core->isRunning() || !core->runScript("script/jsb_boot.js") || !core->evalString(setup.c_str()) ||
        !core->runScript("bunnymark.js")) {
        result.error = "bunnymark.js did not run: " + core->getLastError();
        core->cleanup();
        director->end();
        director->mainLoop();
        return result;
    }

    Renderer* renderer = director->getRenderer();
    RenderThread* renderThread = view->getRenderThread();
    uint64_t waitedBefore = 0;
    int64_t drawCalls = 0;
    int stepsBefore = scriptSteps(core);
    FrameTimer timer;
    for (int frame = 0; frame < s.warmupFrames + s.timedFrames; ++frame) {
        // With 60 warm-up and 300 timed frames, this is true at frame 60, before that frame runs,
        // so frames 60 to 359 are timed. The timer starts after the script evaluation, keeping
        // that out of the measurement.
        if (frame == s.warmupFrames) {
            stepsBefore = scriptSteps(core);
            if (renderThread) waitedBefore = renderThread->getWaitedCalls();
            timer.start();
            drawCalls = 0;
        }
        director->mainLoop();
        if (s.engineFinishesFrames) glFinish();
        drawCalls += renderer->getDrawnBatches();
        // Zero turns the report off; 100 prints after frames 100, 200 and so on, counting warm-up
        // frames.
        if (s.residentEvery > 0 && (frame + 1) % s.residentEvery == 0) {
            // The allocator's own figures tell growth in use (a leak, a
            // cache) from growth held but free (fragmentation).
            const struct mallinfo2 heap = mallinfo2();
            std::printf("resident after frame %d: %ld KiB (malloc in use %zu KiB, held %zu KiB)\n", frame + 1,
                        residentKiB(), heap.uordblks / 1024, (heap.arena + heap.hblkhd) / 1024);
        }
    }
    // The headless view keeps two frames in flight: the run is over once the
    // last is drawn.
    if (!s.engineFinishesFrames) glFinish();
    timer.stop(s.timedFrames, &result);
    if (renderThread && s.timedFrames > 0) {
        // The final glFinish waited once by design.
        const uint64_t waited = renderThread->getWaitedCalls() - waitedBefore;
        // For 601 waits over 300 frames this gives (601 - 1) / 300 = 2. The test for zero keeps
        // the unsigned subtraction from wrapping.
        result.waitedCallsPerFrame = static_cast<double>(waited > 0 ? waited - 1 : 0) / s.timedFrames;
    }
    // Saved after the timer and the wait counter are read, so the capture affects neither.
    if (!s.capturePath.empty()) view->saveFrameToPNG(s.capturePath);
    result.drawCallsPerFrame = s.timedFrames > 0 ? static_cast<double>(drawCalls) / s.timedFrames : 0;
    result.residentKiB = residentKiB();
    result.ok = true;
    // The script must have moved the sprites once per timed frame.
    const int steps = scriptSteps(core) - stepsBefore;
    if (steps != s.timedFrames) {
        result.ok = false;
        result.error = "the script moved the sprites " + std::to_string(steps) + " times in " +
                       std::to_string(s.timedFrames) + " frames";
    }
    // Checked last, so a script error replaces the step-count message, being the likelier cause.
    if (!core->getLastError().empty()) {
        result.ok = false;
        result.error = "the script failed: " + core->getLastError();
    }

    core->cleanup();
    director->end();
    director->mainLoop();
    return result;
}

}  // namespace bench
}  // namespace mosaic
