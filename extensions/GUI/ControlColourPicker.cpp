/*
 * Joins a hue ring and a saturation/brightness square into one colour control, with _hsv as the
 * state they share. A drag on either part arrives as its VALUE_CHANGED, updates _hsv and the
 * node's colour, and is sent on to this control's own targets. setColor runs the other way, from
 * RGB to _hsv and then to both markers. init must load the sprite frames before it builds the
 * parts from them.
 */
#include "extensions/GUI/ControlColourPicker.h"

#include <cmath>
#include <new>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "extensions/GUI/ControlHuePicker.h"
#include "extensions/GUI/ControlSaturationBrightnessPicker.h"
#include "extensions/GUI/RetainedSlot.h"

namespace mosaic {
namespace extension {

// The two files belong together: frames named in the plist are drawn through the batch node made
// from the texture.
const char* const ControlColourPicker::kSpriteSheetPlist = "extensions/CCControlColourPickerSpriteSheet.plist";
const char* const ControlColourPicker::kSpriteSheetTexture = "extensions/CCControlColourPickerSpriteSheet.png";

ControlColourPicker* ControlColourPicker::create() {
    return initAutoreleased(new (std::nothrow) ControlColourPicker(),
                            [&](ControlColourPicker& made) { return made.init(); });
}

ControlColourPicker::ControlColourPicker() = default;

ControlColourPicker::~ControlColourPicker() {
    if (_background) _background->release();
    if (_huePicker) _huePicker->release();
    if (_colourPicker) _colourPicker->release();
}

// The setters retain the new part and leave the panel's children and event targets as they are.
void ControlColourPicker::setcolourPicker(ControlSaturationBrightnessPicker* picker) {
    retainIntoSlot(_colourPicker, picker);
}
void ControlColourPicker::setHuePicker(ControlHuePicker* picker) { retainIntoSlot(_huePicker, picker); }
void ControlColourPicker::setBackground(Sprite* sprite) { retainIntoSlot(_background, sprite); }

bool ControlColourPicker::init() {
    if (!Control::init()) return false;
    // Has to come first, since the background and both pickers look up their frames by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSpriteSheetPlist);
    SpriteBatchNode* sheet = SpriteBatchNode::create(kSpriteSheetTexture, 29);
    if (!sheet) return false;
    addChild(sheet);

    _hsv = HsvColour{0, 0, 0};
    setBackground(ControlSupport::addSpriteFromFrame("menuColourPanelBackground.png", sheet, Vec2::ZERO,
                                                     Vec2(0.5f, 0.5f)));
    if (!_background) return false;

    // The background is anchored at its middle, so half its size leads back to its corner. For 200
    // x 200 at the origin that is (-100, -100), which puts the ring at (-92, -92) and the square
    // at (-72, -72).
    const Vec2 corner = _background->getPosition() - Vec2(_background->getContentSize().width / 2,
                                                          _background->getContentSize().height / 2);
    auto* hue = new (std::nothrow) ControlHuePicker();
    auto* colour = new (std::nothrow) ControlSaturationBrightnessPicker();
    // Each part holds the one reference of its creation.
    _huePicker = hue;
    _colourPicker = colour;
    if (!hue || !colour) return false;
    if (!hue->initWithTargetAndPos(sheet, corner + Vec2(8, 8))) return false;
    if (!colour->initWithTargetAndPos(sheet, corner + Vec2(28, 28))) return false;

    hue->addTargetWithActionForControlEvents(this, controlSelector(&ControlColourPicker::hueSliderValueChanged),
                                             EventType::VALUE_CHANGED);
    colour->addTargetWithActionForControlEvents(
        this, controlSelector(&ControlColourPicker::colourSliderValueChanged), EventType::VALUE_CHANGED);
    syncPickersFromHsv();
    addChild(hue);
    addChild(colour);
    setContentSize(_background->getContentSize());
    return true;
}

// Needs both pickers to exist, which the callers make sure of.
void ControlColourPicker::syncPickersFromHsv() {
    _huePicker->setHue(static_cast<float>(_hsv.h));
    _colourPicker->tintBackgroundForHsv(_hsv);
    _colourPicker->placeSliderForHsv(_hsv);
}

// Calls the base setColor on purpose: this class's override would work _hsv out again from rounded
// bytes and could lose hue or saturation.
void ControlColourPicker::applyHsvToNodeColour() {
    Control::setColor(ControlSupport::bytesOf(ControlSupport::rgbFromHsv(_hsv)));
}

void ControlColourPicker::setColor(const Color3B& colour) {
    Control::setColor(colour);
    RgbaColour rgba;
    // Dividing by 255.0 keeps the fraction, so 128 becomes about 0.502; integer division would
    // give 0.
    rgba.r = colour.r / 255.0;
    rgba.g = colour.g / 255.0;
    rgba.b = colour.b / 255.0;
    rgba.a = 1.0;
    // A grey (white and black included) has no hue of its own: the picker
    // keeps the one it showed, so its marker stays where it was.
    const double previousHue = std::isfinite(_hsv.h) && _hsv.h >= 0.0 ? _hsv.h : 0.0;
    _hsv = ControlSupport::hsvFromRgb(rgba);
    if (!std::isfinite(_hsv.h) || _hsv.h < 0.0) _hsv.h = previousHue;
    // The colour can be set before init has made the parts; _hsv then keeps it for later.
    if (_huePicker && _colourPicker) syncPickersFromHsv();
}

void ControlColourPicker::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_huePicker) _huePicker->setEnabled(enabled);
    if (_colourPicker) _colourPicker->setEnabled(enabled);
}

// sender is cast unchecked, so register this only on a ControlHuePicker.
void ControlColourPicker::hueSliderValueChanged(Ref* sender, EventType controlEvent) {
    _hsv.h = static_cast<ControlHuePicker*>(sender)->getHue();
    applyHsvToNodeColour();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
    // Reads _hsv again after the targets have run, so if one of them called setColor, the ring and
    // square follow that colour.
    _huePicker->setHue(static_cast<float>(_hsv.h));
    _colourPicker->tintBackgroundForHsv(_hsv);
}

// Takes only s and v from the square, so the hue chosen on the ring is kept. The sender must be a
// ControlSaturationBrightnessPicker.
void ControlColourPicker::colourSliderValueChanged(Ref* sender, EventType controlEvent) {
    auto* picker = static_cast<ControlSaturationBrightnessPicker*>(sender);
    _hsv.s = picker->getSaturation();
    _hsv.v = picker->getBrightness();
    applyHsvToNodeColour();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

}  // namespace extension
}  // namespace mosaic
