#include "engine/scripting/js-bindings/manual/ScriptJobQueue.h"

#include <utility>

#include <js/Stack.h>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"

namespace mosaic {

ScriptJobQueue::ScriptJobQueue(JSContext* cx, std::function<void(JSContext*)> report)
    : _cx(cx), _report(std::move(report)), _jobs(cx), _rejected(cx), _rejectedAt(cx) {
    JS::SetJobQueue(cx, this);
    JS::SetPromiseRejectionTrackerCallback(cx, trackRejection, this);
}

ScriptJobQueue::~ScriptJobQueue() {
    JS::SetPromiseRejectionTrackerCallback(_cx, nullptr, nullptr);
    JS::SetJobQueue(_cx, nullptr);
}

JSObject* ScriptJobQueue::getIncumbentGlobal(JSContext* cx) { return JS::CurrentGlobalOrNull(cx); }

bool ScriptJobQueue::enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                                       JS::HandleObject) {
    if (_jobs.append(job)) return true;
    JS_ReportOutOfMemory(cx);
    return false;
}

js::UniquePtr<JS::JobQueue::SavedJobQueue> ScriptJobQueue::saveJobQueue(JSContext* cx) {
    // Only the debugger saves a queue, and the host has none.
    JS_ReportOutOfMemory(cx);
    return nullptr;
}

void ScriptJobQueue::runJobs(JSContext* cx) {
    // Every call the engine makes ends here: most have nothing to do. The
    // jobs' own calls into scripts never get here (ScriptingCore's call depth
    // keeps them out), so a drain is never nested.
    if (_jobs.empty() && _rejected.empty()) return;
    JS::AutoSaveExceptionState saved(cx);
    JS::RootedObject job(cx);
    JS::RootedValue ignored(cx);
    // A job may queue more: the length grows while the loop runs.
    for (size_t i = 0; i < _jobs.length(); ++i) {
        job = _jobs.get()[i];
        _jobs[i].set(nullptr);
        // A reaction job settles its own promise with what its callback
        // threw; a failure here is the host's own (out of memory).
        if (JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &ignored)) continue;
        if (JS_IsExceptionPending(cx))
            _report(cx);
        else
            log("a promise job stopped without an error it could report");
    }
    _jobs.clear();
    reportUnhandledRejections(cx);
}

void ScriptJobQueue::trackRejection(JSContext* cx, bool, JS::HandleObject promise,
                                    JS::PromiseRejectionHandlingState state, void* data) {
    auto* self = static_cast<ScriptJobQueue*>(data);
    if (state == JS::PromiseRejectionHandlingState::Handled) {
        for (size_t i = 0; i < self->_rejected.length(); ++i) {
            if (self->_rejected.get()[i] != promise.get()) continue;
            self->_rejected.erase(self->_rejected.begin() + i);
            self->_rejectedAt.erase(self->_rejectedAt.begin() + i);
            return;
        }
        return;
    }
    // Where the promise is rejected: the code that did it is on the stack now.
    JS::RootedObject stack(cx);
    if (!JS::CaptureCurrentStack(cx, &stack) && JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    if (!self->_rejected.append(promise) || !self->_rejectedAt.append(stack)) {
        if (self->_rejected.length() > self->_rejectedAt.length()) self->_rejected.popBack();
        log("a rejected promise could not be tracked (out of memory): it will not be reported");
    }
}

void ScriptJobQueue::reportUnhandledRejections(JSContext* cx) {
    JS::RootedObject promise(cx);
    JS::RootedObject stack(cx);
    JS::RootedValue reason(cx);
    // Reporting runs script (a reason's toString): more may be added meanwhile.
    while (!_rejected.empty()) {
        promise = _rejected.get()[0];
        stack = _rejectedAt.get()[0];
        _rejected.erase(_rejected.begin());
        _rejectedAt.erase(_rejectedAt.begin());
        reason = JS::GetPromiseResult(promise);
        JS::SetPendingExceptionStack(cx, JS::ExceptionStack(cx, reason, stack));
        _report(cx);
    }
}

}  // namespace mosaic
