#include <cstdint>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"

namespace mosaic {

// Every element initialiser begins with the tag, the colour and the opacity;
// the opacity passes its low 8 bits (256 gives 0).

void js_mosaic_ui_RichElement_register(BindingContext& ctx) {
    using E = ui::RichElement;
    ctx.cls<E>("ccui", "RichElement")
        .constructor()
        .extendable()
        .method("init", &E::init);
}

void js_mosaic_ui_RichElementText_register(BindingContext& ctx) {
    using E = ui::RichElementText;
    ctx.cls<E>("ccui", "RichElementText")
        .parent<ui::RichElement>()
        .constructor()
        .extendable()
        .method("init", &E::init)
        .staticMethod("create", defaults(
            [](int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
               float fontSize, uint32_t flags, const std::string& url) {
                return E::create(tag, color, opacity, text, fontName, fontSize, flags, url);
            },
            uint32_t(0), std::string()));
}

void js_mosaic_ui_RichElementImage_register(BindingContext& ctx) {
    using E = ui::RichElementImage;
    ctx.cls<E>("ccui", "RichElementImage")
        .parent<ui::RichElement>()
        .constructor()
        .extendable()
        .method("setHeight", &E::setHeight)
        .method("init", &E::init)
        .method("setWidth", &E::setWidth)
        .staticMethod("create", &E::create);
}

void js_mosaic_ui_RichElementCustomNode_register(BindingContext& ctx) {
    using E = ui::RichElementCustomNode;
    ctx.cls<E>("ccui", "RichElementCustomNode")
        .parent<ui::RichElement>()
        .constructor()
        .extendable()
        .method("init", &E::init)
        .staticMethod("create", &E::create);
}

void js_mosaic_ui_RichText_register(BindingContext& ctx) {
    using R = ui::RichText;
    ctx.cls<R>("ccui", "RichText")
        .parent<ui::Widget>()
        .constructor()
        .extendable()
        .method("insertElement", &R::insertElement)
        .method("pushBackElement", &R::pushBackElement)
        .method("setWrapMode", &R::setWrapMode)
        .method("setVerticalSpace", &R::setVerticalSpace)
        .method("getWrapMode", &R::getWrapMode)
        .method("formatText", &R::formatText)
        .method("initWithXML", &R::initWithXML)
        // Null and bound objects take the element form, numbers the index.
        .method("removeElement", overloads(
            [](R& r, ui::RichElement* element) { r.removeElement(element); },
            [](R& r, int index) { r.removeElement(index); }))
        .staticMethod("create", &R::create)
        .staticMethod("createWithXML", &R::createWithXML);
}

}  // namespace mosaic
