#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"

namespace mosaic {

namespace {

using UiCheckRes = ui::Widget::TextureResType;

// The creation forms the check box and the radio button share, in the
// order they are tried.
template <class T>
auto uiCheckBoxCreateForms() {
    return overloads(
        [](const std::string& bg, const std::string& bgSelected, const std::string& cross,
           const std::string& bgDisabled, const std::string& crossDisabled) {
            return T::create(bg, bgSelected, cross, bgDisabled, crossDisabled, UiCheckRes::LOCAL);
        },
        [](const std::string& bg, const std::string& bgSelected, const std::string& cross,
           const std::string& bgDisabled, const std::string& crossDisabled, UiCheckRes type) {
            return T::create(bg, bgSelected, cross, bgDisabled, crossDisabled, type);
        },
        [](const std::string& bg, const std::string& cross) { return T::create(bg, cross, UiCheckRes::LOCAL); },
        [] { return T::create(); },
        [](const std::string& bg, const std::string& cross, UiCheckRes type) { return T::create(bg, cross, type); });
}

}  // namespace

void js_mosaic_ui_CheckBox_register(BindingContext& ctx) {
    using C = ui::CheckBox;
    ctx.cls<C>("ccui", "CheckBox")
        .parent<ui::AbstractCheckButton>()
        .constructor()
        .extendable()
        .method("addEventListener", &C::addEventListener)
        .staticMethod("create", uiCheckBoxCreateForms<C>());
}

void js_mosaic_ui_RadioButton_register(BindingContext& ctx) {
    using R = ui::RadioButton;
    ctx.cls<R>("ccui", "RadioButton")
        .parent<ui::AbstractCheckButton>()
        .constructor()
        .extendable()
        .method("addEventListener", &R::addEventListener)
        .staticMethod("create", uiCheckBoxCreateForms<R>());
}

void js_mosaic_ui_RadioButtonGroup_register(BindingContext& ctx) {
    using G = ui::RadioButtonGroup;
    using R = ui::RadioButton;
    ctx.cls<G>("ccui", "RadioButtonGroup")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("removeRadioButton", &G::removeRadioButton)
        .method("isAllowedNoSelection", &G::isAllowedNoSelection)
        .method("getSelectedButtonIndex", &G::getSelectedButtonIndex)
        .method("setAllowedNoSelection", &G::setAllowedNoSelection)
        .method("setSelectedButtonWithoutEvent", overloads(
            [](G& g, R* button) { g.setSelectedButtonWithoutEvent(button); },
            [](G& g, int index) { g.setSelectedButtonWithoutEvent(index); }))
        .method("addEventListener", &G::addEventListener)
        .method("removeAllRadioButtons", &G::removeAllRadioButtons)
        .method("getRadioButtonByIndex", &G::getRadioButtonByIndex)
        .method("getNumberOfRadioButtons", [](G& g) { return static_cast<int>(g.getNumberOfRadioButtons()); })
        .method("addRadioButton", &G::addRadioButton)
        .method("setSelectedButton", overloads(
            [](G& g, R* button) { g.setSelectedButton(button); },
            [](G& g, int index) { g.setSelectedButton(index); }))
        .staticMethod("create", &G::create);
}

}  // namespace mosaic
