#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListener.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {

namespace {

struct ScriptHolderListener {
    EventListener* listener;    // not retained: it drops out when destroyed
    EventDispatcher* dispatcher;  // retained, may be null (the director's)
};

struct ScriptHolderKeySchedule {
    Scheduler* scheduler;  // retained
    void* target;          // never dereferenced
    std::string key;
};

struct ScriptHolderOwned {
    Ref* owner;  // never dereferenced
    std::string key;
    Ref* held;  // retained
};

struct ScriptHolderState {
    std::vector<ScriptHolderListener> listeners;
    std::vector<ScriptHolderKeySchedule> schedules;
    std::vector<ScriptHolderOwned> owned;
};

// Never destroyed: Refs may die during process exit.
ScriptHolderState& scriptHolderState() {
    static auto* state = new ScriptHolderState();
    return *state;
}

void scriptHolderDropSchedule(ScriptHolderKeySchedule& s) {
    if (s.scheduler) s.scheduler->release();
    s.scheduler = nullptr;
}

}  // namespace

void jsb_track_script_listener(EventListener* listener, EventDispatcher* dispatcher) {
    if (!listener) return;
    ScriptHolderState& st = scriptHolderState();
    for (ScriptHolderListener& l : st.listeners)
        if (l.listener == listener) {
            if (dispatcher && l.dispatcher != dispatcher) {
                dispatcher->retain();
                if (l.dispatcher) l.dispatcher->release();
                l.dispatcher = dispatcher;
            }
            return;
        }
    if (dispatcher) dispatcher->retain();
    st.listeners.push_back({listener, dispatcher});
}

void jsb_untrack_script_listener(EventListener* listener) {
    ScriptHolderState& st = scriptHolderState();
    for (size_t i = 0; i < st.listeners.size(); ++i) {
        if (st.listeners[i].listener != listener) continue;
        if (st.listeners[i].dispatcher) st.listeners[i].dispatcher->release();
        st.listeners.erase(st.listeners.begin() + long(i));
        return;
    }
}

void jsb_track_key_schedule(Scheduler* scheduler, void* target, const std::string& key) {
    if (!scheduler) return;
    ScriptHolderState& st = scriptHolderState();
    // Finished one-shot schedules leave records behind; drop those first so
    // the list does not grow with every new key.
    for (size_t i = 0; i < st.schedules.size();) {
        ScriptHolderKeySchedule& s = st.schedules[i];
        const bool same = s.scheduler == scheduler && s.target == target && s.key == key;
        if (same || !s.scheduler->isScheduled(s.key, s.target)) {
            scriptHolderDropSchedule(s);
            st.schedules.erase(st.schedules.begin() + long(i));
            continue;
        }
        ++i;
    }
    scheduler->retain();
    st.schedules.push_back({scheduler, target, key});
}

void jsb_untrack_key_schedule(Scheduler* scheduler, void* target, const std::string& key) {
    ScriptHolderState& st = scriptHolderState();
    for (size_t i = 0; i < st.schedules.size(); ++i) {
        ScriptHolderKeySchedule& s = st.schedules[i];
        if (s.scheduler != scheduler || s.target != target || s.key != key) continue;
        scriptHolderDropSchedule(s);
        st.schedules.erase(st.schedules.begin() + long(i));
        return;
    }
}

void jsb_untrack_key_schedules_for_target(Scheduler* scheduler, void* target) {
    ScriptHolderState& st = scriptHolderState();
    for (size_t i = 0; i < st.schedules.size();) {
        ScriptHolderKeySchedule& s = st.schedules[i];
        if (s.scheduler == scheduler && s.target == target) {
            scriptHolderDropSchedule(s);
            st.schedules.erase(st.schedules.begin() + long(i));
            continue;
        }
        ++i;
    }
}

size_t jsb_tracked_script_listener_count() { return scriptHolderState().listeners.size(); }
size_t jsb_tracked_key_schedule_count() { return scriptHolderState().schedules.size(); }

void jsb_hold_for_owner(Ref* owner, const char* key, Ref* held) {
    if (!owner || !key) return;
    ScriptHolderState& st = scriptHolderState();
    if (held) held->retain();
    Ref* previous = nullptr;
    auto it = std::find_if(st.owned.begin(), st.owned.end(),
                           [&](const ScriptHolderOwned& o) { return o.owner == owner && o.key == key; });
    if (it != st.owned.end()) {
        previous = it->held;
        if (held)
            it->held = held;
        else
            st.owned.erase(it);
    } else if (held) {
        st.owned.push_back({owner, key, held});
    }
    // Last: its destruction reports back through jsb_script_holders_forget.
    if (previous) previous->release();
}

Ref* jsb_held_for_owner(Ref* owner, const char* key) {
    if (!owner || !key) return nullptr;
    for (const ScriptHolderOwned& o : scriptHolderState().owned)
        if (o.owner == owner && o.key == key) return o.held;
    return nullptr;
}

size_t jsb_held_for_owner_count() { return scriptHolderState().owned.size(); }

void jsb_script_holders_forget(Ref* object) {
    ScriptHolderState& st = scriptHolderState();
    if (!st.owned.empty()) {
        // Taken out before the release: a held object's own destruction comes
        // back here.
        std::vector<Ref*> released;
        for (size_t i = 0; i < st.owned.size();) {
            if (st.owned[i].owner == object) {
                released.push_back(st.owned[i].held);
                st.owned.erase(st.owned.begin() + long(i));
                continue;
            }
            ++i;
        }
        for (Ref* held : released) held->release();
    }
    if (st.listeners.empty()) return;
    for (size_t i = 0; i < st.listeners.size(); ++i) {
        if (static_cast<Ref*>(st.listeners[i].listener) != object) continue;
        if (st.listeners[i].dispatcher) st.listeners[i].dispatcher->release();
        st.listeners.erase(st.listeners.begin() + long(i));
        return;
    }
}

void jsb_script_holders_cleanup() {
    ScriptHolderState& st = scriptHolderState();
    // Taken out first: removing a listener may destroy it, which reports back
    // through jsb_script_holders_forget.
    std::vector<ScriptHolderListener> listeners;
    listeners.swap(st.listeners);
    std::vector<ScriptHolderKeySchedule> schedules;
    schedules.swap(st.schedules);
    Director* director = Director::peekInstance();
    EventDispatcher* fallback = director ? director->getEventDispatcher() : nullptr;
    for (ScriptHolderListener& l : listeners) {
        // The dispatcher retains the listener while it is registered, so the
        // pointer is good if either dispatcher still holds it.
        EventDispatcher* d = l.dispatcher ? l.dispatcher : fallback;
        if (d) d->removeEventListener(l.listener);
        if (l.dispatcher) l.dispatcher->release();
    }
    for (ScriptHolderKeySchedule& s : schedules) {
        s.scheduler->unschedule(s.key, s.target);
        scriptHolderDropSchedule(s);
    }
}

}  // namespace mosaic
