#include "engine/scripting/js-bindings/auto/GridBindings.h"

#include "engine/actions/Grid3D.h"
#include "engine/actions/GridBase.h"
#include "engine/actions/TiledGrid3D.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The four creation forms of the two concrete grids, chosen by count.
template <class G>
auto gridBindingsCreateForms() {
    return overloads([](const Size& size) { return G::create(size); },
                     [](const Size& size, const Rect& rect) { return G::create(size, rect); },
                     [](const Size& size, Texture2D* texture, bool flipped) { return G::create(size, texture, flipped); },
                     [](const Size& size, Texture2D* texture, bool flipped, const Rect& rect) {
                         return G::create(size, texture, flipped, rect);
                     });
}

}  // namespace

void js_mosaic_GridBase_register(BindingContext& ctx) {
    using G = GridBase;
    ctx.cls<G>("cc", "GridBase")
        .noConstructor()
        .extendSnippet()
        .method("setGridSize", &G::setGridSize)
        .method("setGridRect", &G::setGridRect)
        .method("afterBlit", &G::afterBlit)
        .method("getGridRect", &G::getGridRect)
        .method("afterDraw", &G::afterDraw)
        .method("beforeDraw", &G::beforeDraw)
        .method("calculateVertexPoints", &G::calculateVertexPoints)
        .method("isTextureFlipped", &G::isTextureFlipped)
        .method("getGridSize", &G::getGridSize)
        .method("getStep", &G::getStep)
        .method("set2DProjection", &G::set2DProjection)
        .method("setStep", &G::setStep)
        .method("setTextureFlipped", &G::setTextureFlipped)
        .method("blit", &G::blit)
        .method("setActive", &G::setActive)
        .method("getReuseGrid", &G::getReuseGrid)
        .method("initWithSize", overloads(
            [](G& g, const Size& size) { return g.initWithSize(size); },
            [](G& g, const Size& size, const Rect& rect) { return g.initWithSize(size, rect); },
            [](G& g, const Size& size, Texture2D* texture, bool flipped) {
                return g.initWithSize(size, texture, flipped);
            },
            [](G& g, const Size& size, Texture2D* texture, bool flipped, const Rect& rect) {
                return g.initWithSize(size, texture, flipped, rect);
            }))
        .method("beforeBlit", &G::beforeBlit)
        .method("setReuseGrid", &G::setReuseGrid)
        .method("isActive", &G::isActive)
        .method("reuse", &G::reuse)
        .staticMethod("create", overloads(
            [](const Size& size, Texture2D* texture, bool flipped) { return G::create(size, texture, flipped); },
            [](const Size& size) { return G::create(size); }));
}

void js_mosaic_Grid3D_register(BindingContext& ctx) {
    ctx.cls<Grid3D>("cc", "Grid3D")
        .parent<GridBase>()
        .constructor()
        .extendable()
        .method("getNeedDepthTestForBlit", &Grid3D::getNeedDepthTestForBlit)
        .method("setNeedDepthTestForBlit", &Grid3D::setNeedDepthTestForBlit)
        .staticMethod("create", gridBindingsCreateForms<Grid3D>());
}

void js_mosaic_TiledGrid3D_register(BindingContext& ctx) {
    ctx.cls<TiledGrid3D>("cc", "TiledGrid3D")
        .parent<GridBase>()
        .constructor()
        .extendable()
        .staticMethod("create", gridBindingsCreateForms<TiledGrid3D>());
}

}  // namespace mosaic
