#include "engine/scripting/js-bindings/auto/MenuItemBindings.h"

#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_MenuItem_register(BindingContext& ctx) {
    ctx.cls<MenuItem>("cc", "MenuItem")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("setEnabled", &MenuItem::setEnabled)
        .method("activate", &MenuItem::activate)
        .method("initWithCallback", &MenuItem::initWithCallback)
        .method("isEnabled", &MenuItem::isEnabled)
        .method("selected", &MenuItem::selected)
        .method("isSelected", &MenuItem::isSelected)
        .method("setCallback", &MenuItem::setCallback)
        .method("unselected", &MenuItem::unselected)
        // From the item's position, anchor point and content size.
        .method("rect", [](MenuItem& item) {
            const Vec2& p = item.getPosition();
            const Vec2& a = item.getAnchorPoint();
            const Size& s = item.getContentSize();
            return Rect(p.x - s.width * a.x, p.y - s.height * a.y, s.width, s.height);
        });
}

void js_mosaic_MenuItemLabel_register(BindingContext& ctx) {
    // Without a label the text is empty and setString does nothing.
    ctx.cls<MenuItemLabel>("cc", "MenuItemLabel")
        .parent<MenuItem>()
        .constructor()
        .extendable()
        .method("setLabel", &MenuItemLabel::setLabel)
        .method("getString", [](MenuItemLabel& item) { return item.getLabel() ? item.getString() : std::string(); })
        .method("getDisabledColor", &MenuItemLabel::getDisabledColor)
        .method("setString", [](MenuItemLabel& item, const std::string& text) {
            if (item.getLabel()) item.setString(text);
        })
        .method("initWithLabel", &MenuItemLabel::initWithLabel)
        .method("setDisabledColor", &MenuItemLabel::setDisabledColor)
        .method("getLabel", &MenuItemLabel::getLabel);
}

void js_mosaic_MenuItemAtlasFont_register(BindingContext& ctx) {
    // The first character travels as its low 8 bits.
    ctx.cls<MenuItemAtlasFont>("cc", "MenuItemAtlasFont")
        .parent<MenuItemLabel>()
        .constructor()
        .extendable()
        .method("initWithString", [](MenuItemAtlasFont& item, const std::string& value, const std::string& file, int w,
                                     int h, int first, const ccMenuCallback& callback) {
            return item.initWithString(value, file, w, h, static_cast<unsigned char>(first & 0xFF), callback);
        });
}

void js_mosaic_MenuItemFont_register(BindingContext& ctx) {
    ctx.cls<MenuItemFont>("cc", "MenuItemFont")
        .parent<MenuItemLabel>()
        .constructor()
        .extendable()
        .method("setFontName", "setFontNameObj", &MenuItemFont::setFontNameObj)
        .method("getFontSize", "getFontSizeObj", &MenuItemFont::getFontSizeObj)
        .method("setFontSize", "setFontSizeObj", &MenuItemFont::setFontSizeObj)
        .method("initWithString", &MenuItemFont::initWithString)
        .method("getFontName", "getFontNameObj", &MenuItemFont::getFontNameObj)
        .staticMethod("setFontName", &MenuItemFont::setFontName)
        .staticMethod("getFontSize", &MenuItemFont::getFontSize)
        .staticMethod("getFontName", &MenuItemFont::getFontName)
        .staticMethod("setFontSize", &MenuItemFont::setFontSize);
}

void js_mosaic_MenuItemSprite_register(BindingContext& ctx) {
    ctx.cls<MenuItemSprite>("cc", "MenuItemSprite")
        .parent<MenuItem>()
        .constructor()
        .extendable()
        .method("setEnabled", &MenuItemSprite::setEnabled)
        .method("selected", &MenuItemSprite::selected)
        .method("setNormalImage", &MenuItemSprite::setNormalImage)
        .method("setDisabledImage", &MenuItemSprite::setDisabledImage)
        .method("initWithNormalSprite", &MenuItemSprite::initWithNormalSprite)
        .method("setSelectedImage", &MenuItemSprite::setSelectedImage)
        .method("getDisabledImage", &MenuItemSprite::getDisabledImage)
        .method("getSelectedImage", &MenuItemSprite::getSelectedImage)
        .method("getNormalImage", &MenuItemSprite::getNormalImage)
        .method("unselected", &MenuItemSprite::unselected);
}

void js_mosaic_MenuItemImage_register(BindingContext& ctx) {
    ctx.cls<MenuItemImage>("cc", "MenuItemImage")
        .parent<MenuItemSprite>()
        .constructor()
        .extendable()
        .method("setDisabledSpriteFrame", &MenuItemImage::setDisabledSpriteFrame)
        .method("setSelectedSpriteFrame", &MenuItemImage::setSelectedSpriteFrame)
        .method("setNormalSpriteFrame", &MenuItemImage::setNormalSpriteFrame)
        .method("init", [](MenuItemImage& item) { return item.init(); })
        .method("initWithNormalImage", &MenuItemImage::initWithNormalImage);
}

void js_mosaic_MenuItemToggle_register(BindingContext& ctx) {
    // The sub-item list holds items only: a null item is not added; an
    // index without a sub-item is ignored by the toggle.
    ctx.cls<MenuItemToggle>("cc", "MenuItemToggle")
        .parent<MenuItem>()
        .constructor()
        .extendable()
        .method("setSubItems", &MenuItemToggle::setSubItems)
        .method("initWithItem", &MenuItemToggle::initWithItem)
        .method("getSelectedIndex", &MenuItemToggle::getSelectedIndex)
        .method("addSubItem", [](MenuItemToggle& t, MenuItem* item) {
            if (item) t.addSubItem(item);
        })
        .method("getSelectedItem", &MenuItemToggle::getSelectedItem)
        .method("setSelectedIndex", &MenuItemToggle::setSelectedIndex);
}

}  // namespace mosaic
