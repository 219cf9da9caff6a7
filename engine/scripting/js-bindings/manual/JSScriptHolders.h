#pragma once

// Engine objects whose callbacks are script values, recorded so that host
// cleanup (a reset of the script runtime) can take them out of the engine
// before the runtime they call into is gone.
//
//   // a binding that adds a listener with a script callback to a dispatcher:
//   dispatcher->addEventListenerWithFixedPriority(listener, p);
//   jsb_track_script_listener(listener, dispatcher);
//   // a binding that schedules a script function under a key:
//   scheduler->schedule(fn, target, interval, repeat, delay, paused, key);
//   jsb_track_key_schedule(scheduler, target, key);
//   // and when the script unschedules it:
//   jsb_untrack_key_schedule(scheduler, target, key);
//
// At cleanup every tracked listener is removed from its dispatcher (or the
// director's when none was given) and every tracked key schedule is
// unscheduled; nothing calls a script. A tracked listener that is destroyed
// first drops out by itself (the host sees every Ref's destruction).
// Schedulers and dispatchers are retained by their records.
//
// Main thread only.

#include <cstddef>
#include <string>

namespace mosaic {

class EventDispatcher;
class EventListener;
class Ref;
class Scheduler;

void jsb_track_script_listener(EventListener* listener, EventDispatcher* dispatcher = nullptr);
void jsb_untrack_script_listener(EventListener* listener);
void jsb_track_key_schedule(Scheduler* scheduler, void* target, const std::string& key);
void jsb_untrack_key_schedule(Scheduler* scheduler, void* target, const std::string& key);
// Every key schedule of the target (unscheduleAllForTarget and friends).
void jsb_untrack_key_schedules_for_target(Scheduler* scheduler, void* target);

// A native that lives as long as its owner does (a delegate that forwards
// to scripts): held under a key, retained; holding another one (or null)
// under the same key releases the previous; the owner's destruction
// releases all it holds. Host cleanup leaves them: what they keep of the
// runtime lets go through their own cleanup.
void jsb_hold_for_owner(Ref* owner, const char* key, Ref* held);
Ref* jsb_held_for_owner(Ref* owner, const char* key);
size_t jsb_held_for_owner_count();

size_t jsb_tracked_script_listener_count();
size_t jsb_tracked_key_schedule_count();

// Called by the host for every destroyed Ref and at cleanup.
void jsb_script_holders_forget(Ref* object);
void jsb_script_holders_cleanup();

}  // namespace mosaic
