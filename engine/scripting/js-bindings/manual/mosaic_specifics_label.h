#pragma once

#include <string>

#include <jsapi.h>

#include "engine/scene/TTFConfig.h"

namespace mosaic {

// A TrueType font configuration read from a plain script object. It points
// at `glyphs` for its custom glyph text, so `glyphs` must outlive its use.
bool js_read_ttf_config(JSContext* cx, JS::HandleValue v, TTFConfig* config, std::string* glyphs);

// cc.Label.createWithTTF(config, text[, hAlignment[, maxLineWidth]]).
bool js_mosaic_Label_createWithTTF(JSContext* cx, unsigned argc, JS::Value* vp);
// cc.Label.prototype.setTTFConfig(config).
bool js_mosaic_Label_setTTFConfig(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
