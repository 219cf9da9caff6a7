#include "engine/actions/ActionInstant.h"
#include "engine/editor-support/studio/ActionManagerEx.h"
#include "engine/editor-support/studio/ActionNode.h"
#include "engine/editor-support/studio/ActionObject.h"
#include "engine/scripting/js-bindings/auto/StudioArmatureBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

using namespace studio;

namespace {

// A parameter of the studio's older binary form (a node of its data tree):
// no script value converts to one, so the form is refused once the other
// arguments were looked at.
struct StudioBinaryNodeArg {};

}  // namespace

template <>
struct JsbArg<StudioBinaryNodeArg> {
    using Storage = StudioBinaryNodeArg;
    static JsbConv from(JsbCallContext&, JS::HandleValue, Storage&) { return JsbConv::Ok; }
    static Storage pass(Storage& s) { return s; }
};

void js_mosaic_studio_ActionObject_register(BindingContext& ctx) {
    ctx.cls<ActionObject>("ccs", "ActionObject")
        .constructor()
        .method("setCurrentTime", &ActionObject::setCurrentTime)
        .method("pause", &ActionObject::pause)
        .method("setName", &ActionObject::setName)
        .method("setUnitTime", &ActionObject::setUnitTime)
        .method("getTotalTime", &ActionObject::getTotalTime)
        .method("getName", &ActionObject::getName)
        .method("stop", &ActionObject::stop)
        // With a callback action (or null), run each time every action
        // node has finished.
        .method("play", overloads([](ActionObject& a) { a.play(); },
                                  [](ActionObject& a, CallFunc* done) { a.play(done); }))
        .method("getCurrentTime", &ActionObject::getCurrentTime)
        .method("removeActionNode", &ActionObject::removeActionNode)
        .method("getLoop", &ActionObject::getLoop)
        .method("initWithBinary", [](ActionObject&, JsbNullOnly, StudioBinaryNodeArg, Ref*) { return JsbRefusal{true}; })
        .method("addActionNode", &ActionObject::addActionNode)
        .method("getUnitTime", &ActionObject::getUnitTime)
        .method("isPlaying", &ActionObject::isPlaying)
        .method("updateToFrameByTime", &ActionObject::updateToFrameByTime)
        .method("setLoop", &ActionObject::setLoop)
        .method("simulationActionUpdate", &ActionObject::simulationActionUpdate);
}

void js_mosaic_studio_ActionManagerEx_register(BindingContext& ctx) {
    // The process-wide registry of the actions of every UI file loaded:
    // scripts reach it through getInstance; `new` raises a catchable
    // TypeError rather than ending the script.
    ctx.cls<ActionManagerEx>("ccs", "ActionManager", "ActionManagerEx")
        .noConstructor()
        .method("stopActionByName", &ActionManagerEx::stopActionByName)
        .method("getActionByName", &ActionManagerEx::getActionByName)
        .method("initWithBinary", [](ActionManagerEx&, const char*, Ref*, JsbNullOnly,
                                     StudioBinaryNodeArg) { return JsbRefusal{true}; })
        .method("playActionByName",
                overloads([](ActionManagerEx& m, const char* file, const char* name, CallFunc* done) {
                              return m.playActionByName(file, name, done);
                          },
                          [](ActionManagerEx& m, const char* file, const char* name) {
                              return m.playActionByName(file, name);
                          }))
        .method("releaseActions", &ActionManagerEx::releaseActions)
        .staticMethod("destroyInstance", &ActionManagerEx::destroyInstance)
        .staticMethod("getInstance", &ActionManagerEx::getInstance);
}

}  // namespace mosaic
