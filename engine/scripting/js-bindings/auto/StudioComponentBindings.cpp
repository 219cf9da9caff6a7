/*
 * Exposes the studio components to scripts: custom data, attributes, audio, input control and
 * rendering. Each one is registered with Component as its parent, except InputDelegate, which has
 * no parent and cannot be constructed. Most entries forward to a native member, while optional
 * arguments are handled by default values or by overloads picked from the call. ComRender needs
 * more: its constructor arguments are gathered into one StudioComRenderParts by a JsbArg
 * specialization, and the constructor lambda then picks the native constructor from that record.
 */
#include <string>

#include "engine/editor-support/studio/ComAttribute.h"
#include "engine/editor-support/studio/ComAudio.h"
#include "engine/editor-support/studio/ComController.h"
#include "engine/editor-support/studio/ComExtensionData.h"
#include "engine/editor-support/studio/ComRender.h"
#include "engine/editor-support/studio/InputDelegate.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

using namespace studio;

namespace {

// The two forms of `new ccs.ComRender`: none, or (node or null, name). Any
// other shape is a count error of the constructor, raised here.
struct StudioComRenderParts {
    // Tells the two forms apart. The node cannot do it, since null is a legal first argument of
    // the two-argument form.
    bool withNode = false;
    Node* node = nullptr;
    std::string name;
};

}  // namespace

// Must stand before the ComRender registration, whose constructor lambda takes
// StudioComRenderParts: a specialization has to be declared before the first use that would
// instantiate the general template.
template <>
struct JsbArg<StudioComRenderParts> {
    using Storage = StudioComRenderParts;
    // The value handed in is left unnamed and unused. One C++ parameter stands for the whole
    // script argument list here, so the arguments are read from the call itself.
    static JsbConv from(JsbCallContext& c, JS::HandleValue, Storage& out) {
        const unsigned argc = c.args.length();
        // With no arguments the defaults stay in place: withNode is false and the plain
        // constructor is used.
        if (argc == 0) return JsbConv::Ok;
        // Admits null or an object in first place, so a string, a number or undefined there goes
        // to the count error. One argument, as in new ccs.ComRender(node), ends there too, because
        // argc is 1.
        if (argc == 2 && (c.args[0].isNull() || c.args[0].isObject())) {
            switch (JsbArg<Node*>::from(c, c.args[0], out.node)) {
                // An abort is passed on unchanged; reporting the count error on top of it would
                // raise a second error for the same call.
                case JsbConv::Abort: return JsbConv::Abort;
                case JsbConv::Ok:
                    if (jsval_to_std_string(c.cx, c.args[1], &out.name)) {
                        // Set last, once both the node and the name have been converted, so the
                        // flag is never true for a half-filled record.
                        out.withNode = true;
                        return JsbConv::Ok;
                    }
                    break;
                // A first argument that does not convert to a Node is treated as a wrong shape and
                // falls through to the count error below.
                case JsbConv::Failed: break;
            }
        }
        jsb_binding_count_error_short(c.cx, c.method.function.c_str());
        // Abort rather than Failed, because the error has just been raised here and the call must
        // end with it.
        return JsbConv::Abort;
    }
    // Hands out a reference to the converted record, not a copy. The text pointer taken from its
    // name is therefore good only as long as that storage lives.
    static const Storage& pass(Storage& s) { return s; }
};

void js_mosaic_studio_ComExtensionData_register(BindingContext& ctx) {
    ctx.cls<ComExtensionData>("ccs", "ComExtensionData")
        .parent<Component>()
        .constructor()
        .method("setActionTag", &ComExtensionData::setActionTag)
        .method("getCustomProperty", &ComExtensionData::getCustomProperty)
        .method("getActionTag", &ComExtensionData::getActionTag)
        .method("setCustomProperty", &ComExtensionData::setCustomProperty)
        .staticMethod("create", &ComExtensionData::create);
}

void js_mosaic_studio_ComAttribute_register(BindingContext& ctx) {
    // The getters for float, bool, string and int carry a fallback for their last argument, used
    // when a script leaves it out: getInt then passes 0, getFloat 0.0, getBool false and getString
    // an empty string. The setters have no such fallback.
    ctx.cls<ComAttribute>("ccs", "ComAttribute")
        .parent<Component>()
        .constructor()
        .method("getFloat", defaults(&ComAttribute::getFloat, 0.0f))
        .method("getBool", defaults(&ComAttribute::getBool, false))
        .method("getString", defaults(&ComAttribute::getString, std::string()))
        .method("setFloat", &ComAttribute::setFloat)
        .method("setString", &ComAttribute::setString)
        .method("setInt", &ComAttribute::setInt)
        .method("parse", &ComAttribute::parse)
        .method("getInt", defaults(&ComAttribute::getInt, 0))
        .method("setBool", &ComAttribute::setBool)
        .staticMethod("create", &ComAttribute::create);
}

// The argument count picks the form of stopBackgroundMusic, playBackgroundMusic and playEffect.
// Each count has its own lambda, so an argument left out in script is left out of the native call
// too. The playEffect forms return the native result, while the playBackgroundMusic forms return
// nothing.
void js_mosaic_studio_ComAudio_register(BindingContext& ctx) {
    // The forms without a path play the stored file with the stored loop
    // flag; a path alone plays once.
    ctx.cls<ComAudio>("ccs", "ComAudio")
        .parent<Component>()
        .constructor()
        .method("stopAllEffects", &ComAudio::stopAllEffects)
        .method("getEffectsVolume", &ComAudio::getEffectsVolume)
        .method("stopEffect", &ComAudio::stopEffect)
        .method("getBackgroundMusicVolume", &ComAudio::getBackgroundMusicVolume)
        .method("willPlayBackgroundMusic", &ComAudio::willPlayBackgroundMusic)
        .method("setBackgroundMusicVolume", &ComAudio::setBackgroundMusicVolume)
        .method("end", &ComAudio::end)
        .method("start", &ComAudio::start)
        .method("stopBackgroundMusic", overloads([](ComAudio& a) { a.stopBackgroundMusic(); },
                                                 [](ComAudio& a, bool release) { a.stopBackgroundMusic(release); }))
        .method("pauseBackgroundMusic", &ComAudio::pauseBackgroundMusic)
        .method("isBackgroundMusicPlaying", &ComAudio::isBackgroundMusicPlaying)
        .method("isLoop", &ComAudio::isLoop)
        .method("resumeAllEffects", &ComAudio::resumeAllEffects)
        .method("pauseAllEffects", &ComAudio::pauseAllEffects)
        .method("preloadBackgroundMusic", &ComAudio::preloadBackgroundMusic)
        .method("playBackgroundMusic",
                overloads([](ComAudio& a) { a.playBackgroundMusic(); },
                          [](ComAudio& a, const char* path) { a.playBackgroundMusic(path); },
                          [](ComAudio& a, const char* path, bool loop) { a.playBackgroundMusic(path, loop); }))
        .method("stop", &ComAudio::stop)
        .method("playEffect", overloads([](ComAudio& a) { return a.playEffect(); },
                                        [](ComAudio& a, const char* path) { return a.playEffect(path); },
                                        [](ComAudio& a, const char* path, bool loop) { return a.playEffect(path, loop); }))
        .method("preloadEffect", &ComAudio::preloadEffect)
        .method("setLoop", &ComAudio::setLoop)
        .method("unloadEffect", &ComAudio::unloadEffect)
        .method("rewindBackgroundMusic", &ComAudio::rewindBackgroundMusic)
        .method("pauseEffect", &ComAudio::pauseEffect)
        .method("resumeBackgroundMusic", &ComAudio::resumeBackgroundMusic)
        .method("setFile", &ComAudio::setFile)
        .method("setEffectsVolume", &ComAudio::setEffectsVolume)
        .method("getFile", &ComAudio::getFile)
        .method("resumeEffect", &ComAudio::resumeEffect)
        .staticMethod("create", &ComAudio::create);
}

// With neither a constructor nor a create function, this registration gives scripts no way to make
// an instance.
void js_mosaic_studio_InputDelegate_register(BindingContext& ctx) {
    // A mix-in, not a reference-counted object: scripts reach it only as a
    // ComController, whose proxy answers the delegate part of the object.
    // `new` raises a catchable TypeError rather than ending the script.
    ctx.cls<InputDelegate>("ccs", "InputDelegate")
        .noConstructor()
        .method("isAccelerometerEnabled", &InputDelegate::isAccelerometerEnabled)
        .method("setKeypadEnabled", &InputDelegate::setKeypadEnabled)
        .method("getTouchMode", &InputDelegate::getTouchMode)
        .method("setAccelerometerEnabled", &InputDelegate::setAccelerometerEnabled)
        .method("isKeypadEnabled", &InputDelegate::isKeypadEnabled)
        .method("isTouchEnabled", &InputDelegate::isTouchEnabled)
        .method("setTouchPriority", &InputDelegate::setTouchPriority)
        .method("getTouchPriority", &InputDelegate::getTouchPriority)
        .method("setTouchEnabled", &InputDelegate::setTouchEnabled)
        .method("setTouchMode", &InputDelegate::setTouchMode);
}

void js_mosaic_studio_ComController_register(BindingContext& ctx) {
    ctx.cls<ComController>("ccs", "ComController")
        .parent<Component>()
        .constructor()
        .extendable()
        .staticMethod("create", &ComController::create);
}

void js_mosaic_studio_ComRender_register(BindingContext& ctx) {
    ctx.cls<ComRender>("ccs", "ComRender")
        .parent<Component>()
        .constructor([](const StudioComRenderParts& parts) -> ComRender* {
            // Asks withNode, not the node: new ccs.ComRender(null, "hero") arrives with withNode
            // true, node null and name "hero", and must reach the two-argument constructor.
            if (parts.withNode) return new (std::nothrow) ComRender(parts.node, parts.name.c_str());
            // In both branches the nothrow form makes a failed allocation return null instead of
            // throwing std::bad_alloc out of the lambda.
            return new (std::nothrow) ComRender();
        })
        .method("setNode", &ComRender::setNode)
        .method("getNode", &ComRender::getNode)
        .staticMethod("create", overloads([]() { return ComRender::create(); },
                                          [](Node* node, const char* name) { return ComRender::create(node, name); }));
}

}  // namespace mosaic
