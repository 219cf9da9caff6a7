/*
 * Checks the button widget through a real scene: how it looks when pressed and disabled, how it
 * takes its size from an image, a title or slicing, and how it reads title fonts, clicks, clones
 * and draws. Tests that touch or draw put the button at (100, 100) through the fixture and then
 * send touches or run frames; the others question a button that never joins the scene.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scale9Sprite.h"
#include "ui/UiTestSupport.h"

namespace button_test {

using namespace mosaic;
using namespace mosaic::ui;

class Buttons : public uitest::UiSceneTest {
protected:
    // The three images share one size and differ in colour, so a swap of image never changes the
    // button's size and a pixel tells which one was drawn.
    std::string normalFile() { return uitest::uiTestPng("button-normal.png", 40, 20, {255, 0, 0, 255}); }
    std::string pressedFile() { return uitest::uiTestPng("button-pressed.png", 40, 20, {0, 255, 0, 255}); }
    std::string disabledFile() { return uitest::uiTestPng("button-disabled.png", 40, 20, {0, 0, 255, 255}); }
    Button* placed(Button* b) {
        b->setPosition(Vec2(100, 100));
        scene->addChild(b);
        return b;
    }
};

// One row of the pressed look: which images and action the button has, then what its renderers
// must show right after the touch begins. normalScale is expected of the normal renderer even
// where that renderer is hidden.
struct PressCase {
    const char* name;
    bool pressedImage;
    bool pressedAction;
    bool normalVisible;
    bool pressedVisible;
    float normalScale;
};

class ButtonPress : public Buttons, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, ThePressedLookFollowsTheLoadedImagesAndAction) {
    const PressCase& c = GetParam();
    Button* b = placed(Button::create(normalFile(), c.pressedImage ? pressedFile() : ""));
    b->setPressedActionEnabled(c.pressedAction);
    // The checks that follow read the state at once, before any explicit frames: without a pressed
    // image the normal renderer is already at 1.1 here, whether or not the action is enabled.
    touch(TouchPhase::BEGAN, 100, 100);
    EXPECT_EQ(b->getRendererNormal()->isVisible(), c.normalVisible);
    EXPECT_EQ(b->getRendererClicked()->isVisible(), c.pressedVisible);
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), c.normalScale);
    if (c.pressedImage && c.pressedAction) {
        frames(10);  // the zoom animates over 0.05 seconds
        EXPECT_NEAR(b->getRendererClicked()->getScaleX(), 1.1f, 1e-4);
    }
    // The release must undo every row's look, including the rows without a pressed image, where
    // both renderers were visible during the press.
    touch(TouchPhase::ENDED, 100, 100);
    EXPECT_TRUE(b->getRendererNormal()->isVisible());
    EXPECT_FALSE(b->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScaleX(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPress,
                         mosaic_params::Values(PressCase{"normalOnly", false, false, true, true, 1.1f},
                                           PressCase{"normalOnlyWithAction", false, true, true, true, 1.1f},
                                           PressCase{"pressedImage", true, false, false, true, 1.0f},
                                           PressCase{"pressedImageWithAction", true, true, false, true, 1.1f}));

TEST_F(Buttons, ADisabledButtonWithoutDisabledImageIsGrey) {
    Button* b = placed(Button::create(normalFile()));
    b->setEnabled(false);
    EXPECT_EQ(b->getRendererNormal()->getState(), Scale9Sprite::State::GRAY);
    EXPECT_EQ(b->getRendererNormal()->getGLProgramState(),
              GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE));
    EXPECT_TRUE(b->getRendererNormal()->isVisible());
    b->setEnabled(true);
    EXPECT_EQ(b->getRendererNormal()->getState(), Scale9Sprite::State::NORMAL);

    // With a disabled image the button swaps renderers instead of turning the normal one grey, and
    // the virtual renderer follows the swap.
    Button* withImage = placed(Button::create(normalFile(), "", disabledFile()));
    withImage->setEnabled(false);
    EXPECT_FALSE(withImage->getRendererNormal()->isVisible());
    EXPECT_TRUE(withImage->getRendererDisabled()->isVisible());
    EXPECT_EQ(withImage->getVirtualRenderer(), withImage->getRendererDisabled());
}

TEST_F(Buttons, CapInsetsWiderThanTheTextureAreClamped) {
    Button* b = Button::create(normalFile());  // 40 x 20
    b->setCapInsets(Rect(2, 3, 50, 30));
    // Insets 50 wide do not fit in 40, nor 30 in 20, so what remains is a 1 x 1 stretch area at
    // the texture's middle: 40 / 2 = 20 and 20 / 2 = 10.
    EXPECT_TRUE(b->getCapInsetsNormalRenderer().equals(Rect(20, 10, 1, 1)));
    // The pressed and disabled textures are absent (0 x 0): no stretch line.
    EXPECT_TRUE(b->getCapInsetsPressedRenderer().equals(Rect(0, 0, 0, 0)));
}

TEST_F(Buttons, ScaleNineForcesIgnoreSizeOffAndRestoresIt) {
    Button* b = Button::create(normalFile());
    EXPECT_TRUE(b->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(b->getContentSize(), Size(40, 20));
    b->setScale9Enabled(true);
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    b->ignoreContentAdaptWithSize(true);  // refused while slicing
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    // The flag was true before slicing began, so that is the value that comes back.
    b->setScale9Enabled(false);
    EXPECT_TRUE(b->isIgnoreContentAdaptWithSize());
}

TEST_F(Buttons, WithoutAnImageTheTitleGivesTheSize) {
    Button* b = Button::create();
    EXPECT_EQ(b->getTitleText(), "");
    EXPECT_EQ(b->getTitleColor(), Color3B::WHITE);
    // Empty text must not create a title renderer; the first text that is not empty does.
    b->setTitleText("");
    EXPECT_EQ(b->getTitleRenderer(), nullptr);
    b->setTitleText("Play");
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    const Size title = b->getTitleRenderer()->getContentSize();
    EXPECT_GT(title.width, 0.0f);
    // Compared with the measured title, since the width depends on the font found on the machine.
    EXPECT_EQ(b->getContentSize(), title);
    b->setTitleColor(Color3B(1, 2, 3));
    EXPECT_EQ(b->getTitleColor(), Color3B(1, 2, 3));
}

TEST_F(Buttons, TitleFontsAreChosenByWhatTheNameIs) {
    const std::string png = uitest::uiTestPng("title-font.png", 16, 16, {255, 255, 255, 255});
    // The upper-case extension checks that a bitmap font is recognised whatever the case of its
    // name.
    const std::string fnt = mosaic::testing::nodeTestTmpPath("TITLE.FNT");
    FILE* f = std::fopen(fnt.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f,
                 "info face=\"t\" size=10\ncommon lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
                 "page id=0 file=\"title-font.png\"\nchars count=1\n"
                 "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0\n");
    // Closing flushes the buffered text, so the font file is complete before the button reads it.
    std::fclose(f);

    Button* b = Button::create();
    // Character 65, the only one the font describes, is this A.
    b->setTitleText("A");
    b->setTitleFontName(fnt);
    EXPECT_EQ(b->getTitleFontType(), Button::FontType::BMFONT);
    EXPECT_EQ(b->getTitleFontName(), fnt);
    b->setTitleFontName("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(b->getTitleFontType(), Button::FontType::TTF);
    b->setTitleFontName("Helvetica");
    EXPECT_EQ(b->getTitleFontType(), Button::FontType::SYSTEM);
    EXPECT_EQ(b->getTitleFontName(), "Helvetica");
    // The fraction is dropped, not rounded: 17.9 gives 17, where rounding would give 18.
    b->setTitleFontSize(17.9f);
    EXPECT_EQ(b->getTitleFontSize(), 17.0f);
}

// Title sizes come from UI files and become integers: held to what the text
// renderers draw, and a size that is no number is none.
TEST_F(Buttons, TitleFontSizesBeyondWhatTextDrawsAreHeld) {
    Button* b = Button::create();
    b->setTitleText("A");
    // Far beyond the range of an int, so it has to be limited before it is converted.
    b->setTitleFontSize(1.1e27f);
    EXPECT_EQ(b->getTitleFontSize(), 32767.0f);
    // Comparisons with NaN are false, so a range check alone can miss it; the expected result is
    // 0, as for a negative size.
    b->setTitleFontSize(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(b->getTitleFontSize(), 0.0f);
    b->setTitleFontSize(-5.0f);
    EXPECT_EQ(b->getTitleFontSize(), 0.0f);
}

TEST_F(Buttons, ATapClicksAndTheCloneKeepsTheLook) {
    Button* b = placed(Button::create(normalFile(), pressedFile()));
    int clicks = 0;
    b->addClickEventListener([&](Ref*) { ++clicks; });
    tap(100, 100);
    EXPECT_EQ(clicks, 1);
    tap(150, 150);  // outside the 40 x 20 button
    EXPECT_EQ(clicks, 1);

    b->setTitleText("Go");
    // Set before the clone is made, so the copy's 0.3 has to come from the original.
    b->setZoomScale(0.3f);
    auto* copy = dynamic_cast<Button*>(b->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTitleText(), "Go");
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    EXPECT_EQ(copy->getNormalTextureSize(), Size(40, 20));
    EXPECT_EQ(copy->getDescription(), "Button");
}

TEST_F(Buttons, TheButtonDrawsItsImageStretchedToItsSize) {
    Button* b = Button::create(normalFile());
    // Slicing comes before the size: it turns off adapting to the image, which would hold the
    // button at 40 x 20.
    b->setScale9Enabled(true);
    b->setContentSize(Size(100, 60));
    placed(b);
    frames(2);
    // Centred on (100, 100), 100 x 60 covers x 50 to 150 and y 70 to 130. The two red points lie
    // 10 inside opposite corners, beyond the reach of an unstretched 40 x 20 image, and (40, 100)
    // lies 10 outside the left edge.
    EXPECT_EQ(pixel(60, 80), (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(140, 120), (uitest::UiRgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 100), (uitest::UiRgba{0, 0, 0, 255}));
}

}  // namespace button_test
