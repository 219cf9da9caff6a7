#include "engine/scripting/js-bindings/manual/mosaic_specifics_label.h"

#include <cmath>
#include <new>

#include "engine/foundation/ContentBudget.h"
#include "engine/scene/Label.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// A number truncated toward zero, clamped to an int. An absent value
// (undefined) keeps the default; a present one must be a number.
bool labelSpecificsInt(JSContext* cx, JS::HandleValue v, int* out) {
    if (v.isUndefined()) return true;
    double d = 0;
    if (!JS::ToNumber(cx, v, &d) || std::isnan(d)) return false;
    d = std::trunc(d);
    if (d > 2147483647.0) d = 2147483647.0;
    if (d < -2147483648.0) d = -2147483648.0;
    *out = static_cast<int>(d);
    return true;
}

// Whether the account refused what the call made since it counted
// `refusals` (its line said): raised for the script to catch.
bool labelSpecificsRefused(JSContext* cx, const char* function, size_t refusals) {
    if (ContentAccount::process().refusals() == refusals) return false;
    JsbUnloggedReports unlogged;
    JS_ReportErrorUTF8(cx, "%s: %s", function, ContentAccount::kRefusedText);
    return true;
}

}  // namespace

bool js_read_ttf_config(JSContext* cx, JS::HandleValue v, TTFConfig* config, std::string* glyphs) {
    *config = TTFConfig();
    glyphs->clear();
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue path(cx), size(cx), outline(cx), collection(cx), custom(cx), distance(cx);
    if (!JS_GetProperty(cx, obj, "fontFilePath", &path) || !JS_GetProperty(cx, obj, "fontSize", &size) ||
        !JS_GetProperty(cx, obj, "outlineSize", &outline) || !JS_GetProperty(cx, obj, "glyphs", &collection) ||
        !JS_GetProperty(cx, obj, "customGlyphs", &custom) || !JS_GetProperty(cx, obj, "distanceFieldEnable", &distance))
        return false;
    // Only the font file is needed: every other field left out keeps the
    // configuration's default (size 12, dynamic glyphs, no outline, no
    // distance field); a field that is there must convert.
    int fontSize = static_cast<int>(config->fontSize);
    int outlineSize = config->outlineSize;
    int glyphKind = static_cast<int>(config->glyphs);
    bool ok = labelSpecificsInt(cx, size, &fontSize);
    ok = ok && labelSpecificsInt(cx, outline, &outlineSize);
    ok = ok && labelSpecificsInt(cx, collection, &glyphKind);
    if (!ok) return false;
    config->fontSize = static_cast<float>(fontSize);
    config->outlineSize = outlineSize;
    config->glyphs = static_cast<GlyphCollection>(glyphKind);
    if (path.isUndefined() || !jsval_to_std_string(cx, path, &config->fontFilePath)) return false;
    if (!custom.isUndefined() && !jsval_to_std_string(cx, custom, glyphs)) return false;
    if (config->glyphs == GlyphCollection::CUSTOM && !glyphs->empty()) config->customGlyphs = glyphs->c_str();
    config->distanceFieldEnabled = JS::ToBoolean(distance);
    return true;
}

bool js_mosaic_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_Label_createWithTTF";
    if (argc < 2) return jsb_binding_count_error_short(cx, function);
    TTFConfig config;
    std::string glyphs;
    std::string text;
    bool ok = js_read_ttf_config(cx, args[0], &config, &glyphs);
    ok = jsval_to_std_string(cx, args[1], &text) && ok;
    if (argc > 4) return jsb_binding_count_error_short(cx, function);
    int32_t alignment = 0;
    int32_t maxLineWidth = 0;
    if (argc >= 3) ok = jsval_to_int32(cx, args[2], &alignment) && ok;
    if (argc == 4) ok = jsval_to_int32(cx, args[3], &maxLineWidth) && ok;
    if (!ok) return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");

    Label* label = new (std::nothrow) Label(TextHAlignment::LEFT, TextVAlignment::TOP);
    if (!label) return false;
    // A label comes back even when its font cannot be loaded (it shows
    // nothing), but not when the account refused its letters.
    const size_t refusals = ContentAccount::process().refusals();
    if (!label->initWithTTF(config, text, static_cast<TextHAlignment>(alignment), maxLineWidth) &&
        labelSpecificsRefused(cx, function, refusals)) {
        label->release();
        return false;
    }
    JSObject* obj = jsb_ref_create_jsobject(cx, label, js_get_type_from_native<Label>(label), "mosaic::Label");
    if (!obj) return false;
    args.rval().setObject(*obj);
    return true;
}

bool js_mosaic_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_Label_setTTFConfig";
    Label* label = specifics::self<Label>(args);
    if (!label) return specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    if (argc != 1) return jsb_binding_count_error_short(cx, function);
    TTFConfig config;
    std::string glyphs;
    if (!args[0].isObject() || !js_read_ttf_config(cx, args[0], &config, &glyphs))
        return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
    // A switch from a system font the account has no room for the letters
    // of is refused; the label stays as it was.
    const size_t refusals = ContentAccount::process().refusals();
    if (!label->setTTFConfig(config) && labelSpecificsRefused(cx, function, refusals)) return false;
    args.rval().setUndefined();
    return true;
}

}  // namespace mosaic
