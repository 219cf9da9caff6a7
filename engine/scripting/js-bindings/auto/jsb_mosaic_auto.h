#pragma once

#include <jsapi.h>

namespace mosaic {

// The registration callback of the core binding module: finds or creates
// the namespace "cc" and defines every bound core class, parents first.
// The shell hands it to the script host as its first registration callback.
void js_mosaic_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
