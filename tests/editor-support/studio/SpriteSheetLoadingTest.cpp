#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ArmatureSceneSupport.h"
#include "engine/editor-support/studio/SpriteFrameCacheHelper.h"

using namespace mosaic;
using namespace mosaic::studio;
using namespace mosaic::armature_test;

namespace sprite_sheet_loading_test {

// A sprite sheet of one 8 x 8 frame "piece.png": the list through plistlib,
// the image as a real PNG.
const char* const kSheetTool = R"PY(
import plistlib, struct, sys, zlib
base = sys.argv[1]
with open(base + '.plist', 'wb') as f:
    plistlib.dump({'frames': {'piece.png': {'frame': '{{0,0},{8,8}}', 'offset': '{0,0}', 'sourceSize': '{8,8}'}},
                   'metadata': {'format': 1}}, f)
raw = (b'\x00' + bytes([255, 255, 0, 255]) * 8) * 8
def chunk(tag, data):
    return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8, 8, 8, 6, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
with open(base + '.png', 'wb') as f:
    f.write(png)
)PY";

void writeSheet(const std::string& dir, const std::string& name) {
    writeWhole(dir + "sheet_tool.py", kSheetTool);
    const std::string command = std::string("'") + MOSAIC_PYTHON + "' '" + dir + "sheet_tool.py' '" + dir + name + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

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
    EXPECT_TRUE(SpriteFrameCacheHelper::getInstance()->getUsingSpriteFrames().empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, ArmatureSpriteSheets,
                         ::testing::Values(SheetRow{"json", DataReaderHelper::JSON_FORMAT},
                                           SheetRow{"binary", DataReaderHelper::BINARY_FORMAT}));
