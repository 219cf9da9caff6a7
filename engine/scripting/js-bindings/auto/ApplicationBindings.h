#pragma once

namespace mosaic {

class BindingContext;

// cc.Application: the program's one application object (the shell's own
// class derives from it): platform, language, version, opening URLs.
void js_mosaic_Application_register(BindingContext& ctx);

}  // namespace mosaic
