#pragma once

namespace mosaic {

class BindingContext;

// cc.ComponentContainer (not constructible by scripts, not reference
// counted), cc.Component (extendable) and cc.ComponentJS (a script-driven
// component, made only through its create function).
void js_mosaic_ComponentContainer_register(BindingContext& ctx);
void js_mosaic_Component_register(BindingContext& ctx);
void js_mosaic_ComponentJS_register(BindingContext& ctx);

}  // namespace mosaic
