#pragma once

namespace mosaic {

class BindingContext;

// cc.MotionStreak (a fading ribbon behind a moving node) and cc.NodeGrid
// (the node that grid actions draw through).
void js_mosaic_MotionStreak_register(BindingContext& ctx);
void js_mosaic_NodeGrid_register(BindingContext& ctx);

}  // namespace mosaic
