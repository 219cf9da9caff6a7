#pragma once

#include <string>
#include <unordered_set>

#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/scene/SpriteFrame.h"

namespace mosaic {

class Texture2D;

// The engine-wide store of named sprite frames. It reads sprite sheets (a
// texture plus a property list naming the frames inside it, frame formats 0
// to 3), loads each property list once, keeps an alias table, and can drop
// frames by name, file, texture or when nothing else uses them.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    // The shared cache if one exists, without making it.
    static SpriteFrameCache* peekInstance();
    static void destroyInstance();

    ~SpriteFrameCache() override;
    bool init();

    // The texture is the list's "metadata"/"textureFileName" (relative to the
    // list) or the list's name with its extension replaced by ".png".
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Frames of a property list given as text; nothing is recorded as loaded.
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Stores the frame under the name, replacing a frame stored there before.
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    // By name, else by alias; null when neither is known.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The lookup of a user of the frame (a sprite, a skin, an animation):
    // the frame, or null with one log line naming the name (and `user`,
    // what wanted it, when given), once a name until the frames are removed.
    // getSpriteFrameByName, a probe, stays quiet.
    SpriteFrame* spriteFrameForUse(const std::string& name, const std::string& user = std::string());

    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromTexture(Texture2D* texture);

    // Reloads the texture of a list loaded before and rebuilds its frames;
    // false when the list was never loaded.
    bool reloadTexture(const std::string& plist);

    std::size_t getSpriteFrameCount() const { return _spriteFrames.size(); }
    const ValueMap& getSpriteFramesAliases() const { return _spriteFramesAliases; }

    // The texture file a list without "textureFileName" uses.
    static std::string defaultTexturePathForPlist(const std::string& plist);

protected:
    SpriteFrameCache();

    void addSpriteFramesWithDictionary(ValueMap& dictionary, Texture2D* texture);
    void addSpriteFramesWithDictionary(ValueMap& dict, const std::string& texturePath);
    void reloadSpriteFramesWithDictionary(ValueMap& dict, Texture2D* texture);
    void removeSpriteFramesFromDictionary(ValueMap& dictionary);
    std::string texturePathFor(const std::string& plist, const ValueMap& dict) const;

    Map<std::string, SpriteFrame*> _spriteFrames;
    ValueMap _spriteFramesAliases;
    std::unordered_set<std::string> _loadedFileNames;
    std::unordered_set<std::string> _missingNamesReported;
};

}  // namespace mosaic
