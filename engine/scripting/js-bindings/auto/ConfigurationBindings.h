#pragma once

namespace mosaic {

class BindingContext;

// cc.Configuration: the engine's configuration singleton (no `new`; reached
// through cc.Configuration.getInstance()).
void js_mosaic_Configuration_register(BindingContext& ctx);

}  // namespace mosaic
