#include "engine/scripting/js-bindings/auto/SchedulerBindings.h"

#include <functional>
#include <utility>

#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Scheduler_register(BindingContext& ctx) {
    ctx.cls<Scheduler>("cc", "Scheduler")
        .constructor()
        .method("setTimeScale", &Scheduler::setTimeScale)
        .method("getTimeScale", &Scheduler::getTimeScale)
        .method("update", &Scheduler::update)
        .method("unscheduleAll", &Scheduler::unscheduleAll)
        .method("unscheduleAllWithMinPriority", &Scheduler::unscheduleAllWithMinPriority)
        .method("unscheduleScriptEntry", &Scheduler::unscheduleScriptEntry)
        // The scheduler runs every queued callback unchecked: an empty one
        // (a value that is not a function) is never queued.
        .method("performFunctionInMainThread", [](Scheduler& s, std::function<void()> fn) {
            if (fn) s.performFunctionInMainThread(std::move(fn));
        });
}

void register_mosaic_Scheduler(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    js_mosaic_Scheduler_register(ctx);
}

}  // namespace mosaic
