#include "engine/3d/Skybox.h"
#include "engine/3d/TextureCube.h"
#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"

namespace mosaic {

using Faces = const std::string&;

void js_mosaic_3d_TextureCube_register(BindingContext& ctx) {
    using C = TextureCube;
    ctx.cls<C>("jsb", "TextureCube")
        .parent<Texture2D>()
        .constructor()
        .method("reloadTexture", &C::reloadTexture)
        .staticMethod("create", &C::create);
}

void js_mosaic_3d_Skybox_register(BindingContext& ctx) {
    using S = Skybox;
    ctx.cls<S>("jsb", "Skybox")
        .parent<Node>()
        .constructor()
        .method("reload", &S::reload)
        .method("init", [](S& s, Faces px, Faces nx, Faces py, Faces ny, Faces pz, Faces nz) {
            return s.init(px, nx, py, ny, pz, nz);
        })
        .method("setTexture", &S::setTexture)
        .staticMethod("create", overloads(
            []() { return S::create(); },
            [](Faces px, Faces nx, Faces py, Faces ny, Faces pz, Faces nz) {
                return S::create(px, nx, py, ny, pz, nz);
            }));
}

}  // namespace mosaic
