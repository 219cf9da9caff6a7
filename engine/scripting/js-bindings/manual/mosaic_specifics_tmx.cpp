#include "engine/scripting/js-bindings/manual/mosaic_specifics_tmx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <js/Exception.h>
#include <js/experimental/TypedData.h>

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

bool js_mosaic_CCTMXLayer_getTiles(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    TMXLayer* layer = specifics::self<TMXLayer>(args);
    if (!layer) return specifics::fail(cx, __LINE__, "js_mosaic_CCTMXLayer_getTiles", "Invalid Native Object");
    if (argc != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(argc), 0);
        return false;
    }
    const Size& size = layer->getLayerSize();
    const float cells = size.width * size.height;
    // NaN, negative or absurd nominal sizes give no entries rather than a
    // float-to-int overflow.
    size_t count = 0;
    if (cells >= 1.0f && cells < 4294967296.0f) count = static_cast<size_t>(cells);
    JS::RootedObject array(cx, JS_NewUint32Array(cx, count));
    if (!array) {
        if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "Can't allocate enough memory.");
        return false;
    }
    // Only the GIDs the layer holds are copied; the typed array starts zeroed.
    const uint32_t* tiles = layer->getTiles();
    const size_t held = tiles ? static_cast<size_t>(std::max(0LL, layer->getTileCount())) : 0;
    const size_t copied = std::min(count, held);
    if (copied > 0) {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        uint32_t* data = JS_GetUint32ArrayData(array, &shared, nogc);
        std::memcpy(data, tiles, copied * sizeof(uint32_t));
    }
    args.rval().setObject(*array);
    return true;
}

}  // namespace mosaic
