#pragma once

// Conversions the two skeletal node tables share: the runtime records they
// hand out, the record types no script value converts to, and the argument
// forms of their constructors.

#include <cmath>
#include <string>

#include "engine/editor-support/skeletal/skeletal-mosaic.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/skeletal/skeletal_conversions.h"

namespace mosaic {

template <>
struct JsbRet<spEvent*> {
    static JS::Value to(JSContext* cx, const spEvent* v, const JsbMethodInfo*) {
        return v ? spevent_to_jsval(cx, *v) : JS::NullValue();
    }
};
template <>
struct JsbRet<spSkeleton*> {
    static JS::Value to(JSContext* cx, const spSkeleton* v, const JsbMethodInfo*) {
        return v ? spskeleton_to_jsval(cx, *v) : JS::NullValue();
    }
};
template <>
struct JsbRet<spAnimationState*> {
    static JS::Value to(JSContext* cx, const spAnimationState* v, const JsbMethodInfo*) {
        return v ? spanimationstate_to_jsval(cx, *v) : JS::NullValue();
    }
};

// No script value stands for these records: a form taking one never runs.
template <class R>
struct JsbNoRecordArg {
    using Storage = R*;
    static JsbConv from(JsbCallContext&, JS::HandleValue, Storage&) { return JsbConv::Failed; }
    static R* pass(Storage& s) { return s; }
};
template <>
struct JsbArg<spSkeletonData*> : JsbNoRecordArg<spSkeletonData> {};
template <>
struct JsbArg<spTrackEntry*> : JsbNoRecordArg<spTrackEntry> {};
template <>
struct JsbArg<spEvent*> : JsbNoRecordArg<spEvent> {};

// The arguments of `new` and "ctor": none (an uninitialised node), or the
// skeleton file and the atlas file, with an optional scale. Any other count,
// or values that do not convert, is the constructor's counting error.
struct SkeletalFiles {
    unsigned count = 0;
    std::string skeletonFile;
    std::string atlasFile;
    float scale = 1;

    template <class T>
    T* make() const {
        if (count == 0) return new (std::nothrow) T();
        T* made = new (std::nothrow) T(skeletonFile, atlasFile, scale);
        // One the account refused goes, not kept without its skeleton: the
        // script is told of the refusal where it made it.
        if (made && made->refusedForContent()) {
            delete made;
            return nullptr;
        }
        return made;
    }
};

template <>
struct JsbArg<SkeletalFiles> {
    using Storage = SkeletalFiles;
    static JsbConv from(JsbCallContext& c, JS::HandleValue, Storage& out) {
        const unsigned argc = c.args.length();
        out.count = argc;
        bool ok = argc == 0 || argc == 2 || argc == 3;
        if (ok && argc >= 2)
            ok = jsval_to_std_string(c.cx, c.args[0], &out.skeletonFile) &&
                 jsval_to_std_string(c.cx, c.args[1], &out.atlasFile);
        if (ok && argc == 3) {
            double d;
            ok = JS::ToNumber(c.cx, c.args[2], &d) && !std::isnan(d);
            out.scale = static_cast<float>(d);
        }
        if (ok) return JsbConv::Ok;
        // A conversion that threw keeps its own exception.
        if (!JS_IsExceptionPending(c.cx)) jsb_binding_count_error_short(c.cx, c.method.function.c_str());
        return JsbConv::Abort;
    }
    static const SkeletalFiles& pass(Storage& s) { return s; }
};

// The two forms of the creators: (skeleton file, atlas file[, scale]).
template <class T>
auto skeletalCreateForms() {
    return overloads([](const std::string& skeletonFile,
                        const std::string& atlasFile) { return T::createWithFile(skeletonFile, atlasFile); },
                     [](const std::string& skeletonFile, const std::string& atlasFile, float scale) {
                         return T::createWithFile(skeletonFile, atlasFile, scale);
                     });
}

}  // namespace mosaic
