#pragma once

#include <jsapi.h>

namespace mosaic {

// The script class "SocketIO": SocketIO.connect(uri) gives a client object
// with send, emit, disconnect, on and tag. A client object lets go of its
// native client when the client is disconnected or its transport closes;
// later calls then raise "Invalid Native Object".
void js_register_SocketIO(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
