#include "engine/scripting/js-bindings/manual/experimental/jsb_mosaic_experimental_video_manual.h"

#include <memory>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "engine/ui/VideoPlayer.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

using experimental::ui::VideoPlayer;

const char* const kVideoManualSource = "engine/scripting/js-bindings/manual/experimental/jsb_mosaic_experimental_video_manual";

}  // namespace

bool jsb_mosaic_experimental_ui_VideoPlayer_addEventListener(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "jsb_mosaic_experimental_ui_VideoPlayer_addEventListener";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject self(cx, args.thisv().isObject() ? &args.thisv().toObject() : nullptr);
    VideoPlayer* player = self ? jsb_proxy_native_as<VideoPlayer>(jsb_get_js_proxy(self)) : nullptr;
    if (!player) return jsb_binding_report(cx, kVideoManualSource, __LINE__, kFunction, "Invalid Native Object");
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    // The listener's this is the player's script object; the wrapper keeps
    // the function reachable from jsb._root while the player holds it.
    auto wrapper = std::make_shared<JSFunctionWrapper>(cx, self, args[0]);
    player->addEventListener([cx, wrapper](Ref* sender, VideoPlayer::EventType event) {
        // A listener made by an earlier host calls nothing.
        if (!wrapper->isLiveIn(cx)) return;
        ScriptingCore* core = ScriptingCore::getInstance();
        JS::RootedObject global(cx, core->getGlobalObject());
        JSAutoRealm realm(cx, global);
        JS::RootedValueArray<2> argv(cx);
        JSObject* senderObject = sender ? js_get_or_create_jsobject<Ref>(cx, sender) : nullptr;
        argv[0].set(JS::ObjectOrNullValue(senderObject));
        argv[1].setInt32(int(event));
        JS::RootedValue rval(cx);
        // A throwing listener is reported there; playback goes on.
        jsbBindingInvokeCallback(cx, *wrapper, argv, &rval);
    });
    args.rval().setUndefined();
    return true;
}

void js_mosaic_experimental_video_register_manual(JSContext* cx, JS::HandleObject global) {
    js_type_class* type = js_get_type_class<VideoPlayer>();
    if (!type) return;
    JS::RootedObject proto(cx, type->proto);
    jsb_define_native(cx, proto, "addEventListener", jsb_mosaic_experimental_ui_VideoPlayer_addEventListener, 1,
                      JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

}  // namespace mosaic
