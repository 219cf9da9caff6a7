#include "engine/scripting/js-bindings/manual/extension/JSBScrollViewDelegates.h"

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "extensions/GUI/TableViewCell.h"

namespace mosaic {

namespace {

using extension::ScrollView;
using extension::TableView;
using extension::TableViewCell;

const char* const kDelegatesSource = "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual";

// The script object bound to a native, or null.
JSObject* delegatesScriptObject(void* native) {
    js_proxy* p = native ? jsb_get_native_proxy(native) : nullptr;
    return p ? p->scriptObject.get() : nullptr;
}

// The view's script object and the object under `property` of it; false
// when either is missing (nothing is to be called then).
bool delegatesTarget(JSContext* cx, void* view, const char* property, JS::MutableHandleObject viewObj,
                     JS::MutableHandleValue holder) {
    viewObj.set(delegatesScriptObject(view));
    if (!viewObj) return false;
    JSAutoRealm realm(cx, viewObj);
    if (!JS_GetProperty(cx, viewObj, property, holder)) {
        ScriptingCore::getInstance()->reportPendingException(cx);
        return false;
    }
    return holder.isObject();
}

// Calls holder[method](args) when the view has such a holder and it has
// the method; true with the result in *out when it was called and returned.
bool delegatesCall(void* view, const char* property, const char* method, JS::HandleValueArray args,
                   JS::MutableHandleValue out) {
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx || !core->isRunning()) return false;
    JS::RootedObject viewObj(cx);
    JS::RootedValue holder(cx);
    if (!delegatesTarget(cx, view, property, &viewObj, &holder)) return false;
    return core->executeFunctionWithOwner(holder, method, args, out);
}

// A data source's answer that is not what the table needs: what the
// conversion threw (a valueOf) is reported as every script error is.
void delegatesReportConversion(JSContext* cx, const char* method) {
    ScriptingCore* core = ScriptingCore::getInstance();
    if (JS_IsExceptionPending(cx))
        core->reportPendingException(cx);
    else
        log("a table view data source's %s answered a value of the wrong kind", method);
}

JSContext* delegatesContext() {
    ScriptingCore* core = ScriptingCore::getInstance();
    return core->isRunning() ? core->getGlobalContext() : nullptr;
}

void delegatesCallViewOnly(void* view, const char* property, const char* method) {
    JSContext* cx = delegatesContext();
    if (!cx) return;
    JS::RootedObject viewObj(cx, delegatesScriptObject(view));
    if (!viewObj) return;
    JS::RootedValueArray<1> args(cx);
    args[0].setObject(*viewObj);
    JS::RootedValue ignored(cx);
    delegatesCall(view, property, method, args, &ignored);
}

}  // namespace

void JSB_ScrollViewDelegate::scrollViewDidScroll(ScrollView* view) {
    delegatesCallViewOnly(view, "_delegate", "scrollViewDidScroll");
}

void JSB_ScrollViewDelegate::scrollViewDidZoom(ScrollView* view) {
    delegatesCallViewOnly(view, "_delegate", "scrollViewDidZoom");
}

void JSB_TableViewDelegate::scrollViewDidScroll(ScrollView* view) { callJSDelegate(view, "scrollViewDidScroll"); }

void JSB_TableViewDelegate::scrollViewDidZoom(ScrollView* view) { callJSDelegate(view, "scrollViewDidZoom"); }

void JSB_TableViewDelegate::tableCellTouched(TableView* table, TableViewCell* cell) {
    callJSDelegate(table, cell, "tableCellTouched");
}

void JSB_TableViewDelegate::tableCellHighlight(TableView* table, TableViewCell* cell) {
    callJSDelegate(table, cell, "tableCellHighlight");
}

void JSB_TableViewDelegate::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    callJSDelegate(table, cell, "tableCellUnhighlight");
}

void JSB_TableViewDelegate::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    callJSDelegate(table, cell, "tableCellWillRecycle");
}

void JSB_TableViewDelegate::callJSDelegate(ScrollView* view, const char* method) {
    delegatesCallViewOnly(view, "_delegate", method);
}

void JSB_TableViewDelegate::callJSDelegate(TableView* table, TableViewCell* cell, const char* method) {
    JSContext* cx = delegatesContext();
    if (!cx) return;
    JS::RootedObject tableObj(cx, delegatesScriptObject(table));
    JS::RootedObject cellObj(cx, delegatesScriptObject(cell));
    if (!tableObj || !cellObj) return;
    JS::RootedValueArray<2> args(cx);
    args[0].setObject(*tableObj);
    args[1].setObject(*cellObj);
    JS::RootedValue ignored(cx);
    delegatesCall(table, "_delegate", method, args, &ignored);
}

Size JSB_TableViewDataSource::tableCellSizeForIndex(TableView* table, int64_t idx) {
    JSContext* cx = delegatesContext();
    if (!cx) return Size::ZERO;
    JS::RootedObject tableObj(cx, delegatesScriptObject(table));
    if (!tableObj) return Size::ZERO;
    JS::RootedValue out(cx);
    JS::RootedValueArray<2> args(cx);
    args[0].setObject(*tableObj);
    args[1].setInt32(static_cast<int32_t>(idx));
    bool called = delegatesCall(table, "_dataSource", "tableCellSizeForIndex", args, &out);
    if (!called) {
        JS::RootedValueArray<1> one(cx);
        one[0].setObject(*tableObj);
        called = delegatesCall(table, "_dataSource", "cellSizeForTable", one, &out);
    }
    if (!called) return Size::ZERO;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    Size size;
    if (!jsb_arg_size(cx, out, &size)) {
        delegatesReportConversion(cx, "tableCellSizeForIndex");
        return Size::ZERO;
    }
    return size;
}

TableViewCell* JSB_TableViewDataSource::tableCellAtIndex(TableView* table, int64_t idx) {
    JSContext* cx = delegatesContext();
    TableViewCell* cell = nullptr;
    if (cx) {
        JS::RootedObject tableObj(cx, delegatesScriptObject(table));
        if (tableObj) {
            JS::RootedValue out(cx);
            JS::RootedValueArray<2> args(cx);
            args[0].setObject(*tableObj);
            args[1].setInt32(static_cast<int32_t>(idx));
            if (delegatesCall(table, "_dataSource", "tableCellAtIndex", args, &out)) {
                js_proxy* p = out.isObject() ? jsb_get_js_proxy(&out.toObject()) : nullptr;
                cell = jsb_proxy_native_as<TableViewCell>(p);
            }
        }
    }
    if (!cell) {
        // Logged only: this runs inside the table's layout, where a raised
        // error would surface from whatever script call started it.
        log("jsb: ERROR: File %s: Line: %d, Function: %s", kDelegatesSource, __LINE__, "tableCellAtIndex");
        log("%s", "Invalid Native Object");
        cell = TableViewCell::create();
    }
    return cell;
}

int64_t JSB_TableViewDataSource::numberOfCellsInTableView(TableView* table) {
    JSContext* cx = delegatesContext();
    if (!cx) return 0;
    JS::RootedObject tableObj(cx, delegatesScriptObject(table));
    if (!tableObj) return 0;
    JS::RootedValue out(cx);
    JS::RootedValueArray<1> args(cx);
    args[0].setObject(*tableObj);
    if (!delegatesCall(table, "_dataSource", "numberOfCellsInTableView", args, &out)) return 0;
    JS::RootedObject global(cx, ScriptingCore::getInstance()->getGlobalObject());
    JSAutoRealm realm(cx, global);
    ssize_t count = 0;
    if (!jsval_to_ssize(cx, out, &count)) {
        delegatesReportConversion(cx, "numberOfCellsInTableView");
        return 0;
    }
    return count < 0 ? 0 : count;
}

}  // namespace mosaic
