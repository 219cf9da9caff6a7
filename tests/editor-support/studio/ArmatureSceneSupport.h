#pragma once

// Armature tests that need GL (sprite displays, drawing): a headless view,
// solid-colour sprite frames named after the hero fixture's images, and the
// hero armature loaded in one of its three forms.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArmatureTestSupport.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/Skin.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/SceneRenderHarness.h"
#include "support/SolidSpriteFrame.h"

namespace mosaic {
namespace armature_test {

inline void addSolidFrame(const std::string& name, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    testing::addSolidSpriteFrame(name, width, height, r, g, b);
}

// Loads the hero fixture in the given form into the store.
inline bool loadHero(studio::DataReaderHelper::ConfigFormat format, const std::string& scratch) {
    std::string path;
    switch (format) {
    case studio::DataReaderHelper::XML_FORMAT: path = fixturePath("hero.xml"); break;
    case studio::DataReaderHelper::JSON_FORMAT: path = fixturePath("hero.json"); break;
    case studio::DataReaderHelper::BINARY_FORMAT:
        path = scratch + "hero.csb";
        writeWhole(path, CsbWriter().fromJson(readWhole(fixturePath("hero.json")), true));
        break;
    }
    return studio::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
}

class ArmatureSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetArmatureState();
        harness = std::make_unique<testing::SceneRenderHarness>(64, 64);
        if (!harness->ok()) return;
        addSolidFrame("body.png", 32, 32, 255, 0, 0);
        addSolidFrame("arm_a.png", 16, 16, 0, 255, 0);
        addSolidFrame("arm_b.png", 16, 16, 0, 0, 255);
    }
    void TearDown() override {
        harness.reset();
        resetArmatureState();
    }
    studio::ArmatureDataManager* manager() { return studio::ArmatureDataManager::getInstance(); }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

}  // namespace armature_test
}  // namespace mosaic
