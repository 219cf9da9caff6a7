#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The 3D particle systems under "jsb", each a table over the binding
// toolkit: jsb.ParticleSystem3D (a cc.Node) and jsb.PUParticleSystem3D (a
// jsb.ParticleSystem3D).
void js_mosaic_3d_extension_ParticleSystem3D_register(BindingContext& ctx);
void js_mosaic_3d_extension_PUParticleSystem3D_register(BindingContext& ctx);

// Creates (or reuses) global.jsb and registers the classes above, parent
// first. Needs the core classes (cc.Node) registered.
void js_mosaic_3d_extension_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
