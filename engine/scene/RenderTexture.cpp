/*
 * Draws nodes into a texture through a GL frame buffer and shows the result with a sprite.
 * Initialising makes texture, frame buffer and sprite together, or undoes them all. Drawing is
 * recorded first: begin() opens a command group, the caller visits nodes and end() closes it, so
 * the two calls must be paired. The renderer later runs onBegin(), the recorded drawing and
 * onEnd(). Colour and depth clears are queued too and read their values from members when they
 * run, while newImage() reads pixels back at once.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MallocedBlock.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/NumberCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace {

// Rounds up to a power of two: 200 gives 256, 256 stays 256, and 1 or less gives 1. The cap at 1
// << 30 ends the loop before the shift could overflow an int.
int renderTextureNextPOT(int value) {
    int pot = 1;
    while (pot < value && pot < (1 << 30)) pot <<= 1;
    return pot;
}

// The attach-clear-reattach dance some Qualcomm drivers need before the
// texture's contents can be trusted.
void renderTextureQcomClear(Texture2D* texture, Texture2D* textureCopy) {
    // Does nothing unless a copy texture exists, and initialising makes one only where the GL_QCOM
    // extension is found. The caller must have bound this object's frame buffer. The clear hits
    // the copy, so the real texture keeps its contents and is attached again at the end.
    if (!texture || !textureCopy) return;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureCopy->getName(), 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
}

}  // namespace

RenderTexture::RenderTexture() {}

RenderTexture::~RenderTexture() {
    dropShown(_sprite);
    safeRelease(_textureCopy);
    safeRelease(_texture);
    // Zero means the GL object was never made, or was already deleted by a failed initialisation.
    if (_FBO) glDeleteFramebuffers(1, &_FBO);
    if (_depthRenderBufffer) glDeleteRenderbuffers(1, &_depthRenderBufffer);
}

RenderTexture* RenderTexture::create(int width, int height) {
    return create(width, height, Texture2D::PixelFormat::RGBA8888, 0);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    return create(width, height, format, 0);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    return initAutoreleased(new (std::nothrow) RenderTexture(),
                            [&](RenderTexture& texture) { return texture.initWithWidthAndHeight(width, height, format, depthStencilFormat); });
}

// Without support for other sizes each side is rounded up on its own, so 200 x 100 becomes 256 x
// 128 and the content fills only part of the texture.
Size RenderTexture::textureSizeFor(int pixelsWide, int pixelsHigh, bool supportsNPOT) {
    if (supportsNPOT) return Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    return Size(static_cast<float>(renderTextureNextPOT(pixelsWide)),
                static_cast<float>(renderTextureNextPOT(pixelsHigh)));
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(width, height, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format,
                                           GLuint depthStencilFormat) {
    // A non-zero frame buffer marks a finished initialisation. A failed one sets it back to 0, so
    // that doesn't block another try.
    if (_FBO) {
        log("RenderTexture: already initialised");
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("RenderTexture: invalid size %d x %d", width, height);
        return false;
    }

    // Width and height come in points, and the content scale factor turns them into pixels: 100 x
    // 50 at a scale of 2 makes 200 x 100 pixels. The rectangles here stay in points, while the
    // viewport and _contentSizeInPixels are in pixels.
    const float scale = _director ? _director->getContentScaleFactor() : 1.0f;
    _fullRect = _rtTextureRect = Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    const int w = saturatingCast<int>(static_cast<float>(width) * scale);
    const int h = saturatingCast<int>(static_cast<float>(height) * scale);
    // A positive size can still end at 0 pixels under a small scale, such as 1 point at 0.25.
    if (w <= 0 || h <= 0) return false;
    _fullviewPort = Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    _contentSizeInPixels = Size(static_cast<float>(w), static_cast<float>(h));

    GLint oldFBO = 0;
    // The current binding is remembered because the frame buffer made below is bound for its
    // setup, and the caller's must be back when this returns.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);

    const Size textureSize = textureSizeFor(w, h, Configuration::getInstance()->supportsNPOT());
    const int powW = static_cast<int>(textureSize.width);
    const int powH = static_cast<int>(textureSize.height);
    const GLint maxSize = Configuration::getInstance()->getMaxTextureSize();
    // The limit applies to the rounded size, not the requested one. A reported limit of 0 skips
    // the test.
    if (maxSize > 0 && (powW > maxSize || powH > maxSize)) {
        log("RenderTexture: %d x %d is larger than the GPU's %d", powW, powH, static_cast<int>(maxSize));
        return false;
    }

    // Widened before multiplying, because the byte count can pass what an int holds: 16384 x 32768
    // pixels at 4 bytes are 2^31. A 256 x 128 texture needs 131072 bytes.
    const size_t pixels = static_cast<size_t>(powW) * static_cast<size_t>(powH);
    const size_t dataLen = pixels * 4;
    const std::string name =
        "a render texture of " + std::to_string(powW) + "x" + std::to_string(powH);
    // The frame buffer is charged where the node is made, and the pixels
    // weighed before the cleared ones are allocated: the texture charges
    // them to all loaded content as it is made.
    const size_t frameBufferBytes =
        ContentCosts::kRenderTextureBytes +
        (depthStencilFormat != 0 ? pixels * ContentCosts::kRenderBufferPixelBytes : 0);
    if (!_charge.charge(frameBufferBytes, name, "its frame buffer")) return false;
    ContentAccount& account = ContentAccount::process();
    // This only compares the pixels with the room left and charges nothing for them. The frame
    // buffer's charge is already taken at this point, so a refusal has to give it back.
    if (Texture2D::chargeFor(dataLen) > account.room()) {
        _charge.reset();
        account.sayRefused(Texture2D::chargeFor(dataLen), name, "its pixels");
        return false;
    }
    // Freed however the making ends: a texture that runs out of memory
    // half-way unwinds through it.
    const MallocedBlock<void> cleared(MemoryRanOut::allocateZeroed(dataLen, 1));
    void* data = cleared.get();
    if (!data) {
        _charge.reset();
        log("RenderTexture: %d x %d needs %s of memory, which the process cannot have; refused",
            powW, powH, describeBytes(dataLen).c_str());
        return false;
    }
    _pixelFormat = format;

    bool ok = false;
    GLint oldRBO = 0;
    // Runs once; the loop is there so that a `break` at any failed step lands on the shared
    // restore and undo code below, with `ok` still false.
    do {
        _texture = new (std::nothrow) Texture2D();
        if (!_texture) break;
        if (!_texture->initWithData(data, static_cast<ssize_t>(dataLen), format, powW, powH,
                                    _contentSizeInPixels)) {
            log("RenderTexture: its %d x %d texture (%s) could not be made; refused", powW, powH,
                describeBytes(dataLen).c_str());
            break;
        }

        glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);

        if (Configuration::getInstance()->checkForGLExtension("GL_QCOM")) {
            _textureCopy = new (std::nothrow) Texture2D();
            if (!_textureCopy) break;
            if (!_textureCopy->initWithData(data, static_cast<ssize_t>(dataLen), format, powW, powH,
                                            _contentSizeInPixels))
                break;
        }

        glGenFramebuffers(1, &_FBO);
        glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);

        if (depthStencilFormat != 0) {
            glGenRenderbuffers(1, &_depthRenderBufffer);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthRenderBufffer);
            glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, static_cast<GLsizei>(powW),
                                  static_cast<GLsizei>(powH));
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBufffer);
            // This packed format holds depth and stencil in one buffer, so the same buffer is
            // attached at both points. Other formats are attached for depth only.
            if (depthStencilFormat == 0x88F0) {  // GL_DEPTH24_STENCIL8
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          _depthRenderBufffer);
            }
        }

        // An incomplete frame buffer would silently draw nowhere.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            log("RenderTexture: the frame buffer is incomplete (status 0x%04X)", static_cast<unsigned>(status));
            break;
        }

        _texture->setAliasTexParameters();

        // The rectangle has the requested size in points, which leaves out any padding from
        // rounding up to a power of two.
        Sprite* sprite = Sprite::createWithTexture(
            _texture, Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
        if (!sprite) break;
        setSprite(sprite);
        // GL stores the bottom row first, so the sprite is flipped to show the picture upright.
        _sprite->setFlippedY(true);
        _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        ok = true;
    } while (false);

    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));

    // Undoes whatever part was made, whichever step failed. The GL names go back to 0 so that the
    // destructor doesn't delete them again and a later initialisation isn't taken for a second
    // one.
    if (!ok) {
        _charge.reset();
        dropShown(_sprite);
        safeRelease(_textureCopy);
        safeRelease(_texture);
        if (_FBO) glDeleteFramebuffers(1, &_FBO);
        if (_depthRenderBufffer) glDeleteRenderbuffers(1, &_depthRenderBufffer);
        _FBO = 0;
        _depthRenderBufffer = 0;
        return false;
    }

    _autoDraw = false;
    // The sprite is now both _sprite and an ordinary child, which is why draw() has to leave it
    // out of its walk over the children.
    addChild(_sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    showTree(_sprite, sprite, "RenderTexture::setSprite");
}

void RenderTexture::appendShownTrees(std::vector<const Node*>& out) const {
    if (_sprite) out.push_back(_sprite);
}

// Only stores values; onBegin() turns them into a GL viewport when it runs. It divides by the size
// of `fullRect`, so neither side may be zero. Just the origin of _rtTextureRect changes here, not
// its size.
void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    _rtTextureRect.origin = rtBegin;
    _fullRect = fullRect;
    _fullviewPort = fullViewport;
}

// Scales the current projection by window size over texture size. With a 960-pixel window and a
// 480-pixel texture the ratio is 2, the bounds are -0.5 to 0.5, and the matrix enlarges x by 2, so
// what covered the middle half of the window fills the texture. It multiplies, so the projection
// must be reset just before, as both callers do.
void RenderTexture::applyTextureProjection() {
    const Size winSize = _director->getWinSizeInPixels();
    const float widthRatio = winSize.width / _contentSizeInPixels.width;
    const float heightRatio = winSize.height / _contentSizeInPixels.height;
    Mat4 orthoMatrix;
    Mat4::createOrthographicOffCenter(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio,
                                      -1.0f, 1.0f, &orthoMatrix);
    _director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthoMatrix);
}

// ---------------------------------------------------------------- queueing

void RenderTexture::begin() {
    if (!_director) return;
    Director* director = _director;
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // The matrices are saved before the projection is changed, because onBegin() loads them again
    // when the renderer runs and then applies the same change itself.
    _projectionMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _transformMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    if (!_keepMatrix) {
        director->setProjection(director->getProjection());
        applyTextureProjection();
    }

    Renderer* renderer = director->getRenderer();
    _groupCommand.init(_globalZOrder);
    // The group goes into the current queue, and only then is its own queue pushed. Everything
    // added until end() therefore lands inside the group, with the begin command first.
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beginCommand.init(_globalZOrder);
    _beginCommand.func = [this]() { onBegin(); };
    renderer->addCommand(&_beginCommand);
}

// The end command must be added before the group is popped, or it would fall outside the group.
// The two matrix pops answer the two pushes in begin(), so a missing end() leaves both stacks and
// the group open.
void RenderTexture::end() {
    if (!_director) return;
    Director* director = _director;
    Renderer* renderer = director->getRenderer();
    _endCommand.init(_globalZOrder);
    _endCommand.func = [this]() { onEnd(); };
    renderer->addCommand(&_endCommand);
    renderer->popGroup();

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 0.0f, 0, GL_COLOR_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a, depthValue, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    beginWithClear(r, g, b, a, depthValue, stencilValue,
                   GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The other overloads come here with the flags for the buffers they name. The values are kept in
// members and read by onClear() when the renderer runs, so a change made before then alters this
// clear. The command follows begin(), which puts it inside the group, ahead of the caller's
// drawing.
void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue,
                                   GLbitfield flags) {
    setClearColor(Color4F(r, g, b, a));
    setClearDepth(depthValue);
    setClearStencil(stencilValue);
    setClearFlags(flags);
    begin();
    if (!_director) return;
    _beginWithClearCommand.init(_globalZOrder);
    _beginWithClearCommand.func = [this]() { onClear(); };
    _director->getRenderer()->addCommand(&_beginWithClearCommand);
}

// An empty begin and end pair around the clear; only the colour buffer is wiped.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

// The clear sits between begin() and end(), so it runs while this object's frame buffer is bound.
void RenderTexture::clearDepth(float depthValue) {
    setClearDepth(depthValue);
    begin();
    if (_director) {
        _clearDepthCommand.init(_globalZOrder);
        _clearDepthCommand.func = [this]() { onClearDepth(); };
        _director->getRenderer()->addCommand(&_clearDepthCommand);
    }
    end();
}

void RenderTexture::clearStencil(int stencilValue) {
    GLint stencilClearValue = 0;
    // GL keeps the clear value as global state, so the old one is read first and put back after
    // the clear.
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencilClearValue);
    glClearStencil(stencilValue);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(stencilClearValue);
}

// ---------------------------------------------------------------- steps run by the renderer

void RenderTexture::onBegin() {
    Director* director = _director;
    // Loads replace the top matrices without changing the stack depth. The old ones are kept in
    // members for onEnd(), so the two steps must run as a pair.
    _oldProjMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _projectionMatrix);
    _oldTransMatrix = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _transformMatrix);

    if (!_keepMatrix) {
        director->setProjection(director->getProjection());
        applyTextureProjection();
    }

    // Shifts the viewport so that the wanted part of the full area falls on the texture. With the
    // full rectangle at x 0 and 1024 wide, a viewport 2048 wide and a texture starting at x 100,
    // the shift is (0 - 100) * 2 = -200.
    const float viewportX = (_fullRect.origin.x - _rtTextureRect.origin.x) * (_fullviewPort.size.width /
                                                                             _fullRect.size.width);
    const float viewportY = (_fullRect.origin.y - _rtTextureRect.origin.y) * (_fullviewPort.size.height /
                                                                             _fullRect.size.height);
    glViewport(static_cast<GLint>(viewportX), static_cast<GLint>(viewportY),
               static_cast<GLsizei>(_fullviewPort.size.width), static_cast<GLsizei>(_fullviewPort.size.height));

    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    renderTextureQcomClear(_texture, _textureCopy);
}

void RenderTexture::onEnd() {
    Director* director = _director;
    // Brings back the frame buffer that was bound when onBegin() ran, which need not be the
    // screen's: it may belong to another render texture around this one.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    director->setViewport();
    const experimental::Viewport& viewport = Camera::getDefaultViewport();
    glViewport(static_cast<GLint>(viewport._left), static_cast<GLint>(viewport._bottom),
               static_cast<GLsizei>(viewport._width), static_cast<GLsizei>(viewport._height));
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _oldProjMatrix);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _oldTransMatrix);
}

void RenderTexture::onClear() {
    GLfloat oldColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GLfloat oldDepth = 0.0f;
    GLint oldStencil = 0;
    // Only the buffers named in the flags have their clear value saved, set and later put back.
    // The GL state of the others stays untouched.
    const GLbitfield flags = _clearFlags;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(_clearDepth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(_clearStencil);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(oldStencil);
}

void RenderTexture::onClearDepth() {
    GLfloat oldDepth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
    glClearDepthf(_clearDepth);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(oldDepth);
}

// ---------------------------------------------------------------- visiting

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // The sprite is visited directly and the ordinary children aren't walked here; they are drawn
    // only by draw(), into the texture and not onto the screen.
    if (_sprite) _sprite->visit(renderer, _modelViewTransform, flags);
    if (isVisibleToVisitingCamera()) draw(renderer, _modelViewTransform, flags);

    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Initialising turns this off, so by default the texture keeps what was last drawn by hand
    // with begin() and end(). When on, each draw clears the texture with the stored flags and
    // records the children again.
    if (!_autoDraw) return;
    begin();
    _clearCommand.init(_globalZOrder);
    _clearCommand.func = [this]() { onClear(); };
    renderer->addCommand(&_clearCommand);

    sortAllChildren();
    // Retain the children for the walk: a draw may detach one.
    const ScopedRetainAll<Node> held(_children);
    const std::vector<Node*>& children = held.objects();
    for (Node* child : children) {
        if (child != _sprite) child->visit(renderer, transform, flags);
    }
    end();
}

// ---------------------------------------------------------------- saving and reading back

bool RenderTexture::saveToFile(const std::string& fileName, bool isRGBA, SaveCallback callback) {
    // The lowered copy serves only the test, so "Shot.PNG" is taken as PNG and still saved under
    // its own spelling. Names without ".png" go out as JPEG with `isRGBA` forced to false.
    std::string lower = fileName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find(".png") != std::string::npos) return saveToFile(fileName, Image::Format::PNG, isRGBA, callback);
    // JPEG has no alpha channel.
    return saveToFile(fileName, Image::Format::JPG, false, callback);
}

// Returns true once the save is queued, which says nothing of its outcome: that appears in
// _lastSaveSucceeded after the renderer has run the command. The callback waits in a member until
// then. The path is captured by value, since `fileName` may be gone by that time.
bool RenderTexture::saveToFile(const std::string& fileName, Image::Format format, bool isRGBA,
                               SaveCallback callback) {
    (void)format;  // the image writer picks the file type from the name
    if (!_texture || fileName.empty() || !_director) return false;
    _saveFileCallback = callback;
    const std::string fullPath = FileUtils::getInstance()->getWritablePath() + fileName;
    _saveToFileCommand.init(_globalZOrder);
    _saveToFileCommand.func = [this, fullPath, isRGBA]() { onSaveToFile(fullPath, isRGBA); };
    _director->getRenderer()->addCommand(&_saveToFileCommand);
    return true;
}

// The callback runs only after a successful save; a failure is logged and recorded in
// _lastSaveSucceeded. newImage() hands over its reference, so the image is released here.
void RenderTexture::onSaveToFile(const std::string& fileName, bool isRGBA) {
    Image* image = newImage(true);
    bool saved = false;
    if (image) {
        saved = image->saveToFile(fileName, !isRGBA);
        image->release();
    }
    _lastSaveSucceeded = saved;
    if (!saved) {
        log("RenderTexture: could not save \"%s\"", fileName.c_str());
        return;
    }
    if (_saveFileCallback) _saveFileCallback(this, fileName);
}

// The caller owns the returned image. Null comes back only when there is no texture or the image
// object can't be allocated; with a zero size or no memory for the pixels the image is returned
// without data, so a non-null result doesn't prove that pixels were read.
Image* RenderTexture::newImage(bool flipImage) {
    if (!_texture) return nullptr;
    const int width = static_cast<int>(_contentSizeInPixels.width);
    const int height = static_cast<int>(_contentSizeInPixels.height);

    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    if (width <= 0 || height <= 0) return image;

    // Covers the content and not the rounded texture: 200 x 100 pixels take 80000 bytes even when
    // the texture is 256 x 128.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    unsigned char* buffer = static_cast<unsigned char*>(MemoryRanOut::allocate(bytes));
    unsigned char* tempData = static_cast<unsigned char*>(MemoryRanOut::allocate(bytes));
    if (!buffer || !tempData) {
        // Either pointer may be null here, and freeing null does nothing.
        std::free(buffer);
        std::free(tempData);
        return image;
    }

    GLint oldFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _FBO);
    renderTextureQcomClear(_texture, _textureCopy);
    // Rows must be tightly packed, because the copy below steps by exactly width * 4 bytes. With
    // an alignment of 8, a width of 3 would be padded from 12 to 16 bytes a row and overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, tempData);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));

    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (flipImage) {
        // GL reads the bottom row first.
        for (int row = 0; row < height; ++row) {
            // Row 0 of the result takes the last row read: with a height of 3, rows 0, 1, 2 come
            // from 2, 1, 0.
            std::memcpy(buffer + static_cast<size_t>(row) * rowBytes,
                        tempData + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
        }
        image->initWithRawData(buffer, static_cast<ssize_t>(bytes), width, height, 8);
    } else {
        image->initWithRawData(tempData, static_cast<ssize_t>(bytes), width, height, 8);
    }

    std::free(buffer);
    std::free(tempData);
    return image;
}

}  // namespace mosaic
