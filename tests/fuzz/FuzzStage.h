#pragma once

// Shared by the harnesses that run what they parse: a small headless GL
// view, a director with a running scene, and the real main loop fed a fixed
// step, so that a file meets the path a game puts it through (on stage,
// updated, its timelines played, drawn). Each input plays a capped number of
// frames, so a timeout is a real hang, and what it made leaves the stage
// before the next input.
//
//   fuzz_stage::show(node);                    // a child of the running scene
//   fuzz_stage::runFrames(30, [&](int frame) { ... });
//   fuzz_stage::clear();                       // off stage, actions gone
//
// Each harness arms the watchdog (FuzzWatchdog.h) for every input it plays.

#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/scene/Scene.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzWatchdog.h"

namespace fuzz_stage {

// A frame of the fixed-step clock: 1/30 s.
constexpr long long kStepMicros = 33333;

inline long long& clockMicros() {
    static long long micros = 0;
    return micros;
}

// The view, the director and its scene, made once for the process: a GL
// context per input would cost more than the input.
inline mosaic::Scene* scene() {
    static mosaic::Scene* running = [] {
        fuzz_support::silenceStandardOutput();
        mosaic::Director* director = mosaic::Director::getInstance();
        mosaic::GLViewImpl* view = mosaic::GLViewImpl::createHeadless("fuzz-stage", mosaic::Size(64, 48));
        if (view == nullptr) {
            std::fputs("fuzz: no headless GL view\n", stderr);
            std::abort();
        }
        director->setOpenGLView(view);
        director->setDisplayStats(false);
        struct timeval now;
        gettimeofday(&now, nullptr);
        clockMicros() = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_usec;
        director->setClock([](struct timeval* out) {
            out->tv_sec = static_cast<time_t>(clockMicros() / 1000000);
            out->tv_usec = static_cast<suseconds_t>(clockMicros() % 1000000);
            return true;
        });
        mosaic::Scene* made = mosaic::Scene::create();
        made->retain();
        director->runWithScene(made);
        director->setNextDeltaTimeZero(true);
        director->mainLoop();  // the scene becomes the running one
        return made;
    }();
    return running;
}

// What the input put on stage (the scene keeps its own camera).
inline std::vector<mosaic::Node*>& shown() {
    static std::vector<mosaic::Node*> nodes;
    return nodes;
}

// Puts the node on the running scene: its onEnter runs, as in a game.
inline void show(mosaic::Node* node) {
    if (node == nullptr) return;
    node->retain();  // an action of the file may take it off stage first
    scene()->addChild(node);
    shown().push_back(node);
}

// Runs frames of the main loop, each kStepMicros later than the last;
// `beforeFrame` (if any) is called with the frame's number first.
inline void runFrames(int frames, const std::function<void(int)>& beforeFrame = nullptr) {
    mosaic::Director* director = mosaic::Director::getInstance();
    scene();
    for (int frame = 0; frame < frames; ++frame) {
        if (beforeFrame) beforeFrame(frame);
        clockMicros() += kStepMicros;
        director->mainLoop();
    }
}

// What an input frees stays resident with the address sanitizer's allocator:
// its quarantine, and the free lists of each size class, which serve no
// other size. An input that plays a system near its budget leaves hundreds
// of megabytes so, in sizes the next one may not use: the budget stage
// harness stopped after 584 inputs at 2,770 MB resident with 46 MB in use.
// Past kKeptFreeBytes resident beyond what is in use, the allocator gives
// its free memory back to the system.
constexpr size_t kKeptFreeBytes = 256u << 20;

inline size_t residentBytes() {
    const int statm = open("/proc/self/statm", O_RDONLY);
    if (statm < 0) return 0;
    char text[128] = {0};
    const ssize_t got = read(statm, text, sizeof(text) - 1);
    close(statm);
    unsigned long pages = 0;
    unsigned long resident = 0;
    if (got <= 0 || std::sscanf(text, "%lu %lu", &pages, &resident) != 2) return 0;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

inline void releaseFreedMemory() {
    const size_t live = __sanitizer_get_current_allocated_bytes();
    if (residentBytes() > live + kKeptFreeBytes) __sanitizer_purge_allocator();
}

// Takes everything the input put on stage off it again and stops what it
// left running, so the next input starts from an empty scene.
inline void clear() {
    mosaic::Scene* running = scene();
    for (mosaic::Node* node : shown()) {
        running->removeChild(node, true);
        node->release();
    }
    shown().clear();
    mosaic::Director::getInstance()->getActionManager()->removeAllActions();
    fuzz_support::endFrame();
    releaseFreedMemory();
}

}  // namespace fuzz_stage
