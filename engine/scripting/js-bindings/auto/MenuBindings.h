#pragma once

namespace mosaic {

class BindingContext;

// cc.Menu: a layer of menu items that answers taps.
void js_mosaic_Menu_register(BindingContext& ctx);

}  // namespace mosaic
