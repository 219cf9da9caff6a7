/*
 * Keeps one quad of a texture atlas in step with a sprite node that stays hidden itself.
 * updateTransform recomputes the four corners, updateColor the four corner colours, and both then
 * send the whole of _quad to slot _atlasIndex, so each also sends what the other last stored. A
 * slot outside the atlas's current quads is skipped. Being shown or hidden is kept in
 * _letterVisible and reaches the screen only as opacity.
 */
#include "engine/scene/LabelLetter.h"

#include <new>
#include <utility>

#include "engine/renderer/TextureAtlas.h"

namespace mosaic {

LabelLetter* LabelLetter::create() {
    auto* letter = new (std::nothrow) LabelLetter();
    if (letter && letter->init()) {
        // The call names the base class on purpose: the override here would only set
        // _letterVisible and leave the node's own flag on.
        letter->Sprite::setVisible(false);
        letter->autorelease();
        return letter;
    }
    delete letter;
    return nullptr;
}

LabelLetter* LabelLetter::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* letter = new (std::nothrow) LabelLetter();
    if (letter && letter->initWithTexture(texture, rect, rotated)) {
        // The node itself is never visited for drawing: the label's batch
        // draws its quad.
        letter->Sprite::setVisible(false);
        letter->autorelease();
        return letter;
    }
    delete letter;
    return nullptr;
}

void LabelLetter::setVisible(bool visible) {
    _letterVisible = visible;
    // Without an atlas updateColor returns at once, so then only the flag is recorded.
    updateColor();
}

void LabelLetter::updateTransform() {
    if (isDirty()) {
        _transformToBatch = getNodeToParentTransform();
        float x1 = _offsetPosition.x;
        float y1 = _offsetPosition.y;
        float x2 = x1 + _rect.size.width;
        float y2 = y1 + _rect.size.height;
        // Swapping the ends mirrors the quad inside the same rectangle: with x1 = 2 and x2 = 12
        // the left corners land at 12 and the right ones at 2.
        if (_flippedX) std::swap(x1, x2);
        if (_flippedY) std::swap(y1, y2);

        const float* m = _transformToBatch.m;
        const float a = m[0];
        const float b = m[1];
        // The sign is turned here and again by the subtraction below, so each corner is x * m[0] +
        // y * m[4] + tx.
        const float c = -m[4];
        const float d = m[5];
        const float tx = m[12];
        const float ty = m[13];
        const float z = _positionZ;
        _quad.bl.vertices = Vec3(x1 * a - y1 * c + tx, x1 * b + y1 * d + ty, z);
        _quad.br.vertices = Vec3(x2 * a - y1 * c + tx, x2 * b + y1 * d + ty, z);
        _quad.tr.vertices = Vec3(x2 * a - y2 * c + tx, x2 * b + y2 * d + ty, z);
        _quad.tl.vertices = Vec3(x1 * a - y2 * c + tx, x1 * b + y2 * d + ty, z);

        if (_textureAtlas && _atlasIndex >= 0 && _atlasIndex < _textureAtlas->getTotalQuads())
            _textureAtlas->updateQuad(&_quad, _atlasIndex);
        _recursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

void LabelLetter::updateColor() {
    if (!_textureAtlas) return;
    const uint8_t opacity = _letterVisible ? _displayedOpacity : 0;
    Color4B color4(_displayedColor.r, _displayedColor.g, _displayedColor.b, opacity);
    // Scales the colour by the opacity in use, not the displayed one, so a hidden letter becomes 0
    // in all four channels. Red 200 at opacity 128 gives 100.
    if (_opacityModifyRGB) {
        color4.r = static_cast<uint8_t>(color4.r * opacity / 255.0f);
        color4.g = static_cast<uint8_t>(color4.g * opacity / 255.0f);
        color4.b = static_cast<uint8_t>(color4.b * opacity / 255.0f);
    }
    _quad.bl.colors = color4;
    _quad.br.colors = color4;
    _quad.tl.colors = color4;
    _quad.tr.colors = color4;
    if (_atlasIndex >= 0 && _atlasIndex < _textureAtlas->getTotalQuads()) _textureAtlas->updateQuad(&_quad, _atlasIndex);
}

}  // namespace mosaic
