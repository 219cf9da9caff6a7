#pragma once

namespace mosaic {

class BindingContext;

// cc.Director: the single director (scene stack, frame loop, matrix
// stacks and the engine objects it owns), reached through getInstance.
void js_mosaic_Director_register(BindingContext& ctx);

}  // namespace mosaic
