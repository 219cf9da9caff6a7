#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The skeletal-animation nodes under "sp", each a table over the binding
// toolkit: sp.Skeleton (a cc.Node) and sp.SkeletonAnimation (an sp.Skeleton).
void js_mosaic_skeletal_SkeletonRenderer_register(BindingContext& ctx);
void js_mosaic_skeletal_SkeletonAnimation_register(BindingContext& ctx);

// Creates (or reuses) global.sp and registers the classes above, parent
// first. Needs the core classes (cc.Node) registered.
void js_mosaic_skeletal_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
