/*
 * Draws a run of quads from a texture atlas, which the node holds by one reference of its own.
 * Both initialisers end in initWithTexture, which makes the atlas and then takes the blend
 * function, the opacity mode and the item grid from its texture. The quads are left to overrides
 * of updateAtlasValues; draw submits what the atlas holds. Colour is kept in two forms, as set in
 * _colorBeforeOpacity and possibly scaled by opacity in Node, and the setters for colour, opacity
 * and mode have to keep the two in step.
 */
#include "engine/scene/AtlasNode.h"

#include <algorithm>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

AtlasNode::AtlasNode() : _colorBeforeOpacity(0, 0, 0), _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED) {}

AtlasNode::~AtlasNode() { safeRelease(_textureAtlas); }

AtlasNode* AtlasNode::create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    return initAutoreleased(new (std::nothrow) AtlasNode(),
                            [&](AtlasNode& node) { return node.initWithTileFile(tile, tileWidth, tileHeight, itemsToRender); });
}

bool AtlasNode::chargeDrawn() {
    // Charged once, by its first initialiser.
    return _drawnCharge.bytes() != 0 ||
           _drawnCharge.chargeAsMade(ContentCosts::kAtlasNodeBytes, "an atlas node",
                                     "it with its atlas drawn");
}

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    TextureCache* cache = _director->getTextureCache();
    Texture2D* texture = cache ? cache->addImage(tile) : nullptr;
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    // Everything below reads the texture; a tile file that did not load fails here.
    if (texture == nullptr) {
        log("AtlasNode: no texture to draw from");
        return false;
    }
    // Rows and columns are counted by dividing by the item size.
    if (tileWidth <= 0 || tileHeight <= 0) {
        log("AtlasNode: item size %d x %d is not positive", tileWidth, tileHeight);
        return false;
    }
    if (!chargeDrawn()) return false;
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _colorBeforeOpacity = Color3B(255, 255, 255);
    _opacityModifyRGB = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    TextureAtlas* atlas = new (std::nothrow) TextureAtlas();
    // Deleting null does nothing, so one branch covers a failed allocation and a failed set-up.
    if (atlas == nullptr || !atlas->initWithTexture(texture, itemsToRender)) {
        delete atlas;
        log("AtlasNode: could not create the texture atlas");
        return false;
    }
    // The old atlas goes only once the new one is ready, so a failed second initialisation leaves
    // it in place.
    safeRelease(_textureAtlas);
    _textureAtlas = atlas;  // the one reference from new

    updateBlendFuncFromTexture();
    updateOpacityModifyRGB();
    updateItemGrid();
    _quadsToDraw = itemsToRender;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

// Only whole items count: a texture 100 wide with items 32 wide gives 3 per row, and the 4 left
// over are not used. The atlas and the item size have to be set first.
void AtlasNode::updateItemGrid() {
    Texture2D* texture = _textureAtlas ? _textureAtlas->getTexture() : nullptr;
    if (texture == nullptr) return;
    const Size size = _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // An item size of 0 would divide by zero: such a grid holds no items.
    _itemsPerColumn = _itemHeight > 0 ? static_cast<int>(size.height / static_cast<float>(_itemHeight)) : 0;
    _itemsPerRow = _itemWidth > 0 ? static_cast<int>(size.width / static_cast<float>(_itemWidth)) : 0;
}

void AtlasNode::updateAtlasValues() {}

// The count is clamped at both ends: 50 asked of an atlas of 20 draws 20, and -1 draws none.
void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_textureAtlas == nullptr) return;
    Texture2D* texture = _textureAtlas->getTexture();
    // Never read past the atlas, whatever count a caller set.
    const ssize_t quads = std::max<ssize_t>(0, std::min(_quadsToDraw, _textureAtlas->getCapacity()));
    _quadCommands.add(renderer, _globalZOrder, texture ? texture->getName() : 0, getGLProgramState(), _blendFunc,
                      _textureAtlas->getQuads(), quads, transform, flags);
}

// ---------------------------------------------------------------- colour

const Color3B& AtlasNode::getColor() const {
    if (_opacityModifyRGB) return _colorBeforeOpacity;
    return Node::getColor();
}

// With a colour part of 200 and a displayed opacity of 128, Node gets 200 * 128 / 255 = 100, while
// _colorBeforeOpacity keeps 200. setOpacity scales from the kept value again, so rounding losses
// do not pile up.
void AtlasNode::setColor(const Color3B& color) {
    Color3B tmp = color;
    _colorBeforeOpacity = color;
    if (_opacityModifyRGB) {
        tmp.r = static_cast<uint8_t>(tmp.r * _displayedOpacity / 255);
        tmp.g = static_cast<uint8_t>(tmp.g * _displayedOpacity / 255);
        tmp.b = static_cast<uint8_t>(tmp.b * _displayedOpacity / 255);
    }
    Node::setColor(tmp);
}

void AtlasNode::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // The premultiplied colour follows the new opacity.
    if (_opacityModifyRGB) setColor(_colorBeforeOpacity);
}

void AtlasNode::setOpacityModifyRGB(bool value) {
    // Read under the old mode: once the flag is off, getColor would return Node's scaled colour
    // and the unscaled one would be lost.
    const Color3B oldColor = getColor();
    _opacityModifyRGB = value;
    setColor(oldColor);
}

bool AtlasNode::isOpacityModifyRGB() const { return _opacityModifyRGB; }

void AtlasNode::updateOpacityModifyRGB() {
    Texture2D* texture = getTexture();
    _opacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

// Overwrites a blend function set by hand. setTexture comes through here too, so a caller's own
// setBlendFunc has to follow it.
void AtlasNode::updateBlendFuncFromTexture() {
    Texture2D* texture = getTexture();
    if (texture && texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

// ---------------------------------------------------------------- texture

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (_textureAtlas == nullptr) return;
    _textureAtlas->setTexture(texture);
    updateBlendFuncFromTexture();
    updateOpacityModifyRGB();
}

// Swaps the atlas alone; blend function, opacity mode and item grid stay as computed before.
void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) { setRetained(_textureAtlas, textureAtlas); }

}  // namespace mosaic
