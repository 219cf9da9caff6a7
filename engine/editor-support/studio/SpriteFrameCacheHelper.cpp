/*
 * Keeps the sprite frames of loaded plists alive by holding its own reference to each, filed under
 * the plist path. Adding fills the shared frame cache first and then retains what it finds there;
 * removing clears the cache and then drops those references. The path string is the key, so a
 * plist must be removed under the same path it was added with.
 */
#include "engine/editor-support/studio/SpriteFrameCacheHelper.h"

#include "engine/foundation/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace studio {

namespace {
SpriteFrameCacheHelper* s_spriteFrameCacheHelper = nullptr;
}

SpriteFrameCacheHelper* SpriteFrameCacheHelper::getInstance() {
    if (!s_spriteFrameCacheHelper) s_spriteFrameCacheHelper = new SpriteFrameCacheHelper();
    return s_spriteFrameCacheHelper;
}

// Deleting the instance releases all frames it still holds; the next getInstance starts with a
// new, empty helper.
void SpriteFrameCacheHelper::purge() {
    delete s_spriteFrameCacheHelper;
    s_spriteFrameCacheHelper = nullptr;
}

SpriteFrameCacheHelper::~SpriteFrameCacheHelper() {
    // The keys are copied first because releaseSpriteFrames erases from the map, which would
    // invalidate an iterator running over it.
    std::vector<std::string> keys;
    for (const auto& entry : _usingSpriteFrames) keys.push_back(entry.first);
    for (const std::string& key : keys) {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(key);
        releaseSpriteFrames(key);
    }
}

void SpriteFrameCacheHelper::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    // Must follow the load, since retaining looks the frames up in the cache by name.
    retainSpriteFrames(plistPath);
}

void SpriteFrameCacheHelper::removeSpriteFrameFromFile(const std::string& plistPath) {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plistPath);
    releaseSpriteFrames(plistPath);
}

void SpriteFrameCacheHelper::retainSpriteFrames(const std::string& plistPath) {
    // Adding the same path again takes no further references, so a single removal releases them
    // however often it was added.
    if (_usingSpriteFrames.count(plistPath)) return;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForLoading(plistPath);
    ValueMap dict = files->getValueMapFromFile(fullPath);
    std::vector<SpriteFrame*> frames;
    auto it = dict.find("frames");
    if (it != dict.end() && it->second.getType() == Value::Type::MAP) {
        for (const auto& entry : it->second.asValueMap()) {
            SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(entry.first);
            if (frame) frame->retain();
            // A name the cache does not know is stored as null, which is why releasing checks each
            // entry.
            frames.push_back(frame);
        }
    }
    // Stored even when the plist has no frames map, so the path counts as in use from here on.
    _usingSpriteFrames[plistPath] = std::move(frames);
}

void SpriteFrameCacheHelper::releaseSpriteFrames(const std::string& plistPath) {
    auto it = _usingSpriteFrames.find(plistPath);
    if (it == _usingSpriteFrames.end()) return;
    for (SpriteFrame* frame : it->second)
        if (frame) frame->release();
    _usingSpriteFrames.erase(it);
}

}  // namespace studio
}  // namespace mosaic
