// The default class loaders: the node each record class makes and the
// properties only that class knows.

#include <gtest/gtest.h>

#include <string>

#include "BuilderTestNodes.h"
#include "BuilderTestSupport.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "extensions/GUI/ControlButton.h"
#include "extensions/GUI/ScrollView.h"

namespace mosaic {
namespace ccbi_loaders_test {

using ccbi_test::CcbiWriter;
using ccbi_test::Document;
using ccbi_test::NodeRecord;
using ccbi_test::PropRecord;
namespace value = ccbi_test::value;

// Fixture that turns one record into a document, reads it and hands back the root as the node
// class the test asks for. readOne does all three steps and leaves the text logged during that
// read in the shared string, so a test can check the node and the messages about its properties
// together. A null result has already been reported as a failure, and the tests check for it
// before they use the node.
class LoadersTest : public ccbi_test::BuilderTest {
protected:
    // Reads a document whose root is one record of the class.
    template <typename T>
    T* readOne(const std::string& className, std::vector<PropRecord> properties, Ref* owner = nullptr) {
        Document doc;
        doc.root.className = className;
        doc.root.properties = std::move(properties);
        // A test may call readOne several times; clearing here keeps a message from an earlier
        // record out of the checks on the latest one.
        logged.clear();
        Node* root = readLogged(newReader(), doc.bytes(), logged, owner);
        // These are EXPECT checks because the ASSERT macros return without a value and cannot
        // stand in a function that returns a pointer. After a failed read the cast of null gives
        // null, which the caller then sees.
        EXPECT_NE(root, nullptr) << logged;
        T* typed = dynamic_cast<T*>(root);
        EXPECT_NE(typed, nullptr) << className;
        return typed;
    }
    std::string logged;
};

TEST_F(LoadersTest, EveryDefaultClassMakesItsNode) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // No properties are written, so the result depends on the class name alone. The check behind
    // it is a dynamic_cast, which also accepts a subclass of the type asked for.
    EXPECT_NE(readOne<Layer>("CCLayer", {}), nullptr);
    EXPECT_NE(readOne<LayerColor>("CCLayerColor", {}), nullptr);
    EXPECT_NE(readOne<LayerGradient>("CCLayerGradient", {}), nullptr);
    EXPECT_NE(readOne<Sprite>("CCSprite", {}), nullptr);
    EXPECT_NE(readOne<Label>("CCLabelBMFont", {}), nullptr);
    EXPECT_NE(readOne<Label>("CCLabelTTF", {}), nullptr);
    EXPECT_NE(readOne<extension::ScrollView>("CCScrollView", {}), nullptr);
    EXPECT_NE(readOne<MenuItemImage>("CCMenuItemImage", {}), nullptr);
    EXPECT_NE(readOne<extension::ControlButton>("CCControlButton", {}), nullptr);
    EXPECT_NE(readOne<ParticleSystemQuad>("CCParticleSystemQuad", {}), nullptr);
    Menu* menu = readOne<Menu>("CCMenu", {});
    ASSERT_NE(menu, nullptr);
    // The record gives no size, and the Scale9Sprite record below gives no anchor point, so both
    // checks are about the values the nodes have when the document is silent.
    EXPECT_EQ(menu->getContentSize(), Size(0, 0));
    ui::Scale9Sprite* nine = readOne<ui::Scale9Sprite>("CCScale9Sprite", {});
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(LoadersTest, LayerKinds) {
    // Each property is a type number, a name and a writer for the value. The number has to fit the
    // writer: 9 goes with a boolean here, 13 with a color and 12 with a byte below.
    Layer* layer = readOne<Layer>("CCLayer", {{9, "isTouchEnabled", value::boolean(true)},
                                              {9, "isKeyboardEnabled", value::boolean(true)}});
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    // The keyboard flag is not read back from the layer; the absence of an "Unexpected" line is
    // what shows that its name was accepted.
    EXPECT_EQ(logged.find("Unexpected"), std::string::npos) << logged;

    LayerColor* color = readOne<LayerColor>(
        "CCLayerColor", {{13, "color", value::color(10, 20, 30)},
                         {12, "opacity", value::byte(128)},
                         {16, "blendFunc", [](CcbiWriter& w) { w.u(1); w.u(771); }}});
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(color->getOpacity(), 128);
    // The two integers of the blend function come back in the order they were written. The outer
    // parentheses are needed because the macro would otherwise split its arguments at the comma
    // inside the braces.
    EXPECT_EQ(color->getBlendFunc(), (BlendFunc{1, 771}));

    LayerGradient* gradient = readOne<LayerGradient>(
        "CCLayerGradient", {{13, "endColor", value::color(1, 2, 3)},
                            {12, "endOpacity", value::byte(7)},
                            {2, "vector", value::pair(0, 1)},
                            {12, "opacity", value::byte(9)}});
    // A property name the loader does not know costs a log line and no more: the node still comes
    // back and keeps the values it was given.
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getEndOpacity(), 7);
    EXPECT_EQ(gradient->getVector(), Vec2(0, 1));
    // A gradient does not take "opacity" (its base is the plain layer).
    EXPECT_NE(logged.find("Unexpected property: 'opacity'!"), std::string::npos) << logged;
}

TEST_F(LoadersTest, LabelsTakeTextFontsAndAlignment) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // The scale is a static setting of the reader that enters the font size, so it has to be set
    // before readOne builds the label.
    builder::CCBReader::setResolutionScale(2.0f);
    Label* label = readOne<Label>("CCLabelTTF", {{18, "string", value::text("Tessaro")},
                                                 {19, "fontName", value::text("DejaVu Sans")},
                                                 {26, "fontSize", value::scaledFloat(12, 1)},
                                                 {20, "horizontalAlignment", value::integer(2)},
                                                 {20, "verticalAlignment", value::integer(1)},
                                                 {1, "dimensions", value::size(100, 40, 0)}});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Tessaro");
    EXPECT_EQ(label->getSystemFontName(), "DejaVu Sans");
    // The font size is written with scale type 1, so 12 becomes 12 * 2 = 24. The dimensions use
    // type 0 and stay 100 wide under the same resolution scale.
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 24);
    // Alignments are stored as plain numbers: 2 has to come out as RIGHT, and the vertical 1 as
    // CENTER.
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::CENTER);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 100);
}

TEST_F(LoadersTest, Scale9SpriteIgnoresContentSizeAndTakesPreferedSizeAndInsets) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ui::Scale9Sprite* nine = readOne<ui::Scale9Sprite>(
        "CCScale9Sprite", {{1, "contentSize", value::size(10, 10, 0)},
                           {1, "preferedSize", value::size(70, 30, 0)},
                           {7, "insetLeft", value::number(4)},
                           {16, "blendFunc", [](CcbiWriter& w) { w.u(1); w.u(1); }}});
    ASSERT_NE(nine, nullptr);
    // Two sizes are in the record, 10 x 10 as contentSize and 70 x 30 as preferedSize; the second
    // is the one the node must end with.
    EXPECT_EQ(nine->getContentSize(), Size(70, 30));
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 4);
    // Ignored is not the same as unknown: contentSize has to pass without an "Unexpected" line,
    // and so does blendFunc, whose value is not read back here.
    EXPECT_EQ(logged.find("Unexpected"), std::string::npos) << logged;
}

TEST_F(LoadersTest, ControlButtonTitlesByStateSuffix) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    Document doc;
    doc.root.className = "CCControlButton";
    // The number after the bar selects the control state, 2 being HIGHLIGHTED. The title under 4
    // is not looked up; it must only leave the rest of the record readable, which the two flags
    // written after it show.
    doc.root.properties = {{24, "title|2", value::text("Pressed")}, {24, "title|4", value::text("Odd")},
                           {9, "zoomOnTouchDown", value::boolean(false)}, {9, "enabled", value::boolean(false)}};
    Node* root = read(newReader(), doc.bytes());
    auto* button = dynamic_cast<extension::ControlButton*>(root);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleForState(extension::Control::State::HIGHLIGHTED), "Pressed");
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(LoadersTest, ControlCallbacksResolveThroughTheOwner) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ccbi_test::TestOwner* owner = ccbi_test::TestOwner::create();
    // Both callbacks carry the same event mask, 1 << 5 = 32, and differ only in the name the owner
    // is asked for.
    auto* button = readOne<extension::ControlButton>(
        "CCControlButton", {{25, "ccControl", value::controlCallback("onPress", 2, 1 << 5)},
                            {25, "ccControl", value::controlCallback("unknown", 2, 1 << 5)}},
        owner);
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(extension::Control::EventType::TOUCH_UP_INSIDE);
    // One event gives one entry: "onPress" is found on the owner and records the button, while the
    // unknown name adds nothing and does not stop the read.
    EXPECT_EQ(owner->pressed, std::vector<Ref*>{static_cast<Ref*>(button)});
    owner->pressed.clear();
    // This event is outside the mask of 32. The list was emptied first, so an entry now could only
    // come from this second send.
    button->sendActionsForControlEvents(extension::Control::EventType::TOUCH_DOWN);
    EXPECT_TRUE(owner->pressed.empty());
}

TEST_F(LoadersTest, ParticleSystemValuesAndANullTextureKeepsTheBlending) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    ParticleSystemQuad* particles = readOne<ParticleSystemQuad>(
        "CCParticleSystemQuad", {{8, "life", value::pair(2, 0.5f)},
                                 {6, "totalParticles", value::integer(40)},
                                 {7, "emissionRate", value::number(12)},
                                 {14, "startColor", [](CcbiWriter& w) {
                                      // Four floats for the color come first, then four for its
                                      // variance. Green is the second of the first group and blue
                                      // the third of the second, so both checks below expect 0.5.
                                      for (float f : {1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f}) w.flt(f);
                                  }},
                                 {11, "texture", value::text("missing.png")}});
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->getLife(), 2);
    EXPECT_FLOAT_EQ(particles->getLifeVar(), 0.5f);
    EXPECT_EQ(particles->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(particles->getEmissionRate(), 12);
    EXPECT_FLOAT_EQ(particles->getStartColor().g, 0.5f);
    EXPECT_FLOAT_EQ(particles->getStartColorVar().b, 0.5f);
    EXPECT_FALSE(particles->isBlendAdditive());

    // More particles than the 16-bit indices can draw are refused, not cut.
    for (int total : {-1, 16385, 0x7fffffff}) {
        // A particle is a quad of 4 vertices and 16-bit indices reach 65536 of them, so 65536 / 4
        // = 16384 is the largest count. 16385 is the first one above it, -1 tests the lower end,
        // and 0x7fffffff times 4 no longer fits in 32 bits.
        ParticleSystemQuad* refused =
            readOne<ParticleSystemQuad>("CCParticleSystemQuad", {{6, "totalParticles", value::integer(total)}});
        ASSERT_NE(refused, nullptr);
        // A refused count leaves the default in place. It is taken from a fresh node, so the test
        // does not depend on what that default is.
        EXPECT_EQ(refused->getTotalParticles(), ParticleSystemQuad::create()->getTotalParticles());
        EXPECT_NE(logged.find("totalParticles " + std::to_string(total) + " is outside 0 to 16384"), std::string::npos)
            << logged;
    }
}

TEST_F(LoadersTest, SpritesTakeFramesFlipAndColour) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // The record names its frame only by text, so the frame has to be added before the read. The
    // sprite must then hold this very object, hence the comparison of pointers below.
    SpriteFrame* frame = ccbi_test::addSolidFrame("card.png", 12, 20);
    Sprite* sprite = readOne<Sprite>("CCSprite", {{10, "displayFrame", value::frame("cards.plist", "card.png")},
                                                  {15, "flip", [](CcbiWriter& w) { w.boolean(true); w.boolean(false); }},
                                                  {13, "color", value::color(5, 6, 7)},
                                                  {12, "opacity", value::byte(99)}});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), frame);
    // One "flip" property holds two booleans, x before y; different values are written so that a
    // swap would show.
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getColor(), Color3B(5, 6, 7));
    EXPECT_EQ(sprite->getOpacity(), 99);
}

TEST_F(LoadersTest, AMenuItemImageKeepsItsImageWhenTheFrameIsMissing) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    SpriteFrame* normal = ccbi_test::addSolidFrame("normal.png", 10, 10);
    // The selected image is written twice. The first write gives it normal.png, the second names a
    // frame that does not exist and must leave the first in place, so the last check expects the
    // normal frame on the selected image too.
    MenuItemImage* item = readOne<MenuItemImage>(
        "CCMenuItemImage", {{10, "normalSpriteFrame", value::frame("menu.plist", "normal.png")},
                            {10, "selectedSpriteFrame", value::frame("menu.plist", "normal.png")},
                            {10, "selectedSpriteFrame", value::frame("menu.plist", "missing.png")}});
    ASSERT_NE(item, nullptr);
    auto* normalImage = dynamic_cast<Sprite*>(item->getNormalImage());
    ASSERT_NE(normalImage, nullptr);
    EXPECT_EQ(normalImage->getSpriteFrame(), normal);
    auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getSpriteFrame(), normal);
}

TEST_F(LoadersTest, ScrollViewTakesViewSizeAndFlags) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    auto* scroll = readOne<extension::ScrollView>(
        "CCScrollView", {{1, "contentSize", value::size(120, 80, 0)},
                         {9, "bounces", value::boolean(false)},
                         {9, "clipsToBounds", value::boolean(false)},
                         {20, "direction", value::integer(1)}});
    ASSERT_NE(scroll, nullptr);
    // For a scroll view the contentSize property sets the view size, so it is read back through
    // getViewSize.
    EXPECT_EQ(scroll->getViewSize(), Size(120, 80));
    EXPECT_FALSE(scroll->isBounceable());
    EXPECT_FALSE(scroll->isClippingToBounds());
    EXPECT_EQ(scroll->getDirection(), extension::ScrollView::Direction::VERTICAL);
}

}  // namespace ccbi_loaders_test
}  // namespace mosaic
