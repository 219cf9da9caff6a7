/*
 * Builds and draws a textured rectangle or polygon mesh, either by itself or as one quad inside a
 * batch node's atlas. The initialisers end in the three-argument initWithTexture, which resets the
 * sprite and then goes through setTexture and setTextureRect to fill `_quad` and point `_polyInfo`
 * at it. Unbatched, the corners stay in the sprite's own space and draw submits them with a
 * transform. Batched, the setters only mark the sprite dirty, and updateTransform later writes
 * transformed corners into the atlas. Since setTextureRect puts `_polyInfo` back on the plain
 * quad, a polygon mesh has to be assigned after it.
 */
#include "engine/scene/Sprite.h"

#include "engine/platform/GLCalls.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/foundation/Base64.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MallocedBlock.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/Utils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {

Sprite* PlacingSprite::create(Texture2D* texture, const Rect& rect) {
    return initAutoreleased(new (std::nothrow) PlacingSprite(), [&](PlacingSprite& made) {
        // Without a texture the rectangle is dropped and the plain init runs.
        return texture ? made.initWithTexture(texture, rect, false) : made.init();
    });
}

// The texture-cache key of the white picture that sprites without a texture share. setTexture
// looks it up and, on a miss, files a generated image under it, so no file is read for it.
const char* const Sprite::WHITE_TEXTURE_KEY = "/cc_2x2_white_image";

namespace {

// A mesh the renderer's shared buffers cannot hold would be refused at every
// draw; it is refused here, where the sprite takes it, with the reason.
bool polygonFitsTheRenderer(const PolygonInfo& info, const char* where) {
    // The counts are signed, so negative ones are refused here along with those above the limits.
    const int vertices = info.meshTriangles.vertCount;
    const int indices = info.meshTriangles.indexCount;
    if (vertices >= 0 && indices >= 0 && vertices <= Renderer::VBO_SIZE && indices <= Renderer::INDEX_VBO_SIZE) {
        return true;
    }
    log("Sprite: %s: a polygon of %d vertices and %d indices is more than one draw takes (at most %d and %d); "
        "refused",
        where, vertices, indices, Renderer::VBO_SIZE, Renderer::INDEX_VBO_SIZE);
    return false;
}

float spriteContentScale() {
    Director* director = Director::getInstance();
    // Without a director the scale is 1, which makes points and pixels the same.
    return director ? director->getContentScaleFactor() : 1.0f;
}

// Points to pixels: at a content scale of 2, a rectangle at (10, 20) of 30 by 40 becomes one at
// (20, 40) of 60 by 80.
Rect spriteRectToPixels(const Rect& rect) {
    const float s = spriteContentScale();
    return Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
}

// Null without a director, which is why the callers test the cache before they load through it.
TextureCache* spriteTextureCache() {
    Director* director = Director::getInstance();
    return director ? director->getTextureCache() : nullptr;
}

// Turns the reference that initAutoreleased hands over into the pointer the create lambdas take,
// so that each create differs only in the initialiser it names.
template <typename Init>
Sprite* spriteCreateWith(Sprite* sprite, Init init) {
    return initAutoreleased(sprite, [&](Sprite& made) { return init(&made); });
}

}  // namespace

// ---------------------------------------------------------------- creation

Sprite* Sprite::create() {
    return spriteCreateWith(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return spriteCreateWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return spriteCreateWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::create(const PolygonInfo& info) {
    return spriteCreateWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithPolygon(info); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return spriteCreateWith(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return spriteCreateWith(new (std::nothrow) Sprite(),
                            [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return nullptr;
    return spriteCreateWith(new (std::nothrow) Sprite(),
                            [&](Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    // A null frame is passed on and ends as a null sprite in createWithSpriteFrame.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameForUse(spriteFrameName);
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() { _quad = V3F_C4B_T2F_Quad(); }

Sprite::~Sprite() {
    // These give back the references that setSpriteFrame and setTexture took through setRetained.
    safeRelease(_spriteFrame);
    safeRelease(_texture);
}

// ---------------------------------------------------------------- initialisers

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO); }

bool Sprite::initWithTexture(Texture2D* texture) {
    // The rectangle covers the whole texture, in points; a null texture leaves it empty, so the
    // sprite has no size.
    Rect rect = Rect::ZERO;
    if (texture) rect.size = texture->getContentSize();
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // Charged by its first initialiser, for what it will draw: the others
    // set it up again.
    if (!chargeForRect(rect)) return false;
    bool result = false;
    if (Node::init()) {
        // Cleared before the texture and rectangle are set, as both steps ask for it: with a batch
        // node still in place setTexture would keep the old texture and setTextureRect would leave
        // the quad's corners alone.
        _batchNode = nullptr;
        _recursiveDirty = false;
        setDirty(false);

        _opacityModifyRGB = true;
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        _flippedX = _flippedY = false;

        setAnchorPoint(Vec2(0.5f, 0.5f));
        _offsetPosition = Vec2::ZERO;

        // The corners are whitened directly because updateColor writes through `_polyInfo`, which
        // points at this quad only once setTextureRect has run.
        _quad = V3F_C4B_T2F_Quad();
        const Color4B white(255, 255, 255, 255);
        _quad.bl.colors = white;
        _quad.br.colors = white;
        _quad.tl.colors = white;
        _quad.tr.colors = white;

        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));

        // The texture goes first: setTextureRect divides by its pixel size to get the texture
        // coordinates. The batch reset comes after both and rewrites the corners from the offset
        // and rectangle they settled.
        setTexture(texture);
        setTextureRect(rect, rotated, rect.size);
        setBatchNode(nullptr);
        result = true;
    }
    // Set last, since setBatchNode(nullptr) clears both flags. They are raised even when
    // Node::init fails and the result is false.
    _recursiveDirty = true;
    setDirty(true);
    return result;
}

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) return false;
    // The name is recorded before the load, so it stays even when the load fails. `_fileType`
    // tells what it names: 0 for an image file, 1 for a sprite frame.
    _fileName = filename;
    _fileType = 0;
    TextureCache* cache = spriteTextureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    if (!texture) return false;
    Rect rect = Rect::ZERO;
    rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) return false;
    _fileName = filename;
    _fileType = 0;
    TextureCache* cache = spriteTextureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    if (!texture) return false;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    if (!spriteFrame) return false;
    // This first pass charges for the rectangle and resets the sprite, taking the frame as
    // unrotated and untrimmed. setSpriteFrame then lays the frame's rotation, offset and original
    // size over it. The result returned is that of the first pass.
    const bool result = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    setSpriteFrame(spriteFrame);
    return result;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    if (spriteFrameName.empty()) return false;
    _fileName = spriteFrameName;
    _fileType = 1;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameForUse(spriteFrameName);
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithPolygon(const PolygonInfo& info) {
    if (!polygonFitsTheRenderer(info, "initWithPolygon")) return false;
    TextureCache* cache = spriteTextureCache();
    Texture2D* texture = cache && !info.imageFile.empty() ? cache->addImage(info.imageFile) : nullptr;
    if (!texture || !initWithTexture(texture)) return false;
    // Assigned only after initWithTexture, whose setTextureRect would put the plain quad back in
    // place of the mesh.
    _polyInfo = info;
    // The region is in pixels and the content size in points: 200 by 100 pixels at a content scale
    // of 2 gives 100 by 50.
    setContentSize(info.regionInPixels.size / spriteContentScale());
    return true;
}

// ---------------------------------------------------------------- texture

void Sprite::setTexture(const std::string& filename) {
    TextureCache* cache = spriteTextureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    setTexture(texture);
    // The offset belonged to a trimmed frame. It is cleared before setTextureRect, which adds it
    // to the quad's position.
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    // When the load fails, setTexture(nullptr) has put the white texture in place, while the local
    // pointer is still null: the rectangle stays empty and no white block appears.
    Rect rect = Rect::ZERO;
    if (texture) rect.size = texture->getContentSize();
    setTextureRect(rect);
}

void Sprite::setTexture(Texture2D* texture) {
    // Null stands for the shared white texture, made on first need and found in the cache
    // afterwards. If there is no cache, or the image cannot be made, the pointer stays null and
    // draw returns early.
    if (texture == nullptr) {
        TextureCache* cache = spriteTextureCache();
        if (cache) {
            texture = cache->getTextureForKey(WHITE_TEXTURE_KEY);
            if (texture == nullptr) {
                // Two by two pixels of four bytes each make 16 bytes; all of them at 255 is opaque
                // white.
                unsigned char pixels[16];
                std::memset(pixels, 0xFF, sizeof(pixels));
                MadeRef<Image> image(new (std::nothrow) Image());
                if (image && image->initWithRawData(pixels, sizeof(pixels), 2, 2, 8, false)) {
                    texture = cache->addImage(image.get(), WHITE_TEXTURE_KEY);
                }
            }
        }
    }
    // A batched sprite draws with the batch node's texture.
    if (!_batchNode && _texture != texture) {
        setRetained(_texture, texture);
        // Each change of texture sets the blend function afresh from the texture's alpha, so one
        // chosen earlier does not outlive the change.
        refreshBlendFunc();
    }
}

void Sprite::refreshBlendFunc() {
    // Premultiplied pixels already carry their alpha in the colour, so the vertex colour must be
    // scaled by the opacity as well; otherwise a fading sprite would stay too bright.
    // setOpacityModifyRGB recolours the vertices only when the mode really changes.
    if (_texture && _texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Tops the charge up to what the sprite needs and never lowers it. A sprite with an area that
// draws for itself needs the full cost; an empty one, or one drawn by another, at most the
// empty-sprite cost. If the full cost were 1000 and 200 were held, 800 more would be charged.
// False means the extra charge was refused.
bool Sprite::chargeForRect(const Rect& rect) {
    const size_t drawn = contentBytes();
    const bool hasArea = rect.size.width > 0.0f && rect.size.height > 0.0f && _drawnByOthers == 0;
    const size_t needed = hasArea ? drawn : std::min(drawn, ContentCosts::kEmptySpriteBytes);
    if (_contentCharge.bytes() >= needed) return true;
    return _contentCharge.chargeAsMade(needed - _contentCharge.bytes(), "a sprite",
                                       "it with its quad's copies");
}

// Counts those who draw this sprite, so calls with true and false must pair up. Only the first and
// the last matter: with two of them, the charge drops when the count reaches 1, stays through 2
// and back to 1, and is topped up again at 0.
void Sprite::setDrawnByAnother(bool byAnother) {
    _drawnByOthers += byAnother ? 1 : -1;
    if (byAnother && _drawnByOthers == 1) {
        const size_t empty = std::min(contentBytes(), ContentCosts::kEmptySpriteBytes);
        if (_contentCharge.bytes() > empty) {
            // chargeForRect can only add, so lowering the charge means dropping it whole and
            // holding the smaller amount.
            _contentCharge.reset();
            _contentCharge.hold(empty);
        }
    } else if (!byAnother && _drawnByOthers == 0) {
        chargeForRect(_rect);
    }
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // A sprite made empty and given a picture now holds what a drawn one
    // does: within a script's making a refusal fails the making; otherwise
    // it is held.
    chargeForRect(rect);
    // Stored before applyTextureCoords, which reads it to decide which way the picture lies in the
    // texture.
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    applyTextureCoords(rect);

    // Places the trimmed picture inside the untrimmed area. With a content width of 100, a
    // rectangle width of 60 and an offset of 5, the left edge is 5 + (100 - 60) / 2 = 25. Flipped,
    // it is -5 + 20 = 15, which is the same margin seen from the other side.
    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) relativeOffset.x = -relativeOffset.x;
    if (_flippedY) relativeOffset.y = -relativeOffset.y;
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2.0f;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2.0f;

    if (_batchNode) {
        // A batched quad holds corners in the batch node's space, which only updateTransform can
        // work out.
        setDirty(true);
    } else {
        const float x1 = _offsetPosition.x;
        const float y1 = _offsetPosition.y;
        const float x2 = x1 + _rect.size.width;
        const float y2 = y1 + _rect.size.height;
        _quad.bl.vertices = Vec3(x1, y1, 0.0f);
        _quad.br.vertices = Vec3(x2, y1, 0.0f);
        _quad.tl.vertices = Vec3(x1, y2, 0.0f);
        _quad.tr.vertices = Vec3(x2, y2, 0.0f);
    }
    // Any polygon mesh set before is dropped here, so callers that want one assign it after this
    // method. draw also relies on the mesh pointing at `_quad` to recognise a plain quad.
    _polyInfo.setQuad(&_quad);
}

void Sprite::applyTextureCoords(const Rect& rectInPoints) {
    const Rect rect = spriteRectToPixels(rectInPoints);
    // A batched sprite is drawn from the atlas, so its coordinates are measured against that
    // texture and not against its own.
    Texture2D* texture = _batchNode ? (_textureAtlas ? _textureAtlas->getTexture() : nullptr) : _texture;
    if (!texture) return;
    const float atlasWidth = static_cast<float>(texture->getPixelsWide());
    const float atlasHeight = static_cast<float>(texture->getPixelsHigh());
    // A texture without pixels has no coordinates to give.
    if (atlasWidth <= 0.0f || atlasHeight <= 0.0f) return;

    float left, right, top, bottom;
    // A rotated picture lies on its side in the texture, so its height runs along the texture's
    // width. At scale 1 in a 100 by 100 texture, a rectangle at (10, 20) of 30 by 40 covers 0.1 to
    // 0.5 across and 0.2 to 0.5 down.
    if (_rectRotated) {
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.height) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        // The sprite's horizontal axis runs along the texture's vertical one here, so a flip in x
        // swaps top and bottom.
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        _quad.bl.texCoords = Tex2F(left, top);
        _quad.br.texCoords = Tex2F(left, bottom);
        _quad.tl.texCoords = Tex2F(right, top);
        _quad.tr.texCoords = Tex2F(right, bottom);
    } else {
        // The same rectangle unrotated covers 0.1 to 0.4 across and 0.2 to 0.6 down. The lower
        // corners take the larger vertical value because the picture's top edge has the smaller
        // one.
        left = rect.origin.x / atlasWidth;
        right = (rect.origin.x + rect.size.width) / atlasWidth;
        top = rect.origin.y / atlasHeight;
        bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        _quad.bl.texCoords = Tex2F(left, bottom);
        _quad.br.texCoords = Tex2F(right, bottom);
        _quad.tl.texCoords = Tex2F(left, top);
        _quad.tr.texCoords = Tex2F(right, top);
    }
}

void Sprite::setPolygonInfo(const PolygonInfo& info) {
    // A refused mesh leaves the current one in place.
    if (polygonFitsTheRenderer(info, "setPolygonInfo")) _polyInfo = info;
}

// ---------------------------------------------------------------- frames

void Sprite::setSpriteFrame(const std::string& spriteFrameName) {
    if (spriteFrameName.empty()) return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameForUse(spriteFrameName);
    // When the cache gives no frame, the sprite keeps the picture it has.
    if (frame) setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* newFrame) {
    if (!newFrame) return;
    setRetained(_spriteFrame, newFrame);
    // Stored ahead of setTextureRect, which reads it to position the quad.
    _unflippedOffsetPositionFromCenter = newFrame->getOffset();

    Texture2D* texture = newFrame->getTexture();
    // Also brings the blend function in line with the new texture, and comes before the rectangle
    // because the coordinates depend on the texture's size.
    if (texture != _texture) setTexture(texture);

    _rectRotated = newFrame->isRotated();
    setTextureRect(newFrame->getRect(), _rectRotated, newFrame->getOriginalSize());

    // Has to follow setTextureRect, which has just put the plain quad back. A mesh that is too
    // large is refused and the quad stays.
    if (newFrame->hasPolygonInfo() && polygonFitsTheRenderer(newFrame->getPolygonInfo(), "setSpriteFrame")) {
        _polyInfo = newFrame->getPolygonInfo();
        // The mesh comes with white vertices; keep the sprite's colour.
        updateColor();
    }
    if (newFrame->hasAnchorPoint()) setAnchorPoint(newFrame->getAnchorPoint());
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, ssize_t frameIndex) {
    if (animationName.empty()) return;
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    // An unknown animation or an index past its frames shows nothing new.
    if (!animation || frameIndex < 0) return;
    const auto& frames = animation->getFrames();
    // The cast to an unsigned type is sound only because negative indices have already returned;
    // -1 would otherwise become a huge index.
    if (static_cast<std::size_t>(frameIndex) >= frames.size()) return;
    AnimationFrame* frame = frames.at(static_cast<std::size_t>(frameIndex));
    if (frame) setSpriteFrame(frame->getSpriteFrame());
}

// Compares what is shown, not which frame object was set: another frame with the same rectangle,
// texture name and offset counts as displayed. The tolerance is absolute and tiny; from 2 upwards
// neighbouring floats lie further apart than FLT_EPSILON, so such values must be equal.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    const Rect& r = frame->getRect();
    Texture2D* frameTexture = frame->getTexture();
    const GLuint frameName = frameTexture ? frameTexture->getName() : 0;
    const GLuint ownName = _texture ? _texture->getName() : 0;
    const Vec2& offset = frame->getOffset();
    return std::fabs(r.origin.x - _rect.origin.x) < FLT_EPSILON && std::fabs(r.origin.y - _rect.origin.y) < FLT_EPSILON &&
           std::fabs(r.size.width - _rect.size.width) < FLT_EPSILON &&
           std::fabs(r.size.height - _rect.size.height) < FLT_EPSILON && frameName == ownName &&
           std::fabs(offset.x - _unflippedOffsetPositionFromCenter.x) < FLT_EPSILON &&
           std::fabs(offset.y - _unflippedOffsetPositionFromCenter.y) < FLT_EPSILON;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // Without a frame of its own the sprite describes its current state in a new one on each call,
    // with the rectangle, offset and size scaled from points to pixels.
    if (_spriteFrame) return _spriteFrame;
    const float s = spriteContentScale();
    return SpriteFrame::createWithTexture(_texture, spriteRectToPixels(_rect), _rectRotated,
                                          _unflippedOffsetPositionFromCenter * s, _contentSize * s);
}

// ---------------------------------------------------------------- colour

void Sprite::updateColor() {
    Color4B color4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    // For premultiplied textures the opacity is worked into the colour too: a red of 200 at
    // opacity 128 becomes 200 * 128 / 255, cut down to 100.
    if (_opacityModifyRGB) {
        color4.r = static_cast<uint8_t>(color4.r * _displayedOpacity / 255.0f);
        color4.g = static_cast<uint8_t>(color4.g * _displayedOpacity / 255.0f);
        color4.b = static_cast<uint8_t>(color4.b * _displayedOpacity / 255.0f);
    }
    // Writing through `_polyInfo` colours a polygon mesh and the plain quad alike, as the pointer
    // leads to whichever is in use.
    V3F_C4B_T2F* verts = _polyInfo.meshTriangles.verts;
    for (int i = 0; verts && i < _polyInfo.meshTriangles.vertCount; ++i) verts[i].colors = color4;

    if (_batchNode) {
        // With a slot in the atlas the new colours are copied there at once; without one the
        // sprite is marked dirty and updateTransform copies the quad later.
        if (_atlasIndex != INDEX_NOT_INITIALIZED) {
            if (_textureAtlas) _textureAtlas->updateQuad(&_quad, _atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

void Sprite::setOpacityModifyRGB(bool modify) {
    if (_opacityModifyRGB == modify) return;
    _opacityModifyRGB = modify;
    updateColor();
}

// ---------------------------------------------------------------- flips

void Sprite::setFlippedX(bool flippedX) {
    // The check is needed for more than speed: flipX mirrors the vertices as they stand, so a
    // second call with the same value would undo the flip.
    if (_flippedX == flippedX) return;
    _flippedX = flippedX;
    flipX();
    // In a batch updateTransform rebuilds the corners and swaps the texture coordinates by the
    // flags, replacing the vertices mirrored here.
    if (_textureAtlas) setDirty(true);
}

void Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY) return;
    _flippedY = flippedY;
    flipY();
    if (_textureAtlas) setDirty(true);
}

void Sprite::flipX() {
    V3F_C4B_T2F* verts = _polyInfo.meshTriangles.verts;
    for (int i = 0; verts && i < _polyInfo.meshTriangles.vertCount; ++i) {
        // Mirrors about the middle of the content area: at a width of 100, a vertex at 20 moves to
        // 80. The texture coordinates stay with their vertices, so the picture turns with them.
        verts[i].vertices.x = _contentSize.width - verts[i].vertices.x;
    }
}

void Sprite::flipY() {
    V3F_C4B_T2F* verts = _polyInfo.meshTriangles.verts;
    for (int i = 0; verts && i < _polyInfo.meshTriangles.vertCount; ++i) {
        verts[i].vertices.y = _contentSize.height - verts[i].vertices.y;
    }
}

// ---------------------------------------------------------------- drawing

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_texture == nullptr || renderer == nullptr) return;

    // The answer is kept in `_insideBounds`, a field, and the renderer is told whether the
    // transform has changed since.
    renderer->updateVisibility((flags & FLAG_TRANSFORM_DIRTY) != 0, transform, _contentSize, &_cullViewGeneration,
                               &_insideBounds);
    // A sprite outside the view adds neither to the frame load nor to the render queue.
    if (!_insideBounds) return;

    // What it submits and covers, in the scene's frame load: its mesh's
    // vertices and its rectangle as the transform scales it.
    const TrianglesCommand::Triangles& mesh = _polyInfo.meshTriangles;
    FrameLoad& load = FrameLoad::current();
    load.addVertices(FrameLoad::Kind::Sprites, mesh.vertCount);
    // The determinant of the transform's 2D part is its area scale: scaling by 2 and 3 turns a 10
    // by 10 sprite into 6 * 100 = 600. Mirroring makes it negative, hence the absolute value.
    load.addCover(FrameLoad::Kind::Sprites, std::fabs(double(transform.m[0]) * transform.m[5] -
                                                      double(transform.m[1]) * transform.m[4]) *
                                                _contentSize.width * _contentSize.height);

    // A plain quad joins the renderer's run of quads of its material; a
    // polygon mesh, or what a run cannot draw, is a command of its own.
    if (mesh.verts == reinterpret_cast<V3F_C4B_T2F*>(&_quad) && mesh.vertCount == 4 && mesh.indexCount == 6 &&
        std::memcmp(mesh.indices, QuadCommand::getQuadIndexPattern(), 6 * sizeof(GLushort)) == 0 &&
        renderer->queueQuad(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, mesh.verts,
                            transform, flags))
        return;
    // The sprite owns this one command and queues it by address, so the sprite has to stay alive
    // until the renderer has run the queue.
    _trianglesCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, mesh, transform,
                           flags);
    renderer->addCommand(&_trianglesCommand);
}

std::string Sprite::getDescription() const {
    // Stays 0 when neither the atlas nor the sprite has a texture to name.
    GLuint textureName = 0;
    if (_batchNode) {
        TextureAtlas* atlas = _batchNode->getTextureAtlas();
        if (atlas && atlas->getTexture()) textureName = atlas->getTexture()->getName();
    } else if (_texture) {
        textureName = _texture->getName();
    }
    return StringUtils::format("<Sprite | Tag = %d, TextureID = %d>", _nodeTag, static_cast<int>(textureName));
}

// ---------------------------------------------------------------- batch mode

void Sprite::setBatchNode(SpriteBatchNode* batchNode) {
    // Null takes the sprite out of batch mode. Its corners were last written in the batch node's
    // space, so they are rebuilt in the sprite's own space, at depth 0, for draw to transform.
    _batchNode = batchNode;
    if (!_batchNode) {
        _atlasIndex = INDEX_NOT_INITIALIZED;
        setTextureAtlas(nullptr);
        _recursiveDirty = false;
        setDirty(false);

        const float x1 = _offsetPosition.x;
        const float y1 = _offsetPosition.y;
        const float x2 = x1 + _rect.size.width;
        const float y2 = y1 + _rect.size.height;
        _quad.bl.vertices = Vec3(x1, y1, 0.0f);
        _quad.br.vertices = Vec3(x2, y1, 0.0f);
        _quad.tl.vertices = Vec3(x1, y2, 0.0f);
        _quad.tr.vertices = Vec3(x2, y2, 0.0f);
    } else {
        // A starting value only; updateTransform replaces it with the real transform when the
        // sprite is dirty and shown.
        _transformToBatch = Mat4::IDENTITY;
        setTextureAtlas(_batchNode->getTextureAtlas());
    }
}

void Sprite::updateTransform() {
    // Parents must be updated before their children, because a child sprite reads its parent's
    // `_transformToBatch` and `_shouldBeHidden`.
    if (isDirty()) {
        const bool parentIsBatch = _parent == nullptr || _parent == static_cast<Node*>(_batchNode);
        // Asked only below a sprite of the batch: a direct child of the batch
        // node, the common case, needs no cast.
        Sprite* parentSprite = parentIsBatch ? nullptr : dynamic_cast<Sprite*>(_parent);
        if (!_visible || (!parentIsBatch && parentSprite && parentSprite->_shouldBeHidden)) {
            // The sprite keeps its slot in the atlas, so it is hidden by collapsing its quad to a
            // single point, which covers no pixels. The flag passes the hiding on to the sprites
            // below it.
            _quad.br.vertices = _quad.tl.vertices = _quad.tr.vertices = _quad.bl.vertices = Vec3(0.0f, 0.0f, 0.0f);
            _shouldBeHidden = true;
        } else {
            _shouldBeHidden = false;
            if (parentIsBatch || !parentSprite) {
                _transformToBatch = getNodeToParentTransform();
            } else {
                // Chains the parent's transform with the sprite's own: under a parent moved by
                // 100, a child at 10 ends up at 110 in the batch node's space.
                _transformToBatch = parentSprite->_transformToBatch * getNodeToParentTransform();
            }

            const float x1 = _offsetPosition.x;
            const float y1 = _offsetPosition.y;
            const float x2 = x1 + _rect.size.width;
            const float y2 = y1 + _rect.size.height;
            const float* m = _transformToBatch.m;
            // The matrix is stored by columns: m[0] and m[1] are the x axis, m[4] and m[5] the y
            // axis, m[12] and m[13] the shift. With a scale of 2 and a shift of 10, a corner at x
            // = 5 lands on 5 * 2 + 10 = 20.
            const float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
            const float z = _positionZ;
            _quad.bl.vertices = Vec3(x1 * a + y1 * c + tx, x1 * b + y1 * d + ty, z);
            _quad.br.vertices = Vec3(x2 * a + y1 * c + tx, x2 * b + y1 * d + ty, z);
            _quad.tl.vertices = Vec3(x1 * a + y2 * c + tx, x1 * b + y2 * d + ty, z);
            _quad.tr.vertices = Vec3(x2 * a + y2 * c + tx, x2 * b + y2 * d + ty, z);
            applyTextureCoords(_rect);
        }

        if (_textureAtlas && _atlasIndex >= 0) _textureAtlas->updateQuad(&_quad, _atlasIndex);
        _recursiveDirty = false;
        setDirty(false);
    }
    // Comes last, when the transform and hidden flag that child sprites read are settled.
    Node::updateTransform();
}

// A batched sprite's corners contain the transforms of the sprites above it, so a change to one
// makes the quads further down out of date too.
void Sprite::markSubtreeDirty(bool value) {
    _recursiveDirty = value;
    setDirty(value);
    for (Node* child : _children) {
        if (Sprite* sprite = dynamic_cast<Sprite*>(child)) sprite->markSubtreeDirty(true);
    }
}

void Sprite::setDirtyRecursively(bool value) { markSubtreeDirty(value); }

void Sprite::markTransformSetterDirty() {
    // If the flag is already up, the sprites below were marked along with it, so several setters
    // in a row cost one walk. updateTransform lowers it again.
    if (_recursiveDirty) return;
    _recursiveDirty = true;
    setDirty(true);
    if (!_children.empty()) markSubtreeDirty(true);
}

// Marks the sprites between this one and the batch node. sortAllChildren returns at once on a
// clean sprite, so a clean ancestor would hide the change below it. The flag check ends the climb
// early where the way up is already marked.
void Sprite::markReorderDirtyUpward() {
    if (_reorderChildDirty) return;
    _reorderChildDirty = true;
    for (Node* node = _parent; node && node != static_cast<Node*>(_batchNode); node = node->getParent()) {
        if (Sprite* sprite = dynamic_cast<Sprite*>(node)) sprite->markReorderDirtyUpward();
    }
}

// ---------------------------------------------------------------- transform setters

// Both forms end in the two-number one, which marks the sprite dirty.
void Sprite::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Sprite::setPosition(float x, float y) {
    // The transform setters from here on share this form: the base class stores the value, then
    // the sprite is marked, because a batched quad holds transformed corners that must be worked
    // out again.
    Node::setPosition(x, y);
    markTransformSetterDirty();
}

void Sprite::setRotation(float rotation) {
    Node::setRotation(rotation);
    markTransformSetterDirty();
}

void Sprite::setRotationSkewX(float rotationX) {
    Node::setRotationSkewX(rotationX);
    markTransformSetterDirty();
}

void Sprite::setRotationSkewY(float rotationY) {
    Node::setRotationSkewY(rotationY);
    markTransformSetterDirty();
}

void Sprite::setSkewX(float skewX) {
    Node::setSkewX(skewX);
    markTransformSetterDirty();
}

void Sprite::setSkewY(float skewY) {
    Node::setSkewY(skewY);
    markTransformSetterDirty();
}

void Sprite::setScaleX(float scaleX) {
    Node::setScaleX(scaleX);
    markTransformSetterDirty();
}

void Sprite::setScaleY(float scaleY) {
    Node::setScaleY(scaleY);
    markTransformSetterDirty();
}

void Sprite::setScale(float scale) {
    Node::setScale(scale);
    markTransformSetterDirty();
}

void Sprite::setScale(float scaleX, float scaleY) {
    Node::setScale(scaleX, scaleY);
    markTransformSetterDirty();
}

void Sprite::setPositionZ(float positionZ) {
    Node::setPositionZ(positionZ);
    markTransformSetterDirty();
}

void Sprite::setAnchorPoint(const Vec2& anchor) {
    Node::setAnchorPoint(anchor);
    markTransformSetterDirty();
}

void Sprite::setVisible(bool visible) {
    // Visibility counts as a transform change because updateTransform is what collapses or
    // restores a batched quad.
    Node::setVisible(visible);
    markTransformSetterDirty();
}

void Sprite::ignoreAnchorPointForPosition(bool value) { Node::ignoreAnchorPointForPosition(value); }

// ---------------------------------------------------------------- children

namespace {

// A batched sprite can only hold sprites of its batch node's texture.
Sprite* spriteBatchableChild(Sprite* parent, Node* child) {
    // Null means the child is refused, with the reason logged; the callers then leave their child
    // list as it was.
    Sprite* childSprite = dynamic_cast<Sprite*>(child);
    if (!childSprite) {
        log("Sprite: a batched sprite only takes Sprite children");
        return nullptr;
    }
    // Textures are compared by GL name, so two objects sharing a name match. The check is skipped
    // when the atlas, its texture or the child's texture is missing.
    TextureAtlas* atlas = parent->getTextureAtlas();
    if (atlas && childSprite->getTexture() && atlas->getTexture() &&
        childSprite->getTexture()->getName() != atlas->getTexture()->getName()) {
        log("Sprite: a batched sprite's child must use the batch node's texture");
        return nullptr;
    }
    return childSprite;
}

}  // namespace

void Sprite::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (_batchNode) {
        // The child is checked before anything changes: a refused one joins neither the batch nor
        // the child list.
        Sprite* childSprite = spriteBatchableChild(this, child);
        if (!childSprite) return;
        _batchNode->appendChild(childSprite);
        if (!_reorderChildDirty) markReorderDirtyUpward();
    }
    Node::addChild(child, zOrder, tag);
}

void Sprite::addChild(Node* child, int zOrder, const std::string& name) {
    if (!child) return;
    if (_batchNode) {
        Sprite* childSprite = spriteBatchableChild(this, child);
        if (!childSprite) return;
        _batchNode->appendChild(childSprite);
        if (!_reorderChildDirty) markReorderDirtyUpward();
    }
    Node::addChild(child, zOrder, name);
}

void Sprite::reorderChild(Node* child, int zOrder) {
    // A node that is not a child of this sprite is ignored, so the batch is not disturbed for it.
    if (!child || !_children.contains(child)) return;
    if (_batchNode && !_reorderChildDirty) {
        markReorderDirtyUpward();
        _batchNode->reorderBatch(true);
    }
    Node::reorderChild(child, zOrder);
}

void Sprite::removeChild(Node* child, bool cleanup) {
    if (!child || !_children.contains(child)) return;
    if (_batchNode) {
        // The quad leaves the atlas while the child is still in the list, as the base class may
        // drop the last reference to it.
        if (Sprite* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (_batchNode) {
        // Goes over the list before the base class empties it; afterwards there would be no way to
        // find the quads to remove.
        for (Node* child : _children) {
            if (Sprite* sprite = dynamic_cast<Sprite*>(child)) _batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // A stable sort keeps children that compare equal in their present order, so they do not swap
    // places on screen from one sort to the next.
    std::stable_sort(_children.begin(), _children.end(), nodeOrderLess);
    if (_batchNode) {
        // The sort runs down through the whole batched tree, where children flagged by
        // markReorderDirtyUpward are waiting and clean ones return at once.
        for (Node* child : _children) child->sortAllChildren();
    }
    _reorderChildDirty = false;
}

// ---------------------------------------------------------------- utils

Sprite* utils::createSpriteFromBase64(const char* base64) {
    // Decodes the text, reads the bytes as an image, uploads it and wraps it in a sprite; a
    // failure at any step gives null. The texture is not put in the cache, so each call makes a
    // new one.
    if (!base64) return nullptr;
    unsigned char* decodedBytes = nullptr;
    const int length = base64Decode(reinterpret_cast<const unsigned char*>(base64),
                                    static_cast<unsigned int>(std::strlen(base64)), &decodedBytes);
    // Held until the image is read: a read that runs out of memory frees it.
    const MallocedBlock<unsigned char> decoded(decodedBytes);
    // Text that is not base64, or bytes that are no image, give no sprite.
    if (length <= 0 || !decoded) return nullptr;
    const MadeRef<Image> image(new (std::nothrow) Image());
    if (!image || !image->initWithImageData(decoded.get(), length)) return nullptr;
    const MadeRef<Texture2D> texture(new (std::nothrow) Texture2D());
    if (!texture || !texture->initWithImage(image.get())) return nullptr;
    // Samples the nearest texel, so the picture keeps hard pixel edges when scaled.
    texture->setAliasTexParameters();
    // The sprite takes its own reference to the texture in setTexture, so the texture outlives the
    // local holder.
    return Sprite::createWithTexture(texture.get());
}

}  // namespace mosaic
