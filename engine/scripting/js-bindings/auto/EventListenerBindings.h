#pragma once

namespace mosaic {

class BindingContext;

// The event kinds scripts make or receive (cc.EventAcceleration,
// cc.EventCustom, cc.EventFocus, cc.EventMouse: after cc.Event), the
// listener kinds (cc.EventListener first, then its seven subclasses) and
// cc.EventDispatcher.
void js_mosaic_EventAcceleration_register(BindingContext& ctx);
void js_mosaic_EventCustom_register(BindingContext& ctx);
void js_mosaic_EventListener_register(BindingContext& ctx);
void js_mosaic_EventDispatcher_register(BindingContext& ctx);
void js_mosaic_EventFocus_register(BindingContext& ctx);
void js_mosaic_EventListenerAcceleration_register(BindingContext& ctx);
void js_mosaic_EventListenerCustom_register(BindingContext& ctx);
void js_mosaic_EventListenerFocus_register(BindingContext& ctx);
void js_mosaic_EventListenerKeyboard_register(BindingContext& ctx);
void js_mosaic_EventMouse_register(BindingContext& ctx);
void js_mosaic_EventListenerMouse_register(BindingContext& ctx);
void js_mosaic_EventListenerTouchOneByOne_register(BindingContext& ctx);
void js_mosaic_EventListenerTouchAllAtOnce_register(BindingContext& ctx);

}  // namespace mosaic
