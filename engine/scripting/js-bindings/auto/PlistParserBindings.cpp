#include "engine/scripting/js-bindings/auto/PlistParserBindings.h"

#include "engine/platform/SAXParser.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_SAXParser_register(BindingContext& ctx) {
    // The encoding is accepted and ignored: the parser reads UTF-8.
    ctx.cls<SAXParser>("cc", "PlistParser", "SAXParser")
        .noConstructor()
        .method("init", [](SAXParser& p, const char* encoding) { return p.init(); });
}

}  // namespace mosaic
