#pragma once

#include "engine/renderer/GLProgram.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// A uniform handed to scripts (a uniform callback's argument, the result of
// cc.GLProgram.getUniform): a plain {location, size, type, name} object, as
// there is no script class for it.
template <>
struct JsbRet<Uniform*> {
    static JS::Value to(JSContext* cx, const Uniform* uniform, const JsbMethodInfo*) {
        return uniform ? uniform_to_jsval(cx, uniform) : JS::NullValue();
    }
};

}  // namespace mosaic
