#pragma once

#include <cstddef>

#include <jsapi.h>

namespace mosaic {

// Scripts scheduling their own functions: nine functions on cc.Node's
// prototype and twelve names on cc.Scheduler's. Every node or target
// schedule is carried by a JSScheduleWrapper in the wrapper tables (the
// same function for the same object reuses its wrapper); the key-based
// cc.Scheduler.schedule hands the engine a plain function instead, and
// those schedules are unscheduled when the host is cleaned up. Installed by
// register_mosaic_js_core.

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp);

bool js_CCScheduler_scheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_unscheduleAllForTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp);

// Key-based script schedules still registered (tests, diagnostics).
size_t jsb_key_schedule_count();

}  // namespace mosaic
