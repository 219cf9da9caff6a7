#pragma once

// The static "create" of the five script listener classes whose callbacks
// are methods of the listener's own script object:
//   var l = cc.EventListenerTouchOneByOne.create();
//   l.onTouchBegan = function (touch, event) { return true; };
//   cc.eventManager.addListener(l, node);
// Each native callback slot gets a forwarder that finds the listener's
// script object through its proxy at every event and calls the method of
// the fixed name (a missing method is not called). Keyboard methods are
// "_onKeyPressed"/"_onKeyReleased".
//
// The class tables of the listeners belong to the listener bindings; after
// they are registered, js_mosaic_register_event_listener_creates attaches
// these five functions to the class objects cc.EventListenerTouchOneByOne,
// cc.EventListenerTouchAllAtOnce, cc.EventListenerMouse,
// cc.EventListenerKeyboard and cc.EventListenerFocus (each with 0 formal
// arguments, read-only and permanent). A class object that is missing is
// created as a plain object so the function is still reachable.

#include <jsapi.h>

namespace mosaic {

bool js_EventListenerTouchOneByOne_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_EventListenerTouchAllAtOnce_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_EventListenerMouse_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_EventListenerKeyboard_create(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_EventListenerFocus_create(JSContext* cx, unsigned argc, JS::Value* vp);

// A registration function (sc_register_sth form).
void js_mosaic_register_event_listener_creates(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
