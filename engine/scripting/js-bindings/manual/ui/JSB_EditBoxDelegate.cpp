/*
 * Passes edit box notifications on to a script object's methods. The four overrides differ only in
 * method name and text and meet in notify, which finds the box's script object, enters the
 * global's realm and makes the call. The script delegate lives in a JSCallbackWrapper owned by
 * this object for its whole life.
 */
#include "engine/scripting/js-bindings/manual/ui/JSB_EditBoxDelegate.h"

#include <new>

#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/ui/EditBox.h"

namespace mosaic {

namespace {

// Raised in the constructor and lowered in the destructor, so it equals the number of delegates
// alive now.
size_t jsbEditBoxDelegateLive = 0;

}  // namespace

JSB_EditBoxDelegate::JSB_EditBoxDelegate(JS::HandleValue owner, JS::HandleValue delegate) {
    ++jsbEditBoxDelegateLive;
    // If this allocation fails, _holder stays null, getScriptDelegate returns undefined and notify
    // stops before calling anything.
    _holder = new (std::nothrow) JSCallbackWrapper(owner);
    if (_holder) _holder->setJSCallbackThis(delegate);
}

JSB_EditBoxDelegate::~JSB_EditBoxDelegate() {
    --jsbEditBoxDelegateLive;
    if (_holder) _holder->release();
}

size_t JSB_EditBoxDelegate::getLiveCount() { return jsbEditBoxDelegateLive; }

JS::Value JSB_EditBoxDelegate::getScriptDelegate() const {
    return _holder ? _holder->getJSCallbackThis() : JS::UndefinedValue();
}

void JSB_EditBoxDelegate::editBoxEditingDidBegin(ui::EditBox* editBox) {
    notify(editBox, "editBoxEditingDidBegin", nullptr);
}

void JSB_EditBoxDelegate::editBoxEditingDidEnd(ui::EditBox* editBox) {
    notify(editBox, "editBoxEditingDidEnd", nullptr);
}

void JSB_EditBoxDelegate::editBoxTextChanged(ui::EditBox* editBox, const std::string& text) {
    notify(editBox, "editBoxTextChanged", &text);
}

void JSB_EditBoxDelegate::editBoxReturn(ui::EditBox* editBox) { notify(editBox, "editBoxReturn", nullptr); }

void JSB_EditBoxDelegate::notify(ui::EditBox* editBox, const char* method, const std::string* text) {
    if (!editBox) return;
    ScriptingCore* core = ScriptingCore::getInstance();
    JSContext* cx = core->getGlobalContext();
    if (!cx) return;
    js_proxy* p = jsb_get_native_proxy(static_cast<Ref*>(editBox));
    if (!p || !p->scriptObject.get()) return;
    JS::RootedValue delegate(cx, getScriptDelegate());
    // A delegate that is no object has nothing to call.
    if (!delegate.isObject()) return;
    JS::RootedObject global(cx, core->getGlobalObject());
    // Notifications can come from native code with no script running, so the realm is entered
    // before the arguments are made.
    JSAutoRealm realm(cx, global);
    JS::RootedValueArray<2> argv(cx);
    argv[0].setObject(*p->scriptObject);
    size_t argc = 1;
    if (text) {
        argv[1].set(std_string_to_jsval(cx, *text));
        // The text change passes (box, text); the other three pass the box alone, and the subarray
        // below hides the unused second slot.
        argc = 2;
    }
    // The method may replace the delegate, which releases this one.
    retain();
    core->executeFunctionWithOwner(delegate, method, JS::HandleValueArray::subarray(argv, 0, argc));
    release();
}

}  // namespace mosaic
