#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The audio-engine module: jsb.AudioProfile (a play-limit record scripts
// may construct) and jsb.AudioEngine (the id-based engine, statics only),
// under the names js_mosaic_audioengine_*.
//
// The module's registration callback: gets or makes "jsb" on the global
// object, then registers the profile and the engine, in that order. The
// shell hands it to the host as the last of its registrations.
void js_mosaic_audioengine_register_all(JSContext* cx, JS::HandleObject global);

void js_mosaic_audioengine_AudioProfile_register(BindingContext& ctx);
void js_mosaic_audioengine_AudioEngine_register(BindingContext& ctx);

}  // namespace mosaic
