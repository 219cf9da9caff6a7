#pragma once

#include <jsapi.h>

namespace mosaic {

// What the ccui tables cannot say: the margin record of a layout parameter
// as a plain {left, top, right, bottom} object. Runs right after
// js_mosaic_ui_register_all, whose prototypes it extends.
void js_mosaic_ui_register_manual(JSContext* cx, JS::HandleObject global);

bool js_mosaic_LayoutParameter_setMargin(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_LayoutParameter_getMargin(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
