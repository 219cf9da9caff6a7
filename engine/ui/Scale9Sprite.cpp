/*
 * Shows one image stretched to any size, either as nine slices whose corners keep their size or,
 * in the simple type, as one scaled quad. Sprites, frames and insets lead to updateWithSprite,
 * which stores the geometry and marks the mesh dirty; the next visit rebuilds the mesh and copies
 * it into the inner sprite _scale9Image. With slicing on, draw submits that mesh itself; with it
 * off, visit lets the inner sprite draw its own quad. The inner sprite is not among the children,
 * so shader, blend, camera and color changes are forwarded by hand.
 */
#include "engine/ui/Scale9Sprite.h"

#include <new>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/AutoPolygon.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace mosaic {
namespace ui {

namespace {
// All zeros stands for "not given" throughout: a zero rectangle becomes the whole texture, a zero
// size becomes the rectangle's, and zero insets cut the image in thirds.
bool scale9IsZero(const Rect& r) {
    return r.origin.x == 0.0f && r.origin.y == 0.0f && r.size.width == 0.0f && r.size.height == 0.0f;
}
bool scale9IsZero(const Size& s) { return s.width == 0.0f && s.height == 0.0f; }
}  // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Scale9Sprite::~Scale9Sprite() {
    // Comes before the release because it also puts the inner sprite back to its quad and still
    // needs the pointer.
    freeSliceArrays();
    if (_scale9Image) {
        // The sprite may live on elsewhere; it keeps its own copy of any mesh.
        _scale9Image->release();
        _scale9Image = nullptr;
    }
}

// ---------------------------------------------------------------- creation

Scale9Sprite* Scale9Sprite::create() {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(), [](Scale9Sprite& s) { return s.init(); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithFile(file, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithFile(file, rect); });
}
// In this argument order the Rect means cap insets; create(file, rect) reads it as the texture
// rectangle.
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithFile(capInsets, file); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithFile(file); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithSpriteFrame(spriteFrame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithSpriteFrame(spriteFrame); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(),
                            [&](Scale9Sprite& s) { return s.initWithSpriteFrameName(name, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    Scale9Sprite* sprite = initAutoreleased(new (std::nothrow) Scale9Sprite(),
                                            [&](Scale9Sprite& s) { return s.initWithSpriteFrameName(name); });
    if (!sprite) log("Could not allocate Scale9Sprite()");
    return sprite;
}

bool Scale9Sprite::init() { return init(nullptr, Rect::ZERO, Rect::ZERO); }

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    if (file.empty()) return false;
    Sprite* sprite = Sprite::create(file);
    if (!sprite) return false;
    return init(sprite, rect, capInsets);
}
bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithFile(file, rect, Rect::ZERO);
}
bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}
bool Scale9Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame || !spriteFrame->getTexture()) return false;
    Sprite* sprite = Sprite::createWithSpriteFrame(spriteFrame);
    if (!sprite) return false;
    // Offset and original size go along so that createSlicedSprites can work out the transparent
    // margins trimmed from an atlas frame.
    return init(sprite, spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOffset(),
                spriteFrame->getOriginalSize(), capInsets);
}
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) { return initWithSpriteFrame(spriteFrame, Rect::ZERO); }

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameForUse(name);
    if (!frame) return false;
    return initWithSpriteFrame(frame, capInsets);
}
bool Scale9Sprite::initWithSpriteFrameName(const std::string& name) { return initWithSpriteFrameName(name, Rect::ZERO); }

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets) {
    return init(sprite, rect, false, capInsets);
}
bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    // Without frame data the image counts as untrimmed: no offset, and an original size equal to
    // the rectangle, so all four margins come out as 0.
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& textureRect, bool rotated, const Vec2& offset,
                        const Size& originalSize, const Rect& capInsets) {
    // No sprite still counts as success: create() yields an empty object that draws nothing until
    // setSpriteFrame or updateWithSprite supplies an image.
    if (!sprite) return true;
    Rect insets = capInsets;
    Texture2D* texture = sprite->getTexture();
    if (texture && texture->hasNinePatchInfo()) {
        // Insets found in a nine-patch texture apply only when the caller gave none. _isPatch9 is
        // set in both cases, because sizes and texture coordinates must leave out the marker
        // border either way.
        Rect ninePatch = texture->getFrameCapInsets(sprite->getSpriteFrame());
        if (!scale9IsZero(ninePatch)) {
            _isPatch9 = true;
            if (scale9IsZero(capInsets)) insets = ninePatch;
        }
    }
    return updateWithSprite(sprite, textureRect, rotated, offset, originalSize, insets);
}

bool Scale9Sprite::initWithBatchNodeTexture(SpriteBatchNode* batchNode, const Rect& rect, bool rotated,
                                            const Rect& capInsets) {
    if (!batchNode) return false;
    Sprite* sprite = Sprite::createWithTexture(batchNode->getTexture());
    return init(sprite, rect, rotated, capInsets);
}
bool Scale9Sprite::initWithBatchNodeTexture(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets) {
    return initWithBatchNodeTexture(batchNode, rect, false, capInsets);
}

Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) const {
    return initAutoreleased(new (std::nothrow) Scale9Sprite(), [&](Scale9Sprite& copy) {
        Sprite* innerCopy = nullptr;
        if (_scale9Image) {
            SpriteFrame* frame = _scale9Image->getSpriteFrame();
            // The copy needs an inner sprite of its own: with a shared one, each object would
            // overwrite the other's mesh. With no frame to copy, the result is an empty object.
            innerCopy = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
        }
        return copy.init(innerCopy, _spriteRect, _spriteFrameRotated, Vec2::ZERO, _originalSize, capInsets);
    });
}

// ---------------------------------------------------------------- updating

void Scale9Sprite::updateBlendFuncFromTexture(Texture2D* texture) {
    // The two settings belong together. A premultiplied texture already has its RGB scaled by
    // alpha, so the vertex colors have to be scaled by the opacity as well.
    if (texture && texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& textureRect, bool rotated, const Vec2& offset,
                                    const Size& originalSize, const Rect& capInsets) {
    // The inner sprite draws from its own copy of the mesh, and goes back to
    // its quad whenever the mesh is dropped: nothing points at freed arrays.
    freeSliceArrays();
    if (sprite) {
        updateBlendFuncFromTexture(sprite->getTexture());
        if (!sprite->getSpriteFrame()) {
            // The old image stays in use, but its mesh has just been freed, so the next visit has
            // to build it again.
            _sliceSpriteDirty = true;
            return false;
        }
        // An existing inner sprite only takes over the frame, and the passed sprite is not kept.
        // This also lets setCapInsets pass _scale9Image itself. The first sprite, by contrast, is
        // adopted and retained.
        if (_scale9Image) {
            _scale9Image->setSpriteFrame(sprite->getSpriteFrame());
        } else {
            _scale9Image = sprite;
            _scale9Image->retain();
        }
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
        if (_scale9Image) {
            _scale9Image->release();
            _scale9Image = nullptr;
        }
    }
    if (!_scale9Image) return false;

    Rect rect = textureRect;
    Size size = originalSize;
    if (scale9IsZero(rect) && _scale9Image->getTexture()) {
        Size textureSize = _scale9Image->getTexture()->getContentSize();
        rect = Rect(0.0f, 0.0f, textureSize.width, textureSize.height);
    }
    // Must follow the step above, since the size falls back on the rectangle that step may have
    // filled in.
    if (scale9IsZero(size)) size = rect.size;

    _spriteRect = rect;
    _spriteFrameRotated = rotated;
    _originalSize = size;
    _preferredSize = size;
    _offset = offset;
    // Kept in points, like the other values here; createSlicedSprites turns them into pixels.
    _capInsetsInternal = capInsets;

    if (_scale9Enabled) {
        _scale9Image->setAnchorPoint(Vec2::ZERO);
        _scale9Image->setPosition(Vec2::ZERO);
        _sliceSpriteDirty = true;
    }
    _scale9Image->setBlendFunc(_blendFunc);
    // A program state already set on this object is passed on. Otherwise setState picks the one
    // for _brightState, and setGLProgramState hands it to the inner sprite.
    if (getGLProgramState())
        _scale9Image->setGLProgramState(getGLProgramState());
    else
        setState(_brightState);

    // A nine-patch image has a one-pixel marker border on every side that is not part of the
    // picture, so 32 x 32 shows as 30 x 30.
    if (_isPatch9) size = Size(size.width - 2.0f, size.height - 2.0f);
    // This drops any stretched size in favor of the image's own. A caller that wants to keep the
    // stretch has to save the size first and set it again, as setCapInsets does.
    setContentSize(size);
    placeUnslicedSprite();
    return true;
}

void Scale9Sprite::setInnerTextureRect(const Rect& rect) {
    if (!_scale9Image) return;
    // The content size is left alone here; a caller that wants another size must set it.
    _scale9Image->setTextureRect(rect);
    // The mesh is made again from these whenever it is dirty (the first
    // visit, a new size): they must name the rectangle now shown, or the
    // next rebuild brings the whole image back.
    _spriteRect = rect;
    _originalSize = rect.size;
    _offset = Vec2::ZERO;
    _spriteFrameRotated = false;
    _sliceSpriteDirty = true;
    placeUnslicedSprite();
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame) return;
    Sprite* sprite = Sprite::createWithTexture(spriteFrame->getTexture());
    if (!sprite) return;
    sprite->setSpriteFrame(spriteFrame);
    updateWithSprite(sprite, spriteFrame->getRect(), spriteFrame->isRotated(), spriteFrame->getOffset(),
                     spriteFrame->getOriginalSize(), capInsets);
    // The same insets as distances from the edges, for the setInset methods. With an original size
    // of 90 x 60 and a cap rectangle of (20, 10, 40, 30) they are left 20, top 10, right 30 and
    // bottom 20. They rely on the _originalSize that updateWithSprite has just stored.
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = _originalSize.width - _insetLeft - capInsets.size.width;
    _insetBottom = _originalSize.height - _insetTop - capInsets.size.height;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    const Size contentSize = _contentSize;
    // All stored geometry goes back in unchanged; the insets are the one new value.
    updateWithSprite(_scale9Image, _spriteRect, _spriteFrameRotated, _offset, _originalSize, capInsets);
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = _originalSize.width - _insetLeft - capInsets.size.width;
    _insetBottom = _originalSize.height - _insetTop - capInsets.size.height;
    setContentSize(contentSize);
}

void Scale9Sprite::applyInsetsToCapInsets() {
    // The reverse of the sums in setCapInsets: for a width of 90, left 20 and right 30 give a cap
    // width of 40. setCapInsets then derives the same four distances again.
    setCapInsets(Rect(_insetLeft, _insetTop, _originalSize.width - _insetLeft - _insetRight,
                      _originalSize.height - _insetTop - _insetBottom));
}

void Scale9Sprite::setInsetLeft(float value) {
    _insetLeft = value;
    applyInsetsToCapInsets();
}
void Scale9Sprite::setInsetTop(float value) {
    _insetTop = value;
    applyInsetsToCapInsets();
}
void Scale9Sprite::setInsetRight(float value) {
    _insetRight = value;
    applyInsetsToCapInsets();
}
void Scale9Sprite::setInsetBottom(float value) {
    _insetBottom = value;
    applyInsetsToCapInsets();
}

// With all four at 0, the cap rectangle is the whole image, (0, 0, width, height), and not the
// all-zero one that would be cut in thirds. Every call runs a full update.
void Scale9Sprite::clearInsets() {
    setInsetTop(0.0f);
    setInsetBottom(0.0f);
    setInsetLeft(0.0f);
    setInsetRight(0.0f);
}

// The stored rectangle and insets stay, but visit and draw skip the missing image until a new
// sprite is set.
void Scale9Sprite::resetRender() {
    freeSliceArrays();
    if (_scale9Image) {
        _scale9Image->release();
        _scale9Image = nullptr;
    }
}

void Scale9Sprite::setRenderingType(RenderingType type) {
    if (_renderingType == type) return;
    _renderingType = type;
    // The types differ in vertex count, 4 against 16, so the mesh is built anew rather than
    // adjusted.
    _sliceSpriteDirty = true;
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    freeSliceArrays();
    markTransformDirty();
    if (_scale9Enabled) {
        if (_scale9Image) {
            // The update takes the image's own size; the stretched size comes back.
            const Size contentSize = _contentSize;
            updateWithSprite(_scale9Image, _spriteRect, _spriteFrameRotated, Vec2::ZERO, _originalSize,
                             _capInsetsInternal);
            setContentSize(contentSize);
        }
    } else if (_scale9Image) {
        resetInnerPolygonToQuad();
    }
    // Slicing had moved the inner sprite to the origin, so it returns to its own anchor here. With
    // slicing on, the call does nothing.
    placeUnslicedSprite();
}

void Scale9Sprite::setState(State state) {
    GLProgramState* programState = nullptr;
    switch (state) {
        case State::NORMAL:
            programState =
                GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
            break;
        case State::GRAY:
            programState = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
            break;
    }
    setGLProgramState(programState);
    // Remembered so that updateWithSprite can choose the shader again when this object has no
    // program state.
    _brightState = state;
}

// ---------------------------------------------------------------- geometry

void Scale9Sprite::freeSliceArrays() {
    // Pointers and counts are cleared along with the arrays, so a second call does no harm and
    // draw can tell that there is no mesh.
    delete[] _sliceVertices;
    _sliceVertices = nullptr;
    delete[] _sliceIndices;
    _sliceIndices = nullptr;
    _sliceVertexCount = 0;
    _sliceIndexCount = 0;
    resetInnerPolygonToQuad();
}

void Scale9Sprite::resetInnerPolygonToQuad() {
    if (!_scale9Image) return;
    // A polygon of the sprite's own quad, owned by the sprite.
    V3F_C4B_T2F_Quad quad = _scale9Image->getQuad();
    // Two triangles, 0-1-2 and 3-2-1, that share the edge between corners 1 and 2.
    unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
    PolygonInfo info;
    TrianglesCommand::Triangles triangles;
    // The quad is four vertices in a row, so it can be read as an array of 4. It and the indices
    // are locals, which works only because the sprite copies them before this method returns.
    triangles.verts = reinterpret_cast<V3F_C4B_T2F*>(&quad);
    triangles.indices = indices;
    triangles.vertCount = 4;
    triangles.indexCount = 6;
    info.setTriangles(triangles);
    _scale9Image->setPolygonInfo(info);  // copies the arrays
}

void Scale9Sprite::setContentSize(const Size& size) {
    // An unchanged size returns before the dirty mark, so setting the same size every frame causes
    // no rebuild.
    if (_contentSize.equals(size)) return;
    Node::setContentSize(size);
    _preferredSize = size;
    // Resizing only leaves a mark, so several changes before the next visit cost one rebuild.
    _sliceSpriteDirty = true;
    placeUnslicedSprite();
}

void Scale9Sprite::setAnchorPoint(const Vec2& anchorPoint) {
    Node::setAnchorPoint(anchorPoint);
    if (!_scale9Enabled && _scale9Image) {
        _nonSliceSpriteAnchor = anchorPoint;
        _scale9Image->setAnchorPoint(anchorPoint);
        placeUnslicedSprite();
    }
}

void Scale9Sprite::placeUnslicedSprite() {
    if (!_scale9Image || _scale9Enabled) return;
    _scale9Image->setAnchorPoint(_nonSliceSpriteAnchor);
    // Placed at the content size times its anchor, a sprite of the same size covers this node's
    // box exactly: for 100 x 40 and an anchor of 0.5 it sits at (50, 20) and spans 0..100 by
    // 0..40.
    _scale9Image->setPosition(
        Vec2(_contentSize.width * _scale9Image->getAnchorPoint().x, _contentSize.height * _scale9Image->getAnchorPoint().y));
}

namespace {
// Transparent border trimmed from each side of the original image, in pixels.
struct Scale9Margins {
    float left, top, right, bottom;
};

// Returns the texture coordinates of the grid lines, four or, when simple, two; entry i belongs to
// entry i of scale9CalculateVertices. Insets are measured on the untrimmed image, so the margins
// come off to get positions inside the trimmed rectangle.
std::vector<Vec2> scale9CalculateUV(Texture2D* tex, const Rect& capInsets, const Size& originalSize,
                                    const Scale9Margins& m, const Rect& textureRect, bool rotated, bool isPatch9,
                                    bool simple) {
    const float atlasWidth = static_cast<float>(tex->getPixelsWide());
    const float atlasHeight = static_cast<float>(tex->getPixelsHigh());
    float leftWidth, centerWidth, rightWidth, topHeight, centerHeight, bottomHeight;
    // A rotated frame lies on its side in the atlas: the image's height runs along u and its width
    // along v, with the image's top at the right. The horizontal bands therefore come from the
    // vertical insets and the other way round.
    if (rotated) {
        rightWidth = capInsets.origin.y - m.top;
        centerWidth = capInsets.size.height;
        leftWidth = originalSize.height - centerWidth - capInsets.origin.y - m.bottom;
        topHeight = capInsets.origin.x - m.left;
        centerHeight = capInsets.size.width;
        bottomHeight = originalSize.width - (capInsets.origin.x + centerHeight) - m.right;
    } else {
        leftWidth = capInsets.origin.x - m.left;
        centerWidth = capInsets.size.width;
        rightWidth = originalSize.width - (capInsets.origin.x + centerWidth) - m.right;
        topHeight = capInsets.origin.y - m.top;
        centerHeight = capInsets.size.height;
        bottomHeight = originalSize.height - (capInsets.origin.y + centerHeight) - m.bottom;
    }
    // A negative band means that the inset ends inside the trimmed margin. With an inset of 5 and
    // a margin of 8 it is -3: the center loses those 3 pixels and begins at the trimmed edge.
    if (leftWidth < 0) {
        centerWidth += leftWidth;
        leftWidth = 0;
    }
    // Not set to 0 like leftWidth, because the far edge is taken from the rectangle and this value
    // is not read again.
    if (rightWidth < 0) centerWidth += rightWidth;
    if (topHeight < 0) {
        centerHeight += topHeight;
        topHeight = 0;
    }
    if (bottomHeight < 0) centerHeight += bottomHeight;

    Rect r = textureRect;
    if (isPatch9) r = Rect(r.origin.x + 1.3f, r.origin.y + 1.3f, r.size.width - 2.0f, r.size.height - 2.0f);

    // For a frame 90 wide at x 64 in a 256 wide atlas, cut in thirds, the lines fall at 64, 94,
    // 124 and 154, each divided by 256.
    const float u0 = r.origin.x / atlasWidth;
    const float u1 = (leftWidth + r.origin.x) / atlasWidth;
    const float u2 = (leftWidth + centerWidth + r.origin.x) / atlasWidth;
    // The rectangle keeps the unrotated size, so a rotated frame extends along u by its height.
    const float u3 = (r.origin.x + (rotated ? r.size.height : r.size.width)) / atlasWidth;
    float v0, v1, v2, v3;
    // The image's left edge is at the top of a rotated frame, and column 0 of the mesh reads v3.
    // So v3 gets the smallest v here, and the order is the reverse of the upright case.
    if (rotated) {
        v3 = r.origin.y / atlasHeight;
        v2 = (topHeight + r.origin.y) / atlasHeight;
        v1 = (topHeight + centerHeight + r.origin.y) / atlasHeight;
        v0 = (r.origin.y + r.size.width) / atlasHeight;
    } else {
        v0 = r.origin.y / atlasHeight;
        v1 = (topHeight + r.origin.y) / atlasHeight;
        v2 = (topHeight + centerHeight + r.origin.y) / atlasHeight;
        v3 = (r.origin.y + r.size.height) / atlasHeight;
    }
    if (simple) return {Vec2(u0, v3), Vec2(u3, v0)};
    // Entry 0 is the lower left corner, as in the vertex list. Texture v grows downward, so the
    // bottom edge v3 comes first.
    return {Vec2(u0, v3), Vec2(u1, v2), Vec2(u2, v1), Vec2(u3, v0)};
}

std::vector<Vec2> scale9CalculateVertices(const Rect& capInsets, const Size& originalSize, const Scale9Margins& m,
                                          const Size& preferred, float csf, bool simple) {
    // Image measures arrive in pixels and are divided by the scale factor, because the preferred
    // size and the vertices are in points.
    const float offsetLeft = m.left / csf;
    const float offsetTop = m.top / csf;
    const float offsetRight = m.right / csf;
    const float offsetBottom = m.bottom / csf;
    if (simple) {
        // The margins stretch with the picture: at a factor of 1, an image 100 wide with a left
        // margin of 10, shown 200 wide, has sx = 2 and starts at x = 20.
        const float sx = preferred.width / (originalSize.width / csf);
        const float sy = preferred.height / (originalSize.height / csf);
        return {Vec2(offsetLeft * sx, offsetBottom * sy),
                Vec2(preferred.width - offsetRight * sx, preferred.height - offsetTop * sy)};
    }
    const float leftWidth = capInsets.origin.x / csf;
    const float rightWidth = (originalSize.width - (capInsets.origin.x + capInsets.size.width)) / csf;
    const float centerWidth = capInsets.size.width / csf;
    const float topHeight = capInsets.origin.y / csf;
    const float bottomHeight = (originalSize.height - (capInsets.origin.y + capInsets.size.height)) / csf;
    const float centerHeight = capInsets.size.height / csf;
    float sizableWidth = preferred.width - leftWidth - rightWidth;
    float sizableHeight = preferred.height - topHeight - bottomHeight;
    // How far the center stretches. An image 90 wide cut 30/30/30 and shown 150 wide leaves 90 for
    // the center, so hScale is 3 and the lines fall at 0, 30, 120 and 150.
    const float hScale = sizableWidth / centerWidth;
    const float vScale = sizableHeight / centerHeight;
    float visLeft = leftWidth - offsetLeft;
    float visRight = rightWidth - offsetRight;
    float visTop = topHeight - offsetTop;
    float visBottom = bottomHeight - offsetBottom;
    float x0 = offsetLeft;
    float y0 = offsetBottom;
    // The margin reaches into the center, where it stretches too. For an inset of 5, a margin of 8
    // and hScale 3, visLeft is -3: x0 becomes 8 + 3 * 2 = 14, and the center gives up 9.
    if (visLeft < 0) {
        x0 = offsetLeft - visLeft * (hScale - 1);
        sizableWidth += visLeft * hScale;
        visLeft = 0;
    }
    if (visRight < 0) {
        sizableWidth += visRight * hScale;
        visRight = 0;
    }
    if (visTop < 0) {
        sizableHeight += visTop * vScale;
        visTop = 0;
    }
    if (visBottom < 0) {
        y0 = offsetBottom - visBottom * (vScale - 1);
        sizableHeight += visBottom * vScale;
        visBottom = 0;
    }
    float x1, x2, x3, y1, y2, y3;
    // Below zero, the target is narrower than both side bands together. The center then collapses
    // and the sides shrink in proportion: bands of 30 and 30 in a width of 40 give x1 = x2 = 20
    // and x3 = 40.
    if (sizableWidth >= 0) {
        x1 = x0 + visLeft;
        x2 = x1 + sizableWidth;
        x3 = x2 + visRight;
    } else {
        const float r = preferred.width / (visLeft + visRight);
        x1 = x2 = x0 + visLeft * r;
        x3 = x1 + visRight * r;
    }
    if (sizableHeight >= 0) {
        y1 = y0 + visBottom;
        y2 = y1 + sizableHeight;
        y3 = y2 + visTop;
    } else {
        const float r = preferred.height / (visTop + visBottom);
        y1 = y2 = y0 + visBottom * r;
        y3 = y1 + visTop * r;
    }
    return {Vec2(x0, y0), Vec2(x1, y1), Vec2(x2, y2), Vec2(x3, y3)};
}
}  // namespace

void Scale9Sprite::rebuildSlicesIfDirty() {
    if (!_scale9Enabled || !_sliceSpriteDirty) return;
    createSlicedSprites();
    // Lowered after the rebuild, since clearInsets inside it raises the flag again by way of
    // updateWithSprite. In the other order the simple type would rebuild at every visit.
    _sliceSpriteDirty = false;
}

void Scale9Sprite::createSlicedSprites() {
    if (!_scale9Image) return;
    Texture2D* tex = _scale9Image->getTexture();
    if (!tex) return;
    // Has to come first: it frees the arrays and rewrites _capInsetsInternal, which is read just
    // below.
    if (_renderingType == RenderingType::SIMPLE) clearInsets();

    const float csf = Director::getInstance()->getContentScaleFactor();
    // Texture coordinates need pixels, so the stored point values are scaled up first.
    const Rect capInsets(_capInsetsInternal.origin.x * csf, _capInsetsInternal.origin.y * csf,
                         _capInsetsInternal.size.width * csf, _capInsetsInternal.size.height * csf);
    const Rect textureRect(_spriteRect.origin.x * csf, _spriteRect.origin.y * csf, _spriteRect.size.width * csf,
                           _spriteRect.size.height * csf);
    Size originalSize(_originalSize.width * csf, _originalSize.height * csf);
    const Vec2 offset(_offset.x * csf, _offset.y * csf);

    Scale9Margins m;
    const float dw = originalSize.width - textureRect.size.width;
    const float dh = originalSize.height - textureRect.size.height;
    // The offset runs from the center of the original image to the center of the trimmed one, with
    // y up. For an original width of 100, a trimmed width of 80 and an offset of 5, dw is 20, the
    // left margin 15 and the right one 5.
    m.left = offset.x + dw / 2.0f;
    m.right = dw - m.left;
    m.bottom = offset.y + dh / 2.0f;
    m.top = dh - m.bottom;

    // Comes after the margins, so the marker border is not mistaken for trimmed space.
    if (_isPatch9) originalSize = Size(originalSize.width - 2.0f, originalSize.height - 2.0f);

    Rect insets = capInsets;
    // An original size of 90 x 60 gives a cap rectangle of (30, 20, 30, 20).
    if (scale9IsZero(insets))
        insets = Rect(originalSize.width / 3.0f, originalSize.height / 3.0f, originalSize.width / 3.0f,
                      originalSize.height / 3.0f);

    const bool simple = _renderingType == RenderingType::SIMPLE;
    std::vector<Vec2> uv =
        scale9CalculateUV(tex, insets, originalSize, m, textureRect, _spriteFrameRotated, _isPatch9, simple);
    std::vector<Vec2> vertices = scale9CalculateVertices(insets, originalSize, m, _preferredSize, csf, simple);

    freeSliceArrays();
    const int n = static_cast<int>(uv.size());
    // n lines each way make n * n vertices and (n - 1) * (n - 1) cells of two triangles: 16
    // vertices and 54 indices for nine slices, 4 and 6 for the simple quad.
    const int vertexCount = n * n;
    const int indexCount = (n - 1) * (n - 1) * 6;
    _sliceVertices = new (std::nothrow) V3F_C4B_T2F[vertexCount]();
    _sliceIndices = new (std::nothrow) unsigned short[indexCount];
    if (!_sliceVertices || !_sliceIndices) {
        // Nothing is written or drawn; the next change tries again.
        freeSliceArrays();
        return;
    }
    _sliceVertexCount = vertexCount;
    _sliceIndexCount = indexCount;

    Color4B color(_scale9Image->getDisplayedColor().r, _scale9Image->getDisplayedColor().g,
                  _scale9Image->getDisplayedColor().b, _scale9Image->getDisplayedOpacity());
    // The color is written straight into the vertices, so it is premultiplied here: at alpha 128,
    // a channel of 200 becomes 100.
    if (_scale9Image->isOpacityModifyRGB()) {
        const float alpha = color.a / 255.0f;
        color.r = static_cast<uint8_t>(color.r * alpha);
        color.g = static_cast<uint8_t>(color.g * alpha);
        color.b = static_cast<uint8_t>(color.b * alpha);
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            V3F_C4B_T2F& v = _sliceVertices[j * n + i];
            v.vertices = Vec3(vertices[i].x, vertices[j].y, 0.0f);
            // In a rotated frame the image's x runs along v, so the column picks v and the row
            // picks u.
            v.texCoords = _spriteFrameRotated ? Tex2F(uv[j].x, uv[i].y) : Tex2F(uv[i].x, uv[j].y);
            v.colors = color;
        }
    }
    if (simple) {
        const unsigned short quad[6] = {0, 1, 2, 3, 2, 1};
        for (int i = 0; i < 6; ++i) _sliceIndices[i] = quad[i];
    } else {
        // Two triangles for the lower left cell, whose corners are 0 and 1 below and 4 and 5
        // above, with four vertices to a line. Row 1, column 2 adds 6 and gives 10, 6, 11, 7, 11,
        // 6.
        const unsigned short cell[6] = {4, 0, 5, 1, 5, 0};
        int k = 0;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                for (int i = 0; i < 6; ++i) _sliceIndices[k++] = static_cast<unsigned short>(cell[i] + 4 * row + col);
    }

    PolygonInfo info;
    TrianglesCommand::Triangles triangles;
    triangles.verts = _sliceVertices;
    triangles.indices = _sliceIndices;
    triangles.vertCount = vertexCount;
    triangles.indexCount = indexCount;
    info.setTriangles(triangles);
    _scale9Image->setPolygonInfo(info);  // the sprite keeps its own copy
}

// ---------------------------------------------------------------- drawing

void Scale9Sprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Setters only mark the mesh, so it has to be brought up to date before draw runs below.
    rebuildSlicesIfDirty();

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    sortAllChildren();
    // The loops walk this held list rather than _children, so a child that removes itself or a
    // sibling while being visited does not upset them.
    const ScopedRetainAll<Node> held(_children);
    const std::vector<Node*>& children = held.objects();
    // Shared by both loops: the children are sorted, so those below zero go before this node's own
    // image and the second loop picks up where the first stopped.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, _modelViewTransform, flags);
    // The inner sprite is visited only with slicing off; otherwise draw submits its mesh and the
    // image would appear twice. Its own local order decides the side of draw it falls on.
    if (!_scale9Enabled && _scale9Image && _scale9Image->getLocalZOrder() < 0)
        _scale9Image->visit(renderer, _modelViewTransform, flags);
    if (isVisibleToVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    if (!_scale9Enabled && _scale9Image && _scale9Image->getLocalZOrder() >= 0)
        _scale9Image->visit(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, _modelViewTransform, flags);

    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_scale9Image || !_scale9Enabled || !renderer) return;
    Texture2D* texture = _scale9Image->getTexture();
    // What gets drawn is the inner sprite's copy of the mesh. _sliceVertices only tells whether a
    // rebuild succeeded: after a failed one, this polygon is the plain quad.
    const TrianglesCommand::Triangles& triangles = _scale9Image->getPolygonInfo().meshTriangles;
    // No mesh (a failed rebuild) draws nothing.
    if (!texture || !_sliceVertices || !triangles.verts || triangles.vertCount == 0) return;
    renderer->updateVisibility((flags & FLAG_TRANSFORM_DIRTY) != 0, transform, _contentSize, &_cullViewGeneration,
                               &_insideBounds);
    if (!_insideBounds) return;
    // The command is a member because the renderer is given its address and needs it after this
    // call has returned.
    _trianglesCommand.init(_scale9Image->getGlobalZOrder(), texture->getName(), _scale9Image->getGLProgramState(),
                           _blendFunc, triangles, transform, flags);
    renderer->addCommand(&_trianglesCommand);
}

// ---------------------------------------------------------------- pass-through

void Scale9Sprite::setBlendFunc(const BlendFunc& blendFunc) {
    // Stored twice because draw uses this object's value for the mesh, while the unsliced inner
    // sprite draws with its own. updateWithSprite chooses again from the texture, so new insets or
    // a new frame replace a value set here.
    _blendFunc = blendFunc;
    if (_scale9Image) _scale9Image->setBlendFunc(blendFunc);
}

// draw queues the mesh under the inner sprite's global order, so the value must be passed on to
// have an effect.
void Scale9Sprite::setGlobalZOrder(float globalZOrder) {
    Node::setGlobalZOrder(globalZOrder);
    if (_scale9Image) _scale9Image->setGlobalZOrder(globalZOrder);
}

void Scale9Sprite::setGLProgram(GLProgram* glprogram) {
    Node::setGLProgram(glprogram);
    if (_scale9Image) _scale9Image->setGLProgram(glprogram);
}

void Scale9Sprite::setGLProgramState(GLProgramState* glProgramState) {
    Node::setGLProgramState(glProgramState);
    // draw takes the program state from the inner sprite, so without this line a change by
    // setState would not show on the mesh.
    if (_scale9Image) _scale9Image->setGLProgramState(glProgramState);
}

void Scale9Sprite::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    if (_scale9Image) _scale9Image->setCameraMask(mask, applyChildren);
}

// The product is cut down to a whole number: a channel of 100 under a parent value of 128 becomes
// 50.
void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * (parentColor.r / 255.0));
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * (parentColor.g / 255.0));
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * (parentColor.b / 255.0));
    updateColor();
    // Passed on whatever the cascade setting says, since the inner sprite is this node's own
    // picture and not a child.
    if (_scale9Image) _scale9Image->updateDisplayedColor(_displayedColor);
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * (parentOpacity / 255.0));
    updateColor();
    if (_scale9Image) _scale9Image->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Scale9Sprite::disableCascadeColor() {
    // White as the parent color leaves a child with its own color unchanged.
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    if (_scale9Image) _scale9Image->updateDisplayedColor(Color3B::WHITE);
}

void Scale9Sprite::disableCascadeOpacity() {
    // This node and its children go back to their own opacity, as if the parent were fully opaque.
    _displayedOpacity = _realOpacity;
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

// ---------------------------------------------------------------- flip and scale

void Scale9Sprite::setFlippedX(bool flippedX) {
    // A flip is stored as the sign of the node's scale. The scale is read under the old flag and
    // written under the new one: with a scale of 2, turning the flip on stores -2 while getScaleX
    // still returns 2.
    float realScale = getScaleX();
    _flippedX = flippedX;
    setScaleX(realScale);
}

void Scale9Sprite::setFlippedY(bool flippedY) {
    float realScale = getScaleY();
    _flippedY = flippedY;
    setScaleY(realScale);
}

void Scale9Sprite::setScaleX(float scaleX) { Node::setScaleX(_flippedX ? -scaleX : scaleX); }
void Scale9Sprite::setScaleY(float scaleY) { Node::setScaleY(_flippedY ? -scaleY : scaleY); }
float Scale9Sprite::getScaleX() const { return _flippedX ? -Node::getScaleX() : Node::getScaleX(); }
float Scale9Sprite::getScaleY() const { return _flippedY ? -Node::getScaleY() : Node::getScaleY(); }

// Goes through this class's own setters, so a flipped axis keeps its negative sign in the node.
void Scale9Sprite::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Scale9Sprite::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

// Reports the X scale alone, even when the Y scale differs.
float Scale9Sprite::getScale() const { return getScaleX(); }

}  // namespace ui
}  // namespace mosaic
