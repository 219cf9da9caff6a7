/*
 * Declares one register function for each widget class, plus js_mosaic_ui_register_all, which
 * calls them all in a working order. Callers normally need just that last function; calling a
 * single register function directly means building a BindingContext and having the class's parent
 * registered already.
 */
#pragma once

#include <jsapi.h>

namespace mosaic {

// A forward declaration is enough here, because the functions take the context by reference. Code
// that creates a context needs the full class definition.
class BindingContext;

// The widget classes under "ccui", each a table over the binding toolkit.
void js_mosaic_ui_Widget_register(BindingContext& ctx);
// The declarations do not follow the order of registration: RelativeBox is declared near the end
// yet registered third, right after Layout. Take the order from the body of
// js_mosaic_ui_register_all.
void js_mosaic_ui_Layout_register(BindingContext& ctx);
void js_mosaic_ui_AbstractCheckButton_register(BindingContext& ctx);
void js_mosaic_ui_CheckBox_register(BindingContext& ctx);
void js_mosaic_ui_TextAtlas_register(BindingContext& ctx);
void js_mosaic_ui_LoadingBar_register(BindingContext& ctx);
void js_mosaic_ui_Slider_register(BindingContext& ctx);
void js_mosaic_ui_RadioButtonGroup_register(BindingContext& ctx);
void js_mosaic_ui_ScrollView_register(BindingContext& ctx);
void js_mosaic_ui_ListView_register(BindingContext& ctx);
void js_mosaic_ui_Button_register(BindingContext& ctx);
void js_mosaic_ui_LayoutParameter_register(BindingContext& ctx);
void js_mosaic_ui_LinearLayoutParameter_register(BindingContext& ctx);
void js_mosaic_ui_RadioButton_register(BindingContext& ctx);
void js_mosaic_ui_ImageView_register(BindingContext& ctx);
void js_mosaic_ui_Text_register(BindingContext& ctx);
void js_mosaic_ui_RelativeLayoutParameter_register(BindingContext& ctx);
void js_mosaic_ui_EditBox_register(BindingContext& ctx);
void js_mosaic_ui_TabControl_register(BindingContext& ctx);
void js_mosaic_ui_TabHeader_register(BindingContext& ctx);
void js_mosaic_ui_LayoutComponent_register(BindingContext& ctx);
void js_mosaic_ui_ScrollViewBar_register(BindingContext& ctx);
void js_mosaic_ui_TextField_register(BindingContext& ctx);
void js_mosaic_ui_UICCTextField_register(BindingContext& ctx);
void js_mosaic_ui_TextBMFont_register(BindingContext& ctx);
void js_mosaic_ui_PageView_register(BindingContext& ctx);
void js_mosaic_ui_Helper_register(BindingContext& ctx);
void js_mosaic_ui_HBox_register(BindingContext& ctx);
void js_mosaic_ui_VBox_register(BindingContext& ctx);
void js_mosaic_ui_RelativeBox_register(BindingContext& ctx);
void js_mosaic_ui_RichElement_register(BindingContext& ctx);
void js_mosaic_ui_RichElementText_register(BindingContext& ctx);
void js_mosaic_ui_RichElementImage_register(BindingContext& ctx);
void js_mosaic_ui_RichElementCustomNode_register(BindingContext& ctx);
void js_mosaic_ui_RichText_register(BindingContext& ctx);
// A new widget class needs a declaration here and a call in js_mosaic_ui_register_all, placed
// after its parent's call.
void js_mosaic_ui_Scale9Sprite_register(BindingContext& ctx);

// Creates (or reuses) global.ccui and registers the classes above, parents
// before children. Needs the core classes (cc.ProtectedNode, cc.Node,
// cc.Component, cc.TextFieldTTF) registered.
void js_mosaic_ui_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
