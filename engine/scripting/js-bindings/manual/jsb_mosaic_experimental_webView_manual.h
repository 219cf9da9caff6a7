#pragma once

#include <jsapi.h>

namespace mosaic {

// The four callback setters of ccui.WebView, which take script functions.
// Runs after js_mosaic_experimental_webView_register_all.
bool jsb_mosaic_experimental_webView_setOnShouldStartLoading(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_experimental_webView_setOnDidFinishLoading(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_experimental_webView_setOnDidFailLoading(JSContext* cx, unsigned argc, JS::Value* vp);
bool jsb_mosaic_experimental_webView_setOnJSCallback(JSContext* cx, unsigned argc, JS::Value* vp);
void js_mosaic_experimental_webView_register_manual(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
