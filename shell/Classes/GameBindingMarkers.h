#pragma once

#include <jsapi.h>

namespace mosaic {

struct js_type_class;

// The game's own bound classes mark their prototypes differently from the
// engine's: no "_className" and no "__is_ref", and "__nativeObj" as a
// read-only accessor that always answers true.
void gameBindingMarkPrototype(JSContext* cx, js_type_class* type);

}  // namespace mosaic
