#pragma once

namespace mosaic {

class BindingContext;

// The menu items: cc.MenuItem, cc.MenuItemLabel, cc.MenuItemAtlasFont,
// cc.MenuItemFont, cc.MenuItemSprite, cc.MenuItemImage, cc.MenuItemToggle.
// A script callback is called with the activated item, `this` being the
// item that received the function.
void js_mosaic_MenuItem_register(BindingContext& ctx);
void js_mosaic_MenuItemLabel_register(BindingContext& ctx);
void js_mosaic_MenuItemAtlasFont_register(BindingContext& ctx);
void js_mosaic_MenuItemFont_register(BindingContext& ctx);
void js_mosaic_MenuItemSprite_register(BindingContext& ctx);
void js_mosaic_MenuItemImage_register(BindingContext& ctx);
void js_mosaic_MenuItemToggle_register(BindingContext& ctx);

}  // namespace mosaic
