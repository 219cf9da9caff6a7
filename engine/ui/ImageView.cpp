/*
 * Shows one picture through a protected Scale9Sprite child that switches between plain and sliced
 * drawing. Loading a picture records its size, which then drives the widget's content size and the
 * limits on the cap insets. Changes to size, picture or mode raise a dirty flag; adaptRenderers
 * later does the resizing and centring and clears it. The renderer has to exist before a picture,
 * mode or shader is set.
 */
#include "engine/ui/ImageView.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Scale9FrameCopy.h"
#include "engine/ui/Scale9Sprite.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry imageViewTypeEntry("ImageView", &ImageView::createInstance);

ImageView* ImageView::create() {
    return initAutoreleased(new (std::nothrow) ImageView(), [](ImageView& view) { return view.init(); });
}

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType) {
    return initAutoreleased(new (std::nothrow) ImageView(),
                            [&](ImageView& view) { return view.init(imageFileName, texType); });
}

Ref* ImageView::createInstance() { return create(); }

bool ImageView::init() {
    if (!Widget::init()) return false;
    _imageTexType = TextureResType::LOCAL;
    return true;
}

bool ImageView::init(const std::string& imageFileName, TextureResType texType) {
    if (!Widget::init()) return false;
    loadTexture(imageFileName, texType);
    return true;
}

void ImageView::initRenderer() {
    _imageRenderer = Scale9Sprite::create();
    if (!partsMade({_imageRenderer})) return;
    _imageRenderer->setRenderingType(Scale9Sprite::RenderingType::SIMPLE);
    addProtectedChild(_imageRenderer, -1, -1);
}

void ImageView::loadTexture(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) return;
    _textureFile = fileName;
    _imageTexType = texType;
    loadRendererPicture(_imageRenderer, fileName, texType);
    // A custom size still at zero takes the picture's size, so a widget that does not ignore its
    // size does not stay at zero.
    if (!_ignoreSize && _customSize.equals(Size::ZERO)) _customSize = _imageRenderer->getContentSize();
    applyTexture();
}

void ImageView::applyTexture() {
    // The size is recorded first because the content size update below and setCapInsets both use
    // it.
    _imageTextureSize = _imageRenderer->getContentSize();
    updateChildrenDisplayedRGBA();
    updateContentSizeWithTextureSize(_imageTextureSize);
    _imageRendererAdaptDirty = true;
}

void ImageView::setTextureRect(const Rect& rect) {
    if (_scale9Enabled || !_imageRenderer->getSprite()) return;
    // Through the renderer, which rebuilds its mesh at the first visit and at
    // every new size: set on the sprite alone, the rectangle was lost there.
    _imageRenderer->setInnerTextureRect(rect);
    _imageRendererAdaptDirty = true;
}

void ImageView::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    _imageRenderer->setRenderingType(enabled ? Scale9Sprite::RenderingType::SLICE
                                             : Scale9Sprite::RenderingType::SIMPLE);
    adaptIgnoreSizeToScale9(_scale9Enabled, _prevIgnoreSize);
    // setCapInsets hands the insets to the renderer in sliced mode only, so insets stored while
    // plain are passed on here.
    setCapInsets(_capInsets);
    _imageRendererAdaptDirty = true;
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // Sliced mode refuses to ignore the size; the refused call leaves _prevIgnoreSize alone, so
    // the earlier choice is kept.
    if (_scale9Enabled && ignore) return;
    Widget::ignoreContentAdaptWithSize(ignore);
    _prevIgnoreSize = ignore;
}

void ImageView::setCapInsets(const Rect& capInsets) {
    // The stored insets are the restricted ones, so getCapInsets can differ from what was passed
    // in; while the texture size is still zero, positive extents come out as 0.
    _capInsets = Helper::restrictCapInsetRect(capInsets, _imageTextureSize);
    if (_scale9Enabled) _imageRenderer->setCapInsets(_capInsets);
}

ResourceData ImageView::getRenderFile() { return ResourceData(static_cast<int>(_imageTexType), _textureFile, ""); }

Node* ImageView::getVirtualRenderer() { return _imageRenderer; }

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    _imageRendererAdaptDirty = true;
}

void ImageView::adaptRenderers() {
    if (!_imageRendererAdaptDirty) return;
    _imageRenderer->setPreferredSize(_contentSize);
    _imageRenderer->setPosition(Vec2(_contentSize.width / 2.0f, _contentSize.height / 2.0f));
    _imageRendererAdaptDirty = false;
}

void ImageView::setGLProgram(GLProgram* glProgram) {
    Widget::setGLProgram(glProgram);
    _imageRenderer->setGLProgram(glProgram);
}

void ImageView::setGLProgramState(GLProgramState* glProgramState) {
    Widget::setGLProgramState(glProgramState);
    _imageRenderer->setGLProgramState(glProgramState);
}

Widget* ImageView::createCloneInstance() { return ImageView::create(); }

void ImageView::copySpecialProperties(Widget* widget) {
    auto* view = dynamic_cast<ImageView*>(widget);
    if (!view) return;
    // _prevIgnoreSize is copied first because setScale9Enabled passes it on; the insets come last
    // because they are limited by the texture size, which applyTexture refreshes when the frame is
    // copied.
    _prevIgnoreSize = view->_prevIgnoreSize;
    setScale9Enabled(view->_scale9Enabled);
    copyScale9SpriteFrame(view->_imageRenderer, _imageRenderer, [this](SpriteFrame*) { applyTexture(); });
    setCapInsets(view->_capInsets);
}

}  // namespace ui
}  // namespace mosaic
