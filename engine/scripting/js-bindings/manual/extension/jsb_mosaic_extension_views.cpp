// The hand-written rows of the scroll view, the table view and the
// controls: delegates, data sources and control targets that forward to
// scripts.
//
// The natives that forward are held for their view or control
// (jsb_hold_for_owner), not in its user object: a script may put its own
// object there, and a table delegate set before create or _init stays held
// while the table points at it. A control's targets live until the control
// goes, so an invocation never outlives its target.

#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"

#include "engine/foundation/LegacyArray.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/JSScriptHolders.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/extension/JSBControlButtonTarget.h"
#include "engine/scripting/js-bindings/manual/extension/JSBScrollViewDelegates.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "extensions/GUI/Control.h"
#include "extensions/GUI/ScrollView.h"
#include "extensions/GUI/TableView.h"

namespace mosaic {

namespace {

using extension::Control;
using extension::ScrollView;
using extension::TableView;

const char* const kViewsSource = "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual";
const char* const kScrollViewDelegateKey = "ScrollViewDelegate";
const char* const kTableViewDelegateKey = "TableViewDelegate";
const char* const kTableViewDataSourceKey = "TableViewDataSource";
const char* const kControlTargetsKey = "ControlTargets";

template <class T>
T* viewsThis(const JS::CallArgs& args) {
    if (!args.thisv().isObject()) return nullptr;
    return jsb_proxy_native_as<T>(jsb_get_js_proxy(&args.thisv().toObject()));
}

bool viewsInvalidNative(JSContext* cx, const char* function) {
    return jsb_binding_report(cx, kViewsSource, __LINE__, function, "Invalid Native Object");
}

bool viewsSetProperty(JSContext* cx, const JS::CallArgs& args, const char* name, JS::HandleValue value) {
    JS::RootedObject self(cx, &args.thisv().toObject());
    return JS_SetProperty(cx, self, name, value);
}

// Points the view at a new forwarder D (through its setter), held for the
// view under `key`. The pointer first: the previous forwarder is released
// after it.
template <class D, class V, class I>
bool viewsAttach(V* view, void (V::*set)(I*), const char* key) {
    auto* d = new (std::nothrow) D();
    if (!d) return false;
    (view->*set)(d);
    jsb_hold_for_owner(view, key, d);
    d->release();
    return true;
}

bool viewsAttachDataSource(TableView* table) {
    return viewsAttach<JSB_TableViewDataSource>(table, &TableView::setDataSource, kTableViewDataSourceKey);
}

// setDelegate and setDataSource: the script object under `property` of
// `this`, and a forwarder D that calls it.
template <class D, class V, class I>
bool viewsSetForwarder(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, bool countedText,
                       const char* property, void (V::*set)(I*), const char* key) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    V* view = viewsThis<V>(args);
    if (!view) return viewsInvalidNative(cx, function);
    if (argc != 1)
        return countedText ? jsb_binding_count_error(cx, function, argc, 1)
                           : jsb_binding_count_error_short(cx, function);
    JS::RootedValue value(cx, args[0]);
    if (!viewsSetProperty(cx, args, property, value)) return false;
    if (!viewsAttach<D>(view, set, key)) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    args.rval().setUndefined();
    return true;
}

// Steps of create and _init after the data source: the container, the size,
// then the layout (which asks the data source).
bool viewsInitTable(JSContext* cx, const JS::CallArgs& args, TableView* table, const char* function, bool sizeOk,
                    const Size& size) {
    Node* container = nullptr;
    if (args.length() == 3) {
        JS::RootedValue v(cx, args[2]);
        switch (jsval_to_native<Node>(cx, v, &container)) {
            case JsbObjectArg::Ok: break;
            case JsbObjectArg::NoNative: return viewsInvalidNative(cx, function);
            case JsbObjectArg::Failed: sizeOk = false; break;
        }
    }
    if (!sizeOk) return jsb_binding_report(cx, kViewsSource, __LINE__, function, "Error processing arguments");
    table->initWithViewSize(size, container);
    table->reloadData();
    return true;
}

}  // namespace

bool js_mosaic_CCScrollView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return viewsSetForwarder<JSB_ScrollViewDelegate>(cx, argc, vp, "js_mosaic_CCScrollView_setDelegate", true,
                                                     "_delegate", &ScrollView::setDelegate, kScrollViewDelegateKey);
}

bool js_mosaic_CCTableView_setDelegate(JSContext* cx, unsigned argc, JS::Value* vp) {
    return viewsSetForwarder<JSB_TableViewDelegate>(cx, argc, vp, "js_mosaic_CCTableView_setDelegate", true,
                                                    "_delegate", &TableView::setDelegate, kTableViewDelegateKey);
}

bool js_mosaic_CCTableView_setDataSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    return viewsSetForwarder<JSB_TableViewDataSource>(cx, argc, vp, "js_mosaic_CCTableView_setDataSource", false,
                                                      "_dataSource", &TableView::setDataSource,
                                                      kTableViewDataSourceKey);
}

bool js_mosaic_CCTableView_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_CCTableView_create";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (argc != 2 && argc != 3) return jsb_binding_count_error_short(cx, kFunction);
    Size size;
    const bool sizeOk = jsb_arg_size(cx, args[1], &size);
    if (!sizeOk && JS_IsExceptionPending(cx)) return false;
    TableView* table = new (std::nothrow) TableView();
    if (!table) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    table->autorelease();
    // The script object exists before the data source is first asked, so
    // the source sees the very object this call returns.
    JS::RootedObject obj(cx, js_get_or_create_jsobject<TableView>(cx, table));
    if (!obj) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedValue source(cx, args[0]);
    if (!JS_SetProperty(cx, obj, "_dataSource", source)) return false;
    viewsAttachDataSource(table);
    if (!viewsInitTable(cx, args, table, kFunction, sizeOk, size)) return false;
    args.rval().setObject(*obj);
    return true;
}

bool js_mosaic_CCTableView_init(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_CCTableView_init";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TableView* table = viewsThis<TableView>(args);
    if (!table) return viewsInvalidNative(cx, kFunction);
    if (argc != 2 && argc != 3) return jsb_binding_count_error_short(cx, kFunction);
    JS::RootedValue source(cx, args[0]);
    if (!viewsSetProperty(cx, args, "_dataSource", source)) return false;
    viewsAttachDataSource(table);
    Size size;
    const bool sizeOk = jsb_arg_size(cx, args[1], &size);
    if (!sizeOk && JS_IsExceptionPending(cx)) return false;
    if (!viewsInitTable(cx, args, table, kFunction, sizeOk, size)) return false;
    args.rval().setUndefined();
    return true;
}

namespace {

JSB_ControlButtonTarget* viewsFindTarget(Control* control, JSObject* target, const JS::Value& function, int mask);

// What add and remove work on: the control, the target object (null for
// anything that is no object), the mask, and the target already added
// with the same triple.
struct ViewsControlCall {
    Control* control = nullptr;
    int mask = 0;
    JSB_ControlButtonTarget* found = nullptr;
};

// False after a reported failure.
bool viewsControlCall(JSContext* cx, const JS::CallArgs& args, const char* function, JS::MutableHandleObject target,
                      ViewsControlCall* call) {
    call->control = viewsThis<Control>(args);
    if (!call->control) return viewsInvalidNative(cx, function);
    if (args.length() != 3) return jsb_binding_count_error(cx, function, args.length(), 3);
    int32_t m = 0;
    if (!jsval_to_int32(cx, args[2], &m)) {
        if (JS_IsExceptionPending(cx)) return false;
        return jsb_binding_report(cx, kViewsSource, __LINE__, function, "Error processing control event");
    }
    call->mask = m;
    target.set(args[0].isObject() ? &args[0].toObject() : nullptr);
    call->found = viewsFindTarget(call->control, target, args[1], m);
    args.rval().setUndefined();
    return true;
}

__Array* viewsControlTargets(Control* control, bool make) {
    auto* targets = dynamic_cast<__Array*>(jsb_held_for_owner(control, kControlTargetsKey));
    if (!targets && make) {
        targets = __Array::create();
        if (targets) jsb_hold_for_owner(control, kControlTargetsKey, targets);
    }
    return targets;
}

JSB_ControlButtonTarget* viewsFindTarget(Control* control, JSObject* target, const JS::Value& function, int mask) {
    __Array* targets = viewsControlTargets(control, false);
    if (!targets) return nullptr;
    for (ssize_t i = 0; i < targets->count(); ++i) {
        auto* t = static_cast<JSB_ControlButtonTarget*>(targets->getObjectAtIndex(i));
        if (t->matches(target, function, mask)) return t;
    }
    return nullptr;
}

}  // namespace

bool js_mosaic_CCControl_addTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_CCControl_addTargetWithActionForControlEvents";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject target(cx);
    ViewsControlCall call;
    if (!viewsControlCall(cx, args, kFunction, &target, &call)) return false;
    // The same triple twice registers once.
    if (call.found) return true;
    Control* control = call.control;
    const int mask = call.mask;
    __Array* targets = viewsControlTargets(control, true);
    auto* t = new (std::nothrow) JSB_ControlButtonTarget();
    if (!targets || !t) {
        if (t) t->release();
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::RootedValue function(cx, args[1]);
    t->setJSCallback(function, target);
    t->setEventMask(mask);
    targets->addObject(t);
    t->release();
    JS::RootedValue self(cx, args.thisv());
    js_add_object_reference(self, function);
    control->addTargetWithActionForControlEvents(t, controlSelector(&JSB_ControlButtonTarget::onControlEvent),
                                                 static_cast<Control::EventType>(mask));
    return true;
}

bool js_mosaic_CCControl_removeTargetWithActionForControlEvents(JSContext* cx, unsigned argc, JS::Value* vp) {
    static const char* const kFunction = "js_mosaic_CCControl_removeTargetWithActionForControlEvents";
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject target(cx);
    ViewsControlCall call;
    if (!viewsControlCall(cx, args, kFunction, &target, &call)) return false;
    // A triple that was never added (or is gone already) changes nothing.
    JSB_ControlButtonTarget* t = call.found;
    if (!t) return true;
    t->detach();
    JS::RootedValue self(cx, args.thisv());
    JS::RootedValue function(cx, args[1]);
    js_remove_object_reference(self, function);
    call.control->removeTargetWithActionForControlEvents(
        t, controlSelector(&JSB_ControlButtonTarget::onControlEvent), static_cast<Control::EventType>(call.mask));
    return true;
}

}  // namespace mosaic
