#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"

#include <memory>

#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

const BindingModule kJsb3DModule = {"js_mosaic_3d_", "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto",
                                    "mosaic::"};

}  // namespace

void jsb_3d_unbind_before_delete(void* native) {
    js_proxy* p = native ? jsb_get_native_proxy(native) : nullptr;
    if (!p) return;
    // A script-made native sits in slot 1 for the finalizer: clear it.
    if (JSObject* obj = p->scriptObject.get(); obj && jsb_is_binding_class(JS::GetClass(obj)))
        JS::SetReservedSlot(obj, 1, JS::UndefinedValue());
    jsb_remove_proxy(p);
}

JS::Value JsbRet<Bundle3DOwned>::to(JSContext* cx, const Bundle3DOwned& v, const JsbMethodInfo*) {
    // Deleted here until the object's slot holds it, however this ends (its
    // object's record may run out of memory).
    auto unbindAndDestroy = [](Bundle3D* bundle) {
        jsb_3d_unbind_before_delete(bundle);
        Bundle3D::destroyBundle(bundle);
    };
    std::unique_ptr<Bundle3D, decltype(unbindAndDestroy)> bundle(v.bundle, unbindAndDestroy);
    if (!bundle) return JS::NullValue();
    // Unrooted, as `new jsb.Bundle3D()` makes one: a bundle the script lets
    // go of without destroying it goes with its object.
    js_type_class* typeClass = js_get_type_class<Bundle3D>();
    if (!typeClass || !typeClass->jsclass) return JS::NullValue();
    JS::RootedObject proto(cx, typeClass->proto);
    JS::RootedObject obj(cx, JS_NewObjectWithGivenProto(cx, typeClass->jsclass, proto));
    if (!obj || !jsb_new_proxy_typed(bundle.get(), false, &typeid(Bundle3D), obj))
        return JS::NullValue();
    JS::SetReservedSlot(obj, 1, JS::PrivateValue(bundle.release()));
    return JS::ObjectValue(*obj);
}

void js_mosaic_3d_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "jsb", &ns);
    BindingContext ctx(cx, global, kJsb3DModule);
    js_mosaic_3d_Animate3D_register(ctx);
    js_mosaic_3d_Sprite3D_register(ctx);
    js_mosaic_3d_AttachNode_register(ctx);
    js_mosaic_3d_TextureCube_register(ctx);
    js_mosaic_3d_Sprite3DCache_register(ctx);
    js_mosaic_3d_Terrain_register(ctx);
    js_mosaic_3d_Skybox_register(ctx);
    js_mosaic_3d_Bundle3D_register(ctx);
    js_mosaic_3d_Skeleton3D_register(ctx);
    js_mosaic_3d_BillBoard_register(ctx);
    js_mosaic_3d_Animation3D_register(ctx);
    js_mosaic_3d_Mesh_register(ctx);
    js_mosaic_3d_Bone3D_register(ctx);
    js_mosaic_3d_MeshSkin_register(ctx);
}

}  // namespace mosaic
