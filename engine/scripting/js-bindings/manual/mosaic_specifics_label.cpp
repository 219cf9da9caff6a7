#include "engine/scripting/js-bindings/manual/mosaic_specifics_label.h"

#include <new>

#include "engine/scene/Label.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// A number truncated toward zero.
bool labelSpecificsTruncated(JSContext* cx, JS::HandleValue v, double* out) {
    if (!JS::ToNumber(cx, v, out)) return false;
    *out = std::trunc(*out);
    return true;
}

int labelSpecificsInt(double value) {
    if (!(value == value)) return 0;
    if (value > 2147483647.0) return 2147483647;
    if (value < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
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
    double fontSize = 0, outlineSize = 0, glyphKind = 0;
    if (!labelSpecificsTruncated(cx, size, &fontSize) || !labelSpecificsTruncated(cx, outline, &outlineSize) ||
        !labelSpecificsTruncated(cx, collection, &glyphKind))
        return false;
    config->fontSize = static_cast<float>(labelSpecificsInt(fontSize));
    config->outlineSize = labelSpecificsInt(outlineSize);
    config->glyphs = static_cast<GlyphCollection>(labelSpecificsInt(glyphKind));
    // A path that does not convert leaves the default one; the custom glyphs
    // decide the result.
    jsval_to_std_string(cx, path, &config->fontFilePath);
    const bool haveGlyphs = jsval_to_std_string(cx, custom, glyphs);
    if (config->glyphs == GlyphCollection::CUSTOM && !glyphs->empty()) config->customGlyphs = glyphs->c_str();
    config->distanceFieldEnabled = JS::ToBoolean(distance);
    return haveGlyphs;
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
    // A label comes back even when its font cannot be loaded (it shows nothing).
    label->initWithTTF(config, text, static_cast<TextHAlignment>(alignment), maxLineWidth);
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
    label->setTTFConfig(config);
    args.rval().setUndefined();
    return true;
}

}  // namespace mosaic
