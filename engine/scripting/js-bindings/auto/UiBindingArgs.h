#pragma once

// Argument kinds of the layout component, tab and scroll-bar bindings that
// the toolkit's defaults do not cover.

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// A point read as {x, y} that keeps NaN components (positions and anchors
// pass them on; percentages go through Vec2, which refuses them).
struct UiPointArg {
    Vec2 value;
};

template <>
struct JsbArg<UiPointArg> {
    using Storage = UiPointArg;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        return jsval_to_ccpoint(c.cx, v, &out.value) ? JsbConv::Ok : JsbConv::Failed;
    }
    static const UiPointArg& pass(Storage& s) { return s; }
};

// A bound object of class E that the native call cannot do without: null
// is a failed conversion ("Error processing arguments"); an object without
// a native and one of another class are treated as for any pointer.
template <class E>
struct UiBoundObject {
    E* native = nullptr;
};

template <class E>
struct JsbArg<UiBoundObject<E>> {
    using Storage = UiBoundObject<E>;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (!v.isObject()) return JsbConv::Failed;
        return JsbArg<E*>::from(c, v, out.native);
    }
    static const UiBoundObject<E>& pass(Storage& s) { return s; }
};

}  // namespace mosaic
