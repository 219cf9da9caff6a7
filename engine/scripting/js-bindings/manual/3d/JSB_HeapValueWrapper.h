#pragma once

#include <jsapi.h>

namespace mosaic {

// One script value kept across an asynchronous operation. An object is
// registered with jsb._root while the wrapper lives (and held as a GC root,
// so a moving GC keeps it current); destroying the wrapper unregisters it,
// bound to a native or not, so nothing stays behind per operation.
class JSB_HeapValueWrapper {
public:
    JSB_HeapValueWrapper(JSContext* cx, JS::HandleValue value);
    ~JSB_HeapValueWrapper();

    JSB_HeapValueWrapper(const JSB_HeapValueWrapper&) = delete;
    JSB_HeapValueWrapper& operator=(const JSB_HeapValueWrapper&) = delete;

    JS::Value get() const { return _value ? _value->get() : JS::UndefinedValue(); }

private:
    JSContext* _cx;
    JS::PersistentRootedValue* _value;
};

}  // namespace mosaic
