#pragma once

namespace mosaic {

class BindingContext;

// cc.Scene: the root of a running tree, with its default camera.
void js_mosaic_Scene_register(BindingContext& ctx);

}  // namespace mosaic
