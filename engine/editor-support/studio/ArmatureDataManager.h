#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/editor-support/studio/Datas.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"

namespace mosaic {
namespace studio {

// What one configuration file produced, so that it can be unloaded whole.
struct RelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

// The store of armature, animation and texture records by name. Main thread
// only: asynchronous loads hand their records over on the main thread.
class ArmatureDataManager : public Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    ~ArmatureDataManager() override;
    virtual bool init();

    void addArmatureData(const std::string& id, ArmatureData* armatureData, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id);
    void removeArmatureData(const std::string& id);

    void addAnimationData(const std::string& id, AnimationData* animationData, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id);
    // The configuration file that stored the armature record of that name;
    // empty for one stored by code.
    std::string configFileOfArmature(const std::string& id) const;
    void removeAnimationData(const std::string& id);

    void addTextureData(const std::string& id, TextureData* textureData, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id);
    void removeTextureData(const std::string& id);

    // Loads a configuration file and the sprite sheets it names; false when
    // the file could not be decoded.
    bool addArmatureFileInfo(const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    void addArmatureFileInfoAsync(const std::string& configFilePath, Ref* target, SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, Ref* target, SEL_SCHEDULE selector);
    virtual void removeArmatureFileInfo(const std::string& configFilePath);

    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");

    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }

    const Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    const Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const Map<std::string, TextureData*>& getTextureDatas() const { return _textureDatas; }

    // The record of a configuration file, created when absent.
    RelativeData* getRelativeData(const std::string& configFilePath);
    bool hasRelativeData(const std::string& configFilePath) const { return _relativeDatas.count(configFilePath) != 0; }

protected:
    ArmatureDataManager() = default;
    void addRelativeData(const std::string& configFilePath);

private:
    Map<std::string, ArmatureData*> _armatureDatas;
    Map<std::string, AnimationData*> _animationDatas;
    Map<std::string, TextureData*> _textureDatas;
    bool _autoLoadSpriteFile = false;
    std::unordered_map<std::string, RelativeData> _relativeDatas;
};

}  // namespace studio
}  // namespace mosaic
