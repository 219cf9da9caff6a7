#pragma once

#include <string>

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"

namespace mosaic {

class Animation;

// The engine-wide store of named animations. Animations come from code or
// from animation property lists (formats 1 and 2), whose frames are looked
// up by name in the sprite frame cache after the sheets they name are loaded.
class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    // The shared cache if one exists, without making it.
    static AnimationCache* peekInstance();
    // The next getInstance makes a new, empty cache.
    static void destroyInstance();

    // A separate, empty cache (scripts may make their own); the shared one
    // comes from getInstance.
    AnimationCache() = default;
    ~AnimationCache() override;

    bool init();

    // Replaces any animation stored under the name.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    Animation* getAnimation(const std::string& name);
    std::size_t getAnimationCount() const { return _animations.size(); }

    // A missing or unreadable file adds nothing.
    void addAnimationsWithFile(const std::string& plist);
    // `plist` names the file the dictionary came from; sprite sheets are
    // resolved relative to it. Malformed entries are skipped whole.
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);

protected:
    void parseVersion1(const ValueMap& animations);
    void parseVersion2(const ValueMap& animations);

    Map<std::string, Animation*> _animations;
};

}  // namespace mosaic
