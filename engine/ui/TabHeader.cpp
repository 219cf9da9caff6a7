#include "engine/ui/TabHeader.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TabControl.h"

namespace mosaic {
namespace ui {

namespace {
bool tabHeaderNameIsBitmapFont(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(".fnt") != std::string::npos;
}
}  // namespace

TabHeader* TabHeader::create() {
    return initAutoreleased(new (std::nothrow) TabHeader(), [](TabHeader& header) {
        if (!header.init()) return false;
        header._frontCrossRenderer->setVisible(false);
        header.setAnchorPoint(Vec2(0.5f, 0.0f));
        return true;
    });
}

TabHeader* TabHeader::create(const std::string& titleStr, const std::string& backGround, const std::string& cross,
                             TextureResType texType) {
    return create(titleStr, backGround, "", cross, "", "", texType);
}

TabHeader* TabHeader::create(const std::string& titleStr, const std::string& backGround,
                             const std::string& backGroundSelected, const std::string& cross,
                             const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                             TextureResType texType) {
    return initAutoreleased(new (std::nothrow) TabHeader(), [&](TabHeader& header) {
        if (!header.init(backGround, backGroundSelected, cross, backGroundDisabled, frontCrossDisabled, texType))
            return false;
        header._frontCrossRenderer->setVisible(false);
        header._tabLabelRender->setString(titleStr);
        header.setAnchorPoint(Vec2(0.5f, 0.0f));
        return true;
    });
}

void TabHeader::initRenderer() {
    // Its boxes are in its own charge, as a check box's are.
    _backGroundBoxRenderer = PlacingSprite::create();
    _backGroundSelectedBoxRenderer = PlacingSprite::create();
    _frontCrossRenderer = PlacingSprite::create();
    _backGroundBoxDisabledRenderer = PlacingSprite::create();
    _frontCrossDisabledRenderer = PlacingSprite::create();
    addProtectedChild(_backGroundBoxRenderer, -2, -1);
    addProtectedChild(_backGroundSelectedBoxRenderer, -2, -1);
    addProtectedChild(_frontCrossRenderer, -2, -1);
    addProtectedChild(_backGroundBoxDisabledRenderer, -2, -1);
    addProtectedChild(_frontCrossDisabledRenderer, -2, -1);
    _tabLabelRender = Label::create();
    addProtectedChild(_tabLabelRender, -1, -1);
}

void TabHeader::onSizeChanged() {
    AbstractCheckButton::onSizeChanged();
    _tabLabelRender->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void TabHeader::fitRenderersNow() {
    _backGroundBoxRendererAdaptDirty = true;
    _backGroundSelectedBoxRendererAdaptDirty = true;
    _frontCrossRendererAdaptDirty = true;
    _backGroundBoxDisabledRendererAdaptDirty = true;
    _frontCrossDisabledRendererAdaptDirty = true;
    adaptRenderers();
}

void TabHeader::reapplySize() {
    ProtectedNode::setContentSize(_customSize);
    onSizeChanged();
}

void TabHeader::setTitleText(const std::string& text) {
    if (text == getTitleText()) return;
    _tabLabelRender->setString(text);
    reapplySize();
    _tabLabelRender->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

std::string TabHeader::getTitleText() const { return _tabLabelRender ? _tabLabelRender->getString() : ""; }

void TabHeader::setTitleColor(const Color4B& color) { _tabLabelRender->setTextColor(color); }

Color4B TabHeader::getTitleColor() const { return _tabLabelRender ? _tabLabelRender->getTextColor() : Color4B::WHITE; }

void TabHeader::setTitleFontSize(float size) {
    _tabLabelFontSize = size;
    switch (_fontType) {
        case FontType::SYSTEM: _tabLabelRender->setSystemFontSize(size); break;
        case FontType::TTF: {
            TTFConfig config = _tabLabelRender->getTTFConfig();
            config.fontSize = size;
            _tabLabelRender->setTTFConfig(config);
            break;
        }
        case FontType::BMFONT: return;  // a bitmap font has a fixed size
    }
    reapplySize();
}

void TabHeader::setTitleFontName(const std::string& fontName) {
    if (FileUtils::getInstance()->isFileExist(fontName)) {
        if (tabHeaderNameIsBitmapFont(fontName)) {
            _tabLabelRender->setBMFontFilePath(fontName);
            _fontType = FontType::BMFONT;
        } else {
            TTFConfig config = _tabLabelRender->getTTFConfig();
            config.fontFilePath = fontName;
            config.fontSize = _tabLabelFontSize;
            _tabLabelRender->setTTFConfig(config);
            _fontType = FontType::TTF;
        }
    } else {
        _tabLabelRender->setSystemFontName(fontName);
        if (_fontType == FontType::TTF) _tabLabelRender->requestSystemFontRefresh();
        _tabLabelRender->setSystemFontSize(_tabLabelFontSize);
        _fontType = FontType::SYSTEM;
    }
    reapplySize();
}

std::string TabHeader::getTitleFontName() const {
    switch (_fontType) {
        case FontType::SYSTEM: return _tabLabelRender->getSystemFontName();
        case FontType::TTF: return _tabLabelRender->getTTFConfig().fontFilePath;
        case FontType::BMFONT: return _tabLabelRender->getBMFontFilePath();
    }
    return "";
}

int TabHeader::getIndexInTabControl() const {
    if (!_tabView) return -1;
    return _tabView->indexOfTabHeader(this);
}

void TabHeader::releaseUpEvent() {
    Widget::releaseUpEvent();
    if (!_isSelected) {
        setSelected(true);
        notifySelectChanged(true);
    }
}

void TabHeader::notifySelectChanged(bool selected) {
    if (!_tabView) return;
    const EventType eventType = selected ? EventType::SELECTED : EventType::UNSELECTED;
    if (_tabSelectedEvent && getIndexInTabControl() != -1) _tabSelectedEvent(getIndexInTabControl(), eventType);
    if (_ccEventCallback) _ccEventCallback(this, static_cast<int>(eventType));
}

void TabHeader::copySpecialProperties(Widget* model) {
    auto* header = dynamic_cast<TabHeader*>(model);
    if (!header) return;
    AbstractCheckButton::copySpecialProperties(model);
    _fontType = header->_fontType;
    _tabLabelFontSize = header->_tabLabelFontSize;
    _tabSelectedEvent = header->_tabSelectedEvent;
}

}  // namespace ui
}  // namespace mosaic
