#include "shell/services/MainThreadPoster.h"

#include "engine/foundation/Director.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {

MainThreadPoster defaultMainThreadPoster() {
    return [](std::function<void()> function) {
        Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
    };
}

}  // namespace mosaic
