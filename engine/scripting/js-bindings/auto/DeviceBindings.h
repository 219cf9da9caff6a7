#pragma once

namespace mosaic {

class BindingContext;

// cc.Device: static device services only; `new` raises an error.
void js_mosaic_Device_register(BindingContext& ctx);

}  // namespace mosaic
