/*
 * Gives scripts the schedule, unschedule, pause and resume calls of a node and of the engine's
 * scheduler. A bound function resolves its native from `this`, checks and converts the arguments,
 * then takes one of two paths. Callbacks tied to a script object get a JSScheduleWrapper, which is
 * registered under that object and handed to the scheduler as the target. js_CCScheduler_schedule
 * instead hands over a lambda known by a string key and a numeric token, and one static state
 * records those keys. When schedules are cancelled, the scheduler is told first and the registry
 * or the key records are cleared after it, because both may hold references the scheduler call
 * still relies on.
 */
#include "engine/scripting/js-bindings/manual/js_schedule_bindings.h"

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <js/Conversions.h>

#include "engine/foundation/LegacyArray.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSScheduleWrapper.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {
namespace {

const char* const kScheduleBindingsSource = "engine/scripting/js-bindings/manual/mosaic_specifics";

// Bound functions return this result as their own, so jsb_binding_report decides whether the
// script call counts as failed. `line` comes from the caller's __LINE__, so the report points at
// the check that failed and not at this helper.
bool scheduleBindingsLogged(JSContext* cx, int line, const char* function, const char* text) {
    return jsb_binding_report(cx, kScheduleBindingsSource, line, function, text);
}

// Sets a pending exception and gives false together: to the engine, false with no exception
// pending means an uncatchable stop of the script. The text goes through "%s" so that a percent
// sign in it is not read as a format.
bool scheduleBindingsRaise(JSContext* cx, const char* text) {
    JS_ReportErrorUTF8(cx, "%s", text);
    return false;
}

// The prefix, when given, leads the message: pause called with 2 arguments raises
// "js_mosaic_Node_pause : wrong number of arguments: 2, was expecting 0". Returns false, so
// callers can return it directly.
bool scheduleBindingsCount(JSContext* cx, unsigned got, unsigned expected, const char* prefix = nullptr) {
    if (prefix) {
        JS_ReportErrorUTF8(cx, "%s : wrong number of arguments: %d, was expecting %d", prefix, int(got), int(expected));
    } else {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(got), int(expected));
    }
    return false;
}

// Seconds: a number as the bindings read one (NaN refused), narrowed to float.
bool scheduleBindingsSeconds(JSContext* cx, JS::HandleValue v, float* out) {
    double d = 0;
    // On failure `out` is left untouched, so a caller's default is overwritten by a converted
    // value or not at all.
    if (!jsb_arg_number(cx, v, &d)) return false;
    *out = static_cast<float>(d);
    return true;
}

// A repeat count as an unsigned parameter reads one: truncated toward zero,
// negative numbers give 0, 2^32 and more 4294967295, NaN refused.
bool scheduleBindingsRepeat(JSContext* cx, JS::HandleValue v, unsigned int* out) {
    uint32_t n = 0;
    if (!jsval_to_uint32(cx, v, &n)) return false;
    *out = n;
    return true;
}

// Null covers three cases at once: `this` is not an object, it has no record, or its record's
// native is not a T. Callers need no separate checks, because jsb_proxy_native_as accepts the null
// record of a failed lookup.
template <class T>
T* scheduleBindingsThis(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

// Wrapper timers share this one selector, so the wrapper passed as the target is what tells two
// callbacks apart. Unscheduling has to pass the same selector and the same wrapper as scheduling
// did.
SEL_SCHEDULE scheduleBindingsSelector() { return scheduleSelector(&JSScheduleWrapper::scheduleFunc); }

// Pauses or resumes every schedule wrapper a script target owns.
void scheduleBindingsPauseWrappers(Scheduler* scheduler, JS::HandleObject target, bool pause) {
    // To the scheduler each wrapper is a target of its own, so one script object with three
    // callbacks needs three calls. An object without wrappers makes this do nothing.
    for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(target)) {
        if (pause) {
            scheduler->pauseTarget(w);
        } else {
            scheduler->resumeTarget(w);
        }
    }
}

// Finds the wrapper of (target, callback) or makes one. Node schedules pass
// the node; scheduler-level ones pass none (a target without a native then
// is a pure script target).
JSScheduleWrapper* scheduleBindingsFindOrMake(JSContext* cx, JS::HandleObject target, JS::HandleValue callback,
                                              Node* node, Scheduler* scheduler, bool isUpdate) {
    // The filter accepts any match, so one object and function share one wrapper however often
    // they are scheduled. A wrapper found here is returned as it is: the setup below does not run
    // again, and its scheduler, target and update flag stay as first set.
    if (JSScheduleWrapper* w = JSScheduleWrapper::findWrapper(
            target, callback, [](JSScheduleWrapper*) { return true; }))
        return w;
    JSScheduleWrapper* wrapper = nullptr;
    if (node) {
        JS::RootedValue owner(cx, JS::ObjectValue(*target));
        wrapper = new (std::nothrow) JSScheduleWrapper(owner);
    } else {
        wrapper = new (std::nothrow) JSScheduleWrapper();
    }
    if (!wrapper) return nullptr;
    // Hands the creating reference to the autorelease pool, so no path below has to release the
    // wrapper. To live past the pool's next drain it needs another holder.
    wrapper->autorelease();
    JS::RootedValue thisValue(cx, JS::ObjectValue(*target));
    wrapper->setJSCallbackThis(thisValue);
    wrapper->setJSCallbackFunc(callback);
    // Three outcomes: a node schedule records the node, a scheduler-level schedule of an object
    // without a native record marks a pure script target, and a scheduler-level schedule of an
    // object that has such a record sets neither.
    if (node) {
        wrapper->setTarget(node);
    } else if (!jsb_get_js_proxy(target.get())) {
        wrapper->setPureJSTarget(target);
    }
    wrapper->setUpdateSchedule(isUpdate);
    wrapper->setScheduler(scheduler);
    // Registered from both sides, under the callback and under the object. The functions below
    // find, pause and remove wrappers through the object, so a wrapper missing there could not be
    // cancelled by them.
    JSScheduleWrapper::setTargetForSchedule(callback, wrapper);
    JSScheduleWrapper::setTargetForJSObject(target, wrapper);
    return wrapper;
}

// ---- key-based schedules

// The engine identifies a key-based schedule by (key, target pointer). A
// script object moves in the GC, so the pointer is a token stored on the
// object instead of its address; null targets share one token.
const char* const kScheduleBindingsTokenName = "__jsbScheduleTarget";

// The key-based schedules the scripts made, by scheduler, then token, then
// key: a game may keep a million timers, and each one made or cleared looks
// up its own record only. Each record retains its scheduler.
using ScheduleBindingsKeys = std::unordered_map<void*, std::unordered_set<std::string>>;

// `count` is the number of keys in all the inner sets and has to change with every insert and
// erase. `nextToken` starts at 2 because 1 stands for null targets. `hooked` tells whether the
// cleanup hook is registered and has yet to run.
struct ScheduleBindingsState {
    std::unordered_map<Scheduler*, ScheduleBindingsKeys> keyed;
    size_t count = 0;
    uintptr_t nextToken = 2;
    bool hooked = false;
};

// Allocated on first use and not deleted, so no destructor runs at process exit and late callers
// still find a usable state.
ScheduleBindingsState& scheduleBindingsState() {
    static ScheduleBindingsState* state = new ScheduleBindingsState();
    return *state;
}

// Gives the token that stands for the target in the scheduler, making one on first use. False for
// a target that is neither an object, null nor undefined, such as a number, and when reading or
// defining the property fails.
bool scheduleBindingsToken(JSContext* cx, JS::HandleValue target, void** out) {
    // Undefined arrives here from js_CCScheduler_unscheduleCallbackForTarget, where it means the
    // same as null; js_CCScheduler_schedule refuses it before asking for a token.
    if (target.isNull() || target.isUndefined()) {
        *out = reinterpret_cast<void*>(uintptr_t(1));
        return true;
    }
    if (!target.isObject()) return false;
    JS::RootedObject obj(cx, &target.toObject());
    JS::RootedValue token(cx);
    if (!JS_GetProperty(cx, obj, kScheduleBindingsTokenName, &token)) return false;
    if (!token.isNumber()) {
        // The first object scheduled gets 2, the next one 3, and a later call for the first reads
        // 2 back from its property. The value is stored as a double, which holds whole numbers
        // exactly up to 2^53.
        token.setNumber(double(scheduleBindingsState().nextToken++));
        // Permanent and read-only, because a script that changed or deleted the token would cut
        // the object off from its running schedules. Without the enumerate flag it also stays out
        // of for-in loops. An object that is not extensible cannot take the property, and the call
        // fails.
        if (!JS_DefineProperty(cx, obj, kScheduleBindingsTokenName, token, JSPROP_PERMANENT | JSPROP_READONLY))
            return false;
    }
    *out = reinterpret_cast<void*>(uintptr_t(token.toNumber()));
    return true;
}

// Host cleanup: the engine must not call functions of a dead runtime.
void scheduleBindingsDropKeyed() {
    ScheduleBindingsState& state = scheduleBindingsState();
    // The records are swapped out before anything is cancelled, so code that runs while schedules
    // are dropped finds an empty state instead of a map that is being walked.
    std::unordered_map<Scheduler*, ScheduleBindingsKeys> keyed;
    keyed.swap(state.keyed);
    state.count = 0;
    // Tokens belong to key-based schedules only: everything of a token goes.
    for (auto& byScheduler : keyed) {
        Scheduler* scheduler = byScheduler.first;
        for (auto& byToken : byScheduler.second) {
            scheduler->unscheduleAllForTarget(byToken.first);
            // One release for each key, matching the one retain in scheduleBindingsRememberKeyed.
            // Each token is unscheduled before its own references go: with two keys under token 2
            // and one under token 3, the third key still keeps the scheduler alive for the second
            // unscheduling.
            for (size_t i = 0; i < byToken.second.size(); ++i) scheduler->release();
        }
    }
    // The hook has run, so the next key-based schedule has to register it again for the next
    // cleanup.
    state.hooked = false;
}

void scheduleBindingsRememberKeyed(Scheduler* scheduler, const std::string& key, void* token) {
    ScheduleBindingsState& state = scheduleBindingsState();
    // Scheduling the same key and token again ends here: the record exists, and a second retain
    // would have no matching release. A missing scheduler or token entry is created by the lookup
    // and filled by the insert, so no empty set is left behind.
    if (!state.keyed[scheduler][token].insert(key).second) return;
    if (!state.hooked) {
        ScriptingCore::getInstance()->addCleanupHook(scheduleBindingsDropKeyed);
        state.hooked = true;
    }
    scheduler->retain();
    state.count += 1;
}

// Forgets the records of the scheduler: of one key and token, of every key
// of a token (no key), or all of them (neither).
void scheduleBindingsForgetKeyed(Scheduler* scheduler, const std::string* key, const void* token) {
    ScheduleBindingsState& state = scheduleBindingsState();
    auto byScheduler = state.keyed.find(scheduler);
    if (byScheduler == state.keyed.end()) return;
    ScheduleBindingsKeys& tokens = byScheduler->second;
    // The records are counted while they are erased and the references released at the very end,
    // once the maps are consistent. With keys "a" and "b" under token 5 and "c" under token 6, key
    // "a" with token 5 forgets 1, token 5 without a key forgets 2, and neither forgets 3.
    size_t forgotten = 0;
    auto forgetIn = [&](ScheduleBindingsKeys::iterator byToken) {
        if (key) {
            // erase returns 0 for a key that was not recorded, so cancelling an unknown key
            // changes neither the count nor the references.
            forgotten += byToken->second.erase(*key);
        } else {
            forgotten += byToken->second.size();
            byToken->second.clear();
        }
        // An emptied token entry is removed at once, which lets the test on `tokens` below see
        // when the scheduler has no records left.
        if (byToken->second.empty()) tokens.erase(byToken);
    };
    if (token) {
        auto byToken = tokens.find(const_cast<void*>(token));
        if (byToken != tokens.end()) forgetIn(byToken);
    } else {
        // The increment moves the loop's iterator on before forgetIn can erase the entry it was
        // given; erasing from an unordered_map invalidates only the iterator of the erased entry.
        for (auto byToken = tokens.begin(); byToken != tokens.end();) forgetIn(byToken++);
    }
    // Done before the releases below, since the last of them may free the scheduler whose address
    // is the key here. `tokens` refers into this entry and must not be used after it.
    if (tokens.empty()) state.keyed.erase(byScheduler);
    state.count -= forgotten;
    for (size_t i = 0; i < forgotten; ++i) scheduler->release();
}

// The target's "update" (undefined when it has none); false when the
// lookup itself failed.
bool scheduleBindingsUpdateOf(JSContext* cx, JS::HandleObject obj, JS::MutableHandleValue out) {
    bool has = false;
    // The check follows the prototype chain, so an update method defined on the object's script
    // class is found as well.
    if (!JS_HasProperty(cx, obj, "update", &has)) return false;
    out.setUndefined();
    if (has && !JS_GetProperty(cx, obj, "update", out)) return false;
    return true;
}

bool scheduleBindingsIsFunction(JSContext* cx, JS::HandleValue v) {
    // The same answer as the script's own typeof, so any callable object counts.
    return JS_TypeOfValue(cx, v) == JSTYPE_FUNCTION;
}

}  // namespace

size_t jsb_key_schedule_count() {
    return scheduleBindingsState().count;
}

// ---------------------------------------------------------------- cc.Node

bool js_CCNode_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The script passes callback, interval, repeat and delay, of which only the callback is
    // required. schedule(f, 0.5) leaves repeat at forever and delay at 0, while schedule(f, 0.5,
    // 3, 2) gives the engine repeat 3 and delay 2.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node)
        return scheduleBindingsRaise(
            cx, ("Invalid Native Object" + jsb_freed_native_note(cx, args.thisv())).c_str());
    if (argc < 1) return scheduleBindingsRaise(cx, "wrong number of arguments");
    float interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    bool ok = true;
    if (argc >= 2) ok &= scheduleBindingsSeconds(cx, args[1], &interval);
    if (argc >= 3) ok &= scheduleBindingsRepeat(cx, args[2], &repeat);
    if (argc >= 4) ok &= scheduleBindingsSeconds(cx, args[3], &delay);
    if (!ok) return scheduleBindingsLogged(cx, __LINE__, "js_CCNode_schedule", "Error processing arguments");
    Scheduler* scheduler = node->getScheduler();
    // Rooted, since the collector may move the object while the calls below still use it.
    JS::RootedObject self(cx, &args.thisv().toObject());
    JSScheduleWrapper* w = scheduleBindingsFindOrMake(cx, self, args[0], node, scheduler, false);
    if (!w || !scheduler) return true;
    // A node that is not running gets its timer paused from the start, so the callback waits until
    // the wrapper is resumed.
    const bool paused = !node->isRunning();
    // Extra arguments beyond the delay are ignored.
    if (argc <= 2) {
        scheduler->schedule(scheduleBindingsSelector(), w, interval, paused);
    } else {
        scheduler->schedule(scheduleBindingsSelector(), w, interval, repeat, delay, paused);
    }
    args.rval().setUndefined();
    return true;
}

bool js_CCNode_scheduleOnce(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node)
        return scheduleBindingsRaise(
            cx, ("Invalid Native Object" + jsb_freed_native_note(cx, args.thisv())).c_str());
    if (argc < 1) return scheduleBindingsRaise(cx, "wrong number of arguments");
    float delay = 0;
    if (argc >= 2 && !scheduleBindingsSeconds(cx, args[1], &delay))
        return scheduleBindingsLogged(cx, __LINE__, "js_CCNode_scheduleOnce", "Error processing arguments");
    Scheduler* scheduler = node->getScheduler();
    JS::RootedObject self(cx, &args.thisv().toObject());
    JSScheduleWrapper* w = scheduleBindingsFindOrMake(cx, self, args[0], node, scheduler, false);
    // One run after the delay is expressed as interval 0 and repeat 0, so scheduleOnce(f, 2)
    // passes 0, 0 and 2. A function also given to schedule on the same node reuses that wrapper,
    // since both look it up by object and callback.
    if (w && scheduler) scheduler->schedule(scheduleBindingsSelector(), w, 0, 0, delay, !node->isRunning());
    args.rval().setUndefined();
    return true;
}

namespace {

// Shared by the two scheduleUpdate functions below. The script passes no callback: the object's
// update property is read during the call, and the wrapper is made with the update flag that
// js_mosaic_CCNode_unscheduleUpdate later searches for.
bool scheduleBindingsNodeUpdate(JSContext* cx, const JS::CallArgs& args, Node* node, int priority) {
    JS::RootedObject self(cx, &args.thisv().toObject());
    JS::RootedValue update(cx);
    // Set before the early returns, so each way out of this function leaves undefined as the
    // result.
    args.rval().setUndefined();
    if (!scheduleBindingsUpdateOf(cx, self, &update)) return true;
    Scheduler* scheduler = node->getScheduler();
    JSScheduleWrapper* w = scheduleBindingsFindOrMake(cx, self, update, node, scheduler, true);
    if (!w || !scheduler) return true;
    // The wrapper keeps the priority as well as the scheduler, because
    // js_mosaic_CCScheduler_unscheduleAllCallbacksWithMinPriority clears the wrapper registry with
    // nothing but a priority to go by.
    w->setPriority(priority);
    scheduler->scheduleUpdate<JSScheduleWrapper>(w, priority, !node->isRunning());
    return true;
}

}  // namespace

bool js_mosaic_CCNode_scheduleUpdateWithPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node)
        return scheduleBindingsLogged(cx, __LINE__, "js_mosaic_CCNode_scheduleUpdateWithPriority",
                                      "Invalid Native Object");
    if (argc != 1) return scheduleBindingsCount(cx, argc, 1);
    int32_t priority = 0;
    if (!jsval_to_int32(cx, args[0], &priority))
        return scheduleBindingsLogged(cx, __LINE__, "js_mosaic_CCNode_scheduleUpdateWithPriority",
                                      "Error processing arguments");
    return scheduleBindingsNodeUpdate(cx, args, node, priority);
}

bool js_mosaic_CCNode_scheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node)
        return scheduleBindingsLogged(
            cx, __LINE__, "js_mosaic_CCNode_scheduleUpdate",
            ("Invalid Native Object" + jsb_freed_native_note(cx, args.thisv())).c_str());
    if (argc != 0) return scheduleBindingsCount(cx, argc, 0);
    return scheduleBindingsNodeUpdate(cx, args, node, 0);
}

bool js_CCNode_unschedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node) return scheduleBindingsLogged(cx, __LINE__, "js_CCNode_unschedule", "Invalid Native Object");
    args.rval().setUndefined();
    // A call without exactly one argument is ignored and returns undefined; it is not reported as
    // an error.
    if (argc != 1) return true;
    JS::RootedObject self(cx, &args.thisv().toObject());
    // The wrapper must also have this node as its target. One made by a scheduler-level call was
    // given no node, so it does not match here and is cancelled through the scheduler's own
    // functions.
    JSScheduleWrapper* w = JSScheduleWrapper::findWrapper(
        self, args[0], [node](JSScheduleWrapper* w) { return w->getTarget() == node; });
    if (!w) return true;
    // Unscheduled before it is removed, since the removal may drop a reference the wrapper needs
    // while the scheduler still works with it.
    if (Scheduler* scheduler = node->getScheduler())
        scheduler->unschedule(scheduleBindingsSelector(), w);
    JSScheduleWrapper::removeTargetForJSObject(self, w);
    return true;
}

bool js_mosaic_CCNode_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node)
        return scheduleBindingsRaise(
            cx, ("Invalid Native Object" + jsb_freed_native_note(cx, args.thisv())).c_str());
    if (argc != 0) return scheduleBindingsCount(cx, argc, 0);
    // Stops the update the node itself has with the scheduler. The script's update is a separate
    // target, the wrapper, and is cancelled in the loop below.
    node->unscheduleUpdate();
    JS::RootedObject self(cx, &args.thisv().toObject());
    for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(self)) {
        if (!w->isUpdateSchedule()) continue;
        if (Scheduler* scheduler = node->getScheduler()) scheduler->unscheduleUpdate(w);
        JSScheduleWrapper::removeTargetForJSObject(self, w);
        // One update wrapper is removed per call, and the loop ends right after the registry has
        // changed.
        break;
    }
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_CCNode_unscheduleAllCallbacks(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node)
        return scheduleBindingsRaise(
            cx, ("Invalid Native Object" + jsb_freed_native_note(cx, args.thisv())).c_str());
    if (argc != 0) return scheduleBindingsCount(cx, argc, 0);
    // The node's own callbacks go first, then everything scheduled for each script wrapper. The
    // registry is cleared last, because the loop reads the wrappers from it.
    node->unscheduleAllCallbacks();
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (Scheduler* scheduler = node->getScheduler()) {
        for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(self)) scheduler->unscheduleAllForTarget(w);
    }
    JSScheduleWrapper::removeAllTargetsForJSObject(self);
    args.rval().setUndefined();
    return true;
}

namespace {

// Body of pause and resume; `name` serves both error messages. The node's own pause or resume and
// that of the script's wrappers are separate steps, since the wrappers are separate targets. A
// node without a scheduler still gets its own step.
bool scheduleBindingsNodePause(JSContext* cx, unsigned argc, JS::Value* vp, bool pause) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = pause ? "js_mosaic_Node_pause" : "js_mosaic_Node_resume";
    Node* node = scheduleBindingsThis<Node>(args);
    if (!node) {
        std::string text = std::string(name) + " : Invalid Native Object";
        return scheduleBindingsLogged(cx, __LINE__, name, text.c_str());
    }
    if (argc != 0) return scheduleBindingsCount(cx, argc, 0, name);
    JS::RootedObject self(cx, &args.thisv().toObject());
    if (Scheduler* scheduler = node->getScheduler()) {
        scheduleBindingsPauseWrappers(scheduler, self, pause);
    }
    if (pause) {
        node->pause();
    } else {
        node->resume();
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_mosaic_CCNode_pause(JSContext* cx, unsigned argc, JS::Value* vp) {
    return scheduleBindingsNodePause(cx, argc, vp, true);
}

bool js_mosaic_CCNode_resume(JSContext* cx, unsigned argc, JS::Value* vp) {
    return scheduleBindingsNodePause(cx, argc, vp, false);
}

// ---------------------------------------------------------------- cc.Scheduler

bool js_CCScheduler_scheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The script passes target, callback, interval, repeat, delay and paused, the first two
    // required. In (obj, f, 1, 4, 0, true) the timer gets interval 1, repeat 4, no delay and
    // starts paused.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler) return scheduleBindingsRaise(cx, "Invalid Native Object");
    if (argc < 2) return scheduleBindingsRaise(cx, "wrong number of arguments");
    if (!args[0].isObject()) return scheduleBindingsRaise(cx, "Error processing arguments");
    float interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    bool ok = true;
    if (argc >= 3) ok &= scheduleBindingsSeconds(cx, args[2], &interval);
    if (argc >= 4) ok &= scheduleBindingsRepeat(cx, args[3], &repeat);
    if (argc >= 5) ok &= scheduleBindingsSeconds(cx, args[4], &delay);
    // Any truthy value pauses, and a missing argument means running. There is no node to ask here,
    // so unlike in js_CCNode_schedule the script itself decides.
    const bool paused = argc >= 6 && JS::ToBoolean(args[5]);
    if (!ok)
        return scheduleBindingsLogged(cx, __LINE__, "js_CCScheduler_scheduleCallbackForTarget",
                                      "Error processing arguments");
    JS::RootedObject target(cx, &args[0].toObject());
    // The null node selects the scheduler-level setup, in which the wrapper gets no node as its
    // target.
    JSScheduleWrapper* w = scheduleBindingsFindOrMake(cx, target, args[1], nullptr, scheduler, false);
    if (w) scheduler->schedule(scheduleBindingsSelector(), w, interval, repeat, delay, paused);
    args.rval().setUndefined();
    return true;
}

bool js_CCScheduler_schedule(JSContext* cx, unsigned argc, JS::Value* vp) {
    // The script passes callback and target in either order, then interval, repeat, delay, paused
    // and key. schedule(f, obj, 1, 2, 0, false, "tick") and schedule(obj, f, 1, 2, 0, false,
    // "tick") make the same schedule.
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler) return scheduleBindingsRaise(cx, "Invalid Native Object");
    if (argc < 2) return scheduleBindingsRaise(cx, "wrong number of arguments");
    JS::RootedValue callback(cx), target(cx);
    // The first function found is the callback. When both arguments are functions, the first is
    // called and the second is the target, which works because a function is an object too.
    if (scheduleBindingsIsFunction(cx, args[0])) {
        callback = args[0];
        target = args[1];
    } else if (scheduleBindingsIsFunction(cx, args[1])) {
        callback = args[1];
        target = args[0];
    }
    // With a callback present the target has to be an object or null. When neither argument is a
    // function both locals stay undefined; that case passes this test and fails through `ok`
    // below.
    if (!target.isObject() && !target.isNull() && !callback.isUndefined())
        return scheduleBindingsRaise(cx, "Error processing arguments");
    float interval = 0, delay = 0;
    unsigned int repeat = kRepeatForever;
    bool ok = !callback.isUndefined();
    if (argc >= 3) ok &= scheduleBindingsSeconds(cx, args[2], &interval);
    if (argc >= 4) ok &= scheduleBindingsRepeat(cx, args[3], &repeat);
    if (argc >= 5) ok &= scheduleBindingsSeconds(cx, args[4], &delay);
    const bool paused = argc >= 6 && JS::ToBoolean(args[5]);
    std::string key;
    if (argc >= 7) ok &= jsval_to_std_string(cx, args[6], &key);
    void* token = nullptr;
    // The token comes last, so a call with a bad interval or key does not leave a token property
    // on the target.
    if (ok) ok = scheduleBindingsToken(cx, target, &token);
    if (!ok) return scheduleBindingsLogged(cx, __LINE__, "js_CCScheduler_schedule", "Error processing arguments");

    // A null target gives the callback no `this` object. The raw pointer goes straight into the
    // wrapper on the next line and is not used afterwards.
    JSObject* thisObj = target.isObject() ? &target.toObject() : nullptr;
    // Shared, because a lambda stored in a std::function must be copyable; the copies then refer
    // to one wrapper and one callback.
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, thisObj, callback);
    scheduler->schedule(
        [cx, wrapper](float dt) {
            // A schedule kept past a host reset calls nothing.
            if (!wrapper->isLiveIn(cx)) return;
            // Both the argument list and the result are rooted, since the callback may run the
            // collector. When the append fails for lack of memory, the callback is skipped for
            // that tick.
            JS::RootedValueVector argv(cx);
            JS::RootedValue rval(cx);
            if (argv.append(JS::NumberValue(double(dt)))) jsbBindingInvokeCallback(cx, *wrapper, argv, &rval);
        },
        token, interval, repeat, delay, paused, key);
    // The engine takes no schedule without a key.
    if (!key.empty()) scheduleBindingsRememberKeyed(scheduler, key, token);
    args.rval().setUndefined();
    return true;
}

// The script passes target, priority and paused; scheduleUpdateForTarget(obj) alone means priority
// 0 and running. The callback is the target's update property, and the update flag on the wrapper
// lets js_mosaic_CCScheduler_unscheduleUpdate find it.
bool js_CCScheduler_scheduleUpdateForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler) return scheduleBindingsRaise(cx, "Invalid Native Object");
    if (argc < 1) return scheduleBindingsRaise(cx, "wrong number of arguments");
    if (!args[0].isObject()) return scheduleBindingsRaise(cx, "Error processing arguments");
    JS::RootedObject target(cx, &args[0].toObject());
    JS::RootedValue update(cx);
    args.rval().setUndefined();
    if (!scheduleBindingsUpdateOf(cx, target, &update)) return true;
    int32_t priority = 0;
    if (argc >= 2 && !jsval_to_int32(cx, args[1], &priority))
        return scheduleBindingsLogged(cx, __LINE__, "js_CCScheduler_scheduleUpdateForTarget",
                                      "Error processing arguments");
    const bool paused = argc >= 3 && JS::ToBoolean(args[2]);
    JSScheduleWrapper* w = scheduleBindingsFindOrMake(cx, target, update, nullptr, scheduler, true);
    if (!w) return true;
    w->setPriority(priority);
    scheduler->scheduleUpdate<JSScheduleWrapper>(w, priority, paused);
    return true;
}

bool js_CCScheduler_unscheduleCallbackForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler) return scheduleBindingsRaise(cx, "Invalid Native Object");
    if (argc != 2) return scheduleBindingsCount(cx, argc, 2);
    args.rval().setUndefined();
    // Two forms with opposite order: ("tick", obj) cancels a key-based schedule, (obj, f) a
    // wrapper's timer. Keys are looked up by token, so the target must be the one the schedule was
    // made with, null included.
    if (args[0].isString()) {
        std::string key;
        void* token = nullptr;
        if (!jsval_to_std_string(cx, args[0], &key) || !scheduleBindingsToken(cx, args[1], &token))
            return scheduleBindingsLogged(cx, __LINE__, "js_CCScheduler_unscheduleCallbackForTarget",
                                          "Error processing argument: key");
        // The scheduler is used before its record is forgotten, because forgetting releases the
        // reference that record held.
        scheduler->unschedule(key, token);
        scheduleBindingsForgetKeyed(scheduler, &key, token);
        return true;
    }
    if (!args[0].isObject()) return true;
    JS::RootedObject target(cx, &args[0].toObject());
    // Any wrapper of the pair is accepted, also one a node schedule made, whereas
    // js_CCNode_unschedule insists on its own node.
    if (JSScheduleWrapper* w = JSScheduleWrapper::findWrapper(
            target, args[1], [](JSScheduleWrapper*) { return true; })) {
        scheduler->unschedule(scheduleBindingsSelector(), w);
        JSScheduleWrapper::removeTargetForJSObject(target, w);
    }
    return true;
}

namespace {

// The body of the one-target scheduler functions: the scheduler, exactly
// one argument, and `apply(scheduler, target)` when that argument is an
// object (nothing happens for any other value).
template <class Apply>
bool scheduleBindingsOnTarget(JSContext* cx, unsigned argc, JS::Value* vp, Apply apply) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler) return scheduleBindingsRaise(cx, "Invalid Native Object");
    if (argc != 1) return scheduleBindingsCount(cx, argc, 1);
    args.rval().setUndefined();
    if (!args[0].isObject()) return true;
    JS::RootedObject target(cx, &args[0].toObject());
    apply(scheduler, target);
    return true;
}

}  // namespace

// Cancels the script's update wrapper alone. A native behind the target is not asked to stop its
// own update, as js_mosaic_CCNode_unscheduleUpdate does.
bool js_mosaic_CCScheduler_unscheduleUpdate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return scheduleBindingsOnTarget(cx, argc, vp, [](Scheduler* scheduler, JS::HandleObject target) {
        for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(target)) {
            if (!w->isUpdateSchedule()) continue;
            scheduler->unscheduleUpdate(w);
            JSScheduleWrapper::removeTargetForJSObject(target, w);
            break;
        }
    });
}

// Works through the target's wrappers. Key-based schedules made for the same object are known to
// the scheduler by token and not by wrapper, so they are outside this loop and are cancelled by
// key.
bool js_mosaic_CCScheduler_unscheduleAllForTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return scheduleBindingsOnTarget(cx, argc, vp, [](Scheduler* scheduler, JS::HandleObject target) {
        for (JSScheduleWrapper* w : JSScheduleWrapper::getWrappersForJSObject(target)) scheduler->unscheduleAllForTarget(w);
        JSScheduleWrapper::removeAllTargetsForJSObject(target);
    });
}

bool js_mosaic_CCScheduler_unscheduleAll(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler) return scheduleBindingsLogged(cx, __LINE__, "js_mosaic_CCScheduler_unscheduleAll", "Invalid Native Object");
    if (argc != 0) return scheduleBindingsCount(cx, argc, 0);
    // Schedules are noted in three places that have to be emptied together: the scheduler, the
    // wrapper registry and the key records. Key records left behind would keep retaining the
    // scheduler and stay in jsb_key_schedule_count. They go last, since forgetting them releases
    // references to the scheduler used here.
    scheduler->unscheduleAll();
    JSScheduleWrapper::removeAllTargets();
    scheduleBindingsForgetKeyed(scheduler, nullptr, nullptr);
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_CCScheduler_unscheduleAllCallbacksWithMinPriority(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler)
        return scheduleBindingsLogged(cx, __LINE__, "js_mosaic_CCScheduler_unscheduleAllCallbacksWithMinPriority",
                                      "Invalid Native Object");
    if (argc != 1) return scheduleBindingsCount(cx, argc, 1);
    int32_t minPriority = 0;
    if (!jsval_to_int32(cx, args[0], &minPriority))
        return scheduleBindingsLogged(cx, __LINE__, "js_mosaic_CCScheduler_unscheduleAllCallbacksWithMinPriority",
                                      "Error processing arguments");
    // The scheduler and the wrapper registry get the same limit, so that both drop the same
    // updates.
    scheduler->unscheduleAllWithMinPriority(minPriority);
    JSScheduleWrapper::removeAllTargetsForMinPriority(minPriority);
    // Timers go whatever their priority: key-based schedules are timers.
    scheduleBindingsForgetKeyed(scheduler, nullptr, nullptr);
    args.rval().setUndefined();
    return true;
}

namespace {

// Reaches the target through its wrappers, so an object that has none is unaffected, and so are
// key-based schedules, which belong to a token.
bool scheduleBindingsPauseTarget(JSContext* cx, unsigned argc, JS::Value* vp, bool pause) {
    return scheduleBindingsOnTarget(cx, argc, vp, [pause](Scheduler* scheduler, JS::HandleObject target) {
        scheduleBindingsPauseWrappers(scheduler, target, pause);
    });
}

}  // namespace

bool js_mosaic_CCScheduler_pauseTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return scheduleBindingsPauseTarget(cx, argc, vp, true);
}

bool js_mosaic_CCScheduler_resumeTarget(JSContext* cx, unsigned argc, JS::Value* vp) {
    return scheduleBindingsPauseTarget(cx, argc, vp, false);
}

bool js_mosaic_CCScheduler_isTargetPaused(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Scheduler* scheduler = scheduleBindingsThis<Scheduler>(args);
    if (!scheduler)
        return scheduleBindingsLogged(cx, __LINE__, "js_mosaic_CCScheduler_isTargetPaused", "Invalid Native Object");
    if (argc != 1) return scheduleBindingsCount(cx, argc, 1);
    bool paused = false;
    if (args[0].isObject()) {
        JS::RootedObject target(cx, &args[0].toObject());
        // The first wrapper answers for the whole object, as pauseTarget and resumeTarget change
        // all of its wrappers together. A target without wrappers, or an argument that is not an
        // object, gives false.
        std::vector<JSScheduleWrapper*> wrappers = JSScheduleWrapper::getWrappersForJSObject(target);
        if (!wrappers.empty()) paused = scheduler->isTargetPaused(wrappers.front());
    }
    args.rval().setBoolean(paused);
    return true;
}

}  // namespace mosaic
