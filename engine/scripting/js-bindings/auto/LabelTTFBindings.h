#pragma once

namespace mosaic {

class BindingContext;

// cc.LabelTTF: a system-font text node described by a font definition.
void js_mosaic_LabelTTF_register(BindingContext& ctx);

}  // namespace mosaic
