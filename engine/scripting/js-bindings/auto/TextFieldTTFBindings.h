#pragma once

namespace mosaic {

class BindingContext;

// cc.TextFieldTTF: the editable text field, a cc.Label.
void js_mosaic_TextFieldTTF_register(BindingContext& ctx);

}  // namespace mosaic
