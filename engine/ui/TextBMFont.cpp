#include "engine/ui/TextBMFont.h"

#include <new>

#include "engine/foundation/ObjectFactory.h"
#include "engine/scene/Label.h"
#include "engine/ui/LabelFit.h"

namespace mosaic {
namespace ui {


static ObjectFactory::TypeEntry textBMFontTypeEntry("TextBMFont", &TextBMFont::createInstance);

TextBMFont* TextBMFont::create() {
    return initAutoreleased(new (std::nothrow) TextBMFont(), [](TextBMFont& text) { return text.init(); });
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* widget = create();
    if (!widget) return nullptr;
    widget->setFntFile(filename);
    widget->setString(text);
    return widget;
}

Ref* TextBMFont::createInstance() { return create(); }

void TextBMFont::initRenderer() {
    _labelBMFontRenderer = Label::create();
    addProtectedChild(_labelBMFontRenderer, -1, -1);
}

void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) return;
    _fntFileName = fileName;
    _labelBMFontRenderer->setBMFontFilePath(fileName, Vec2::ZERO, 0.0f);
    updateContentSizeWithTextureSize(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::setString(const std::string& value) {
    if (value == _labelBMFontRenderer->getString()) return;
    _stringValue = value;
    _labelBMFontRenderer->setString(value);
    updateContentSizeWithTextureSize(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

int TextBMFont::getStringLength() const { return _labelBMFontRenderer->getStringLength(); }

ResourceData TextBMFont::getRenderFile() {
    return ResourceData(static_cast<int>(TextureResType::LOCAL), _fntFileName, "");
}

void TextBMFont::resetRender() {
    removeProtectedChild(_labelBMFontRenderer, true);
    initRenderer();
}

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::adaptRenderers() {
    if (!_labelBMFontRendererAdaptDirty) return;
    uiFitLabelToContentSize(_labelBMFontRenderer, _ignoreSize, _contentSize);
    _labelBMFontRendererAdaptDirty = false;
}

Node* TextBMFont::getVirtualRenderer() { return _labelBMFontRenderer; }

Size TextBMFont::getVirtualRendererSize() const { return _labelBMFontRenderer->getContentSize(); }

Widget* TextBMFont::createCloneInstance() { return TextBMFont::create(); }

void TextBMFont::copySpecialProperties(Widget* widget) {
    auto* font = dynamic_cast<TextBMFont*>(widget);
    if (!font) return;
    setFntFile(font->_fntFileName);
    setString(font->_stringValue);
}

}  // namespace ui
}  // namespace mosaic
