#include "engine/scripting/js-bindings/auto/TextureCacheBindings.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_TextureCache_register(BindingContext& ctx) {
    using Cache = TextureCache;
    ctx.cls<Cache>("cc", "TextureCache")
        .constructor()
        .method("reloadTexture", &Cache::reloadTexture)
        .method("unbindAllImageAsync", [](Cache& c) { c.unbindAllImageAsync(); })
        .method("removeTextureForKey", &Cache::removeTextureForKey)
        .method("removeAllTextures", &Cache::removeAllTextures)
        // A second argument that is no function loads without a callback.
        .method("addImageAsync", [](Cache& c, const std::string& path, std::function<void(Texture2D*)> callback) {
            c.addImageAsync(path, callback);
        })
        .method("getDescription", [](Cache& c) { return c.getDescription(); })
        .method("getCachedTextureInfo", &Cache::getCachedTextureInfo)
        .method("addImage", overloads([](Cache& c, const std::string& path) { return c.addImage(path); },
                                      [](Cache& c, Image* image, const std::string& key) {
                                          return c.addImage(image, key);
                                      }))
        .method("unbindImageAsync", [](Cache& c, const std::string& path) { c.unbindImageAsync(path); })
        .method("getTextureForKey", &Cache::getTextureForKey)
        .method("getTextureFilePath", &Cache::getTextureFilePath)
        .method("renameTextureWithKey", &Cache::renameTextureWithKey)
        .method("removeUnusedTextures", &Cache::removeUnusedTextures)
        .method("removeTexture", &Cache::removeTexture)
        .method("waitForQuit", &Cache::waitForQuit);
}

}  // namespace mosaic
