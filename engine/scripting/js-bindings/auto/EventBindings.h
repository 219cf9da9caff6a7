#pragma once

namespace mosaic {

class BindingContext;

// cc.Event (constructed with its type) and cc.EventTouch.
void js_mosaic_Event_register(BindingContext& ctx);
void js_mosaic_EventTouch_register(BindingContext& ctx);

}  // namespace mosaic
