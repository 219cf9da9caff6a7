/*
 * Exposes the tab header and the tab control to scripts as ccui.TabHeader and ccui.TabControl.
 * Scripts get both through their static create functions, as neither class has a script
 * constructor. A header made by the first binding is then passed, with a ui::Layout as its
 * container, to the control's insertTab, which checks the pair before the native control sees it.
 * Afterwards a tab can be selected by its header or by its index.
 */
#include "engine/scene/Label.h"
#include "engine/scripting/js-bindings/auto/UiBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TabControl.h"
#include "engine/ui/TabHeader.h"

namespace mosaic {

// Binds the header under ui::AbstractCheckButton, so check-button behaviour comes from that parent
// and the rows here add the title and the header's index in its control.
void js_mosaic_ui_TabHeader_register(BindingContext& ctx) {
    using H = ui::TabHeader;
    using Res = ui::Widget::TextureResType;
    // The create forms take zero, three, four, six or seven arguments. As no two share a count,
    // the number of arguments alone picks the form, and a new form has to keep that true.
    ctx.cls<H>("ccui", "TabHeader")
        .parent<ui::AbstractCheckButton>()
        .noConstructor()
        .extendSnippet()
        .method("getIndexInTabControl", &H::getIndexInTabControl)
        .method("getTitleText", &H::getTitleText)
        .method("setTitleFontSize", &H::setTitleFontSize)
        .method("setTitleFontName", &H::setTitleFontName)
        .method("getTitleFontSize", &H::getTitleFontSize)
        .method("getTitleFontName", &H::getTitleFontName)
        .method("getTitleColor", &H::getTitleColor)
        .method("getTitleRenderer", &H::getTitleRenderer)
        .method("setTitleText", &H::setTitleText)
        .method("setTitleColor", &H::setTitleColor)
        // Each form has its own count; get-or-create, like most widget makers.
        .staticMethod("create", overloads(
            [] { return H::create(); },
            [](const std::string& title, const std::string& background, const std::string& cross) {
                // Three strings carry no resource type, so LOCAL is filled in; the four-argument
                // form is the same call with the script's own type.
                return H::create(title, background, cross, Res::LOCAL);
            },
            [](const std::string& title, const std::string& background, const std::string& cross, Res type) {
                return H::create(title, background, cross, type);
            },
            [](const std::string& title, const std::string& background, const std::string& backgroundSelected,
               const std::string& cross, const std::string& backgroundDisabled, const std::string& crossDisabled) {
                // With six strings the selected background comes third, before the cross, so the
                // third argument changes meaning between the short and the long forms.
                return H::create(title, background, backgroundSelected, cross, backgroundDisabled, crossDisabled,
                                 Res::LOCAL);
            },
            [](const std::string& title, const std::string& background, const std::string& backgroundSelected,
               const std::string& cross, const std::string& backgroundDisabled, const std::string& crossDisabled,
               Res type) {
                return H::create(title, background, backgroundSelected, cross, backgroundDisabled, crossDisabled,
                                 type);
            }));
}

// Most rows forward directly; insertTab and setSelectTab need lambdas, the first to check its
// arguments and the second to choose between two native overloads.
void js_mosaic_ui_TabControl_register(BindingContext& ctx) {
    using T = ui::TabControl;
    using H = ui::TabHeader;
    // Both setSelectTab forms take one argument, so the count cannot separate them as it does for
    // TabHeader.create; the argument's type, header or number, decides.
    ctx.cls<T>("ccui", "TabControl")
        .parent<ui::Widget>()
        .noConstructor()
        .extendSnippet()
        .method("setHeaderWidth", &T::setHeaderWidth)
        .method("removeTab", &T::removeTab)
        .method("getTabCount", &T::getTabCount)
        .method("getHeaderDockPlace", &T::getHeaderDockPlace)
        .method("getSelectedTabIndex", &T::getSelectedTabIndex)
        // A tab is a header and its container, both free to be placed; what
        // the control would drop (a missing or placed part, an index past the
        // end) is refused rather than lost.
        .method("insertTab", [](T& control, int index, H* header, ui::Layout* container) {
            // The null tests come first because the later getParent calls dereference both
            // pointers. An index equal to the tab count is accepted and appends: with 3 tabs, 0 to
            // 3 pass and 4 is refused.
            if (!header || !container || index < 0 || size_t(index) > control.getTabCount() ||
                header->getParent() || container->getParent())
                return JsbRefusal{true};
            // Reached with both parts present and parentless and the index in range. Both exits
            // return a JsbRefusal because a lambda with a deduced return type needs the same type
            // on every path.
            control.insertTab(index, header, container);
            return JsbRefusal{false};
        })
        .method("ignoreHeadersTextureSize", &T::ignoreHeadersTextureSize)
        .method("getHeaderWidth", &T::getHeaderWidth)
        .method("setHeaderDockPlace", &T::setHeaderDockPlace)
        .method("setSelectTab", overloads(
            [](T& control, H* header) { control.setSelectTab(header); },
            [](T& control, int index) { control.setSelectTab(index); }))
        .method("getTabHeader", &T::getTabHeader)
        .method("isIgnoreHeadersTextureSize", &T::isIgnoreHeadersTextureSize)
        .method("setTabChangedEventListener", &T::setTabChangedEventListener)
        .method("setHeaderSelectedZoom", &T::setHeaderSelectedZoom)
        .method("setHeaderHeight", &T::setHeaderHeight)
        .method("indexOfTabHeader", &T::indexOfTabHeader)
        .method("getTabContainer", &T::getTabContainer)
        .method("getHeaderSelectedZoom", &T::getHeaderSelectedZoom)
        .method("getHeaderHeight", &T::getHeaderHeight)
        .staticMethod("create", &T::create);
}

}  // namespace mosaic
