#pragma once

namespace mosaic {

class BindingContext;

// cc.LabelAtlas (character-map text on an atlas node) and cc.LabelBMFont
// (a node around a bitmap-font label).
void js_mosaic_LabelAtlas_register(BindingContext& ctx);
void js_mosaic_LabelBMFont_register(BindingContext& ctx);

}  // namespace mosaic
