#pragma once

namespace mosaic {

class BindingContext;

// cc.Properties: the reader of property files (no `new`; trees come from
// cc.Properties.createNonRefCounted and stay for the rest of the run).
void js_mosaic_Properties_register(BindingContext& ctx);

}  // namespace mosaic
