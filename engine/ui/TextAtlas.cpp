#include "engine/ui/TextAtlas.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Label.h"
#include "engine/ui/LabelFit.h"

namespace mosaic {
namespace ui {

static ObjectFactory::TypeEntry textAtlasTypeEntry("TextAtlas", &TextAtlas::createInstance);



void uiFitLabelToContentSize(Label* label, bool ignoreSize, const Size& contentSize) {
    const Vec2 centre(contentSize.width / 2.0f, contentSize.height / 2.0f);
    if (ignoreSize) {
        label->setScale(1.0f);
        label->setPosition(centre);
        return;
    }
    const Size textureSize = label->getContentSize();
    if (textureSize.width <= 0.0f || textureSize.height <= 0.0f) {
        label->setScale(1.0f);
        return;
    }
    label->setScaleX(contentSize.width / textureSize.width);
    label->setScaleY(contentSize.height / textureSize.height);
    label->setPosition(centre);
}

TextAtlas* TextAtlas::create() {
    return initAutoreleased(new (std::nothrow) TextAtlas(), [](TextAtlas& text) { return text.init(); });
}

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* text = create();
    if (text) text->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return text;
}

Ref* TextAtlas::createInstance() { return create(); }

void TextAtlas::initRenderer() {
    _labelAtlasRenderer = Label::create();
    if (!partsMade({_labelAtlasRenderer})) return;
    _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelAtlasRenderer, -1, -1);
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _stringValue = stringValue;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    const int startChar = startCharMap.empty() ? 0 : static_cast<int>(static_cast<signed char>(startCharMap[0]));
    _labelAtlasRenderer->setCharMap(charMapFile, itemWidth, itemHeight, startChar);
    _labelAtlasRenderer->setString(stringValue);
    updateContentSizeWithTextureSize(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::setString(const std::string& value) {
    if (value == _labelAtlasRenderer->getString()) return;
    _stringValue = value;
    _labelAtlasRenderer->setString(value);
    updateContentSizeWithTextureSize(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

const std::string& TextAtlas::getString() const { return _labelAtlasRenderer->getString(); }

int TextAtlas::getStringLength() const { return _labelAtlasRenderer->getStringLength(); }

ResourceData TextAtlas::getRenderFile() {
    return ResourceData(static_cast<int>(TextureResType::LOCAL), _charMapFileName, "");
}

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::adaptRenderers() {
    if (!_labelAtlasRendererAdaptDirty) return;
    uiFitLabelToContentSize(_labelAtlasRenderer, _ignoreSize, _contentSize);
    _labelAtlasRendererAdaptDirty = false;
}

Node* TextAtlas::getVirtualRenderer() { return _labelAtlasRenderer; }

Size TextAtlas::getVirtualRendererSize() const { return _labelAtlasRenderer->getContentSize(); }

Widget* TextAtlas::createCloneInstance() { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(Widget* widget) {
    auto* atlas = dynamic_cast<TextAtlas*>(widget);
    if (!atlas) return;
    setProperty(atlas->_stringValue, atlas->_charMapFileName, atlas->_itemWidth, atlas->_itemHeight,
                atlas->_startCharMap);
}

}  // namespace ui
}  // namespace mosaic
