#pragma once

#include <map>
#include <string>
#include <vector>

namespace mosaic {
class SpriteFrame;

namespace studio {

// Keeps the sprite frames of the armature files' sprite sheets alive until
// their sheet is unloaded.
class SpriteFrameCacheHelper {
public:
    static SpriteFrameCacheHelper* getInstance();
    static void purge();

    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath);
    void removeSpriteFrameFromFile(const std::string& plistPath);
    void retainSpriteFrames(const std::string& plistPath);
    void releaseSpriteFrames(const std::string& plistPath);

    const std::map<std::string, std::vector<SpriteFrame*>>& getUsingSpriteFrames() const { return _usingSpriteFrames; }

private:
    SpriteFrameCacheHelper() = default;
    ~SpriteFrameCacheHelper();

    std::map<std::string, std::vector<SpriteFrame*>> _usingSpriteFrames;
};

}  // namespace studio
}  // namespace mosaic
