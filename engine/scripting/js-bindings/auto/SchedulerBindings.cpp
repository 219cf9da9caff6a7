#include "engine/scripting/js-bindings/auto/SchedulerBindings.h"

#include <functional>
#include <utility>

#include "engine/foundation/AsyncTaskPool.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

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

// The queue index of AsyncTaskPool.stopTasks: one of the pool's three queues
// (0 to 2), anything else a failed conversion.
struct SchedulerBindingsTaskType {
    AsyncTaskPool::TaskType value = AsyncTaskPool::TaskType::TASK_IO;
};

template <>
struct JsbArg<SchedulerBindingsTaskType> {
    using Storage = SchedulerBindingsTaskType;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        int32_t n = 0;
        if (!jsval_to_int32(c.cx, v, &n)) return JsbConv::Failed;
        if (n < 0 || n >= static_cast<int32_t>(AsyncTaskPool::TaskType::TASK_MAX_TYPE)) return JsbConv::Failed;
        out.value = static_cast<AsyncTaskPool::TaskType>(n);
        return JsbConv::Ok;
    }
    static Storage& pass(Storage& s) { return s; }
};

namespace {

// The pool is not reference counted: its script object is unbound here,
// before the pool goes, so later calls report an invalid native.
void schedulerBindingsDestroyPool() {
    ScriptingCore* core = ScriptingCore::getInstance();
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    if (pool && jsb_get_native_proxy(static_cast<void*>(pool)))
        jsb_unroot_and_remove_proxy(core->getGlobalContext(), pool);
    AsyncTaskPool::destroyInstance();
}

}  // namespace

void js_mosaic_AsyncTaskPool_register(BindingContext& ctx) {
    ctx.cls<AsyncTaskPool>("cc", "AsyncTaskPool")
        .noConstructor()
        .method("stopTasks", [](AsyncTaskPool& p, SchedulerBindingsTaskType type) { p.stopTasks(type.value); })
        .staticMethod("destroyInstance", &schedulerBindingsDestroyPool)
        .staticMethod("getInstance", &AsyncTaskPool::getInstance);
}

void register_mosaic_Scheduler(JSContext* cx, JS::HandleObject global) {
    BindingContext ctx(cx, global);
    js_mosaic_Scheduler_register(ctx);
}

}  // namespace mosaic
