#pragma once

#include <jsapi.h>

namespace mosaic {

bool js_mosaic_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCEditBox_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp);

// Adds the hand-written widget methods (layout margins, the edit box's
// delegate) to the prototypes js_mosaic_ui_register_all made: run it after.
void js_mosaic_ui_register_manual(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
