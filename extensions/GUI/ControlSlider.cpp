/*
 * Maps a horizontal touch position to a value in a range and draws that value as a thumb position
 * and a cropped progress bar. Each value change ends in setValue, which clamps, lays out the
 * sprites and then sends VALUE_CHANGED. Touches pass through locationFromTouch and
 * valueForLocation first, where a second, possibly narrower pair of limits applies. Two thumbs
 * share one position, and only their visibility is swapped while a finger is down. The four
 * sprites are held by the slider as well as being its children.
 */
#include "extensions/GUI/ControlSlider.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Touch.h"
#include "engine/scene/Sprite.h"
#include "extensions/GUI/ControlSupport.h"
#include "extensions/GUI/RetainedSlot.h"

namespace mosaic {
namespace extension {

namespace {
// A null file name gives a null sprite, which initWithSprites then rejects, so callers of create
// need no check of their own.
Sprite* sliderSpriteFromFile(const char* file) { return file ? Sprite::create(file) : nullptr; }
}  // namespace

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile) {
    return create(sliderSpriteFromFile(bgFile), sliderSpriteFromFile(progressFile), sliderSpriteFromFile(thumbFile));
}

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                     const char* selectedThumbFile) {
    return create(sliderSpriteFromFile(bgFile), sliderSpriteFromFile(progressFile), sliderSpriteFromFile(thumbFile),
                  sliderSpriteFromFile(selectedThumbFile));
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    return initAutoreleased(new (std::nothrow) ControlSlider(), [&](ControlSlider& made) {
        return made.initWithSprites(backgroundSprite, progressSprite, thumbSprite);
    });
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                     Sprite* selectedThumbSprite) {
    return initAutoreleased(new (std::nothrow) ControlSlider(), [&](ControlSlider& made) {
        return made.initWithSprites(backgroundSprite, progressSprite, thumbSprite,
                                    selectedThumbSprite);
    });
}

ControlSlider::ControlSlider() = default;

ControlSlider::~ControlSlider() {
    // Gives up the references that the setters took through retainIntoSlot.
    if (_thumbSprite) _thumbSprite->release();
    if (_selectedThumbSprite) _selectedThumbSprite->release();
    if (_progressSprite) _progressSprite->release();
    if (_backgroundSprite) _backgroundSprite->release();
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite) {
    if (!thumbSprite) return false;
    // Without a selected thumb of its own, the slider makes one from the same texture area and
    // greys it, so a press is still visible.
    Sprite* selected = Sprite::createWithTexture(thumbSprite->getTexture(), thumbSprite->getTextureRect(), false);
    if (!selected) return false;
    selected->setColor(Color3B(166, 166, 166));
    return initWithSprites(backgroundSprite, progressSprite, thumbSprite, selected);
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                    Sprite* selectedThumbSprite) {
    // Every part is drawn and measured: a missing one (an image that did not
    // load) fails the slider.
    if (!backgroundSprite || !progressSprite || !thumbSprite || !selectedThumbSprite) return false;
    if (!Control::init()) return false;

    ignoreAnchorPointForPosition(false);
    // The slots are filled first because needsLayout, reached through setValue at the end, does
    // nothing until all four are set.
    setBackgroundSprite(backgroundSprite);
    setProgressSprite(progressSprite);
    setThumbSprite(thumbSprite);
    setSelectedThumbSprite(selectedThumbSprite);

    // The union makes room for a thumb taller than the bar: a 200 by 20 bar and a 30 by 40 thumb
    // centred on the same point give 200 by 40. The boxes are taken where the sprites stand on
    // entry, before they are placed below.
    const Rect box = ControlSupport::unionOfRects(backgroundSprite->getBoundingBox(), thumbSprite->getBoundingBox());
    setContentSize(box.size);
    const Size size = getContentSize();

    backgroundSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    backgroundSprite->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(backgroundSprite);

    // Anchored at its left edge, so that cropping the width in needsLayout shortens the bar from
    // the right only.
    progressSprite->setAnchorPoint(Vec2(0.0f, 0.5f));
    progressSprite->setPosition(Vec2(0.0f, size.height / 2));
    addChild(progressSprite);

    thumbSprite->setPosition(Vec2(0.0f, size.height / 2));
    addChild(thumbSprite);
    selectedThumbSprite->setPosition(Vec2(0.0f, size.height / 2));
    selectedThumbSprite->setVisible(false);
    addChild(selectedThumbSprite);

    // The limits are assigned directly because their setters would call setValue, and so send an
    // event, each time.
    _minimumValue = 0.0f;
    _maximumValue = 1.0f;
    // Touches may reach the whole range until told otherwise.
    _minimumAllowedValue = 0.0f;
    _maximumAllowedValue = 1.0f;
    setValue(_minimumValue);
    return true;
}

void ControlSlider::setThumbSprite(Sprite* sprite) { retainIntoSlot(_thumbSprite, sprite); }
void ControlSlider::setSelectedThumbSprite(Sprite* sprite) { retainIntoSlot(_selectedThumbSprite, sprite); }
void ControlSlider::setProgressSprite(Sprite* sprite) { retainIntoSlot(_progressSprite, sprite); }
void ControlSlider::setBackgroundSprite(Sprite* sprite) { retainIntoSlot(_backgroundSprite, sprite); }

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

void ControlSlider::setValue(float value) {
    value = std::max(value, _minimumValue);
    value = std::min(value, _maximumValue);
    // The value is stored and the layout updated before the event, so handlers see both in step.
    // The event goes out even when the value has not changed.
    _value = value;
    needsLayout();
    sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float minimumValue) {
    _minimumValue = minimumValue;
    // The touch limit is overwritten too, so a narrower one has to be set again after this call.
    _minimumAllowedValue = minimumValue;
    // A minimum that reaches the maximum pushes it to one above, which keeps the range from
    // becoming empty.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.0f;
    // Clamps the current value to the new range: 0.2 becomes 0.5 when the minimum rises to 0.5.
    setValue(_value);
}

void ControlSlider::setMaximumValue(float maximumValue) {
    _maximumValue = maximumValue;
    _maximumAllowedValue = maximumValue;
    // The mirror of setMinimumValue: here the minimum gives way, to one below the new maximum.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.0f;
    setValue(_value);
}

bool ControlSlider::isTouchInside(Touch* touch) {
    if (!_parent || !_thumbSprite) return false;
    // getBoundingBox is in the parent's coordinates, so the touch has to be converted to the same
    // space; without a parent no touch is inside.
    const Vec2 location = _parent->convertToNodeSpace(touch->getLocation());
    Rect box = getBoundingBox();
    const float thumbWidth = _thumbSprite->getContentSize().width;
    // At either end half of the thumb sticks out past the bar, and that half must be touchable. A
    // box from 0 to 200 with a thumb 30 wide accepts x from -15 to 215.
    box.origin.x -= thumbWidth / 2;
    box.size.width += thumbWidth;
    return box.containsPoint(location);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch) {
    Vec2 location = convertToNodeSpace(touch->getLocation());
    const float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : 0.0f;
    // A finger dragged past an end counts as being at that end. Only x is limited, as y plays no
    // part in the value.
    location.x = std::max(0.0f, std::min(location.x, width));
    return location;
}

// Linear along the background, which must be set. At x = 50 of 200 a range of 0 to 1 gives 0.25,
// and an allowed minimum of 0.4 raises that to 0.4. The minimum is applied last, so it wins if the
// two touch limits cross.
float ControlSlider::valueForLocation(const Vec2& location) const {
    const float width = _backgroundSprite->getContentSize().width;
    float value = _minimumValue + location.x / width * (_maximumValue - _minimumValue);
    value = std::min(value, _maximumAllowedValue);
    value = std::max(value, _minimumAllowedValue);
    return value;
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* event) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    setSelected(true);
    // Both thumbs are moved together by needsLayout, so the swap does not make the thumb jump.
    _thumbSprite->setVisible(false);
    _selectedThumbSprite->setVisible(true);
    setValue(valueForLocation(locationFromTouch(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event* event) { setValue(valueForLocation(locationFromTouch(touch))); }

void ControlSlider::onTouchEnded(Touch* touch, Event* event) {
    // The final value comes from where the thumb stands, not from the lifted finger. The hidden
    // thumb has followed the drag, so this settles on the last value and sends one more
    // VALUE_CHANGED.
    if (isSelected()) setValue(valueForLocation(_thumbSprite->getPosition()));
    _thumbSprite->setVisible(true);
    _selectedThumbSprite->setVisible(false);
    setSelected(false);
}

void ControlSlider::needsLayout() {
    if (!_thumbSprite || !_selectedThumbSprite || !_progressSprite || !_backgroundSprite) return;
    const float range = _maximumValue - _minimumValue;
    // Guards the division when both limits are equal; the thumb then stays at the left end.
    const float percent = range != 0.0f ? (_value - _minimumValue) / range : 0.0f;
    // Value 0.25 in a range of 0 to 1 on a background 200 wide puts the thumbs at x = 50 and
    // leaves 50 of the progress bar showing.
    const float x = percent * _backgroundSprite->getContentSize().width;
    _thumbSprite->setPosition(Vec2(x, _thumbSprite->getPositionY()));
    _selectedThumbSprite->setPosition(Vec2(x, _selectedThumbSprite->getPositionY()));
    Rect textureRect = _progressSprite->getTextureRect();
    // Only the width changes. Origin and height are kept, so the bar still shows its own part of a
    // shared texture.
    textureRect = Rect(textureRect.origin.x, textureRect.origin.y, x, textureRect.size.height);
    _progressSprite->setTextureRect(textureRect, _progressSprite->isTextureRectRotated(), textureRect.size);
}

}  // namespace extension
}  // namespace mosaic
