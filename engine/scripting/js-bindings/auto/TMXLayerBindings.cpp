#include "engine/scripting/js-bindings/auto/TMXLayerBindings.h"

#include <cstdint>
#include <string>

#include "engine/actions/TMXLayer.h"
#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// The second argument of getPropertiesForGID: null or any bound object,
// never read. An object without a native is reported at once; any other
// value leaves the form.
using TMXLayerBindingsAnyBound = JsbAnyBound;

}  // namespace


void js_mosaic_TMXLayer_register(BindingContext& ctx) {
    using L = TMXLayer;
    // The tile operations go to the engine as they are: it refuses
    // coordinates outside the GIDs it holds and every tile operation after
    // releaseMap (0, null or nothing), whatever the nominal layer size says.
    ctx.cls<L>("cc", "TMXLayer")
        .parent<SpriteBatchNode>()
        .constructor()
        .extendable()
        // The flags word is the binding's own: the script sees only the GID.
        .method("getTileGIDAt", defaults(
                                    [](L& l, const Vec2& at, unsigned int flags) {
                                        uint32_t word = flags;
                                        return static_cast<unsigned int>(l.getTileGIDAt(at, &word));
                                    },
                                    0u))
        .method("getPositionAt", &L::getPositionAt)
        .method("setLayerOrientation", &L::setLayerOrientation)
        .method("releaseMap", &L::releaseMap)
        // A raw GID array has no script form.
        .method("setTiles", [](L&, bool) { return JsbRefusal{true}; })
        .method("getLayerSize", &L::getLayerSize)
        .method("setMapTileSize", &L::setMapTileSize)
        .method("getLayerOrientation", &L::getLayerOrientation)
        .method("setProperties", &L::setProperties)
        .method("setLayerName", &L::setLayerName)
        .method("removeTileAt", &L::removeTileAt)
        .method("initWithTilesetInfo", &L::initWithTilesetInfo)
        .method("setupTiles", &L::setupTiles)
        .method("setTileGID", overloads(
                                  [](L& l, unsigned int gid, const Vec2& at) { l.setTileGID(gid, at); },
                                  [](L& l, unsigned int gid, const Vec2& at, unsigned int flags) {
                                      l.setTileGID(gid, at, flags);
                                  }))
        .method("getMapTileSize", &L::getMapTileSize)
        .method("getProperty", &L::getProperty)
        .method("setLayerSize", &L::setLayerSize)
        .method("getLayerName", &L::getLayerName)
        .method("setTileSet", &L::setTileSet)
        .method("getTileSet", &L::getTileSet)
        .method("getProperties", overloads([](L& l) { return l.getProperties(); }))
        .method("getTileAt", &L::getTileAt)
        .staticMethod("create", &L::create);
}

void js_mosaic_TMXTiledMap_register(BindingContext& ctx) {
    using M = TMXTiledMap;
    ctx.cls<M>("cc", "TMXTiledMap")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("setObjectGroups", &M::setObjectGroups)
        .method("getProperty", &M::getProperty)
        .method("getLayerNum", &M::getLayerNum)
        .method("setMapSize", &M::setMapSize)
        .method("getObjectGroup", &M::getObjectGroup)
        .method("getObjectGroups", overloads([](M& m) { return m.getObjectGroups(); }))
        .method("getResourceFile", &M::getResourceFile)
        .method("initWithTMXFile", &M::initWithTMXFile)
        .method("getTileSize", &M::getTileSize)
        .method("getMapSize", &M::getMapSize)
        .method("initWithXML", &M::initWithXML)
        .method("getProperties", &M::getProperties)
        // The second form answers only whether the GID has properties; the
        // object given is neither read nor written.
        .method("getPropertiesForGID", overloads(
                                           [](M& m, int gid) { return m.getPropertiesForGID(gid); },
                                           [](M& m, int gid, TMXLayerBindingsAnyBound) {
                                               Value* entry = nullptr;
                                               return m.getPropertiesForGID(gid, &entry);
                                           }))
        .method("setTileSize", &M::setTileSize)
        .method("setProperties", &M::setProperties)
        .method("getLayer", &M::getLayer)
        .method("getMapOrientation", &M::getMapOrientation)
        .method("setMapOrientation", &M::setMapOrientation)
        .staticMethod("create", &M::create)
        .staticMethod("createWithXML", &M::createWithXML);
}

}  // namespace mosaic
