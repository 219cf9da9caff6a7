/*
 * Checks LabelAtlas, which draws text as fixed-size cells of one image, from the quads it builds
 * to the pixels that reach a 64 x 64 surface. The fixture writes a fresh 100 x 40 cell image
 * before each test, and labels are then made either from that path and a cell size or from a plist
 * that names the image. Layout tests read the texture atlas directly, while drawing tests put the
 * label in a scene, run the harness and count pixels by colour. Exact pixel counts rely on the
 * image filling its cells completely.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace label_atlas_test {

class LabelAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testing::SceneRenderHarness>(64, 64);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        // 100 x 40 pixels: a row of ten 10 x 20 cells, two rows.
        image = testing::labelTestPath("label_atlas_cells.png");
        ASSERT_TRUE(testing::labelTestWritePng(image, 100, 40));
    }
    // The order matters: the first clear lets go of autoreleased labels and scenes while the
    // harness still exists, and the second takes whatever reached the pool while the harness was
    // being destroyed.
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Held by pointer so that TearDown can end its life between the two pool clears; a plain
    // member would outlive both.
    std::unique_ptr<testing::SceneRenderHarness> harness;
    std::string image;
};

TEST_F(LabelAtlasTest, CellsFollowTheCharacterCodesModulo256) {
    LabelAtlas* label = LabelAtlas::create("0193/", image, 10, 20, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 50.0f);
    EXPECT_EQ(label->getContentSize().height, 20.0f);
    const V3F_C4B_T2F_Quad* quads = label->getTextureAtlas()->peekQuads();
    // Top left corner of a cell in texture coordinates, as fractions of the image. A top above 1
    // lies below the picture, as 25 * 0.5 = 12.5 does for '/'.
    struct Cell {
        float left, top;
    };
    // '0' cell 0, '1' cell 1, '9' cell 9, '3' cell 3; '/' is one below '0'
    // and wraps to index 255: column 5, row 25.
    const Cell expected[5] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {0.9f, 0.0f}, {0.3f, 0.0f}, {0.5f, 25 * 0.5f}};
    for (int i = 0; i < 5; ++i) {
        // One cell spans 10 / 100 = 0.1 of the image across and 20 / 40 = 0.5 down, so '9' starts
        // at u = 0.9. The texture's v grows downwards while the vertices' y grows upwards, hence
        // the top left corner has the smaller v.
        EXPECT_NEAR(quads[i].tl.texCoords.u, expected[i].left, 1e-6) << i;
        EXPECT_NEAR(quads[i].tl.texCoords.v, expected[i].top, 1e-6) << i;
        EXPECT_NEAR(quads[i].br.texCoords.u, expected[i].left + 0.1f, 1e-6) << i;
        EXPECT_NEAR(quads[i].br.texCoords.v, expected[i].top + 0.5f, 1e-6) << i;
        EXPECT_EQ(quads[i].bl.vertices.x, 10.0f * i);
        EXPECT_EQ(quads[i].tr.vertices.y, 20.0f);
    }
    EXPECT_EQ(label->getDescription(), "<LabelAtlas | Tag = -1, Label = '0193/'>");
}

TEST_F(LabelAtlasTest, LongerStringsGrowTheAtlasAndShorterOnesDrawFewerQuads) {
    LabelAtlas* label = LabelAtlas::create("12", image, 10, 20, '0');
    ASSERT_NE(label, nullptr);
    label->setString("123456");
    // Capacity is only a lower bound, as growth may leave spare room; the number of quads to draw
    // must match the string exactly.
    EXPECT_GE(label->getTextureAtlas()->getCapacity(), 6);
    EXPECT_EQ(label->getQuadsToDraw(), 6);
    label->setString("7");
    EXPECT_EQ(label->getQuadsToDraw(), 1);
    EXPECT_EQ(label->getContentSize().width, 10.0f);
    // Empty text is valid input: it gives zero width and nothing to draw, and the label stays
    // usable.
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_EQ(label->getQuadsToDraw(), 0);
}

// A text longer than one quad command takes is drawn whole: the characters
// past the first 16384 land on screen and show in the node colour.
TEST_F(LabelAtlasTest, TextBeyondOneCommandIsDrawnWhole) {
    // Six extra characters are what the screen can show: the 60 columns from x = 4 to 63 hold
    // exactly six cells of 10 pixels.
    const size_t length = size_t(TextureAtlas::MAX_QUADS) + 6;
    LabelAtlas* label = LabelAtlas::create("1", image, 10, 20, '0');
    ASSERT_NE(label, nullptr);
    label->setString(std::string(length, '0'));
    ASSERT_EQ(label->getString().size(), length);
    EXPECT_EQ(label->getQuadsToDraw(), ssize_t(length));
    // Exact comparison works here because 10 * 16390 = 163900 is a whole number that a float holds
    // without rounding.
    EXPECT_EQ(label->getContentSize().width, 10.0f * float(length));
    label->setColor(Color3B(255, 0, 0));
    // Character 16384, the first of the second command, starts at x = 4:
    // the six characters of that command fill x = 4 to the right edge, and
    // the last four columns of the first command's last one show at x < 4.
    label->setPosition(4.0f - 10.0f * float(TextureAtlas::MAX_QUADS), 4.0f);
    Scene* scene = Scene::create();
    scene->addChild(label);
    harness->run(scene);
    int red = 0, secondCommand = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto c = harness->pixel(x, y);
            if (c[0] > 200 && c[1] < 50) {
                ++red;
                // Splits the count at the command boundary, so a missing second command can't hide
                // behind pixels of the first.
                if (x >= 4) ++secondCommand;
            }
        }
    EXPECT_EQ(secondCommand, 6 * 10 * 20) << "six cells from x = 4 to the right edge";
    EXPECT_EQ(red, 6 * 10 * 20 + 4 * 20);
    // Column 60 is in the very last cell, which covers x = 54 to 63, so the end of the text is
    // really there.
    EXPECT_GT(harness->pixel(60, 10)[0], 200);

    // The same length given at creation, where the atlas starts out large instead of growing from
    // one character as above.
    LabelAtlas* made = LabelAtlas::create(std::string(length, '1'), image, 10, 20, '0');
    ASSERT_NE(made, nullptr) << "a long text is made, not refused";
    EXPECT_EQ(made->getQuadsToDraw(), ssize_t(length));
}

TEST_F(LabelAtlasTest, DrawsItsCellsInTheNodeColour) {
    LabelAtlas* label = LabelAtlas::create("00", image, 10, 20, '0');
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 0, 0));
    label->setPosition(4, 4);
    Scene* scene = Scene::create();
    scene->addChild(label);
    harness->run(scene);
    int red = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto c = harness->pixel(x, y);
            if (c[0] > 200 && c[1] < 50) ++red;
        }
    EXPECT_EQ(red, 2 * 10 * 20);
    // The cells cover x = 4 to 23, so column 10 is inside the first one and column 30 is
    // background.
    EXPECT_GT(harness->pixel(10, 10)[0], 200);
    EXPECT_EQ(harness->pixel(30, 10)[0], 0);
}

TEST_F(LabelAtlasTest, PlistFormDividesByTheContentScaleAndRefusesAMissingImage) {
    const std::string plist = testing::labelTestPath("label_atlas_cells.plist");
    // The plist gives the image by bare file name, the same name SetUp wrote through
    // labelTestPath. The first character 48 is '0'.
    testing::labelTestWriteFile(plist,
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<plist version=\"1.0\"><dict>"
                                "<key>textureFilename</key><string>label_atlas_cells.png</string>"
                                "<key>itemWidth</key><integer>10</integer>"
                                "<key>itemHeight</key><integer>20</integer>"
                                "<key>firstChar</key><integer>48</integer>"
                                "</dict></plist>\n");
    LabelAtlas* label = LabelAtlas::create("12", plist);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTextureAtlas(), nullptr);
    // Equal to the number in the file, so this expectation holds only at a content scale of 1.
    EXPECT_EQ(label->getItemWidth(), 10);
    EXPECT_EQ(label->getContentSize().width, 20.0f);

    const std::string broken = testing::labelTestPath("label_atlas_broken.plist");
    testing::labelTestWriteFile(broken, "<plist><dict><key>textureFilename</key><string>nothing.png</string></dict>");
    EXPECT_EQ(LabelAtlas::create("12", broken), nullptr) << "a plist whose image does not load gives no label";
    // A label without an atlas: the failed init leaves it null, and the setters and a full draw
    // must then cope with that while the string is still stored.
    LabelAtlas* orphan = LabelAtlas::create();
    ASSERT_NE(orphan, nullptr);
    EXPECT_FALSE(orphan->initWithString("12", broken));
    EXPECT_EQ(orphan->getTextureAtlas(), nullptr);
    orphan->setString("345");
    orphan->setColor(Color3B(1, 2, 3));
    orphan->setOpacity(10);
    Scene* scene = Scene::create();
    scene->addChild(orphan);
    harness->run(scene);
    EXPECT_EQ(orphan->getString(), "345");
}

// A char map's item sizes are the file's numbers divided by the content
// scale: held to an int where they become one, so a negative or no number
// is refused by the atlas and a huge one is a cell that holds no character.
struct LabelAtlasItemSizeCase {
    // Becomes part of both the plist's file name and the test's name, so it must be unique and
    // made of letters and digits.
    const char* name;
    // The whole element with its tags, so a case can choose between integer and real, which are
    // read differently.
    const char* width;  // the plist value element
    int itemWidth;      // 0: no label
};

class LabelAtlasItemSize : public LabelAtlasTest, public ::testing::WithParamInterface<LabelAtlasItemSizeCase> {};

TEST_P(LabelAtlasItemSize, PlistItemWidthIsHeld) {
    const LabelAtlasItemSizeCase& c = GetParam();
    const std::string plist = testing::labelTestPath(std::string("label_atlas_size_") + c.name + ".plist");
    testing::labelTestWriteFile(plist, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                   "<plist version=\"1.0\"><dict>"
                                                   "<key>textureFilename</key><string>label_atlas_cells.png</string>"
                                                   "<key>itemWidth</key>") +
                                           c.width +
                                           "<key>itemHeight</key><integer>20</integer>"
                                           "<key>firstChar</key><integer>48</integer>"
                                           "</dict></plist>\n");
    LabelAtlas* label = LabelAtlas::create("12", plist);
    if (c.itemWidth == 0) {
        EXPECT_EQ(label, nullptr);
        return;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getItemWidth(), c.itemWidth);
    Scene* scene = Scene::create();
    scene->addChild(label);
    // Draws the label as well, because the huge widths must survive rendering and not just
    // creation.
    harness->run(scene);
}

// Converting a float outside int's range, or a NaN, is undefined in C++, so these values must be
// handled before the cast. 2147483648 is one past the largest int: as a real it is held at
// 2147483647, but as an integer it wraps to -2147483648 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, LabelAtlasItemSize,
    mosaic_params::Values(LabelAtlasItemSizeCase{"ordinary", "<integer>10</integer>", 10},
                      LabelAtlasItemSizeCase{"negative", "<integer>-10</integer>", 0},
                      LabelAtlasItemSizeCase{"minusHuge", "<real>-1e30</real>", 0},
                      LabelAtlasItemSizeCase{"nan", "<real>nan</real>", 0},
                      LabelAtlasItemSizeCase{"huge", "<real>1e30</real>", 2147483647},
                      LabelAtlasItemSizeCase{"inf", "<real>inf</real>", 2147483647},
                      LabelAtlasItemSizeCase{"twoTo31", "<real>2147483648</real>", 2147483647},
                      // A property-list integer keeps its low 32 bits: this one is negative.
                      LabelAtlasItemSizeCase{"twoTo31Integer", "<integer>2147483648</integer>", 0}),
    [](const ::testing::TestParamInfo<LabelAtlasItemSizeCase>& info) { return std::string(info.param.name); });

TEST_F(LabelAtlasTest, DirectorStatisticsDrawWithLabelAtlases) {
    Director* director = harness->director();
    director->setDisplayStats(true);
    // The scene is empty, so the lit pixels counted below come from the statistics alone.
    harness->run(Scene::create(), 3);
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (harness->pixel(x, y)[0] > 60) ++lit;
    EXPECT_GT(lit, 20) << "the statistics glyphs at the bottom left";
    EXPECT_NE(director->getFPSText(), "");
    director->setDisplayStats(false);
}

}  // namespace label_atlas_test
}  // namespace mosaic
