/*
 * Exposes ui::TextBMFont to scripts as ccui.TextBMFont, forwarding its text and font-file calls
 * directly to the native widget.
 */
#include <string>

#include "engine/scripting/js-bindings/auto/UiBindingConversions.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/TextBMFont.h"

namespace mosaic {

void js_mosaic_ui_TextBMFont_register(BindingContext& ctx) {
    using T = ui::TextBMFont;
    // create takes either nothing or both a text and a font file; a text alone matches neither
    // form, so such a label is made empty and filled through setString and setFntFile.
    ctx.cls<T>("ccui", "TextBMFont")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("getStringLength", &T::getStringLength)
        .method("getString", &T::getString)
        .method("setString", &T::setString)
        .method("getRenderFile", &T::getRenderFile)
        .method("setFntFile", &T::setFntFile)
        .method("resetRender", &T::resetRender)
        .staticMethod("create", overloads(
            [] { return T::create(); },
            [](const std::string& text, const std::string& fontFile) { return T::create(text, fontFile); }));
}

}  // namespace mosaic
