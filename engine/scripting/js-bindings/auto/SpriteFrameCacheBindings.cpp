#include "engine/scripting/js-bindings/auto/SpriteFrameCacheBindings.h"

#include <string>

#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_SpriteFrameCache_register(BindingContext& ctx) {
    ctx.cls<SpriteFrameCache>("cc", "SpriteFrameCache")
        .noConstructor()
        .method("reloadTexture", &SpriteFrameCache::reloadTexture)
        .method("addSpriteFramesWithFileContent", &SpriteFrameCache::addSpriteFramesWithFileContent)
        .method("addSpriteFrame", &SpriteFrameCache::addSpriteFrame)
        // The texture-file-name form comes before the texture form, so a
        // number names a file and null is a null texture.
        .method("addSpriteFrames", "addSpriteFramesWithFile", overloads(
            [](SpriteFrameCache& c, const std::string& plist) { c.addSpriteFramesWithFile(plist); },
            [](SpriteFrameCache& c, const std::string& plist, const std::string& textureFile) {
                c.addSpriteFramesWithFile(plist, textureFile);
            },
            [](SpriteFrameCache& c, const std::string& plist, Texture2D* texture) {
                c.addSpriteFramesWithFile(plist, texture);
            }))
        .method("getSpriteFrame", "getSpriteFrameByName", &SpriteFrameCache::getSpriteFrameByName)
        .method("removeSpriteFramesFromFile", &SpriteFrameCache::removeSpriteFramesFromFile)
        .method("init", &SpriteFrameCache::init)
        .method("removeSpriteFrames", &SpriteFrameCache::removeSpriteFrames)
        .method("removeUnusedSpriteFrames", &SpriteFrameCache::removeUnusedSpriteFrames)
        .method("removeSpriteFramesFromFileContent", &SpriteFrameCache::removeSpriteFramesFromFileContent)
        .method("removeSpriteFrameByName", &SpriteFrameCache::removeSpriteFrameByName)
        .method("isSpriteFramesWithFileLoaded", &SpriteFrameCache::isSpriteFramesWithFileLoaded)
        .method("removeSpriteFramesFromTexture", &SpriteFrameCache::removeSpriteFramesFromTexture)
        .staticMethod("destroyInstance", &SpriteFrameCache::destroyInstance)
        .staticMethod("getInstance", &SpriteFrameCache::getInstance);
}

}  // namespace mosaic
