/*
 * Turns script calls on menus into engine calls: each native unwraps its arguments to engine
 * objects or values, checks them, makes the engine call and sets the script result. The two
 * creators share the item lookup and the step that wraps a new native object for script, while the
 * two alignment natives are thin entries to one routine. Bad arguments are refused before the menu
 * or toggle concerned is created or changed. A native that returns true has set its result; false
 * tells the script engine that the call failed.
 */
#include "engine/scripting/js-bindings/manual/MenuCompositionBindings.h"

#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"

namespace mosaic {
namespace {

constexpr const char* kMenuCompositionSource = "engine/scripting/js-bindings/manual/mosaic_specifics";

bool menuCompositionReport(JSContext* cx, int line, const char* function, const char* text) {
    return jsb_report_binding_error(cx, kMenuCompositionSource, line, function, "%s", text);
}

// Gives null for a primitive without looking for a proxy, since toObject() may only be called on
// an object value. Callers treat null as an invalid argument.
MenuItem* menuCompositionItem(const JS::Value& v) {
    return v.isObject() ? jsb_proxy_native_as<MenuItem>(jsb_get_js_proxy(&v.toObject())) : nullptr;
}

template <class T>
bool menuCompositionAnswer(JSContext* cx, const JS::CallArgs& args, T* native, const char* rootName) {
    JSObject* obj = jsb_ref_autoreleased_create_jsobject(cx, native, js_get_type_from_native<T>(native), rootName);
    if (!obj) {
        // An error already pending is kept, as it tells more than a general one. Without any
        // exception, returning false would end the script in a way it cannot catch.
        if (!JS_IsExceptionPending(cx)) JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setObject(*obj);
    return true;
}

// Every argument as a value (undefined and null left out).
ValueVector menuCompositionCounts(JSContext* cx, const JS::CallArgs& args) {
    ValueVector counts;
    JS::RootedValue v(cx);
    for (unsigned i = 0; i < args.length(); ++i) {
        if (args[i].isNullOrUndefined()) continue;
        v = args[i];
        Value value;
        // An argument that fails to convert is dropped rather than reported here, so the caller's
        // check of the total has to notice the gap.
        if (jsval_to_ccvalue(cx, v, &value)) counts.push_back(value);
    }
    return counts;
}

// The engine reads one count per row (or column) it fills: counts that
// place fewer items than the menu has, or more, would read past the list
// or leave items without a place.
bool menuCompositionCountsCover(const Menu& menu, const ValueVector& counts) {
    // For a menu of 5 children, counts 2 and 3 add up to 5 and pass, while 2 and 2 give 4 and are
    // refused. No counts at all are refused too, even for an empty menu.
    long total = 0;
    for (const Value& c : counts) {
        const int n = c.asInt();
        // Checked for each count because the sum alone would let 7 and -2 pass for 5 children.
        if (n <= 0) return false;
        total += n;
    }
    return !counts.empty() && total == static_cast<long>(menu.getChildrenCount());
}

// Serves both directions, with columns choosing the engine call and function naming the native in
// error reports. The menu is the call's this value.
bool menuCompositionAlign(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, bool columns) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Menu* menu = args.thisv().isObject() ? jsb_proxy_native_as<Menu>(jsb_get_js_proxy(&args.thisv().toObject()))
                                         : nullptr;
    if (!menu) return menuCompositionReport(cx, __LINE__, function, "Invalid Native Object");
    ValueVector counts = menuCompositionCounts(cx, args);
    if (!menuCompositionCountsCover(*menu, counts))
        return menuCompositionReport(cx, __LINE__, function, "Error processing arguments");
    if (columns) {
        menu->alignItemsInColumns(counts);
    } else {
        menu->alignItemsInRows(counts);
    }
    args.rval().setUndefined();
    return true;
}

}  // namespace

bool js_mosaic_Menu_createWithItems(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Vector<MenuItem*> items;
    for (unsigned i = 0; i < argc; ++i) {
        // One bad item fails the whole call before any menu exists.
        MenuItem* item = menuCompositionItem(args[i]);
        if (!item) return menuCompositionReport(cx, __LINE__, "js_mosaic_Menu_createWithItems", "Invalid Native Object");
        items.pushBack(item);
    }
    Menu* menu = Menu::createWithArray(items);
    if (!menu) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    return menuCompositionAnswer<Menu>(cx, args, menu, "mosaic::Menu");
}

bool js_mosaic_MenuItemToggle_createWithItems(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc == 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    // Every item is checked before the toggle is made: a failed call
    // leaves nothing half built.
    for (unsigned i = 0; i < argc; ++i) {
        if (!menuCompositionItem(args[i]))
            return menuCompositionReport(cx, __LINE__, "js_mosaic_MenuItemToggle_createWithItems",
                                         "Invalid Native Object");
    }
    MenuItemToggle* toggle = MenuItemToggle::create(nullptr);
    if (!toggle) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments");
        return false;
    }
    // Looks each item up again without a null test, relying on the pass above having accepted
    // every argument.
    for (unsigned i = 0; i < argc; ++i) toggle->addSubItem(menuCompositionItem(args[i]));
    // Must follow the loop: index 0 has an item only once one was added, and the argc check
    // guarantees at least one.
    toggle->setSelectedIndex(0);
    return menuCompositionAnswer<MenuItemToggle>(cx, args, toggle, "mosaic::MenuItemToggle");
}

bool js_mosaic_CCMenu_alignItemsInColumns(JSContext* cx, unsigned argc, JS::Value* vp) {
    return menuCompositionAlign(cx, argc, vp, "js_mosaic_CCMenu_alignItemsInColumns", true);
}

bool js_mosaic_CCMenu_alignItemsInRows(JSContext* cx, unsigned argc, JS::Value* vp) {
    return menuCompositionAlign(cx, argc, vp, "js_mosaic_CCMenu_alignItemsInRows", false);
}

bool js_mosaic_MenuItem_setCallback(JSContext* cx, unsigned argc, JS::Value* vp) {
    // Built on the first call and reused by later ones.
    static const JsbMethodInfo info = [] {
        JsbMethodInfo i;
        i.function = "js_mosaic_MenuItem_setCallback";
        i.sourceFile = kJsbCoreModule.sourceFile;
        return i;
    }();
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JsbCallContext c{cx, args, info};
    MenuItem* item = jsbBindingThis<MenuItem>(c);
    if (!item) return false;
    // The count is settled before args[0] is read below.
    if (argc != 1) return jsb_binding_count_error(cx, info.function.c_str(), argc, 1);
    JsbArg<ccMenuCallback>::Storage callback;
    JS::RootedValue value(cx, args[0]);
    // The item's callback is replaced only after the conversion succeeds, so a failed call leaves
    // the old one in place.
    if (JsbArg<ccMenuCallback>::from(c, value, callback) != JsbConv::Ok) return false;
    item->setCallback(callback);
    args.rval().setUndefined();
    return true;
}

}  // namespace mosaic
