#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The builder reader and its animation manager under "cc", each a table over
// the binding toolkit: cc.BuilderAnimationManager and cc._Reader.
void js_mosaic_builder_CCBAnimationManager_register(BindingContext& ctx);
void js_mosaic_builder_CCBReader_register(BindingContext& ctx);

// Creates (or reuses) global.cc and registers the two classes. The
// hand-written builder registration adds to their prototypes: run it after.
void js_mosaic_builder_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
