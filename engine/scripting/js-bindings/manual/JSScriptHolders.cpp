#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"

#include <algorithm>
#include <unordered_map>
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
    std::string key;
    Ref* held;  // retained
};

// Every Ref's destruction asks these tables about it, and a scene may track
// a million listeners: both are looked up by pointer, never scanned.
struct ScriptHolderState {
    std::vector<ScriptHolderListener> listeners;
    std::unordered_map<const Ref*, size_t> listenerIndex;  // into listeners
    std::vector<ScriptHolderKeySchedule> schedules;
    // By owner (never dereferenced).
    std::unordered_map<Ref*, std::vector<ScriptHolderOwned>> owned;
    size_t ownedCount = 0;
};

// Takes the record at `index` out (its dispatcher is the caller's to
// release); the last record moves into its place.
void scriptHolderEraseListener(ScriptHolderState& st, size_t index) {
    st.listenerIndex.erase(static_cast<const Ref*>(st.listeners[index].listener));
    if (index + 1 != st.listeners.size()) {
        st.listeners[index] = st.listeners.back();
        st.listenerIndex[static_cast<const Ref*>(st.listeners[index].listener)] = index;
    }
    st.listeners.pop_back();
}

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
    auto found = st.listenerIndex.find(static_cast<const Ref*>(listener));
    if (found != st.listenerIndex.end()) {
        ScriptHolderListener& l = st.listeners[found->second];
        if (dispatcher && l.dispatcher != dispatcher) {
            dispatcher->retain();
            if (l.dispatcher) l.dispatcher->release();
            l.dispatcher = dispatcher;
        }
        return;
    }
    if (dispatcher) dispatcher->retain();
    st.listenerIndex.emplace(static_cast<const Ref*>(listener), st.listeners.size());
    st.listeners.push_back({listener, dispatcher});
}

void jsb_untrack_script_listener(EventListener* listener) {
    ScriptHolderState& st = scriptHolderState();
    auto found = st.listenerIndex.find(static_cast<const Ref*>(listener));
    if (found == st.listenerIndex.end()) return;
    EventDispatcher* dispatcher = st.listeners[found->second].dispatcher;
    scriptHolderEraseListener(st, found->second);
    if (dispatcher) dispatcher->release();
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
    auto byOwner = st.owned.find(owner);
    std::vector<ScriptHolderOwned>* records =
        byOwner == st.owned.end() ? nullptr : &byOwner->second;
    auto it = records ? std::find_if(records->begin(), records->end(),
                                     [&](const ScriptHolderOwned& o) { return o.key == key; })
                      : std::vector<ScriptHolderOwned>::iterator();
    if (records && it != records->end()) {
        previous = it->held;
        if (held) {
            it->held = held;
        } else {
            records->erase(it);
            st.ownedCount -= 1;
            if (records->empty()) st.owned.erase(byOwner);
        }
    } else if (held) {
        st.owned[owner].push_back({key, held});
        st.ownedCount += 1;
    }
    // Last: its destruction reports back through jsb_script_holders_forget.
    if (previous) previous->release();
}

Ref* jsb_held_for_owner(Ref* owner, const char* key) {
    if (!owner || !key) return nullptr;
    const ScriptHolderState& st = scriptHolderState();
    auto byOwner = st.owned.find(owner);
    if (byOwner == st.owned.end()) return nullptr;
    for (const ScriptHolderOwned& o : byOwner->second)
        if (o.key == key) return o.held;
    return nullptr;
}

size_t jsb_held_for_owner_count() {
    return scriptHolderState().ownedCount;
}

void jsb_script_holders_forget(Ref* object) {
    ScriptHolderState& st = scriptHolderState();
    auto byOwner = st.owned.find(object);
    if (byOwner != st.owned.end()) {
        // Taken out before the release: a held object's own destruction comes
        // back here.
        std::vector<ScriptHolderOwned> released = std::move(byOwner->second);
        st.owned.erase(byOwner);
        st.ownedCount -= released.size();
        for (ScriptHolderOwned& o : released) o.held->release();
    }
    auto found = st.listenerIndex.find(object);
    if (found == st.listenerIndex.end()) return;
    EventDispatcher* dispatcher = st.listeners[found->second].dispatcher;
    scriptHolderEraseListener(st, found->second);
    if (dispatcher) dispatcher->release();
}

void jsb_script_holders_cleanup() {
    ScriptHolderState& st = scriptHolderState();
    // Taken out first: removing a listener may destroy it, which reports back
    // through jsb_script_holders_forget.
    std::vector<ScriptHolderListener> listeners;
    listeners.swap(st.listeners);
    st.listenerIndex.clear();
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
