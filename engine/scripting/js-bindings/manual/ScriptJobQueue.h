#pragma once

#include <functional>

#include <js/GCVector.h>
#include <js/Promise.h>
#include <js/RootingAPI.h>

namespace mosaic {

// The host's promise job queue: then-callbacks and async continuations wait
// here until the engine's outermost call into scripts returns and drains it.
// Rejections no handler took by the end of a drain are reported then, once
// each; one that gets a handler within the same drain is not. Installed on
// its context while it lives; destroying it drops whatever is still queued.
class ScriptJobQueue : public JS::JobQueue {
public:
    // `report` reports and clears the context's pending exception.
    ScriptJobQueue(JSContext* cx, std::function<void(JSContext*)> report);
    ~ScriptJobQueue() override;
    ScriptJobQueue(const ScriptJobQueue&) = delete;
    ScriptJobQueue& operator=(const ScriptJobQueue&) = delete;

    JSObject* getIncumbentGlobal(JSContext* cx) override;
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    // Runs every job, those the jobs queue included, then reports the
    // rejections still unhandled. A pending exception is kept aside.
    void runJobs(JSContext* cx) override;
    bool empty() const override { return _jobs.empty(); }

private:
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override;
    static void trackRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                               JS::PromiseRejectionHandlingState state, void* data);
    void reportUnhandledRejections(JSContext* cx);

    using ObjectVector = JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>;
    JSContext* _cx;
    std::function<void(JSContext*)> _report;
    JS::PersistentRooted<ObjectVector> _jobs;
    // Rejected promises without a handler, and beside each the stack where
    // it was rejected (for a reason that carries no stack of its own).
    JS::PersistentRooted<ObjectVector> _rejected;
    JS::PersistentRooted<ObjectVector> _rejectedAt;
};

}  // namespace mosaic
