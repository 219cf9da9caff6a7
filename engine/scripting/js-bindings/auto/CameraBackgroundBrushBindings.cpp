#include "engine/scripting/js-bindings/auto/CameraBackgroundBrushBindings.h"

#include <string>

#include "engine/foundation/Color.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBackgroundBrush.h"
#include "engine/scene/CameraBackgroundSkyBoxBrush.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_CameraBackgroundBrush_register(BindingContext& ctx) {
    using Brush = CameraBackgroundBrush;
    using Path = const std::string&;
    // The makers answer the base class: the script class comes from the
    // brush's own type.
    ctx.cls<Brush>("cc", "CameraBackgroundBrush")
        .constructor()
        .method("getBrushType", [](Brush& b) { return static_cast<int>(b.getBrushType()); })
        .method("drawBackground", [](Brush& b, Camera* camera) { b.drawBackground(camera); })
        .method("init", [](Brush& b) { return b.init(); })
        .method("isValid", [](Brush& b) { return b.isValid(); })
        .staticMethod("createSkyboxBrush",
                      [](Path px, Path nx, Path py, Path ny, Path pz, Path nz) -> Brush* {
                          return Brush::createSkyboxBrush(px, nx, py, ny, pz, nz);
                      })
        .staticMethod("createColorBrush",
                      [](const Color4F& color, float depth) -> Brush* { return Brush::createColorBrush(color, depth); })
        .staticMethod("createNoneBrush", [] { return Brush::createNoneBrush(); })
        .staticMethod("createDepthBrush",
                      defaults([](float depth) -> Brush* { return Brush::createDepthBrush(depth); }, 1.0f));
}

void js_mosaic_CameraBackgroundDepthBrush_register(BindingContext& ctx) {
    ctx.cls<CameraBackgroundDepthBrush>("cc", "CameraBackgroundDepthBrush")
        .parent<CameraBackgroundBrush>()
        .constructor()
        .method("setDepth", &CameraBackgroundDepthBrush::setDepth)
        .staticMethod("create", &CameraBackgroundDepthBrush::create);
}

void js_mosaic_CameraBackgroundColorBrush_register(BindingContext& ctx) {
    ctx.cls<CameraBackgroundColorBrush>("cc", "CameraBackgroundColorBrush")
        .parent<CameraBackgroundDepthBrush>()
        .constructor()
        .method("setColor", &CameraBackgroundColorBrush::setColor)
        .staticMethod("create", &CameraBackgroundColorBrush::create);
}

void js_mosaic_CameraBackgroundSkyBoxBrush_register(BindingContext& ctx) {
    using SkyBox = CameraBackgroundSkyBoxBrush;
    using Path = const std::string&;
    // TextureCube has no script class: only null reaches the brush (it
    // clears the cube texture).
    ctx.cls<SkyBox>("cc", "CameraBackgroundSkyBoxBrush")
        .parent<CameraBackgroundBrush>()
        .constructor()
        .method("setTextureValid", [](SkyBox& b, bool valid) { b.setTextureValid(valid); })
        .method("setTexture", [](SkyBox& b, JsbNullOnly) { b.setTexture(nullptr); })
        .method("setActived", &SkyBox::setActived)
        .method("isActived", &SkyBox::isActived)
        .staticMethod("create",
                      overloads(
                          [](Path px, Path nx, Path py, Path ny, Path pz, Path nz) {
                              return SkyBox::create(px, nx, py, ny, pz, nz);
                          },
                          [] { return SkyBox::create(); }));
}

}  // namespace mosaic
