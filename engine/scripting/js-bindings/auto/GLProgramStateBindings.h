#pragma once

namespace mosaic {

class BindingContext;

// cc.GLProgramState: the uniform values, textures, callbacks and attribute
// settings a node draws its program with. Scripts get one from the statics,
// clone and other classes' getters, never from `new`.
void js_mosaic_GLProgramState_register(BindingContext& ctx);

}  // namespace mosaic
