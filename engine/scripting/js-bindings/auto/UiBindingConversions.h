#pragma once

// Conversions only the widget bindings need: the {type, file, plist}
// answer of the image widgets and the hit-point slot of hitTest.

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Widget.h"

namespace mosaic {

JS::Value resourcedata_to_jsval(JSContext* cx, const ResourceData& data);

template <>
struct JsbRet<ResourceData> : JsbRetByRef<ResourceData, resourcedata_to_jsval> {};

// hitTest's third parameter is a native out-pointer that no script value
// can stand for: only null and undefined pass. A bound object is a failed
// conversion (its native is never read as a Vec3); an object without a
// native is reported as for any pointer argument.
struct UiBindingsNoHitPoint {};

template <>
struct JsbArg<UiBindingsNoHitPoint> {
    using Storage = UiBindingsNoHitPoint;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage&) {
        if (v.isNullOrUndefined()) return JsbConv::Ok;
        if (v.isObject()) {
            js_proxy* p = jsb_get_js_proxy(&v.toObject());
            if (!p || !p->native) {
                jsbBindingReportNoNative(c, v);
                return JsbConv::Abort;
            }
        }
        return JsbConv::Failed;
    }
    static UiBindingsNoHitPoint pass(Storage& s) { return s; }
};

}  // namespace mosaic
