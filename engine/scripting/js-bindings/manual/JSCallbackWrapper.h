#pragma once

// A reference-counted holder of a script function, the `this` of its call
// and one extra value: the base of every native holder of a script callback
// (schedule wrappers, action callbacks, animation callbacks).
//
//   auto* w = new (std::nothrow) JSCallbackWrapper();       // owner: jsb._root
//   // or JSCallbackWrapper(ownerValue) to tie the references to an object
//   w->setJSCallbackFunc(args.get(0));
//   w->setJSCallbackThis(thisValue);
//   ...
//   JS::RootedValue fn(cx, w->getJSCallbackFunc());        // root at once
//
// The setters record owner -> value with js_add_object_reference (the
// start-up scripts' registry) and the destructor removes those records. The
// values themselves are traced by the host (the GC moves objects), so a
// wrapper's values are always current. When the host is cleaned up every
// wrapper that still exists lets go of its values without calling into the
// dying runtime: afterwards its getters answer undefined.
//
// Main thread only.

#include <cstddef>

#include <jsapi.h>

#include "engine/foundation/Ref.h"

namespace mosaic {

class JSCallbackWrapper : public Ref {
public:
    // Owner: the object at "jsb._root" (created when missing); undefined
    // when the host is not running.
    JSCallbackWrapper();
    explicit JSCallbackWrapper(JS::HandleValue owner);
    ~JSCallbackWrapper() override;

    JSCallbackWrapper(const JSCallbackWrapper&) = delete;
    JSCallbackWrapper& operator=(const JSCallbackWrapper&) = delete;

    // Drops the owner's record of the current value (if any), records the
    // new one; undefined or null clear the field.
    void setJSCallbackFunc(JS::HandleValue callback);
    void setJSCallbackThis(JS::HandleValue thisObj);
    void setJSExtraData(JS::HandleValue data);

    JS::Value getJSCallbackFunc() const { return _jsCallback.get(); }
    JS::Value getJSCallbackThis() const { return _jsThisObj.get(); }
    JS::Value getJSExtraData() const { return _extraData.get(); }
    JS::Value getOwner() const { return _owner.get(); }

    // Live wrappers (diagnostics and leak checks in tests).
    static size_t getLiveCount();
    // Host cleanup: every live wrapper forgets its values, no script call.
    static void detachAllFromRuntime();
    // Traces the values of every live wrapper (the host's root tracer).
    static void traceAll(JSTracer* trc);

protected:
    void detachFromRuntime();
    void setField(JS::Heap<JS::Value>& field, JS::HandleValue value);

    JS::Heap<JS::Value> _owner;
    JS::Heap<JS::Value> _jsCallback;
    JS::Heap<JS::Value> _jsThisObj;
    JS::Heap<JS::Value> _extraData;
};

}  // namespace mosaic
