#include "engine/scripting/js-bindings/auto/TMXInfoBindings.h"

#include <string>

#include "engine/actions/TMXMapInfo.h"
#include "engine/actions/TMXObjectGroup.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_TMXObjectGroup_register(BindingContext& ctx) {
    using G = TMXObjectGroup;
    // getObjects and getProperties have a const and a non-const form: one
    // overload each, so their count error is the short one.
    ctx.cls<G>("cc", "TMXObjectGroup")
        .constructor()
        .method("setPositionOffset", &G::setPositionOffset)
        .method("getProperty", &G::getProperty)
        .method("getPositionOffset", &G::getPositionOffset)
        .method("getObject", &G::getObject)
        .method("getObjects", overloads([](G& g) { return g.getObjects(); }))
        .method("setGroupName", &G::setGroupName)
        .method("getProperties", overloads([](G& g) { return g.getProperties(); }))
        .method("getGroupName", &G::getGroupName)
        .method("setProperties", &G::setProperties)
        .method("setObjects", &G::setObjects);
}

void js_mosaic_TMXLayerInfo_register(BindingContext& ctx) {
    using L = TMXLayerInfo;
    ctx.cls<L>("cc", "TMXLayerInfo")
        .constructor()
        .method("setProperties", &L::setProperties)
        .method("getProperties", [](L& l) { return l.getProperties(); });
}

void js_mosaic_TMXTilesetInfo_register(BindingContext& ctx) {
    using T = TMXTilesetInfo;
    ctx.cls<T>("cc", "TMXTilesetInfo")
        .constructor()
        .method("getRectForGID", [](T& t, unsigned int gid) { return t.getRectForGID(gid); });
}

void js_mosaic_TMXMapInfo_register(BindingContext& ctx) {
    using M = TMXMapInfo;
    ctx.cls<M>("cc", "TMXMapInfo")
        .constructor()
        .extendable()
        .method("setObjectGroups", &M::setObjectGroups)
        .method("setTileSize", &M::setTileSize)
        .method("initWithTMXFile", &M::initWithTMXFile)
        .method("getOrientation", &M::getOrientation)
        .method("isStoringCharacters", &M::isStoringCharacters)
        .method("setLayers", &M::setLayers)
        .method("parseXMLFile", &M::parseXMLFile)
        .method("getParentElement", &M::getParentElement)
        .method("setTMXFileName", &M::setTMXFileName)
        .method("parseXMLString", &M::parseXMLString)
        .method("getLayers", overloads([](M& m) { return m.getLayers(); }))
        .method("getTilesets", overloads([](M& m) { return m.getTilesets(); }))
        .method("getParentGID", &M::getParentGID)
        .method("setParentElement", &M::setParentElement)
        .method("initWithXML", &M::initWithXML)
        .method("setParentGID", &M::setParentGID)
        .method("getLayerAttribs", &M::getLayerAttribs)
        .method("getTileSize", &M::getTileSize)
        .method("getTileProperties", [](M& m) { return m.getTileProperties(); })
        .method("getExternalTilesetFileName", &M::getExternalTilesetFileName)
        .method("getObjectGroups", overloads([](M& m) { return m.getObjectGroups(); }))
        .method("getTMXFileName", &M::getTMXFileName)
        .method("setCurrentString", &M::setCurrentString)
        .method("setProperties", &M::setProperties)
        .method("setOrientation", &M::setOrientation)
        .method("setTileProperties", &M::setTileProperties)
        .method("setMapSize", &M::setMapSize)
        .method("setStoringCharacters", &M::setStoringCharacters)
        .method("getMapSize", &M::getMapSize)
        .method("setTilesets", &M::setTilesets)
        .method("getProperties", overloads([](M& m) { return m.getProperties(); }))
        .method("getCurrentString", &M::getCurrentString)
        .method("setLayerAttribs", &M::setLayerAttribs)
        .staticMethod("create", &M::create)
        .staticMethod("createWithXML", &M::createWithXML);
}

}  // namespace mosaic
