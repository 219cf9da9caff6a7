#include "engine/scripting/js-bindings/manual/mosaic_specifics_tmx.h"

#include <cstdint>

#include "engine/actions/TMXLayer.h"
#include "engine/foundation/Vec2.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

bool js_mosaic_CCTMXLayer_getTileFlagsAt(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TMXLayer* layer = specifics::self<TMXLayer>(args);
    if (!layer) {
        JS_ReportErrorUTF8(cx, "Invalid Native Object");
        return false;
    }
    if (argc != 1) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 1);
        return false;
    }
    Vec2 at;
    if (!jsval_to_vec2(cx, args[0], &at))
        return specifics::fail(cx, __LINE__, "js_mosaic_CCTMXLayer_getTileFlagsAt", "Error processing arguments");
    // The layer looks the coordinate up only inside the GIDs it holds (and
    // not at all after releaseMap); anywhere else the flags are 0.
    uint32_t flags = 0;
    layer->getTileGIDAt(at, &flags);
    args.rval().set(uint32_to_jsval(cx, flags));
    return true;
}

}  // namespace mosaic
