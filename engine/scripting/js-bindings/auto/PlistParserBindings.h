#pragma once

namespace mosaic {

class BindingContext;

// cc.PlistParser over the engine's SAX parser (no `new`; the host adds
// getInstance and parse to it).
void js_mosaic_SAXParser_register(BindingContext& ctx);

}  // namespace mosaic
