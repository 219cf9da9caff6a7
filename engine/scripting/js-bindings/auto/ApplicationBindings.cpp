#include "engine/scripting/js-bindings/auto/ApplicationBindings.h"

#include <string>

#include "engine/platform/Application.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_Application_register(BindingContext& ctx) {
    using A = Application;
    // Not constructible, and its script object never deletes the
    // application. The calls are virtual: the shell's overrides answer.
    ctx.cls<A>("cc", "Application")
        .noConstructor()
        .method("getTargetPlatform", [](A& a) { return static_cast<int>(a.getTargetPlatform()); })
        .method("getCurrentLanguage", [](A& a) { return static_cast<int>(a.getCurrentLanguage()); })
        .method("openURL", [](A& a, const std::string& url) { return a.openURL(url); })
        .method("getVersion", [](A& a) { return a.getVersion(); })
        .staticMethod("getInstance", &A::getInstance);
}

}  // namespace mosaic
