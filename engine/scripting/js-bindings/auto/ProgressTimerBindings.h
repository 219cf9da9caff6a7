#pragma once

namespace mosaic {

class BindingContext;

// cc.ProgressTimer: a sprite shown by a percentage, radial or as a bar.
void js_mosaic_ProgressTimer_register(BindingContext& ctx);

}  // namespace mosaic
