/*
 * Registers a drawing node class on the script's cc object and teaches the binding toolkit to turn
 * a script array of points into native box corners. Registration fetches or creates that object,
 * builds the class in one chain, and passes the finished type on to have its prototype marked.
 * When a script calls drawCube, the converter fills its storage from the array and pass lends that
 * storage to the lambda.
 */
#include "shell/Classes/js_DrawNode3D_bindings.h"

#include <js/Array.h>

#include "engine/3d/DrawNode3D.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "shell/Classes/GameBindingMarkers.h"

namespace mosaic {

// The eight corners of drawCube, from an array of exactly eight {x, y, z}.
struct DrawNode3DCorners {
    Vec3 corners[8];
};

template <>
struct JsbArg<DrawNode3DCorners> {
    using Storage = DrawNode3DCorners;
    // Abort is returned where an engine call failed or an error was reported here, Failed where
    // the value merely has the wrong shape. An array of seven points therefore aborts with the
    // length message, while a number or a plain object gives Failed.
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        bool isArray = false;
        if (!v.isObject()) return JsbConv::Failed;
        JS::RootedObject list(c.cx, &v.toObject());
        uint32_t length = 0;
        if (!JS::IsArrayObject(c.cx, list, &isArray)) return JsbConv::Abort;
        if (!isArray) return JsbConv::Failed;
        if (!JS::GetArrayLength(c.cx, list, &length)) return JsbConv::Abort;
        if (length != 8) {
            JS_ReportErrorUTF8(c.cx, "array length error: %u, was expecting 8", length);
            return JsbConv::Abort;
        }
        // Rooted because reading an element can run script code or allocate, and either may
        // trigger a collection.
        JS::RootedValue element(c.cx);
        for (uint32_t i = 0; i < 8; ++i) {
            if (!JS_GetElement(c.cx, list, i, &element)) return JsbConv::Abort;
            if (!jsval_to_vec3(c.cx, element, &out.corners[i])) return JsbConv::Failed;
        }
        return JsbConv::Ok;
    }
    static DrawNode3DCorners& pass(Storage& s) { return s; }
};

namespace {

const BindingModule kDrawNode3DModule = {"js_mosaic_", "Classes/js_DrawNode3D_bindings", "mosaic::"};

}  // namespace

void js_register_DrawNode3D(JSContext* cx, JS::HandleObject global) {
    using D = DrawNode3D;
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "cc", &ns);
    BindingContext ctx(cx, global, kDrawNode3DModule);
    // `new` gives a node ready to draw: init runs at once.
    js_type_class* type = ctx.cls<D>("cc", "DrawNode3D")
        .parent<Node>()
        .constructor([]() -> D* {
            // The nothrow form yields null when memory runs out, so init is guarded.
            D* node = new (std::nothrow) JsbDefaultMade<D>();
            if (node) node->init();
            return node;
        })
        .method("getBlendFunc", [](D& d) { return d.getBlendFunc(); })
        .method("setBlendFunc", &D::setBlendFunc)
        .method("drawLine", &D::drawLine)
        .method("clear", &D::clear)
        .method("onDraw", &D::onDraw)
        .method("init", &D::init)
        .method("drawCube", [](D& d, DrawNode3DCorners& box, const Color4F& color) { d.drawCube(box.corners, color); })
        .finish();
    gameBindingMarkPrototype(cx, type);
}

}  // namespace mosaic
