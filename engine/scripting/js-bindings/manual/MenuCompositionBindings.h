#pragma once

// Hand-written natives of the menu classes: the variadic creators of menus
// and toggles, the row/column alignment that takes any number of counts,
// and the second definition of cc.MenuItem.prototype.setCallback.

#include <jsapi.h>

namespace mosaic {

// cc.Menu._create(item, ...): a menu of the given items (none: empty).
bool js_mosaic_Menu_createWithItems(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.MenuItemToggle._create(item, ...): a toggle of one or more items,
// showing the first.
bool js_mosaic_MenuItemToggle_createWithItems(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.Menu.prototype.alignItemsInColumns / alignItemsInRows (counts, ...).
bool js_mosaic_CCMenu_alignItemsInColumns(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCMenu_alignItemsInRows(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.MenuItem.prototype.setCallback(fn): length 2, exactly one argument.
bool js_mosaic_MenuItem_setCallback(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
