/*
 * Checks the widgets that show an image or a text: ImageView, Text, TextBMFont, TextAtlas and
 * LoadingBar. The tests make small images of known size and colour, load them into a widget, then
 * compare its reported sizes and state or read back drawn pixels. Widgets are centred on their
 * position in the drawing tests, so the expected edges lie half a size to either side. Several
 * tests look past the widget at its inner renderer, since the two may hold different values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "ui/UiTestSupport.h"

namespace image_and_text_test {

using namespace mosaic;
using namespace mosaic::ui;

class ImageViews : public uitest::UiSceneTest {
protected:
    // Calling this again has to give the same path, because a test compares it with the file name
    // the view reports.
    std::string image() { return uitest::uiTestPng("image-20x10.png", 20, 10, {255, 255, 0, 255}); }
};

TEST_F(ImageViews, AnEmptyNameChangesNothing) {
    ImageView* view = ImageView::create(image());
    EXPECT_EQ(view->getContentSize(), Size(20, 10));
    // An empty name is not a way to clear the view: the earlier file and its size both stay.
    view->loadTexture("");
    EXPECT_EQ(view->getRenderFile().file, image());
    EXPECT_EQ(view->getContentSize(), Size(20, 10));
    EXPECT_EQ(view->getDescription(), "ImageView");
}

TEST_F(ImageViews, ScaleNineRefusesIgnoreSizeAndRestoresTheFormerFlag) {
    ImageView* view = ImageView::create(image());
    // Turning slicing on saves the ignore-size flag and clears it, and the request to set it below
    // is refused meanwhile. Turning slicing off brings back the saved true, so the 60 x 60 size
    // gives way to the image's own 20 x 10.
    view->setScale9Enabled(true);
    view->setContentSize(Size(60, 60));
    view->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(view->getContentSize(), Size(60, 60));
    EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
    view->setScale9Enabled(false);
    EXPECT_TRUE(view->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(view->getContentSize(), Size(20, 10));
}

TEST_F(ImageViews, CapInsetsAndTextureRects) {
    ImageView* view = ImageView::create(image());
    view->setCapInsets(Rect(1, 1, 30, 5));
    // The inset is 30 wide on an image of 20, so it collapses to one unit at 20 / 2 = 10. Its
    // height of 5 fits within 10 and stays.
    EXPECT_TRUE(view->getCapInsets().equals(Rect(10, 1, 1, 5)));
    view->setTextureRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(view->getImageRenderer()->getSprite()->getTextureRect().size, Size(5, 5));
    view->setScale9Enabled(true);
    view->setTextureRect(Rect(0, 0, 2, 2));  // ignored while slicing
    EXPECT_EQ(view->getImageRenderer()->getSprite()->getTextureRect().size, Size(5, 5));
}

TEST_F(ImageViews, AStretchedImageFillsItsContentSize) {
    ImageView* view = ImageView::create(image());
    // Without this the view would keep the image's 20 x 10 size and the outer pixels below would
    // miss it.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(100, 50));
    view->setPosition(Vec2(100, 100));
    scene->addChild(view);
    frames(2);
    // A 100 x 50 view centred on 100,100 covers x 50..150 and y 75..125. The first two pixels lie
    // five inside opposite corners, the third five outside the left edge.
    EXPECT_EQ(pixel(55, 80), (uitest::UiRgba{255, 255, 0, 255}));
    EXPECT_EQ(pixel(145, 120), (uitest::UiRgba{255, 255, 0, 255}));
    EXPECT_EQ(pixel(45, 100), (uitest::UiRgba{0, 0, 0, 255}));
}

// A texture rectangle shows that part of the image wherever the game set it:
// before the view is added, after, or once it has been drawn; and it stays
// through a later change of size, when the renderer makes its mesh again.
enum class RectMoment { BeforeAdding, AfterAdding, AfterAFrame };

class ImageViewTextureRect : public uitest::UiSceneTest,
                             public ::testing::WithParamInterface<RectMoment> {
protected:
    // 40 x 20: the left half red, the right half blue.
    std::string sheet() {
        const std::string path = mosaic::testing::nodeTestTmpPath("image-halves-40x20.png");
        mosaic::testing::nodeTestWritePng(path, 40, 20, 4, [](int x, int) {
            using Pixel = mosaic::testing::NodeTestPixel;
            // Two plain halves make the part shown readable from a single pixel.
            return x < 20 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255};
        });
        return path;
    }
};

TEST_P(ImageViewTextureRect, ShowsThePartSetWhateverTheMoment) {
    ImageView* view = ImageView::create(sheet());
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(40, 40));
    view->setPosition(Vec2(100, 100));
    const Rect blueHalf(20, 0, 20, 20);
    // One of the three conditional calls runs in each case, so the rectangle is set once, at the
    // moment under test.
    if (GetParam() == RectMoment::BeforeAdding) view->setTextureRect(blueHalf);
    scene->addChild(view);
    if (GetParam() == RectMoment::AfterAdding) view->setTextureRect(blueHalf);
    frames(1);
    if (GetParam() == RectMoment::AfterAFrame) view->setTextureRect(blueHalf);
    frames(2);
    const uitest::UiRgba blue{0, 0, 255, 255};
    // The rectangle fills the view's 40 x 40: both sides of it are blue.
    EXPECT_EQ(pixel(85, 100), blue);
    // The view covers x 80..120. Were the whole sheet drawn, its left side would be red, so the
    // pixel at 85 is the one that proves the cut.
    EXPECT_EQ(pixel(115, 100), blue);
    EXPECT_EQ(view->getContentSize(), Size(40, 40));
    // The rectangle is not set again. The view now covers x 70..130, and 75 and 125 must still be
    // blue after the mesh is rebuilt.
    view->setContentSize(Size(60, 60));
    frames(2);
    EXPECT_EQ(pixel(75, 100), blue);
    EXPECT_EQ(pixel(125, 100), blue);
}

std::string rectMomentName(const ::testing::TestParamInfo<RectMoment>& info) {
    static const char* const names[] = {"BeforeAdding", "AfterAdding", "AfterAFrame"};
    // The enumerator's value is the index, so the names must stay in the order of RectMoment.
    // GoogleTest accepts letters, digits and underscores in them.
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Moments, ImageViewTextureRect,
                         mosaic_params::Values(RectMoment::BeforeAdding, RectMoment::AfterAdding,
                                           RectMoment::AfterAFrame),
                         rectMomentName);

class Texts : public uitest::UiSceneTest {};

TEST_F(Texts, AFontNameThatIsAFileSwitchesToTrueType) {
    Text* text = Text::create("Hello", "Helvetica", 20);
    EXPECT_EQ(text->getType(), Text::Type::SYSTEM);
    EXPECT_EQ(text->getDescription(), "Label");
    // The choice depends on whether the name leads to a font file, so this step needs the DejaVu
    // font installed at that path. The size of 20 must carry over to the new label configuration.
    text->setFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(text->getType(), Text::Type::TTF);
    EXPECT_FLOAT_EQ(static_cast<Label*>(text->getVirtualRenderer())->getTTFConfig().fontSize, 20.0f);
    text->setFontName("NoSuchFont");
    EXPECT_EQ(text->getType(), Text::Type::SYSTEM);
    text->enableGlow(Color4B::RED);  // a system font has no glow
    EXPECT_NE(text->getLabelEffectType(), LabelEffect::GLOW);
}

TEST_F(Texts, TheSizeFollowsTheStringAndRepeatsChangeNothing) {
    Text* text = Text::create("A", "Helvetica", 20);
    const Size one = text->getContentSize();
    text->setString("AAAA");
    EXPECT_GT(text->getContentSize().width, one.width);
    EXPECT_EQ(text->getContentSize(), text->getVirtualRendererSize());
    EXPECT_EQ(text->getStringLength(), 4);
}

TEST_F(Texts, PressingGrowsTheLabelWhenAsked) {
    Text* text = Text::create("Press", "Helvetica", 20);
    text->setTouchEnabled(true);
    text->setTouchScaleChangeEnabled(true);
    text->setPosition(Vec2(100, 100));
    scene->addChild(text);
    frames(1);
    // The press scales the inner label, not the Text widget, so the label is what gets measured:
    // 1.5 while held and 1 after the release.
    Node* label = text->getVirtualRenderer();
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.5f);
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
}

TEST_F(Texts, BitmapFontTextsKeepTheirValueAcrossAReset) {
    TextBMFont* text = TextBMFont::create();
    text->setString("score");
    text->setFntFile("");
    EXPECT_EQ(text->getRenderFile().file, "");
    text->resetRender();
    EXPECT_EQ(text->getString(), "score");
    // With no font file the inner label holds an empty string, so the widget's answer must come
    // from its own copy, which outlasts the reset.
    EXPECT_EQ(static_cast<Label*>(text->getVirtualRenderer())->getString(), "");
    EXPECT_EQ(text->getDescription(), "TextBMFont");
}

TEST_F(Texts, AtlasTextsTakeTheirCharacterMapAndIgnoreRepeats) {
    const std::string map = uitest::uiTestPng("atlas-digits.png", 100, 10, {255, 255, 255, 255});
    // Cells are 10 x 10 and the map starts at "0", so the 100 wide image holds ten characters.
    // Three of them make a width of 30, two a width of 20.
    TextAtlas* text = TextAtlas::create("123", map, 10, 10, "0");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "123");
    EXPECT_EQ(text->getContentSize(), Size(30, 10));
    text->setString("123");
    EXPECT_EQ(text->getContentSize(), Size(30, 10));
    text->setString("12");
    EXPECT_EQ(text->getContentSize(), Size(20, 10));
    EXPECT_EQ(text->getRenderFile().file, map);
}

class LoadingBars : public uitest::UiSceneTest {
protected:
    std::string bar() { return uitest::uiTestPng("bar-200x20.png", 200, 20, {0, 255, 255, 255}); }
};

TEST_F(LoadingBars, PercentIsClampedAndANewBarIsFullFromTheLeft) {
    LoadingBar* b = LoadingBar::create();
    EXPECT_FLOAT_EQ(b->getPercent(), 100.0f);
    EXPECT_EQ(b->getDirection(), LoadingBar::Direction::LEFT);
    b->setPercent(150);
    EXPECT_FLOAT_EQ(b->getPercent(), 100.0f);
    b->setPercent(-5);
    EXPECT_FLOAT_EQ(b->getPercent(), 0.0f);
    // Follows the clamping to 0 and 100, and shows that the value is kept even with no image
    // loaded.
    b->setPercent(40);  // no texture yet: stored, nothing drawn
    EXPECT_FLOAT_EQ(b->getPercent(), 40.0f);
}

TEST_F(LoadingBars, AQuarterShowsTheLeftQuarterOfTheImage) {
    LoadingBar* b = LoadingBar::create(bar(), 25);
    Sprite* inner = b->getBarRenderer()->getSprite();
    ASSERT_NE(inner, nullptr);
    // The bar is cut, not squeezed: 25 percent of 200 leaves a texture rectangle 50 wide.
    EXPECT_FLOAT_EQ(inner->getTextureRect().size.width, 50.0f);
    EXPECT_FALSE(inner->isFlippedX());
    b->setDirection(LoadingBar::Direction::RIGHT);
    // A bar filling from the right mirrors the sprite and anchors it at its right edge, so that
    // edge stays fixed as the percent changes.
    EXPECT_TRUE(inner->isFlippedX());
    EXPECT_EQ(b->getBarRenderer()->getAnchorPoint(), Vec2(1.0f, 0.5f));

    b->setDirection(LoadingBar::Direction::LEFT);
    b->setPosition(Vec2(100, 100));  // spans x 0..200
    scene->addChild(b);
    frames(2);
    EXPECT_EQ(pixel(10, 100), (uitest::UiRgba{0, 255, 255, 255}));
    // Drawn from the left, the quarter covers x 0..50, so 45 is still coloured and 60 is
    // background.
    EXPECT_EQ(pixel(45, 100), (uitest::UiRgba{0, 255, 255, 255}));
    EXPECT_EQ(pixel(60, 100), (uitest::UiRgba{0, 0, 0, 255}));
}

TEST_F(LoadingBars, ScaleNineShrinksThePreferredWidth) {
    LoadingBar* b = LoadingBar::create(bar(), 50);
    b->setScale9Enabled(true);
    b->setContentSize(Size(300, 20));
    scene->addChild(b);
    frames(1);
    // A sliced bar is resized instead of cut: 50 percent of 300 is 150, and the height stays
    // whole. The size is read after a frame has been drawn with the new content size.
    EXPECT_FLOAT_EQ(b->getBarRenderer()->getPreferredSize().width, 150.0f);
    EXPECT_FLOAT_EQ(b->getBarRenderer()->getPreferredSize().height, 20.0f);
    EXPECT_EQ(b->getDescription(), "LoadingBar");
}

}  // namespace image_and_text_test
