#pragma once

namespace mosaic {

class BindingContext;

// cc.FileUtils: the engine's file finder and reader (no `new`; reached
// through cc.FileUtils.getInstance()).
void js_mosaic_FileUtils_register(BindingContext& ctx);

}  // namespace mosaic
