/*
 * Stores armature, animation and texture records by name and notes which names and sprite sheets
 * each configuration file brought in, so that a file can be unloaded as a whole. A load first
 * makes the file's entry and sets whether sheets load automatically, then hands the path to
 * DataReaderHelper. The add methods list a name under its file before they store the record, and
 * removeArmatureFileInfo walks those lists to undo the load. The shared instance is made on first
 * use, registered for cache release, and released only after the two helpers are purged.
 */
#include "engine/editor-support/studio/ArmatureDataManager.h"

#include <algorithm>

#include <new>

#include "engine/editor-support/studio/DataReaderHelper.h"
#include "engine/editor-support/studio/SpriteFrameCacheHelper.h"
#include "engine/foundation/ReleaseCaches.h"

namespace mosaic {
namespace studio {

namespace {
ArmatureDataManager* s_armatureDataManager = nullptr;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (s_armatureDataManager) return s_armatureDataManager;
    // The reader's list of files it read goes with the data (destroyInstance
    // purges it): a file read before is read again.
    ReleaseCaches::add(
        {"armature data", [] { destroyInstance(); },
         [] {
             // Reads the pointer and not getInstance, so that counting does not create a manager
             // just to find it empty.
             return (s_armatureDataManager ? s_armatureDataManager->getArmatureDatas().size() : 0) +
                    DataReaderHelper::getConfigFileList().size();
         },
         0});
    auto* manager = new (std::nothrow) ArmatureDataManager();
    // A failed allocation or init leaves the pointer null, so callers get null and the next call
    // tries again.
    if (manager && !manager->init()) {
        delete manager;
        manager = nullptr;
    }
    s_armatureDataManager = manager;
    return s_armatureDataManager;
}

void ArmatureDataManager::destroyInstance() {
    // The reader first: it stores the records of loads still outstanding and
    // loads their sprite sheets, which the helper must still be there for.
    DataReaderHelper::purge();
    SpriteFrameCacheHelper::purge();
    if (s_armatureDataManager) {
        ArmatureDataManager* manager = s_armatureDataManager;
        // Cleared before the release, so that code running during the teardown cannot get the
        // dying manager from getInstance.
        s_armatureDataManager = nullptr;
        manager->release();
    }
}

ArmatureDataManager::~ArmatureDataManager() {
    _animationDatas.clear();
    _armatureDatas.clear();
    _textureDatas.clear();
    _relativeDatas.clear();
}

bool ArmatureDataManager::init() {
    _armatureDatas.clear();
    _animationDatas.clear();
    _textureDatas.clear();
    return true;
}

void ArmatureDataManager::addRelativeData(const std::string& configFilePath) {
    // An entry that exists is left as it is, so announcing a file again keeps the names already
    // listed for it.
    _relativeDatas.emplace(configFilePath, RelativeData());
}

std::string ArmatureDataManager::configFileOfArmature(const std::string& id) const {
    // Walks each file's list, so the cost grows with the number of stored names. The map has no
    // order: for a name listed under two files, either may be the answer.
    for (const auto& entry : _relativeDatas) {
        const std::vector<std::string>& names = entry.second.armatures;
        if (std::find(names.begin(), names.end(), id) != names.end()) return entry.first;
    }
    return "";
}

RelativeData* ArmatureDataManager::getRelativeData(const std::string& configFilePath) {
    // Creates an empty entry for an unknown path. The pointer outlasts later insertions, since
    // unordered_map does not move its elements, but ends when removeArmatureFileInfo erases the
    // entry.
    return &_relativeDatas[configFilePath];
}

void ArmatureDataManager::addArmatureData(const std::string& id, ArmatureData* armatureData,
                                          const std::string& configFilePath) {
    // No record, nothing to store or to forget with the file.
    if (!armatureData) return;
    // The name goes under its file as well as into the store; a record missing from this list
    // would stay behind when the file is unloaded.
    getRelativeData(configFilePath)->armatures.push_back(id);
    _armatureDatas.insert(id, armatureData);
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& id) { return _armatureDatas.at(id); }

void ArmatureDataManager::removeArmatureData(const std::string& id) { _armatureDatas.erase(id); }

void ArmatureDataManager::addAnimationData(const std::string& id, AnimationData* animationData,
                                           const std::string& configFilePath) {
    // No record, nothing to store or to forget with the file.
    if (!animationData) return;
    // Listed apart from the armatures, because an animation may share its armature's name and each
    // store is cleared from its own list.
    getRelativeData(configFilePath)->animations.push_back(id);
    _animationDatas.insert(id, animationData);
}

AnimationData* ArmatureDataManager::getAnimationData(const std::string& id) { return _animationDatas.at(id); }

void ArmatureDataManager::removeAnimationData(const std::string& id) { _animationDatas.erase(id); }

void ArmatureDataManager::addTextureData(const std::string& id, TextureData* textureData,
                                         const std::string& configFilePath) {
    // No record, nothing to store or to forget with the file.
    if (!textureData) return;
    getRelativeData(configFilePath)->textures.push_back(id);
    _textureDatas.insert(id, textureData);
}

TextureData* ArmatureDataManager::getTextureData(const std::string& id) { return _textureDatas.at(id); }

void ArmatureDataManager::removeTextureData(const std::string& id) { _textureDatas.erase(id); }

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    addRelativeData(configFilePath);
    // Set before the reader is called, so that isAutoLoadSpriteFile already answers for this load
    // while the file is decoded.
    _autoLoadSpriteFile = true;
    return DataReaderHelper::getInstance()->addDataFromFile(configFilePath);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    addRelativeData(configFilePath);
    // The caller names the sheet here, so automatic loading is off and the sheet is added below.
    _autoLoadSpriteFile = false;
    const bool decoded = DataReaderHelper::getInstance()->addDataFromFile(configFilePath);
    // Runs even when decoding failed; the result speaks only of the configuration file.
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    return decoded;
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& configFilePath, Ref* target,
                                                   SEL_SCHEDULE selector) {
    addRelativeData(configFilePath);
    _autoLoadSpriteFile = true;
    DataReaderHelper::getInstance()->addDataFromFileAsync("", "", configFilePath, target, selector);
}

void ArmatureDataManager::addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                                   const std::string& configFilePath, Ref* target,
                                                   SEL_SCHEDULE selector) {
    addRelativeData(configFilePath);
    _autoLoadSpriteFile = false;
    DataReaderHelper::getInstance()->addDataFromFileAsync(imagePath, plistPath, configFilePath, target, selector);
    // The sheet is listed and added during this call, without waiting for the load to finish or
    // for the selector.
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    // A copy, so the loops do not depend on the entry while records go. An unknown path gets an
    // empty entry, which makes the loops do nothing and is erased again below.
    RelativeData data = *getRelativeData(configFilePath);
    for (const std::string& name : data.armatures) removeArmatureData(name);
    for (const std::string& name : data.animations) removeAnimationData(name);
    for (const std::string& name : data.textures) removeTextureData(name);
    for (const std::string& plist : data.plistFiles) SpriteFrameCacheHelper::getInstance()->removeSpriteFrameFromFile(plist);
    _relativeDatas.erase(configFilePath);
    // The reader remembers the files it has read; forgetting this one lets a later load read it
    // again.
    DataReaderHelper::getInstance()->removeConfigFile(configFilePath);
}

void ArmatureDataManager::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                                 const std::string& configFilePath) {
    // Listed so that removeArmatureFileInfo can hand the same path back to the helper and drop its
    // frames.
    getRelativeData(configFilePath)->plistFiles.push_back(plistPath);
    SpriteFrameCacheHelper::getInstance()->addSpriteFrameFromFile(plistPath, imagePath);
}

}  // namespace studio
}  // namespace mosaic
