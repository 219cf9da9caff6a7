/*
 * Registers an outline effect class and a sprite class that takes effects, both on the script's cc
 * object. The sprite's constructor doesn't receive its parameters one by one: a converter looks at
 * the whole call, records the argument count and up to two paths, and the constructor lambda
 * decides from that count what to load. Both prototypes are marked once their classes are
 * finished, and the sprite's script constructor then gets its declared length.
 */
#include "shell/Classes/js_Effect3D_bindings.h"

#include "engine/3d/Effect3DOutline.h"
#include "engine/3d/EffectSprite3D.h"
#include "engine/scripting/js-bindings/auto/UiBindingArgs.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "shell/Classes/GameBindingMarkers.h"

namespace mosaic {

// The arguments of `new cc.EffectSprite3D`: with one or two, a model path
// and a texture path; a path that does not convert stays empty.
struct EffectSprite3DFiles {
    unsigned count = 0;
    std::string model;
    std::string texture;
};

template <>
struct JsbArg<EffectSprite3DFiles> {
    using Storage = EffectSprite3DFiles;
    // The value handed in is ignored in favour of the full argument list. With no arguments or
    // with three, neither path is read and the sprite is made without loading anything.
    static JsbConv from(JsbCallContext& c, JS::HandleValue, Storage& out) {
        out.count = c.args.length();
        if (out.count == 1 || out.count == 2) {
            if (!jsval_to_std_string(c.cx, c.args[0], &out.model)) out.model.clear();
            if (out.count == 2 && !jsval_to_std_string(c.cx, c.args[1], &out.texture)) out.texture.clear();
        }
        // A failed conversion that left no exception is tolerated and yields an empty path; one
        // that raised an exception must stop the call, or the script's error would be pending
        // while native code went on.
        return JS_IsExceptionPending(c.cx) ? JsbConv::Abort : JsbConv::Ok;
    }
    static const EffectSprite3DFiles& pass(Storage& s) { return s; }
};

namespace {

const BindingModule kEffect3DModule = {"js_mosaic_", "Classes/js_Effect3D_bindings", ""};

}  // namespace

void js_register_Effect3D(JSContext* cx, JS::HandleObject global) {
    using O = Effect3DOutline;
    using S = EffectSprite3D;
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "cc", &ns);
    BindingContext ctx(cx, global, kEffect3DModule);
    js_type_class* outline = ctx.cls<O>("cc", "Effect3DOutline")
        .constructor()
        .method("setOutlineWidth", &O::setOutlineWidth)
        .method("setOutlineColor", &O::setOutlineColor)
        .staticMethod("create", &O::create)
        .finish();
    gameBindingMarkPrototype(cx, outline);

    // The results of initWithFile and setTexture are not examined: a model
    // that does not load gives a sprite without one.
    js_type_class* sprite = ctx.cls<S>("cc", "EffectSprite3D")
        .parent<Sprite3D>()
        .constructor([](const EffectSprite3DFiles& files) -> S* {
            S* made = new (std::nothrow) JsbDefaultMade<S>();
            if (!made) return nullptr;
            // Tests the argument count, not the text, so initWithFile runs even when the model
            // path came out empty.
            if (files.count == 1 || files.count == 2) made->initWithFile(files.model);
            if (files.count == 2) made->setTexture(files.texture);
            return made;
        })
        .method("setEffect3D", [](S& s, const UiBoundObject<Effect3D>& e) { s.setEffect3D(e.native); })
        .method("addEffect", [](S& s, const UiBoundObject<Effect3D>& e, ssize_t order) { s.addEffect(e.native, order); })
        .staticMethod("createFromObjFileAndTexture", &S::createFromObjFileAndTexture)
        .staticMethod("create", &S::create)
        .finish();
    gameBindingMarkPrototype(cx, sprite);
    // `new cc.EffectSprite3D(model)`: the constructor declares its model.
    if (sprite) {
        JS::RootedObject proto(cx, sprite->proto);
        // The constructor is reached through the prototype, since the type is used here only for
        // its proto.
        JS::RootedObject ctor(cx, JS_GetConstructor(cx, proto));
        if (ctor) JS_DefineProperty(cx, ctor, "length", 1, JSPROP_READONLY);
    }
}

}  // namespace mosaic
