#pragma once

#include <jsapi.h>

namespace mosaic {

// cc.Effect3DOutline (an outline effect) and cc.EffectSprite3D (a
// jsb.Sprite3D drawn with ordered effects). A registration callback of the
// shell, after the 3D module's.
void js_register_Effect3D(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
