#pragma once

// A colour argument whose four-byte form applies only to an object that has
// an "a". Without one the alpha would read as NaN, truncate to 0 and leave an
// invisible colour, so such an object is a failed conversion here and falls
// to the three-byte (opaque) overload beside it.

#include <js/PropertyAndElement.h>

#include "engine/foundation/Color.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

struct Color4BWithAlphaArg {
    Color4B color;
};

template <>
struct JsbArg<Color4BWithAlphaArg> {
    using Storage = Color4BWithAlphaArg;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (!v.isObject()) return JsbConv::Failed;
        JS::RootedObject obj(c.cx, &v.toObject());
        bool hasAlpha = false;
        if (!JS_HasProperty(c.cx, obj, "a", &hasAlpha)) return JsbConv::Abort;
        if (!hasAlpha) return JsbConv::Failed;
        return jsval_to_cccolor4b(c.cx, v, &out.color) ? JsbConv::Ok : JsbConv::Failed;
    }
    static Storage& pass(Storage& s) { return s; }
};

}  // namespace mosaic
