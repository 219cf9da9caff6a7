#include "engine/scripting/js-bindings/auto/TileMapAtlasBindings.h"

#include <string>

#include "engine/actions/TileMapAtlas.h"
#include "engine/scene/AtlasNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_TileMapAtlas_register(BindingContext& ctx) {
    using A = TileMapAtlas;
    // Cells are read and written through the engine, which answers black
    // and changes nothing outside the map or after releaseMap.
    ctx.cls<A>("cc", "TileMapAtlas")
        .parent<AtlasNode>()
        .constructor()
        .extendable()
        .method("initWithTileFile", &A::initWithTileFile)
        .method("releaseMap", &A::releaseMap)
        // The TGA image record has no script form, either way.
        .method("getTGAInfo", [](A&) { return nullptr; })
        .method("getTileAt", &A::getTileAt)
        .method("setTile", &A::setTile)
        .method("setTGAInfo", [](A&, bool) { return JsbRefusal{true}; })
        .staticMethod("create", &A::create);
}

}  // namespace mosaic
