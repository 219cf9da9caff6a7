#pragma once

#include <jsapi.h>

namespace mosaic {

// The script class "WebSocket": constructed with a URL and optional
// protocols; send, close, readyState, and the script object's own onopen,
// onmessage, onerror and onclose functions.
void js_register_WebSocket(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
