/*
 * Draws a two-state box by keeping five sprites in place and changing which are visible, how they
 * are scaled and which shader state they use. Loading a picture or changing the size marks sprites
 * dirty, and adaptRenderers later fits the marked ones through fitRenderer. The background has a
 * special part: its picture drives the content size, and its fitted scale is kept as the starting
 * point for the press-state methods. initRenderer has to run before any method that touches the
 * sprites, as they are used without null checks.
 */
#include "engine/ui/AbstractCheckButton.h"

#include "engine/scene/Sprite.h"

namespace mosaic {
namespace ui {

AbstractCheckButton::AbstractCheckButton() { setTouchEnabled(true); }

// Leaves the box unselected whatever the flag was before. The cross sprite must already exist when
// Widget::init returns true, because it is hidden right here.
bool AbstractCheckButton::init() {
    if (!Widget::init()) return false;
    if (_isSelected) {
        _isSelected = false;
        _frontCrossRenderer->setVisible(false);
    }
    return true;
}

bool AbstractCheckButton::init(const std::string& backGround, const std::string& backGroundSelected,
                               const std::string& cross, const std::string& backGroundDisabled,
                               const std::string& frontCrossDisabled, TextureResType texType) {
    // The qualified call runs this class's own init, not an override in a derived class. When it
    // fails, no picture is loaded.
    if (!AbstractCheckButton::init()) return false;
    loadTextures(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType);
    return true;
}

void AbstractCheckButton::initRenderer() {
    // Its boxes are in its own charge: at most two of the five show at once.
    _backGroundBoxRenderer = PlacingSprite::create();
    _backGroundSelectedBoxRenderer = PlacingSprite::create();
    _frontCrossRenderer = PlacingSprite::create();
    _backGroundBoxDisabledRenderer = PlacingSprite::create();
    _frontCrossDisabledRenderer = PlacingSprite::create();
    addProtectedChild(_backGroundBoxRenderer, -1, -1);
    addProtectedChild(_backGroundSelectedBoxRenderer, -1, -1);
    addProtectedChild(_frontCrossRenderer, -1, -1);
    addProtectedChild(_backGroundBoxDisabledRenderer, -1, -1);
    addProtectedChild(_frontCrossDisabledRenderer, -1, -1);
}

void AbstractCheckButton::loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                                       const std::string& cross, const std::string& backGroundDisabled,
                                       const std::string& frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

// Unlike the other four loaders, this one hands even an empty name to loadRendererPicture, and it
// alone offers its picture's size as the widget's content size. That size is read after the load,
// so the two steps cannot trade places.
void AbstractCheckButton::loadTextureBackGround(const std::string& backGround, TextureResType texType) {
    _backGroundFileName = backGround;
    _backGroundTexType = texType;
    loadRendererPicture(_backGroundBoxRenderer, backGround, texType);
    updateChildrenDisplayedRGBA();
    updateContentSizeWithTextureSize(_backGroundBoxRenderer->getContentSize());
    _backGroundBoxRendererAdaptDirty = true;
}

// An empty name leaves the sprite's current picture alone but clears the loaded flag, and the flag
// is what decides whether a press swaps pictures or zooms the normal background.
void AbstractCheckButton::loadTextureBackGroundSelected(const std::string& name, TextureResType texType) {
    _backGroundSelectedFileName = name;
    _backGroundSelectedTexType = texType;
    _isBackgroundSelectedTextureLoaded = !name.empty();
    if (!name.empty()) loadRendererPicture(_backGroundSelectedBoxRenderer, name, texType);
    updateChildrenDisplayedRGBA();
    _backGroundSelectedBoxRendererAdaptDirty = true;
}

// The normal cross has no loaded flag, since no press state asks whether it has a picture.
void AbstractCheckButton::loadTextureFrontCross(const std::string& name, TextureResType texType) {
    _frontCrossFileName = name;
    _frontCrossTexType = texType;
    if (!name.empty()) loadRendererPicture(_frontCrossRenderer, name, texType);
    updateChildrenDisplayedRGBA();
    _frontCrossRendererAdaptDirty = true;
}

// The flag set here counts only together with the one for the disabled cross:
// onPressStateChangedToDisabled swaps backgrounds when both are true.
void AbstractCheckButton::loadTextureBackGroundDisabled(const std::string& name, TextureResType texType) {
    _backGroundDisabledFileName = name;
    _backGroundDisabledTexType = texType;
    _isBackgroundDisabledTextureLoaded = !name.empty();
    if (!name.empty()) loadRendererPicture(_backGroundBoxDisabledRenderer, name, texType);
    updateChildrenDisplayedRGBA();
    _backGroundBoxDisabledRendererAdaptDirty = true;
}

void AbstractCheckButton::loadTextureFrontCrossDisabled(const std::string& name, TextureResType texType) {
    _frontCrossDisabledFileName = name;
    _frontCrossDisabledTexType = texType;
    _isFrontCrossDisabledTextureLoaded = !name.empty();
    if (!name.empty()) loadRendererPicture(_frontCrossDisabledRenderer, name, texType);
    updateChildrenDisplayedRGBA();
    _frontCrossDisabledRendererAdaptDirty = true;
}

// Changes the flag and the cross only. notifySelectChanged is not called, so a caller that wants
// the change announced has to do that itself.
void AbstractCheckButton::setSelected(bool selected) {
    if (selected == _isSelected) return;
    _isSelected = selected;
    _frontCrossRenderer->setVisible(_isSelected);
}

ResourceData AbstractCheckButton::getBackNormalFile() {
    return ResourceData(static_cast<int>(_backGroundTexType), _backGroundFileName, "");
}
// Gives the name last passed to the loader, even an empty one, for which the sprite kept its
// earlier picture.
ResourceData AbstractCheckButton::getBackPressedFile() {
    return ResourceData(static_cast<int>(_backGroundSelectedTexType), _backGroundSelectedFileName, "");
}
ResourceData AbstractCheckButton::getBackDisabledFile() {
    return ResourceData(static_cast<int>(_backGroundDisabledTexType), _backGroundDisabledFileName, "");
}
ResourceData AbstractCheckButton::getCrossNormalFile() {
    return ResourceData(static_cast<int>(_frontCrossTexType), _frontCrossFileName, "");
}
ResourceData AbstractCheckButton::getCrossDisabledFile() {
    return ResourceData(static_cast<int>(_frontCrossDisabledTexType), _frontCrossDisabledFileName, "");
}

Node* AbstractCheckButton::getVirtualRenderer() { return _backGroundBoxRenderer; }

// The background's own size, the same figure fitRenderer divides by, not the size it is stretched
// to.
Size AbstractCheckButton::getVirtualRendererSize() const { return _backGroundBoxRenderer->getContentSize(); }

// Each fitted scale depends on the content size, so a new size makes all five stale. They are only
// marked here; the fitting waits for adaptRenderers.
void AbstractCheckButton::onSizeChanged() {
    Widget::onSizeChanged();
    _backGroundBoxRendererAdaptDirty = true;
    _backGroundSelectedBoxRendererAdaptDirty = true;
    _frontCrossRendererAdaptDirty = true;
    _backGroundBoxDisabledRendererAdaptDirty = true;
    _frontCrossDisabledRendererAdaptDirty = true;
}

// Centres a sprite in the widget and, unless the widget ignores its set size, stretches it to fill
// the content size. Width and height are scaled separately, so the picture's proportions may
// change.
void AbstractCheckButton::fitRenderer(Sprite* renderer, bool background) {
    const Vec2 centre(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    float sx = 1.0f;
    float sy = 1.0f;
    if (_ignoreSize) {
        renderer->setScale(1.0f);
        renderer->setPosition(centre);
    } else {
        const Size textureSize = renderer->getContentSize();
        // A sprite without a picture has no size to divide by. It gets scale 1 and keeps its
        // position.
        if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
            renderer->setScale(1.0f);
        } else {
            // A 50 by 50 picture in a 100 by 50 widget gets sx = 2 and sy = 1.
            sx = _contentSize.width / textureSize.width;
            sy = _contentSize.height / textureSize.height;
            renderer->setScaleX(sx);
            renderer->setScaleY(sy);
            renderer->setPosition(centre);
        }
    }
    // Only the background's scale is remembered, including the 1 by 1 used when the size is
    // ignored or the picture is empty.
    if (background) {
        _backgroundTextureScaleX = sx;
        _backgroundTextureScaleY = sy;
    }
}

// Fits just the sprites marked since the last run and clears each mark afterwards, so a run with
// nothing marked changes no scale or position.
void AbstractCheckButton::adaptRenderers() {
    if (_backGroundBoxRendererAdaptDirty) {
        fitRenderer(_backGroundBoxRenderer, true);
        _backGroundBoxRendererAdaptDirty = false;
    }
    if (_backGroundSelectedBoxRendererAdaptDirty) {
        fitRenderer(_backGroundSelectedBoxRenderer, false);
        _backGroundSelectedBoxRendererAdaptDirty = false;
    }
    if (_frontCrossRendererAdaptDirty) {
        fitRenderer(_frontCrossRenderer, false);
        _frontCrossRendererAdaptDirty = false;
    }
    if (_backGroundBoxDisabledRendererAdaptDirty) {
        fitRenderer(_backGroundBoxDisabledRenderer, false);
        _backGroundBoxDisabledRendererAdaptDirty = false;
    }
    if (_frontCrossDisabledRendererAdaptDirty) {
        fitRenderer(_frontCrossDisabledRenderer, false);
        _frontCrossDisabledRendererAdaptDirty = false;
    }
}

void AbstractCheckButton::onPressStateChangedToNormal() {
    _backGroundBoxRenderer->setVisible(true);
    _backGroundSelectedBoxRenderer->setVisible(false);
    _backGroundBoxDisabledRenderer->setVisible(false);
    _frontCrossDisabledRenderer->setVisible(false);
    _backGroundBoxRenderer->setGLProgramState(getNormalGLProgramState());
    _frontCrossRenderer->setGLProgramState(getNormalGLProgramState());
    // Takes back the zoom a press may have added, by returning to the scale saved at the last
    // background fit.
    _backGroundBoxRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    _frontCrossRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    if (_isSelected) {
        _frontCrossRenderer->setVisible(true);
        // The cross was just given the background's scale, which is wrong for a picture of another
        // size. With a content size of 100, a background of 50 and a cross of 25, it is set to 2
        // here and the refit brings it to 4.
        _frontCrossRendererAdaptDirty = true;
    }
}

void AbstractCheckButton::onPressStateChangedToPressed() {
    _backGroundBoxRenderer->setGLProgramState(getNormalGLProgramState());
    _frontCrossRenderer->setGLProgramState(getNormalGLProgramState());
    if (!_isBackgroundSelectedTextureLoaded) {
        // The zoom is added to the scale, not multiplied: with the default 0.1 a box fitted at 1
        // grows to 1.1, and one fitted at 2 grows to 2.1. Starting from the saved scale keeps
        // repeated presses from adding up.
        _backGroundBoxRenderer->setScale(_backgroundTextureScaleX + _zoomScale,
                                         _backgroundTextureScaleY + _zoomScale);
        _frontCrossRenderer->setScale(_backgroundTextureScaleX + _zoomScale, _backgroundTextureScaleY + _zoomScale);
    } else {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundSelectedBoxRenderer->setVisible(true);
        _backGroundBoxDisabledRenderer->setVisible(false);
        _frontCrossDisabledRenderer->setVisible(false);
    }
}

void AbstractCheckButton::onPressStateChangedToDisabled() {
    // The swap needs both disabled pictures; with just one of them loaded, the normal background
    // is grayed instead.
    if (!_isBackgroundDisabledTextureLoaded || !_isFrontCrossDisabledTextureLoaded) {
        _backGroundBoxRenderer->setGLProgramState(getGrayGLProgramState());
        _frontCrossRenderer->setGLProgramState(getGrayGLProgramState());
    } else {
        _backGroundBoxRenderer->setVisible(false);
        _backGroundBoxDisabledRenderer->setVisible(true);
    }
    _backGroundSelectedBoxRenderer->setVisible(false);
    _frontCrossRenderer->setVisible(false);
    // Drops any press zoom as well, since a widget can be disabled while it is held down.
    _backGroundBoxRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    _frontCrossRenderer->setScale(_backgroundTextureScaleX, _backgroundTextureScaleY);
    if (_isSelected) {
        _frontCrossDisabledRenderer->setVisible(true);
        _frontCrossDisabledRendererAdaptDirty = true;
    }
}

// A null widget or one of another kind is ignored. Pictures are taken over as sprite frames,
// without loading by name.
void AbstractCheckButton::copySpecialProperties(Widget* widget) {
    auto* button = dynamic_cast<AbstractCheckButton*>(widget);
    if (!button) return;
    // A source without a background frame leaves this widget's background and content size as they
    // are.
    if (SpriteFrame* frame = button->_backGroundBoxRenderer->getSpriteFrame()) {
        _backGroundBoxRenderer->setSpriteFrame(frame);
        updateChildrenDisplayedRGBA();
        updateContentSizeWithTextureSize(_backGroundBoxRenderer->getContentSize());
        _backGroundBoxRendererAdaptDirty = true;
    }
    // The mark is set even when there was no frame to copy; the extra fit does no harm beyond its
    // cost.
    auto copyFrame = [this](Sprite* from, Sprite* to, bool* dirty) {
        if (SpriteFrame* frame = from->getSpriteFrame()) to->setSpriteFrame(frame);
        updateChildrenDisplayedRGBA();
        *dirty = true;
    };
    copyFrame(button->_backGroundSelectedBoxRenderer, _backGroundSelectedBoxRenderer,
              &_backGroundSelectedBoxRendererAdaptDirty);
    copyFrame(button->_frontCrossRenderer, _frontCrossRenderer, &_frontCrossRendererAdaptDirty);
    copyFrame(button->_backGroundBoxDisabledRenderer, _backGroundBoxDisabledRenderer,
              &_backGroundBoxDisabledRendererAdaptDirty);
    copyFrame(button->_frontCrossDisabledRenderer, _frontCrossDisabledRenderer, &_frontCrossDisabledRendererAdaptDirty);
    if (_isSelected != button->_isSelected) setSelected(button->_isSelected);
    _zoomScale = button->_zoomScale;
    // These scales serve until adaptRenderers fits the background again and replaces them with
    // values for this widget's own size.
    _backgroundTextureScaleX = button->_backgroundTextureScaleX;
    _backgroundTextureScaleY = button->_backgroundTextureScaleY;
    // The press states consult these flags, not the sprites, so copying frames alone would leave
    // them choosing by the old pictures.
    _isBackgroundSelectedTextureLoaded = button->_isBackgroundSelectedTextureLoaded;
    _isBackgroundDisabledTextureLoaded = button->_isBackgroundDisabledTextureLoaded;
    _isFrontCrossDisabledTextureLoaded = button->_isFrontCrossDisabledTextureLoaded;
}

}  // namespace ui
}  // namespace mosaic
