#pragma once

// The registration callback of the "gl" namespace and of cc.GLNode.

#include <jsapi.h>

namespace mosaic {

void JSB_gl_register_all(JSContext* cx, JS::HandleObject global);
void js_mosaic_GLNode_register(JSContext* cx, JS::HandleObject cc);

}  // namespace mosaic
