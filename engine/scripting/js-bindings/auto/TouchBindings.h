#pragma once

namespace mosaic {

class BindingContext;

// cc.Touch: one finger, its locations in view and design units.
void js_mosaic_Touch_register(BindingContext& ctx);

}  // namespace mosaic
