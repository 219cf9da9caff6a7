#pragma once

namespace mosaic {

class BindingContext;

// cc.Label: the text node (system, TrueType, bitmap and character-map
// fonts). createWithTTF and setTTFConfig come with the hand-written
// registration.
void js_mosaic_Label_register(BindingContext& ctx);

}  // namespace mosaic
