#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// ccui.WebView, a table over the binding toolkit; its parent is ccui.Widget,
// so the widget classes register first.
void js_mosaic_experimental_webView_WebView_register(BindingContext& ctx);
void js_mosaic_experimental_webView_register_all(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
