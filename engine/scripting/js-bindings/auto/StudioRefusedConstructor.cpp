/*
 * Refuses `new` by raising a TypeError that names the class: a callee named Frame gives "ccs.Frame
 * cannot be constructed with new", and one without a readable name gives "this class".
 */
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"

#include <string>

#include <js/ErrorReport.h>

namespace mosaic {

namespace {

const JSErrorFormatString kStudioRefusedNew = {"StudioRefusedNew", "{0} cannot be constructed with new", 1,
                                               JSEXN_TYPEERR};

const JSErrorFormatString* studioErrorFormat(void*, unsigned) { return &kStudioRefusedNew; }

}  // namespace

bool js_mosaic_studio_no_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name = "this class";
    if (JSFunction* fn = JS_GetObjectFunction(&args.callee())) {
        // Rooted because encoding the string can allocate and so start a garbage collection.
        JS::RootedString id(cx, JS_GetFunctionId(fn));
        if (id) {
            JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, id);
            if (chars) name = std::string("ccs.") + chars.get();
        }
    }
    JS_ReportErrorNumberUTF8(cx, studioErrorFormat, nullptr, 0, name.c_str());
    return false;
}

}  // namespace mosaic
