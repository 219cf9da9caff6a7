/*
 * Lets a script save a render texture to a file, choosing the engine overload by the argument
 * count and by whether the second argument converts to an integer format. A script function given
 * last is wrapped in an engine callback that can outlive the call and enters the script's realm
 * again when it runs. Arguments that fit no overload end in one count error, unless a conversion
 * left an exception of its own, which is kept.
 */
#include "engine/scripting/js-bindings/manual/mosaic_specifics_render_texture.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// The engine's save callback over a script function: called with the
// render texture's script object and the written file's full path, with the
// creating call's `this` as receiver.
RenderTexture::SaveCallback renderTextureSaveCallback(JSContext* cx, JS::HandleObject self, JS::HandleValue fn,
                                                      JS::HandleValue owner) {
    // Both call sites pass the same object as self and as owner. Copies of the callback share this
    // one wrapper, which goes away with the last of them.
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, self, fn, owner);
    return [cx, wrapper](RenderTexture* texture, const std::string& path) {
        // The host that made the function may be gone (a restart).
        if (!wrapper->isLiveIn(cx)) return;
        ScriptingCore* core = ScriptingCore::getInstance();
        // The engine may run the callback with no script call active, so the global's realm is
        // entered before any object or string is made.
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        // Rooted so that the texture's object survives while the path string is made. A null
        // texture stays a null first argument.
        JS::RootedValueArray<2> argv(cx);
        argv[0].set(JS::NullValue());
        if (texture) argv[0].set(JS::ObjectOrNullValue(js_get_or_create_jsobject<RenderTexture>(cx, texture)));
        argv[1].set(std_string_to_jsval(cx, path));
        JS::RootedValue rval(cx);
        jsbBindingInvokeCallback(cx, *wrapper, argv, &rval);
    };
}

bool renderTextureSaveFormat(JSContext* cx, JS::HandleValue v, Image::Format* out) {
    int32_t n = 0;
    // On failure the output is left alone, so the caller's default of PNG stands.
    if (!jsval_to_int32(cx, v, &n)) return false;
    *out = static_cast<Image::Format>(n);
    return true;
}

// Null is not an object to isObject, so toObject is reached only with a real one.
bool renderTextureSaveIsFunction(JS::HandleValue v) { return v.isObject() && JS::IsCallable(&v.toObject()); }

}  // namespace

bool js_mosaic_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_RenderTexture_saveToFile";
    RenderTexture* texture = specifics::self<RenderTexture>(args);
    if (!texture) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    JS::RootedObject self(cx, &args.thisv().toObject());

    std::string name;
    if (argc >= 1 && argc <= 4 && jsval_to_std_string(cx, args[0], &name)) {
        // A failed integer conversion may leave an exception of its own (a
        // throwing valueOf): that one stops the call.
        Image::Format format = Image::Format::PNG;
        // Converted once, ahead of the switch, because the conversion can run script code. Failure
        // without an exception just means the second argument is no format.
        const bool hasFormat = argc >= 2 && renderTextureSaveFormat(cx, args[1], &format);
        if (JS_IsExceptionPending(cx)) return false;
        bool ok = false;
        bool taken = true;
        switch (argc) {
            case 1:
                ok = texture->saveToFile(name, true);
                break;
            case 2:
                ok = hasFormat ? texture->saveToFile(name, format, true) : texture->saveToFile(name, JS::ToBoolean(args[1]));
                break;
            case 3:
                // After a format the third argument is always the alpha flag: a function there
                // counts as true and is not called back. Without a format the second argument is
                // the flag and the third may be the callback.
                if (hasFormat) {
                    ok = texture->saveToFile(name, format, JS::ToBoolean(args[2]));
                } else {
                    // A third argument that is no function registers no callback.
                    RenderTexture::SaveCallback callback;
                    if (renderTextureSaveIsFunction(args[2]))
                        callback = renderTextureSaveCallback(cx, self, args[2], args.thisv());
                    ok = texture->saveToFile(name, JS::ToBoolean(args[1]), callback);
                }
                break;
            case 4:
                if (hasFormat) {
                    RenderTexture::SaveCallback callback;
                    if (renderTextureSaveIsFunction(args[3]))
                        callback = renderTextureSaveCallback(cx, self, args[3], args.thisv());
                    ok = texture->saveToFile(name, format, JS::ToBoolean(args[2]), callback);
                } else {
                    // Four arguments need a format in second place; otherwise nothing is saved and
                    // the count error below is raised.
                    taken = false;
                }
                break;
            default:
                taken = false;
                break;
        }
        if (taken) {
            // A save the engine reports as failed is a false result, not an exception.
            args.rval().setBoolean(ok);
            return true;
        }
    }
    if (JS_IsExceptionPending(cx)) return false;
    args.rval().setBoolean(false);
    return jsb_binding_count_error_short(cx, function);
}

}  // namespace mosaic
