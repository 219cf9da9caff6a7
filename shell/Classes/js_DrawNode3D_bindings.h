#pragma once

#include <jsapi.h>

namespace mosaic {

// cc.DrawNode3D, a cc.Node that draws 3D lines and boxes. A registration
// callback of the shell, after the core and 3D modules.
void js_register_DrawNode3D(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
