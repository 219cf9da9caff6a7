#pragma once

namespace mosaic {

class BindingContext;

// cc.Image: an image file loaded into memory, inspected and saved.
void js_mosaic_Image_register(BindingContext& ctx);

}  // namespace mosaic
