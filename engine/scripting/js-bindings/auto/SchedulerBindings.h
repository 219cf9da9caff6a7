#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// cc.Scheduler: the engine's scheduler, constructible by scripts (a free
// scheduler that runs only when its update is called).
void js_mosaic_Scheduler_register(BindingContext& ctx);
// cc.AsyncTaskPool: the task pool singleton (no `new`; getInstance,
// destroyInstance and stopTasks of one of its three queues).
void js_mosaic_AsyncTaskPool_register(BindingContext& ctx);
// The same as a registration callback of the script host.
void register_mosaic_Scheduler(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
