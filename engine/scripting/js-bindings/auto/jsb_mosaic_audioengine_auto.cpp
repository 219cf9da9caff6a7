#include "engine/scripting/js-bindings/auto/jsb_mosaic_audioengine_auto.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

namespace {

using experimental::AudioEngine;
using experimental::AudioProfile;

const BindingModule kJsbAudioEngineModule = {"js_mosaic_audioengine_",
                                             "engine/scripting/js-bindings/auto/jsb_mosaic_audioengine_auto",
                                             "mosaic::experimental::"};

// The engine's profiles whose script objects this run handed out. end frees
// the default profile, so it unbinds them all first: a script that kept one
// gets "Invalid Native Object", never freed memory. A script-made profile is
// never in the list (its object owns it and frees it when collected).
std::vector<AudioProfile*>& audioEngineBindingsHanded() {
    static std::vector<AudioProfile*> handed;
    return handed;
}

AudioProfile* audioEngineBindingsHand(AudioProfile* profile) {
    if (!profile) return nullptr;
    std::vector<AudioProfile*>& handed = audioEngineBindingsHanded();
    for (AudioProfile* p : handed)
        if (p == profile) return profile;
    handed.push_back(profile);
    return profile;
}

void audioEngineBindingsEnd() {
    for (AudioProfile* p : audioEngineBindingsHanded()) jsb_unroot_and_remove_proxy(nullptr, p);
    audioEngineBindingsHanded().clear();
    AudioEngine::end();
}

// getProfile's two forms are chosen by the argument's type: a string names
// a profile, anything else is an audio id. (A string form that took
// numbers would look the id 3 up as the profile named "3".)
struct AudioEngineBindingsProfileName {
    std::string text;
};
struct AudioEngineBindingsAudioId {
    int id = 0;
};

}  // namespace

template <>
struct JsbArg<AudioEngineBindingsProfileName> {
    using Storage = AudioEngineBindingsProfileName;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (!v.isString()) return JsbConv::Failed;
        return jsval_to_std_string(c.cx, v, &out.text) ? JsbConv::Ok : JsbConv::Failed;
    }
    static Storage& pass(Storage& s) { return s; }
};

template <>
struct JsbArg<AudioEngineBindingsAudioId> {
    using Storage = AudioEngineBindingsAudioId;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        if (v.isString()) return JsbConv::Failed;
        return jsval_to_int32(c.cx, v, &out.id) ? JsbConv::Ok : JsbConv::Failed;
    }
    static Storage& pass(Storage& s) { return s; }
};

void js_mosaic_audioengine_AudioProfile_register(BindingContext& ctx) {
    // Scripts may construct profiles: the script object owns the record and
    // frees it when it is collected (it is not rooted, so it can be).
    ctx.cls<AudioProfile>("jsb", "AudioProfile")
        .constructor()
        .field("name", &AudioProfile::name)
        .field("maxInstances", &AudioProfile::maxInstances)
        .field("minDelay", &AudioProfile::minDelay);
}

void js_mosaic_audioengine_AudioEngine_register(BindingContext& ctx) {
    using E = AudioEngine;
    ctx.cls<E>("jsb", "AudioEngine")
        .noConstructor()
        .staticMethod("lazyInit", &E::lazyInit)
        .staticMethod("setCurrentTime", &E::setCurrentTime)
        .staticMethod("getVolume", &E::getVolume)
        .staticMethod("uncache", &E::uncache)
        .staticMethod("resumeAll", &E::resumeAll)
        .staticMethod("stopAll", &E::stopAll)
        .staticMethod("pause", &E::pause)
        .staticMethod("end", &audioEngineBindingsEnd)
        .staticMethod("getMaxAudioInstance", &E::getMaxAudioInstance)
        .staticMethod("getCurrentTime", &E::getCurrentTime)
        .staticMethod("setMaxAudioInstance", &E::setMaxAudioInstance)
        .staticMethod("isLoop", &E::isLoop)
        .staticMethod("pauseAll", &E::pauseAll)
        .staticMethod("uncacheAll", &E::uncacheAll)
        .staticMethod("setVolume", &E::setVolume)
        .staticMethod("preload", overloads(
                                     [](const std::string& path) { E::preload(path); },
                                     [](const std::string& path, std::function<void(bool)> callback) {
                                         E::preload(path, callback);
                                     }))
        .staticMethod("play2d", defaults(
                                    [](const std::string& path, bool loop, float volume, const AudioProfile* profile) {
                                        return E::play2d(path, loop, volume, profile);
                                    },
                                    false, 1.0f, static_cast<const AudioProfile*>(nullptr)))
        .staticMethod("getState", [](int id) { return static_cast<int>(E::getState(id)); })
        .staticMethod("resume", &E::resume)
        .staticMethod("stop", &E::stop)
        .staticMethod("getDuration", &E::getDuration)
        .staticMethod("setLoop", &E::setLoop)
        .staticMethod("getDefaultProfile", [] { return audioEngineBindingsHand(E::getDefaultProfile()); })
        .staticMethod("setFinishCallback",
                      [](int id, std::function<void(int, const std::string&)> callback) {
                          E::setFinishCallback(id, callback);
                      })
        .staticMethod("getProfile", overloads(
                                        [](const AudioEngineBindingsProfileName& name) {
                                            return audioEngineBindingsHand(E::getProfile(name.text));
                                        },
                                        [](const AudioEngineBindingsAudioId& id) {
                                            return audioEngineBindingsHand(E::getProfile(id.id));
                                        }));
}

void js_mosaic_audioengine_register_all(JSContext* cx, JS::HandleObject global) {
    // A new runtime has no objects of the last one's profiles.
    audioEngineBindingsHanded().clear();
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "jsb", &ns);
    BindingContext ctx(cx, global, kJsbAudioEngineModule);
    js_mosaic_audioengine_AudioProfile_register(ctx);
    js_mosaic_audioengine_AudioEngine_register(ctx);
}

}  // namespace mosaic
