#pragma once

namespace mosaic {

class BindingContext;

// cc.AudioEngine: the simple audio engine singleton (background music and
// effects by id), reached through getInstance and never constructed.
void js_mosaic_SimpleAudioEngine_register(BindingContext& ctx);

}  // namespace mosaic
