#include "engine/editor-support/skeletal/skeletal-mosaic.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

void spAtlasPage_createTexture(spAtlasPage* self, const char* path) {
    mosaic::Director* director = mosaic::Director::getInstance();
    mosaic::TextureCache* cache = director ? director->getTextureCache() : nullptr;
    // A page image found nowhere is named by the skeleton's own line, with
    // its atlas: the lookup here only probes.
    mosaic::FileUtils* files = mosaic::FileUtils::getInstance();
    const bool found = files && path && files->isFileExist(path);
    mosaic::Texture2D* texture = cache && found ? cache->addImage(path) : nullptr;
    // A page whose image cannot be loaded keeps no texture; the atlas reader
    // refuses such an atlas.
    if (!texture) return;
    texture->retain();
    self->rendererObject = texture;
    self->width = texture->getPixelsWide();
    self->height = texture->getPixelsHigh();
}

void spAtlasPage_disposeTexture(spAtlasPage* self) {
    if (auto* texture = static_cast<mosaic::Texture2D*>(self->rendererObject)) texture->release();
    self->rendererObject = nullptr;
}

char* spReadFile(const char* path, int* length) {
    if (length) *length = 0;
    if (!path) return nullptr;
    mosaic::FileUtils* files = mosaic::FileUtils::getInstance();
    const mosaic::Data data = files->getDataFromFile(files->fullPathForLoading(path));
    if (data.isNull() || data.getSize() > std::numeric_limits<int>::max() - 1) return nullptr;
    const size_t size = size_t(data.getSize());
    // One byte more, so that readers of text find it terminated.
    char* bytes = static_cast<char*>(mosaic::skeletal::allocBytes(size + 1));
    if (!bytes) return nullptr;
    std::memcpy(bytes, data.getBytes(), size);
    bytes[size] = '\0';
    if (length) *length = int(size);
    return bytes;
}
