#pragma once

#include <jsapi.h>

namespace mosaic {

// player.addEventListener(function (sender, event) {...}): one listener per
// player, called with the player's script object and the event (0 playing,
// 1 paused, 2 stopped, 3 completed).
bool jsb_mosaic_experimental_ui_VideoPlayer_addEventListener(JSContext* cx, unsigned argc, JS::Value* vp);

// Adds addEventListener to ccui.VideoPlayer's prototype; runs after
// js_mosaic_experimental_video_register_all.
void js_mosaic_experimental_video_register_manual(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
