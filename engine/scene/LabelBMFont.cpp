/*
 * Wraps one inner Label in a plain node and passes text, font, alignment, colour and blend calls
 * on to it. The constructor makes that Label and adds it as a child, and initWithString then gives
 * it the font before the text. The wrapper keeps the font path and a copy of the inner content
 * size, which getContentSize takes anew at each call. Methods other than initWithString use the
 * inner label unchecked, so they rely on the factories turning away an object that has none.
 */
#include "engine/scene/LabelBMFont.h"

#include <new>

#include "engine/foundation/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelLetter.h"

namespace mosaic {

// A label whose inner label could not be made is not made.
LabelBMFont* LabelBMFont::create() {
    return initAutoreleased(new (std::nothrow) LabelBMFont(),
                            [](LabelBMFont& label) { return label._label != nullptr; });
}

LabelBMFont* LabelBMFont::create(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    return initAutoreleased(new (std::nothrow) LabelBMFont(),
                            [&](LabelBMFont& label) { return label.initWithString(str, fntFile, width, alignment, imageOffset); });
}

LabelBMFont::LabelBMFont() {
    // On failure the pointer stays null, which is what both factories test, directly or through
    // initWithString.
    _label = Label::create();
    if (!_label) return;
    // With its anchor at the corner, the inner label's box starts at the wrapper's origin, so the
    // copied content size describes the same rectangle.
    _label->setAnchorPoint(Vec2::ZERO);
    addChild(_label);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
}

LabelBMFont::~LabelBMFont() = default;

bool LabelBMFont::initWithString(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    if (!_label || !_label->setBMFontFilePath(fntFile, imageOffset, 0)) return false;
    _fntFile = fntFile;
    _label->setMaxLineWidth(width);
    // The inner setter takes both alignments at once, so the vertical one is read back and passed
    // in unchanged.
    _label->setAlignment(alignment, _label->getVerticalAlignment());
    _label->setString(str);
    setContentSize(_label->getContentSize());
    return true;
}

void LabelBMFont::setString(const std::string& newString) {
    _label->setString(newString);
    setContentSize(_label->getContentSize());
}

const std::string& LabelBMFont::getString() const { return _label->getString(); }

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    _label->setAlignment(alignment, _label->getVerticalAlignment());
    setContentSize(_label->getContentSize());
}

void LabelBMFont::setWidth(float width) {
    _label->setMaxLineWidth(width);
    setContentSize(_label->getContentSize());
}

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _label->setLineBreakWithoutSpace(breakWithoutSpace);
    setContentSize(_label->getContentSize());
}

void LabelBMFont::setBlendFunc(const BlendFunc& blendFunc) { _label->setBlendFunc(blendFunc); }

const BlendFunc& LabelBMFont::getBlendFunc() const { return _label->getBlendFunc(); }

LabelLetter* LabelBMFont::getLetter(int index) { return _label->getLetter(index); }

Node* LabelBMFont::getChildByTag(int tag) const { return _label->getLetter(tag); }

void LabelBMFont::setFntFile(const std::string& fntFile, const Vec2& imageOffset) {
    if (fntFile == _fntFile) return;
    _fntFile = fntFile;
    _label->setBMFontFilePath(fntFile, imageOffset, 0);
}

void LabelBMFont::setColor(const Color3B& color) { _label->setColor(color); }

void LabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    _label->setOpacityModifyRGB(isOpacityModifyRGB);
    for (Node* child : _children) child->setOpacityModifyRGB(isOpacityModifyRGB);
}

bool LabelBMFont::isOpacityModifyRGB() const { return _label->isOpacityModifyRGB(); }

const Size& LabelBMFont::getContentSize() const {
    // The inner label can change size without the wrapper being told, for example through
    // getInnerLabel, so the size is pulled at the time of asking. This const getter therefore
    // writes to the node.
    const_cast<LabelBMFont*>(this)->setContentSize(_label->getContentSize());
    return _contentSize;
}

Rect LabelBMFont::getBoundingBox() const { return Node::getBoundingBox(); }

std::string LabelBMFont::getDescription() const {
    return StringUtils::format("<LabelBMFont | Tag = %d, Label = '%s'>", _nodeTag, _label->getString().c_str());
}

}  // namespace mosaic
