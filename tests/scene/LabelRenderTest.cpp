/*
 * Draws labels into a small offscreen frame and checks the pixels, to show that glyphs, outlines,
 * tints and clamping reach the screen as the layout says. A test puts its label into a scene, has
 * the harness run it, then counts matching pixels in rectangles whose y runs from the bottom.
 * After a change to a label already on screen, the harness must step once more before pixels are
 * read. Most labels are anchored at their lower left corner, so their boxes start at known pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLetter.h"
#include "engine/scene/Scene.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace label_render_test {

using testing::Rgba;

const char* const kLabelRenderDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelRender : public ::testing::Test {
protected:
    void SetUp() override {
        // The frame is 64 x 64, and the rectangles in the tests that reach to 64 rely on that
        // size.
        harness = std::make_unique<testing::SceneRenderHarness>(64, 64);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        harness.reset();
    }

    // Pixels in [x0, x1) x [y0, y1) (y from the bottom) that match.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const Rgba&)>& match) const {
        // Because the upper bounds are excluded, a full 10 x 10 cell counts exactly 100 and
        // neighbouring rectangles share no pixel.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (match(harness->pixel(x, y))) ++n;
        return n;
    }
    // The three colour tests leave gaps between them for the blended pixels at glyph edges. White
    // passes bright and lit but not reddish, whose green and blue must stay low; lit accepts any
    // channel above 40, so it serves to show that an area is empty.
    static bool bright(const Rgba& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
    static bool lit(const Rgba& c) { return c[0] > 40 || c[1] > 40 || c[2] > 40; }
    static bool reddish(const Rgba& c) { return c[0] > 120 && c[1] < 80 && c[2] < 80; }

    // Each call makes a new scene with the node as its one child, so nothing from an earlier run
    // in the same test appears in the frame.
    Scene* sceneWith(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        return scene;
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

TEST_F(LabelRender, TrueTypeLetterIsWhiteInsideItsBoxOnly) {
    if (!FileUtils::getInstance()->isFileExist(kLabelRenderDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    Label* label = Label::createWithTTF("H", kLabelRenderDejaVu, 40);
    ASSERT_NE(label, nullptr);
    // With the anchor at zero the label's box runs from (10, 10) to (10 + width, 10 + height).
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(10, 10);
    harness->run(sceneWith(label));

    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 20.0f);
    ASSERT_GT(size.height, 30.0f);
    // The size may have a fraction that int() cuts off; the extra 1 takes in the last, partly
    // covered pixel.
    const int x1 = 10 + int(size.width) + 1;
    const int y1 = 10 + int(size.height) + 1;
    EXPECT_GT(count(10, 10, x1, y1, bright), 150) << "the strokes of the H";
    // The empty areas end at 9 and not at 10, which leaves one pixel for soft glyph edges.
    EXPECT_EQ(count(0, 0, 64, 9, lit), 0) << "below the box";
    EXPECT_EQ(count(0, 0, 9, 64, lit), 0) << "left of the box";
    EXPECT_EQ(count(0, y1, 64, 64, lit), 0) << "above the box";
    // The bar of the H crosses its middle; its middle column is lit there
    // and dark near the top, between the two stems.
    const int midX = 10 + int(size.width / 2);
    // The three middle columns lie between the stems, so the bright pixels found there can only
    // come from the bar.
    EXPECT_GT(count(midX - 1, 10, midX + 2, y1, bright), 2);
}

TEST_F(LabelRender, OutlineColourAppearsAroundTheGlyph) {
    if (!FileUtils::getInstance()->isFileExist(kLabelRenderDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    Label* plain = Label::createWithTTF("I", kLabelRenderDejaVu, 40);
    ASSERT_NE(plain, nullptr);
    plain->setPosition(32, 32);
    harness->run(sceneWith(plain));
    EXPECT_EQ(count(0, 0, 64, 64, reddish), 0);
    // The count is taken now because the next run draws over this frame.
    const int plainLit = count(0, 0, 64, 64, lit);

    Label* outlined = Label::createWithTTF("I", kLabelRenderDejaVu, 40);
    ASSERT_NE(outlined, nullptr);
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    EXPECT_EQ(outlined->getLabelEffectType(), LabelEffect::OUTLINE);
    EXPECT_EQ(outlined->getTTFConfig().outlineSize, 3);
    outlined->setPosition(32, 32);
    harness->run(sceneWith(outlined));
    EXPECT_GT(count(0, 0, 64, 64, reddish), 40) << "the red outline around the stem";
    EXPECT_GT(count(0, 0, 64, 64, bright), 20) << "the white body inside it";
    // The outline goes around the glyph and not into it, so more pixels must be lit than for the
    // plain letter.
    EXPECT_GT(count(0, 0, 64, 64, lit), plainLit);
}

TEST_F(LabelRender, BitmapFontLettersAreDrawnWhereTheLayoutPutsThem) {
    const std::string fnt = testing::labelTestWriteTextFnt("render_bitmap");
    Label* label = Label::createWithBMFont(fnt, "A B");
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(10, 20);
    harness->run(sceneWith(label));
    // A: x 10..18, y 20..30; the space (8 wide too, white page); B: x 30..38.
    EXPECT_TRUE(bright(harness->pixel(14, 25)));
    EXPECT_TRUE(bright(harness->pixel(34, 25)));
    // A glyph is 8 wide but advances by 10, so the columns 18 and 19 between A and the space stay
    // dark.
    EXPECT_FALSE(lit(harness->pixel(19, 25))) << "the gap after A";
    EXPECT_FALSE(lit(harness->pixel(14, 31))) << "above the line";
    EXPECT_FALSE(lit(harness->pixel(14, 18))) << "below the line";
    EXPECT_FALSE(lit(harness->pixel(40, 25))) << "after B";
}

TEST_F(LabelRender, CharMapLabelWrapsAndTintsItsQuads) {
    Texture2D* texture = testing::labelTestGridTexture();
    ASSERT_NE(texture, nullptr);
    Label* label = Label::createWithCharMap(texture, 10, 10, 32);
    ASSERT_NE(label, nullptr);
    label->setString("ab\ncd");
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(5, 5);
    label->setColor(Color3B(0, 255, 0));
    harness->run(sceneWith(label));
    // Red and blue must be low as well, so a white cell that was not tinted does not count as
    // green.
    auto green = [](const Rgba& c) { return c[1] > 200 && c[0] < 60 && c[2] < 60; };
    // Four cells of 100 pixels each make 400. The exact count works because the cells lie on whole
    // pixels.
    EXPECT_EQ(count(5, 5, 25, 25, green), 400) << "two lines of two 10 x 10 cells";
    EXPECT_EQ(count(25, 0, 64, 64, lit), 0);
    EXPECT_EQ(count(0, 25, 64, 64, lit), 0);
}

TEST_F(LabelRender, ClampLeavesLettersOutsideTheBoxUndrawn) {
    Texture2D* texture = testing::labelTestGridTexture();
    Label* label = Label::createWithCharMap(texture, 10, 10, 32);
    ASSERT_NE(label, nullptr);
    label->setString("abcde");
    label->setDimensions(30, 10);
    label->enableWrap(false);
    label->setOverflow(Label::Overflow::CLAMP);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, 0);
    harness->run(sceneWith(label));
    // Three whole cells make 300. Clamping drops entire letters, so the frame is dark right from
    // column 30 on.
    EXPECT_EQ(count(0, 0, 30, 10, bright), 300);
    EXPECT_EQ(count(30, 0, 64, 64, lit), 0) << "d and e are clamped";
}

TEST_F(LabelRender, LettersAreSpritesOfTheirQuads) {
    Texture2D* texture = testing::labelTestGridTexture();
    Label* label = Label::createWithCharMap(texture, 10, 10, 32);
    ASSERT_NE(label, nullptr);
    label->setString("abc");
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(0, 0);
    harness->run(sceneWith(label));
    EXPECT_EQ(count(0, 0, 30, 10, bright), 300);

    // Index 1 is the letter b. Its sprite is a child of the label and stays the same object, so
    // the pointer can be used through the steps below.
    LabelLetter* b = label->getLetter(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(label->getLetter(1), b) << "asking twice answers the same sprite";
    EXPECT_EQ(label->getLetter(3), nullptr) << "beyond the text";
    EXPECT_EQ(b->getParent(), label);

    // Hiding a letter does not lay the text out again: a and c stay where they are and the gap
    // between them remains.
    b->setVisible(false);
    harness->step();
    EXPECT_EQ(count(10, 0, 20, 10, lit), 0) << "a hidden letter is transparent";
    EXPECT_EQ(count(0, 0, 10, 10, bright), 100) << "the others keep their places";
    EXPECT_EQ(count(20, 0, 30, 10, bright), 100);

    b->setVisible(true);
    // The label sits at the origin, so moving the letter up by 30 takes its cell from y 0..10 to y
    // 30..40.
    b->setPosition(b->getPosition() + Vec2(0, 30));
    harness->step();
    EXPECT_EQ(count(10, 0, 20, 10, lit), 0) << "the letter moved away";
    EXPECT_EQ(count(10, 30, 20, 40, bright), 100) << "and is drawn where it went";

    // The next layout puts it back.
    label->setString("abd");
    harness->step();
    EXPECT_EQ(count(10, 0, 20, 10, bright), 100);
    EXPECT_EQ(count(10, 30, 20, 40, lit), 0);
}

TEST_F(LabelRender, SpaceGivesAnEmptyLetterAndMissingGlyphNone) {
    if (!FileUtils::getInstance()->isFileExist(kLabelRenderDejaVu)) GTEST_SKIP() << "fonts-dejavu-core missing";
    // The last three bytes are the UTF-8 form of U+4E00. Letters are indexed by character and not
    // by byte, so it is letter 3.
    Label* label = Label::createWithTTF("a b\xE4\xB8\x80", kLabelRenderDejaVu, 20);
    ASSERT_NE(label, nullptr);
    // Nothing has been drawn yet, so getLetter has to bring the layout up to date itself. A space
    // gives a sprite without a quad, while a character the font lacks gives null; callers must be
    // ready for both.
    LabelLetter* space = label->getLetter(1);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->getTextureAtlas(), nullptr) << "a space has no quad to share";
    EXPECT_EQ(space->getTextureRect().size.width, 0.0f);
    EXPECT_EQ(label->getLetter(3), nullptr) << "DejaVu Sans lacks U+4E00";

    Label* system = Label::createWithSystemFont("abc", "DejaVu Sans", 20);
    ASSERT_NE(system, nullptr);
    // A system-font text is one texture shown by a single sprite, so there is no quad for a letter
    // to stand for.
    EXPECT_EQ(system->getLetter(0), nullptr) << "system-font labels have no letters";
}

TEST_F(LabelRender, SystemFontLabelDrawsItsTexture) {
    Label* label = Label::createWithSystemFont("HH", "DejaVu Sans", 24);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(4, 10);
    harness->run(sceneWith(label));
    // The text sprite is looked at after the run, once the label has been laid out and drawn.
    ASSERT_NE(label->getTextSprite(), nullptr);
    EXPECT_EQ(label->getLabelType(), Label::FontKind::SYSTEM_FONT);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 20.0f);
    // The threshold is low because the exact shapes and soft edges depend on the text renderer of
    // the machine.
    EXPECT_GT(count(4, 10, 4 + int(size.width), 10 + int(size.height), bright), 30);
    EXPECT_EQ(count(0, 0, 64, 8, lit), 0);
}

}  // namespace label_render_test
}  // namespace mosaic
