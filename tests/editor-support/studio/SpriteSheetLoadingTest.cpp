/*
 * Checks that a sprite sheet named inside an armature file is loaded with that file and dropped
 * with it. The parameter row picks the JSON or binary form, and the test writes sheet and armature
 * into a scratch directory before loading them through the armature manager. It then reads the
 * frame cache and its helper, both shared instances, after the load and again after the removal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ArmatureSceneSupport.h"
#include "engine/editor-support/studio/SpriteFrameCacheHelper.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace sprite_sheet_loading_test {

}  // namespace sprite_sheet_loading_test

using namespace sprite_sheet_loading_test;

struct SheetRow {
    const char* name;
    DataReaderHelper::ConfigFormat format;
};

class ArmatureSpriteSheets : public ArmatureSceneTest, public ::testing::WithParamInterface<SheetRow> {};

TEST_P(ArmatureSpriteSheets, NamedSheetsLoadWithTheFileAndLeaveWithIt) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    const std::string dir = scratchDir(std::string("sheets_") + GetParam().name);
    writeSheet(dir, "parts");
    // The armature lists the image, parts.png, but the manager's record checked below holds the
    // matching plist, dir + "parts.plist".
    const std::string json = R"({"armature_data": [{"s": 0, "version": 1.1, "name": "withSheet", "bone_data": []}],
        "config_file_path": ["parts.png"]})";
    const bool binary = GetParam().format == DataReaderHelper::BINARY_FORMAT;
    const std::string path = dir + (binary ? "hero.csb" : "hero.json");
    writeWhole(path, binary ? CsbWriter().fromJson(json) : json);

    ASSERT_TRUE(manager()->addArmatureFileInfo(path));
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("piece.png"), nullptr);
    ASSERT_EQ(manager()->getRelativeData(path)->plistFiles, std::vector<std::string>{dir + "parts.plist"});
    EXPECT_EQ(SpriteFrameCacheHelper::getInstance()->getUsingSpriteFrames().at(dir + "parts.plist").size(), 1u);

    manager()->removeArmatureFileInfo(path);
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("piece.png"), nullptr);
    EXPECT_EQ(manager()->getArmatureData("withSheet"), nullptr);
    // The helper is shared, so the sheet's whole entry must go, not just its frames.
    EXPECT_TRUE(SpriteFrameCacheHelper::getInstance()->getUsingSpriteFrames().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, ArmatureSpriteSheets,
                         mosaic_params::Values(SheetRow{"json", DataReaderHelper::JSON_FORMAT},
                                           SheetRow{"binary", DataReaderHelper::BINARY_FORMAT}));
