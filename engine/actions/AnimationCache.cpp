/*
 * Keeps animations by name in one shared cache and fills it from property lists. A file is
 * resolved and read into a dictionary, the sprite sheets it names are loaded, and then one of two
 * parsers, chosen by the format number, builds an animation per entry and stores it through
 * addAnimation. The sheets have to come first, because the parsers look up sprite frames by name
 * in SpriteFrameCache. Malformed entries are skipped one by one, so the rest of the dictionary
 * still loads.
 */
#include "engine/actions/AnimationCache.h"

#include <new>

#include "engine/actions/Animation.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {

namespace {

// Owns the one reference that destroyInstance releases; null before the first getInstance and
// again after destroyInstance.
AnimationCache* s_animationCacheInstance = nullptr;

// A value of the given kind under the key, or null.
const Value* animationCacheFind(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A value of another kind counts as missing, so callers need a single null check before they read
// it as that kind.
const Value* animationCacheFind(const ValueMap& map, const char* key, Value::Type type) {
    const Value* value = animationCacheFind(map, key);
    return value && value->getType() == type ? value : nullptr;
}

// Numbers may be written as numbers, booleans or text.
bool animationCacheIsScalar(const Value* value) {
    if (!value) return false;
    switch (value->getType()) {
        case Value::Type::BYTE:
        case Value::Type::INTEGER:
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
        case Value::Type::BOOLEAN:
        case Value::Type::STRING:
            return true;
        // Lists, dictionaries and empty values have no number to read, so callers treat them as
        // malformed or fall back to a default.
        default:
            return false;
    }
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!s_animationCacheInstance) {
        ReleaseCaches::add({"animations", [] { destroyInstance(); },
                            [] {
                                // Reads the pointer directly, because getInstance would create the
                                // cache merely to count its entries.
                                return s_animationCacheInstance
                                           ? size_t(s_animationCacheInstance->getAnimationCount())
                                           : size_t(0);
                            },
                            0});
        auto* cache = new (std::nothrow) AnimationCache();
        if (cache && cache->init()) {
            s_animationCacheInstance = cache;
        } else {
            delete cache;
        }
    }
    return s_animationCacheInstance;
}

// Unlike getInstance this does not create the cache, so the result may be null.
AnimationCache* AnimationCache::peekInstance() { return s_animationCacheInstance; }

void AnimationCache::destroyInstance() {
    AnimationCache* cache = s_animationCacheInstance;
    // Cleared before the release, so that code running while the cache is destroyed finds no
    // instance through peekInstance instead of one half gone.
    s_animationCacheInstance = nullptr;
    if (cache) cache->release();
}

AnimationCache::~AnimationCache() = default;

bool AnimationCache::init() { return true; }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Map::insert retains the new animation before it releases the old one,
    // so adding the same animation again keeps it alive.
    _animations.insert(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) {
    if (name.empty()) return;
    _animations.erase(name);
}

Animation* AnimationCache::getAnimation(const std::string& name) { return _animations.at(name); }

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForLoading(plist);
    // A file that cannot be found gives an empty dictionary, which has no "animations" key, so the
    // call below adds nothing.
    const ValueMap dictionary = path.empty() ? ValueMap() : files->getValueMapFromFile(path);
    addAnimationsWithDictionary(dictionary, plist);
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const Value* animations = animationCacheFind(dictionary, "animations");
    if (!animations) return;
    // An "animations" value that is no dictionary holds nothing to read.
    if (animations->getType() != Value::Type::MAP) return;

    // A dictionary without "properties" is read as format 1. Once "properties" is there it must be
    // a dictionary with a scalar "format", or nothing is loaded at all.
    int format = 1;
    if (const Value* properties = animationCacheFind(dictionary, "properties")) {
        if (properties->getType() != Value::Type::MAP) return;
        const ValueMap& props = properties->asValueMap();
        const Value* formatValue = animationCacheFind(props, "format");
        if (!animationCacheIsScalar(formatValue)) return;
        format = formatValue->asInt();

        if (const Value* sheets = animationCacheFind(props, "spritesheets")) {
            if (sheets->getType() != Value::Type::VECTOR) return;
            FileUtils* files = FileUtils::getInstance();
            for (const Value& sheet : sheets->asValueVector()) {
                // An entry that is not text is passed over and the other sheets still load,
                // whereas a "spritesheets" value that is not a list ends the whole load.
                if (sheet.getType() != Value::Type::STRING) continue;
                // The property list's name goes along so that the sheet can be looked up in
                // relation to the file that refers to it.
                const std::string path = files->fullPathForReference(sheet.asString(), plist);
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
            }
        }
    }

    // Any other format number adds no animations, though the sheets named above have been loaded
    // by then.
    if (format == 1) parseVersion1(animations->asValueMap());
    else if (format == 2) parseVersion2(animations->asValueMap());
}

// Reads entries that hold a list of frame names and one delay. They play once, and the restore
// flag keeps its default of false.
void AnimationCache::parseVersion1(const ValueMap& animations) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (const auto& entry : animations) {
        if (entry.second.getType() != Value::Type::MAP) continue;
        const ValueMap& animationDict = entry.second.asValueMap();

        const Value* frameNames = animationCacheFind(animationDict, "frames", Value::Type::VECTOR);
        const Value* delay = animationCacheFind(animationDict, "delay");
        // The delay is required here, while parseVersion2 takes a missing "delayPerUnit" as 0.
        if (!frameNames || !animationCacheIsScalar(delay)) continue;
        if (frameNames->asValueVector().empty()) continue;

        Vector<AnimationFrame*> frames(frameNames->asValueVector().size());
        for (const Value& name : frameNames->asValueVector()) {
            if (name.getType() != Value::Type::STRING) continue;
            SpriteFrame* spriteFrame = frameCache->spriteFrameForUse(name.asString(), "animation \"" + entry.first + "\"");
            // A name without a sprite frame is left out and the remaining frames close up, so the
            // animation gets shorter by one delay.
            if (!spriteFrame) continue;
            if (AnimationFrame* frame = AnimationFrame::create(spriteFrame, 1.0f, ValueMap())) frames.pushBack(frame);
        }
        if (frames.empty()) continue;

        // Every frame has 1 unit, so the delay is the seconds per frame: 5 names at 0.2 make a
        // loop of 1 second. An entry whose name is already cached replaces the older animation.
        if (Animation* animation = Animation::create(frames, delay->asFloat(), 1)) addAnimation(animation, entry.first);
    }
}

// Reads entries whose frames are dictionaries with their own delay units and an optional
// notification, and whose loop count, delay and restore flag may be left out.
void AnimationCache::parseVersion2(const ValueMap& animations) {
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (const auto& entry : animations) {
        if (entry.second.getType() != Value::Type::MAP) continue;
        const ValueMap& animationDict = entry.second.asValueMap();

        const Value* loops = animationCacheFind(animationDict, "loops");
        const Value* restore = animationCacheFind(animationDict, "restoreOriginalFrame");
        const Value* delayPerUnit = animationCacheFind(animationDict, "delayPerUnit");
        const Value* frameArray = animationCacheFind(animationDict, "frames", Value::Type::VECTOR);
        if (!frameArray || frameArray->asValueVector().empty()) continue;
        // Optional numbers of the wrong kind make the entry malformed.
        if ((loops && !animationCacheIsScalar(loops)) || (restore && !animationCacheIsScalar(restore)) ||
            (delayPerUnit && !animationCacheIsScalar(delayPerUnit))) {
            continue;
        }

        Vector<AnimationFrame*> frames(frameArray->asValueVector().size());
        for (const Value& element : frameArray->asValueVector()) {
            if (element.getType() != Value::Type::MAP) continue;
            const ValueMap& frameDict = element.asValueMap();
            const Value* name = animationCacheFind(frameDict, "spriteframe", Value::Type::STRING);
            if (!name) continue;
            SpriteFrame* spriteFrame = frameCache->spriteFrameForUse(name->asString(), "animation \"" + entry.first + "\"");
            if (!spriteFrame) continue;

            const Value* units = animationCacheFind(frameDict, "delayUnits");
            // Without usable units the frame has no length. Units of 0 and 1 both start at moment
            // 0, so Animate sets the first frame and replaces it with the second in the same
            // update.
            const float delayUnits = animationCacheIsScalar(units) ? units->asFloat() : 0.0f;
            const Value* notification = animationCacheFind(frameDict, "notification", Value::Type::MAP);
            // Becomes the frame's user info. Animate dispatches its event only when this is not
            // empty, so frames without a notification are shown silently.
            const ValueMap userInfo = notification ? notification->asValueMap() : ValueMap();
            if (AnimationFrame* frame = AnimationFrame::create(spriteFrame, delayUnits, userInfo)) frames.pushBack(frame);
        }

        const float delay = delayPerUnit ? delayPerUnit->asFloat() : 0.0f;
        // A missing "loops" means the animation plays once.
        const unsigned int loopCount = loops ? static_cast<unsigned int>(loops->asInt()) : 1u;
        Animation* animation = Animation::create(frames, delay, loopCount);
        if (!animation) continue;
        // Set afterwards because create takes no such argument. A missing flag leaves the sprite
        // on the frame shown last when the action stops.
        animation->setRestoreOriginalFrame(restore ? restore->asBool() : false);
        addAnimation(animation, entry.first);
    }
}

}  // namespace mosaic
