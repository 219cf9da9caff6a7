/*
 * Shows progress by revealing part of one bar sprite: a plain bar narrows its texture rectangle, a
 * scale-9 bar its preferred width. A new texture goes through applyTexture, which measures the
 * full picture, fits the bar to the widget and then applies the percentage. A size change merely
 * sets _barRendererAdaptDirty, and adaptRenderers does the fitting later. Both modes share
 * _percent, while _totalLength gives the full width in scale-9 mode and the right-hand edge for
 * placement.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Scale9FrameCopy.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

// Constructing this static object registers the factory function under the type's name, so nothing
// needs to refer to the variable.
static ObjectFactory::TypeEntry loadingBarTypeEntry("LoadingBar", &LoadingBar::createInstance);

LoadingBar* LoadingBar::create() {
    return initAutoreleased(new (std::nothrow) LoadingBar(), [](LoadingBar& bar) { return bar.init(); });
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, texType);
    bar->setPercent(percentage);
    return bar;
}

Ref* LoadingBar::createInstance() { return create(); }

void LoadingBar::initRenderer() {
    _barRenderer = Scale9Sprite::create();
    if (!partsMade({_barRenderer})) return;
    _barRenderer->setScale9Enabled(false);
    addProtectedChild(_barRenderer, -1, -1);
    // Anchored at the middle of its left edge, the bar keeps that edge still while its width
    // changes.
    _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
}

// Anchor and position must change together. With a length of 200 and direction RIGHT, the bar's
// right edge sits at x = 200, so at 25 percent it covers 150 to 200.
void LoadingBar::setDirection(Direction direction) {
    if (_direction == direction) return;
    _direction = direction;
    _barRenderer->setAnchorPoint(direction == Direction::RIGHT ? Vec2(1.0f, 0.5f) : Vec2(0.0f, 0.5f));
    placeBar();
    updateFlip();
}

void LoadingBar::placeBar() {
    if (_direction == Direction::RIGHT)
        _barRenderer->setPosition(Vec2(_totalLength, _contentSize.height / 2.0f));
    else
        _barRenderer->setPosition(Vec2(0.0f, _contentSize.height / 2.0f));
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (texture.empty()) return;
    _textureFile = texture;
    _renderBarTexType = texType;
    loadRendererPicture(_barRenderer, texture, texType);
    // A widget that neither ignores its size nor was given a custom one adopts the picture's size.
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _barRenderer->getContentSize();
    applyTexture();
}

void LoadingBar::applyTexture() {
    // Measured before updateProgressBar narrows the rectangle; taken afterwards, the partial width
    // would pass for the full one.
    _barRendererTextureSize = _barRenderer->getContentSize();
    _barRenderer->setAnchorPoint(_direction == Direction::RIGHT ? Vec2(1.0f, 0.5f) : Vec2(0.0f, 0.5f));
    updateFlip();
    _barRenderer->setCapInsets(_capInsets);
    updateChildrenDisplayedRGBA();
    fitBarToContentSize();
    updateContentSizeWithTextureSize(_barRendererTextureSize);
    updateProgressBar();
    // updateContentSizeWithTextureSize runs after the fit above and may change the size that fit
    // relied on, so another fit is requested.
    _barRendererAdaptDirty = true;
}

// updateProgressBar keeps the rectangle's origin and so reveals the picture from its own left end.
// Mirroring puts that end at the right edge for a bar that grows leftwards.
void LoadingBar::updateFlip() {
    if (_scale9Enabled) return;
    if (Sprite* sprite = _barRenderer->getSprite()) sprite->setFlippedX(_direction == Direction::RIGHT);
}

// Values are clamped, so 130 becomes 100 and -5 becomes 0. NaN ends up as 100, because std::min
// returns its first argument when the comparison is false.
void LoadingBar::setPercent(float percent) {
    percent = std::max(0.0f, std::min(100.0f, percent));
    if (_percent == percent) return;
    _percent = percent;
    // With no length known yet the value is just stored; the next updateProgressBar draws it.
    if (_totalLength <= 0.0f) return;
    updateProgressBar();
}

void LoadingBar::setScale9Scale() {
    // For example, 40 percent of a length of 250 gives a width of 100.
    const float width = _percent / 100.0f * _totalLength;
    _barRenderer->setPreferredSize(Size(width, _contentSize.height));
}

void LoadingBar::updateProgressBar() {
    if (_scale9Enabled) {
        setScale9Scale();
        return;
    }
    Sprite* sprite = _barRenderer->getSprite();
    if (!sprite) return;
    Rect rect = sprite->getTextureRect();
    // Computed from the stored full width, not the current rectangle, so calls do not compound: a
    // 200 wide picture shows 100 at 50 percent and then 50, not 25, at 25 percent.
    rect.size.width = _barRendererTextureSize.width * (_percent / 100.0f);
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

void LoadingBar::fitBarToContentSize() {
    if (_unifySize) {
        _totalLength = _contentSize.width;
        setPercent(_percent);
    } else if (_ignoreSize) {
        if (!_scale9Enabled) {
            _totalLength = _barRendererTextureSize.width;
            _barRenderer->setScale(1.0f);
        }
    } else {
        _totalLength = _contentSize.width;
        if (_scale9Enabled) {
            setScale9Scale();
            _barRenderer->setScale(1.0f);
        } else {
            const Size textureSize = _barRendererTextureSize;
            // A texture without area would make the scale a division by zero.
            if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
                _barRenderer->setScale(1.0f);
                return;
            }
            // The whole picture is stretched to the widget: a 100 by 20 texture in a 300 by 40
            // widget gets scales 3 and 2. The percentage is left to the texture rectangle.
            _barRenderer->setScaleX(_contentSize.width / textureSize.width);
            _barRenderer->setScaleY(_contentSize.height / textureSize.height);
        }
    }
    placeBar();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    // The flag has to change first, since setCapInsets and updateProgressBar choose their branch
    // by it.
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    adaptIgnoreSizeToScale9(_scale9Enabled, _prevIgnoreSize);
    setCapInsets(_capInsets);
    updateProgressBar();
    _barRendererAdaptDirty = true;
}

void LoadingBar::setCapInsets(const Rect& capInsets) {
    // The limited insets are stored in plain mode too, so that setScale9Enabled can apply them
    // later.
    _capInsets = Helper::restrictCapInsetRect(capInsets, _barRendererTextureSize);
    if (_scale9Enabled) _barRenderer->setCapInsets(_capInsets);
}

void LoadingBar::ignoreContentAdaptWithSize(bool ignore) {
    // A scale-9 bar needs an explicit size: when the size is ignored, fitBarToContentSize takes
    // _totalLength from the texture in plain mode only.
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

ResourceData LoadingBar::getRenderFile() {
    return ResourceData(static_cast<int>(_renderBarTexType), _textureFile, "");
}

Node* LoadingBar::getVirtualRenderer() { return _barRenderer; }

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    _barRendererAdaptDirty = true;
}

void LoadingBar::adaptRenderers() {
    if (!_barRendererAdaptDirty) return;
    fitBarToContentSize();
    _barRendererAdaptDirty = false;
}

Widget* LoadingBar::createCloneInstance() { return LoadingBar::create(); }

// The order matters. _prevIgnoreSize is read by setScale9Enabled, the mode steers applyTexture,
// and setCapInsets limits the insets by the texture size that applyTexture records. Percentage and
// direction then act on a bar that has its picture.
void LoadingBar::copySpecialProperties(Widget* widget) {
    auto* bar = dynamic_cast<LoadingBar*>(widget);
    if (!bar) return;
    _prevIgnoreSize = bar->_prevIgnoreSize;
    setScale9Enabled(bar->_scale9Enabled);
    copyScale9SpriteFrame(bar->_barRenderer, _barRenderer, [this](SpriteFrame*) { applyTexture(); });
    setCapInsets(bar->_capInsets);
    setPercent(bar->_percent);
    setDirection(bar->_direction);
}

}  // namespace ui
}  // namespace mosaic
