#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// ccui.VideoPlayer over mosaic::experimental::ui::VideoPlayer.
void js_mosaic_experimental_video_VideoPlayer_register(BindingContext& ctx);

// Fetches (or makes) global.ccui and registers the video player there. Needs
// ccui.Widget registered first.
void js_mosaic_experimental_video_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
