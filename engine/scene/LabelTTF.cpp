/*
 * Forwards text, font, alignment and effect calls to an inner Label and mirrors that label's
 * content size onto the outer node. Calls that can change the size raise _contentDirty, and the
 * next visit copies the size before the node and its child are visited. Size queries do not wait
 * for that: getContentSize and getBoundingBox copy it on the spot. Apart from the create functions
 * and the constructor, the code uses _renderLabel without a null check, so a node has to come from
 * one of the create functions.
 */
#include "engine/scene/LabelTTF.h"

#include <new>

#include "engine/foundation/NumberCast.h"
#include "engine/foundation/StringUtils.h"
#include "engine/scene/Label.h"

namespace mosaic {

// A label whose inner label could not be made is not made.
LabelTTF* LabelTTF::create() {
    return initAutoreleased(new (std::nothrow) LabelTTF(),
                            [](LabelTTF& label) { return label._renderLabel != nullptr; });
}

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initAutoreleased(new (std::nothrow) LabelTTF(), [&](LabelTTF& label) {
        // The inner label is tested first because initWithString dereferences it; && stops there
        // when it is null.
        return label._renderLabel &&
               label.initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

LabelTTF* LabelTTF::createWithFontDefinition(const std::string& string, FontDefinition& textDefinition) {
    return initAutoreleased(new (std::nothrow) LabelTTF(), [&](LabelTTF& label) {
        return label._renderLabel && label.initWithStringAndTextDefinition(string, textDefinition);
    });
}

LabelTTF::LabelTTF() {
    _renderLabel = Label::create();
    // Leaves _renderLabel null for the create functions to find; a constructor has no result of
    // its own to report the failure with.
    if (!_renderLabel) return;
    // Puts the inner label's lower left corner on this node's origin, so that its box and this
    // node's box, which is given the same size, coincide.
    _renderLabel->setAnchorPoint(Vec2::ZERO);
    addChild(_renderLabel);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _contentDirty = false;
    // The inner label draws the text, so colour and opacity set on this node have to be passed
    // down to have an effect.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

LabelTTF::~LabelTTF() = default;

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _renderLabel->setString(string);
    _renderLabel->setSystemFontSize(fontSize);
    _renderLabel->setDimensions(dimensions.width, dimensions.height);
    _renderLabel->setAlignment(hAlignment, vAlignment);
    _renderLabel->setSystemFontName(fontName);
    _contentDirty = true;
    return true;
}

bool LabelTTF::initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition) {
    // The definition goes in first, so the string is set on a label that already has its font
    // settings.
    _renderLabel->applyFontDefinition(textDefinition);
    _renderLabel->setString(string);
    _contentDirty = true;
    return true;
}

void LabelTTF::setString(const std::string& string) {
    _renderLabel->setString(string);
    _contentDirty = true;
}

const std::string& LabelTTF::getString() const { return _renderLabel->getString(); }

TextHAlignment LabelTTF::getHorizontalAlignment() const { return _renderLabel->getHorizontalAlignment(); }

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    // The inner setter takes both alignments at once, so the one that is not changing is read back
    // and passed again.
    _renderLabel->setAlignment(alignment, _renderLabel->getVerticalAlignment());
    _contentDirty = true;
}

TextVAlignment LabelTTF::getVerticalAlignment() const { return _renderLabel->getVerticalAlignment(); }

void LabelTTF::setVerticalAlignment(TextVAlignment verticalAlignment) {
    _renderLabel->setAlignment(_renderLabel->getHorizontalAlignment(), verticalAlignment);
    _contentDirty = true;
}

const Size& LabelTTF::getDimensions() const { return _renderLabel->getDimensions(); }

void LabelTTF::setDimensions(const Size& dim) {
    _renderLabel->setDimensions(dim.width, dim.height);
    _contentDirty = true;
}

float LabelTTF::getFontSize() const { return _renderLabel->getSystemFontSize(); }

void LabelTTF::setFontSize(float fontSize) {
    _renderLabel->setSystemFontSize(fontSize);
    _contentDirty = true;
}

const std::string& LabelTTF::getFontName() const { return _renderLabel->getSystemFontName(); }

void LabelTTF::setFontName(const std::string& fontName) {
    _renderLabel->setSystemFontName(fontName);
    _contentDirty = true;
}

void LabelTTF::enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool) {
    // The shadow is black, and its opacity is scaled from 0..1 to 0..255: 0.2 becomes 51. The
    // unnamed bool has no effect.
    _renderLabel->enableShadow(Color4B(0, 0, 0, saturatingCast<uint8_t>(shadowOpacity * 255)), shadowOffset,
                               saturatingCast<int>(shadowBlur));
    _contentDirty = true;
}

void LabelTTF::disableShadow(bool) {
    _renderLabel->disableEffect();
    _contentDirty = true;
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool) {
    _renderLabel->enableOutline(Color4B(strokeColor.r, strokeColor.g, strokeColor.b, 255), saturatingCast<int>(strokeSize));
    _contentDirty = true;
}

void LabelTTF::disableStroke(bool) {
    _renderLabel->disableEffect();
    _contentDirty = true;
}

void LabelTTF::setFontFillColor(const Color3B& tintColor, bool) {
    // Leaves _contentDirty alone, since a new colour does not change the size of the text. The
    // alpha is fixed at 255.
    _renderLabel->setTextColor(Color4B(tintColor.r, tintColor.g, tintColor.b, 255));
}

void LabelTTF::setTextDefinition(const FontDefinition& theDefinition) {
    _renderLabel->applyFontDefinition(theDefinition);
    _contentDirty = true;
}

const FontDefinition& LabelTTF::getTextDefinition() {
    // The result refers to a member that is refilled on every call, so a caller who wants to keep
    // an earlier definition must copy it.
    _fontDef = _renderLabel->currentFontDefinition();
    return _fontDef;
}

void LabelTTF::setBlendFunc(const BlendFunc& blendFunc) { _renderLabel->setBlendFunc(blendFunc); }

const BlendFunc& LabelTTF::getBlendFunc() const { return _renderLabel->getBlendFunc(); }

// Turns the inner label through its scale, which leaves this node's own scale free for the caller
// but replaces any horizontal scale set on the inner label directly.
void LabelTTF::setFlippedX(bool flippedX) { _renderLabel->setScaleX(flippedX ? -1.0f : 1.0f); }

void LabelTTF::setFlippedY(bool flippedY) { _renderLabel->setScaleY(flippedY ? -1.0f : 1.0f); }

void LabelTTF::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (_contentDirty) {
        // The size must be in place before Node::visit, because the anchor is a fraction of it:
        // with the anchor at 0.5, text growing from 100 to 140 wide has to start 20 further left.
        setContentSize(_renderLabel->getContentSize());
        _contentDirty = false;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

const Size& LabelTTF::getContentSize() const {
    // The copy is made without looking at _contentDirty, so a caller sees the new size right after
    // a setter, before any visit. The flag is not cleared here, and the next visit copies the size
    // once more. The cast is needed because the size is stored in the node, so this const getter
    // does write to the object.
    const_cast<LabelTTF*>(this)->setContentSize(_renderLabel->getContentSize());
    return _contentSize;
}

Rect LabelTTF::getBoundingBox() const {
    // Refreshes the stored size first, so that the base class works out the box from the current
    // text and not from the last visit.
    const_cast<LabelTTF*>(this)->setContentSize(_renderLabel->getContentSize());
    return Node::getBoundingBox();
}

std::string LabelTTF::getDescription() const {
    return StringUtils::format("<LabelTTF | FontName = %s, FontSize = %f, Label = '%s'>",
                               _renderLabel->getSystemFontName().c_str(), _renderLabel->getSystemFontSize(),
                               _renderLabel->getString().c_str());
}

}  // namespace mosaic
