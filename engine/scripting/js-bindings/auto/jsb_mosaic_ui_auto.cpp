/*
 * Registers the widget classes under "ccui" and converts a ResourceData record into a plain script
 * object. Registration is a straight list of calls that share one BindingContext, made after the
 * "ccui" object exists, and the position of each call matters. The conversion stands apart from it
 * and touches no shared state.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"

#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

const BindingModule kJsbUiModule = {"js_mosaic_ui_", "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto",
                                    "mosaic::ui::", true};

}  // namespace

// Builds {type, file, plist} from the record, or returns null if the object cannot be created or
// filled. The result is no longer rooted once this returns, so a caller must root it before doing
// anything that can allocate.
JS::Value resourcedata_to_jsval(JSContext* cx, const ResourceData& data) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    JS::RootedValue type(cx, JS::Int32Value(data.type));
    JS::RootedValue file(cx, std_string_to_jsval(cx, data.file));
    JS::RootedValue plist(cx, std_string_to_jsval(cx, data.plist));
    // Stops at the first property that fails, and the half-filled object is dropped. The
    // properties are enumerable and otherwise ordinary, so scripts can change or delete them.
    if (!JS_DefineProperty(cx, obj, "type", type, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, obj, "file", file, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, obj, "plist", plist, JSPROP_ENUMERATE))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

void js_mosaic_ui_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "ccui", &ns);
    BindingContext ctx(cx, global, kJsbUiModule);
    // The order of definition is fixed: parents before children, and the
    // hand-written registration that follows reads these prototypes.
    js_mosaic_ui_Widget_register(ctx);
    js_mosaic_ui_Layout_register(ctx);
    js_mosaic_ui_RelativeBox_register(ctx);
    js_mosaic_ui_AbstractCheckButton_register(ctx);
    js_mosaic_ui_CheckBox_register(ctx);
    js_mosaic_ui_TextAtlas_register(ctx);
    js_mosaic_ui_TextBMFont_register(ctx);
    js_mosaic_ui_LoadingBar_register(ctx);
    js_mosaic_ui_TextField_register(ctx);
    js_mosaic_ui_RichText_register(ctx);
    js_mosaic_ui_Scale9Sprite_register(ctx);
    js_mosaic_ui_RichElement_register(ctx);
    js_mosaic_ui_RichElementCustomNode_register(ctx);
    js_mosaic_ui_VBox_register(ctx);
    js_mosaic_ui_Slider_register(ctx);
    js_mosaic_ui_RadioButtonGroup_register(ctx);
    js_mosaic_ui_TabControl_register(ctx);
    js_mosaic_ui_ScrollView_register(ctx);
    js_mosaic_ui_ListView_register(ctx);
    js_mosaic_ui_TabHeader_register(ctx);
    js_mosaic_ui_LayoutComponent_register(ctx);
    js_mosaic_ui_Button_register(ctx);
    // Stays ahead of the LinearLayoutParameter and RelativeLayoutParameter calls further down; the
    // same goes for RichElement and the three RichElement calls that follow it.
    js_mosaic_ui_LayoutParameter_register(ctx);
    js_mosaic_ui_LinearLayoutParameter_register(ctx);
    js_mosaic_ui_RadioButton_register(ctx);
    js_mosaic_ui_ImageView_register(ctx);
    js_mosaic_ui_ScrollViewBar_register(ctx);
    js_mosaic_ui_HBox_register(ctx);
    js_mosaic_ui_RichElementText_register(ctx);
    js_mosaic_ui_PageView_register(ctx);
    js_mosaic_ui_Helper_register(ctx);
    js_mosaic_ui_EditBox_register(ctx);
    js_mosaic_ui_Text_register(ctx);
    js_mosaic_ui_RichElementImage_register(ctx);
    js_mosaic_ui_RelativeLayoutParameter_register(ctx);
    js_mosaic_ui_UICCTextField_register(ctx);
}

}  // namespace mosaic
