#pragma once

#include <jsapi.h>

namespace mosaic {

// cc.RenderTexture.prototype.saveToFile: the file name, then a format, a
// colour-with-alpha flag and a function called once the file is written,
// chosen by the number and kind of the arguments.
bool js_mosaic_RenderTexture_saveToFile(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
