#include "engine/scripting/js-bindings/manual/opengl/GLNode.h"

#include "engine/foundation/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/opengl/ScriptGLState.h"

namespace mosaic {

void GLNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _customCommand.init(_globalZOrder);
    Mat4 copy = transform;
    _customCommand.func = [this, copy, flags]() mutable { callScriptDraw(copy, flags); };
    renderer->addCommand(&_customCommand);
}

void GLNode::callScriptDraw(Mat4& transform, uint32_t) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    JSAutoRealm realm(cx, core->getGlobalObject());
    js_type_class* typeClass = js_get_type_from_native<GLNode>(this);
    JS::RootedObject obj(cx, jsb_ref_get_or_create_jsobject(cx, this, typeClass, "mosaic::GLNode"));
    if (!obj) return;
    bool hasDraw = false;
    if (!JS_HasProperty(cx, obj, "draw", &hasDraw)) {
        core->reportPendingException(cx);
        return;
    }
    if (!hasDraw) return;
    JS::RootedValue fn(cx);
    if (!JS_GetProperty(cx, obj, "draw", &fn)) {
        core->reportPendingException(cx);
        return;
    }
    // cc.Node's own bound "draw" would queue this node again: only a
    // script's function draws.
    if (js_type_class* nodeClass = js_get_type_class<Node>()) {
        JS::RootedObject nodeProto(cx, nodeClass->proto);
        JS::RootedValue nodeDraw(cx);
        if (nodeProto && !JS_GetProperty(cx, nodeProto, "draw", &nodeDraw)) {
            core->reportPendingException(cx);
            return;
        }
        if (nodeDraw.isObject() && fn.isObject() && &nodeDraw.toObject() == &fn.toObject()) return;
    }
    Director* director = Director::getInstance();
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    {
        ScriptGLState state;
        JS::RootedValue self(cx, JS::ObjectValue(*obj));
        core->callScriptFunction(cx, self, fn, JS::HandleValueArray::empty());
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

}  // namespace mosaic
