#pragma once

namespace mosaic {

class BindingContext;

// cc.GLProgram: a shader program made from source text or files, with
// compile-time defines; scripts may construct and extend it.
void js_mosaic_GLProgram_register(BindingContext& ctx);
// cc.ShaderCache: the cache of named programs (the shared one holds the
// built-in programs; one made by `new` starts empty).
void js_mosaic_GLProgramCache_register(BindingContext& ctx);

}  // namespace mosaic
