/*
 * Exposes the native video player to script as ccui.VideoPlayer. The entry point makes sure the
 * ccui object exists, builds a BindingContext from the module record, and hands it to the class
 * function, which lists the script names beside the native members they call. Most entries are
 * plain member pointers, so a changed native signature also changes what script has to pass.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_video_auto.h"

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/ui/VideoPlayer.h"

namespace mosaic {

namespace {

const BindingModule kJsbVideoModule = {"js_mosaic_experimental_video_",
                                       "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_video_auto",
                                       "mosaic::experimental::ui::"};

}  // namespace

void js_mosaic_experimental_video_VideoPlayer_register(BindingContext& ctx) {
    using V = experimental::ui::VideoPlayer;
    // No extend and no "ctor": script subclasses of the player are not made.
    ctx.cls<V>("ccui", "VideoPlayer")
        .parent<ui::Widget>()
        .constructor()
        .method("getFileName", &V::getFileName)
        .method("getURL", &V::getURL)
        .method("play", &V::play)
        .method("setKeepAspectRatioEnabled", &V::setKeepAspectRatioEnabled)
        .method("stop", &V::stop)
        .method("setFullScreenEnabled", &V::setFullScreenEnabled)
        .method("setFileName", &V::setFileName)
        .method("setURL", &V::setURL)
        .method("isKeepAspectRatioEnabled", &V::isKeepAspectRatioEnabled)
        .method("onPlayEvent", &V::onPlayEvent)
        .method("isFullScreenEnabled", &V::isFullScreenEnabled)
        .method("isPlaying", &V::isPlaying)
        .method("seekTo", &V::seekTo)
        .staticMethod("create", [] { return V::create(); });
}

void js_mosaic_experimental_video_register_all(JSContext* cx, JS::HandleObject global) {
    // Rooted because creating the namespace object can trigger a garbage collection. The handle
    // isn't read again: the call matters for its effect on global, and the class table names
    // "ccui" itself.
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "ccui", &ns);
    BindingContext ctx(cx, global, kJsbVideoModule);
    js_mosaic_experimental_video_VideoPlayer_register(ctx);
}

}  // namespace mosaic
