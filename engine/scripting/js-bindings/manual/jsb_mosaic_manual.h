#pragma once

#include <jsapi.h>

namespace mosaic {

// The registration callback that completes the core classes with the
// hand-written functions (variadic arguments, script callbacks, point and
// matrix helpers), the hand-registered classes and console. The shell adds
// it right after js_mosaic_register_all, whose classes it extends.
void register_mosaic_js_core(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
