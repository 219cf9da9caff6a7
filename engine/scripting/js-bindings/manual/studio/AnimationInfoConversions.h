#pragma once

#include <optional>

#include <jsapi.h>

#include "engine/editor-support/studio/ActionTimeline.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// An animation clip as scripts see it: {name, startIndex, endIndex}, the
// properties defined in that order. Null when the object cannot be made.
JS::Value animationinfo_to_jsval(JSContext* cx, const studio::timeline::AnimationInfo& info);

// An object with "name" (a string, or a number as its text), "startIndex"
// and "endIndex" (numbers, truncated toward zero; NaN fails). The record's
// end-of-clip callback stays empty. False for anything else.
bool jsval_to_animationinfo(JSContext* cx, JS::HandleValue v, studio::timeline::AnimationInfo* out);

template <>
struct JsbArg<studio::timeline::AnimationInfo>
    : JsbArgBool<studio::timeline::AnimationInfo, jsval_to_animationinfo> {};

// A clip looked up by name: null when there is none.
template <>
struct JsbRet<std::optional<studio::timeline::AnimationInfo>> {
    static JS::Value to(JSContext* cx, const std::optional<studio::timeline::AnimationInfo>& v,
                        const JsbMethodInfo*) {
        return v ? animationinfo_to_jsval(cx, *v) : JS::NullValue();
    }
};

}  // namespace mosaic
