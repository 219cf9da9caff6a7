#pragma once

#include <string>

#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/scripting/js-bindings/manual/JSCallbackWrapper.h"

namespace mosaic {

namespace studio {
class Armature;
class Bone;
}  // namespace studio

// The script callback of an armature's movement or frame events, or of an
// asynchronous armature load. Its holder (the animation's user dictionary,
// or the armature loader) keeps it alive; the callback, its `this` and the
// owner stay reachable while it lives. A callback that throws is reported
// and the animation or load goes on.
class JSArmatureWrapper : public JSCallbackWrapper {
public:
    explicit JSArmatureWrapper(JS::HandleValue owner) : JSCallbackWrapper(owner) {}

    // (armature, movement event type, movement id)
    void onMovementEvent(studio::Armature* armature, studio::MovementEventType type, const std::string& movementId);
    // (bone, frame event name, origin frame index, current frame index)
    void onFrameEvent(studio::Bone* bone, const std::string& eventName, int originFrameIndex, int currentFrameIndex);
    // (progress)
    void onLoadProgress(float progress);

private:
    template <size_t N>
    void call(JSContext* cx, JS::RootedValueArray<N>& argv);
};

}  // namespace mosaic
