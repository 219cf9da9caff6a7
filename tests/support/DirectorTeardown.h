#pragma once
// Ends the shared director (if any) the way the engine does: end() asks for
// the purge and the next main loop runs it. Fixtures that make the director,
// or call code that makes it on first use, end it in TearDown so the next
// case starts without one.

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"

namespace mosaic {
namespace testing {

inline void endSharedDirector() {
    if (Director* existing = Director::peekInstance()) {
        existing->end();
        existing->mainLoop();
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace testing
}  // namespace mosaic
