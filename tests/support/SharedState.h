#pragma once
// The engine state every case of a test binary shares: the director (its
// handlers, clocks, interval, view and scenes), the search paths and the
// shared caches. Every binary checks after each case that the case left it
// as it found it and fails the case that did not, naming what it changed
// (SharedStateSupport.cpp). A director the case made (any node makes one)
// may stay, held to a new director's state; a case may end a director it
// found. A fixture that changes it holds a SharedStateReset, which gives
// back what a case may change; a case that fails the check has the same
// given back, so that the cases after it are not failed for it too:
//
//   class MyDirectorTest : public ::testing::Test {
//       testing::SharedStateReset reset;  // first member: restores last
//       ...
//   };

#include <sys/time.h>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/Value.h"

namespace mosaic {
namespace testing {

struct SharedState {
    bool director = false;
    std::function<void(float)> animationIntervalHandler;
    std::function<bool(struct timeval*)> clock;
    std::function<bool(struct timeval*)> statsClock;
    float animationInterval = 0.0f;
    const void* view = nullptr;
    const void* runningScene = nullptr;
    std::size_t sceneStack = 0;
    bool paused = false;
    bool displayStats = false;
    std::size_t textures = 0;

    bool fileUtils = false;
    std::vector<std::string> searchPaths;
    std::vector<std::string> resolutionsOrder;
    std::string resourceRoot;
    // As the engine answers it, and as set (empty until asked or set).
    std::string writablePath;
    std::string writablePathSet;
    ValueMap filenameLookup;

    // The names cached, sorted.
    std::vector<std::string> spriteFrames;
    std::vector<std::string> animations;

    // The state now; makes nothing that does not exist yet.
    static SharedState capture();
    // One line for each thing that differs from `before`; the running
    // scene, scene stack and cached textures only with `scenes` (a suite
    // may share them between its cases).
    std::vector<std::string> changesSince(const SharedState& before, bool scenes) const;
};

// Gives back what a case may change (see SharedStateReset) as it was then.
void restoreSharedState(const SharedState& before);

// Gives back, when destroyed (or at restore()), what a case may change: the
// director's animation-interval handler, clocks, pause, animation interval
// and statistics (and a director it did not find is ended), the search
// paths, resolution order, writable path, resource root and file name
// lookup, and the sprite frames, animations and unused textures cached
// since. A view can only be given back by ending the director (a case may
// end one it found); the scene stack of a director it found it does not
// touch: a case that changes it undoes it itself.
class SharedStateReset {
public:
    SharedStateReset() : _before(SharedState::capture()) {}
    ~SharedStateReset() { restore(); }
    SharedStateReset(const SharedStateReset&) = delete;
    SharedStateReset& operator=(const SharedStateReset&) = delete;

    void restore();

private:
    SharedState _before;
};

}  // namespace testing
}  // namespace mosaic
