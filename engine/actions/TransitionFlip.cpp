/*
 * Turns the out scene from facing to edge-on, then the in scene from edge-on to facing, each in
 * half the duration. The classes share startFlip and differ in the axis, the default orientation
 * and the zoom flag. startFlip gets its angles from flipAngles and runs one action sequence on
 * each scene. Nothing links the two sequences: they meet in the middle because both count the same
 * half, so a change to the timing of one needs a matching change in the other.
 */
#include "engine/actions/TransitionFlip.h"

#include <new>

#include "engine/actions/ActionCamera.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"

namespace mosaic {

namespace {

enum class FlipAxis { X, Y, Angular };

// Angles in degrees for one flip. deltaZ serves both scenes, and the out scene has no Z start here
// because startFlip begins it at 0.
struct FlipAngles {
    float inAngleZ;
    float deltaZ;
    float inAngleX;
    float outAngleX;
};

FlipAngles flipAngles(FlipAxis axis, TransitionScene::Orientation orientation) {
    // The X and angular kinds turn forward for orientation 1, the Y kinds for 0.
    const int forward = axis == FlipAxis::Y ? 0 : 1;
    FlipAngles angles{};
    // Forward, the out scene goes from 0 to 90 and the in scene from 270 to 360, which is facing
    // front again. At the change they stand at 90 and 270, both edge-on, so the swap does not
    // show.
    if (static_cast<int>(orientation) == forward) {
        angles.inAngleZ = 270.0f;
        angles.deltaZ = 90.0f;
    } else {
        // The mirror image: the out scene goes from 0 to -90, the in scene from 90 back to 0.
        angles.inAngleZ = 90.0f;
        angles.deltaZ = -90.0f;
    }
    // startFlip passes these as start values with a change of 0, so the tilt holds through the
    // whole turn.
    switch (axis) {
        case FlipAxis::X: angles.inAngleX = angles.outAngleX = 0.0f; break;
        case FlipAxis::Y: angles.inAngleX = angles.outAngleX = 90.0f; break;
        case FlipAxis::Angular:
            angles.inAngleX = -45.0f;
            angles.outAngleX = 45.0f;
            break;
    }
    return angles;
}

void startFlip(TransitionScene* transition, Scene* inScene, Scene* outScene, float duration, FlipAxis axis,
               TransitionScene::Orientation orientation, bool zoom) {
    // Hidden until its Show runs, or it would stand in view, not yet turned, during the out
    // scene's half.
    inScene->setVisible(false);
    const FlipAngles a = flipAngles(axis, orientation);
    const float half = duration / 2;
    // Captures a plain pointer, so the transition must still exist when the in scene's sequence
    // ends.
    auto* finish = CallFunc::create([transition] { transition->finish(); });
    auto* inOrbit = OrbitCamera::create(half, 1, 0, a.inAngleZ, a.deltaZ, a.inAngleX, 0);
    auto* outOrbit = OrbitCamera::create(half, 1, 0, 0, a.deltaZ, a.outAngleX, 0);
    if (!zoom) {
        // With a duration of 1 the in scene waits 0.5, appears, turns for 0.5 and then finishes
        // the transition.
        inScene->runAction(Sequence::create(DelayTime::create(half), Show::create(), inOrbit, finish));
        outScene->runAction(Sequence::create(outOrbit, Hide::create(), DelayTime::create(half)));
        return;
    }
    // Set while the scene is hidden, so that ScaleTo has 0.5 to grow from when the second half
    // starts.
    inScene->setScale(0.5f);
    // Show takes no time of its own, so the Spawn still lasts one half.
    inScene->runAction(Sequence::create(DelayTime::create(half),
                                        Spawn::create(inOrbit, ScaleTo::create(half, 1.0f), Show::create()), finish));
    outScene->runAction(Sequence::create(Spawn::create(outOrbit, ScaleTo::create(half, 0.5f)), Hide::create(),
                                         DelayTime::create(half)));
}


constexpr TransitionScene::Orientation kRightOver = TransitionScene::Orientation::RIGHT_OVER;
constexpr TransitionScene::Orientation kUpOver = TransitionScene::Orientation::UP_OVER;

}  // namespace

TransitionFlipX* TransitionFlipX::create(float d, Scene* s, Orientation o) {
    return initAutoreleased(new (std::nothrow) TransitionFlipX(), [&](TransitionFlipX& t) { return t.initWithDuration(d, s, o); });
}
TransitionFlipX* TransitionFlipX::create(float d, Scene* s) { return create(d, s, kRightOver); }
void TransitionFlipX::enterTransition() {
    startFlip(this, _inScene, _outScene, _duration, FlipAxis::X, _orientation, false);
}

TransitionFlipY* TransitionFlipY::create(float d, Scene* s, Orientation o) {
    return initAutoreleased(new (std::nothrow) TransitionFlipY(), [&](TransitionFlipY& t) { return t.initWithDuration(d, s, o); });
}
TransitionFlipY* TransitionFlipY::create(float d, Scene* s) { return create(d, s, kUpOver); }
void TransitionFlipY::enterTransition() {
    startFlip(this, _inScene, _outScene, _duration, FlipAxis::Y, _orientation, false);
}

TransitionFlipAngular* TransitionFlipAngular::create(float d, Scene* s, Orientation o) {
    return initAutoreleased(new (std::nothrow) TransitionFlipAngular(),
                            [&](TransitionFlipAngular& t) { return t.initWithDuration(d, s, o); });
}
TransitionFlipAngular* TransitionFlipAngular::create(float d, Scene* s) { return create(d, s, kRightOver); }
void TransitionFlipAngular::enterTransition() {
    startFlip(this, _inScene, _outScene, _duration, FlipAxis::Angular, _orientation, false);
}

TransitionZoomFlipX* TransitionZoomFlipX::create(float d, Scene* s, Orientation o) {
    return initAutoreleased(new (std::nothrow) TransitionZoomFlipX(),
                            [&](TransitionZoomFlipX& t) { return t.initWithDuration(d, s, o); });
}
TransitionZoomFlipX* TransitionZoomFlipX::create(float d, Scene* s) { return create(d, s, kRightOver); }
// Uses the same angles as TransitionFlipX; the last argument adds the scaling.
void TransitionZoomFlipX::enterTransition() {
    startFlip(this, _inScene, _outScene, _duration, FlipAxis::X, _orientation, true);
}

TransitionZoomFlipY* TransitionZoomFlipY::create(float d, Scene* s, Orientation o) {
    return initAutoreleased(new (std::nothrow) TransitionZoomFlipY(),
                            [&](TransitionZoomFlipY& t) { return t.initWithDuration(d, s, o); });
}
TransitionZoomFlipY* TransitionZoomFlipY::create(float d, Scene* s) { return create(d, s, kUpOver); }
void TransitionZoomFlipY::enterTransition() {
    startFlip(this, _inScene, _outScene, _duration, FlipAxis::Y, _orientation, true);
}

TransitionZoomFlipAngular* TransitionZoomFlipAngular::create(float d, Scene* s, Orientation o) {
    return initAutoreleased(new (std::nothrow) TransitionZoomFlipAngular(),
                            [&](TransitionZoomFlipAngular& t) { return t.initWithDuration(d, s, o); });
}
TransitionZoomFlipAngular* TransitionZoomFlipAngular::create(float d, Scene* s) { return create(d, s, kRightOver); }
void TransitionZoomFlipAngular::enterTransition() {
    startFlip(this, _inScene, _outScene, _duration, FlipAxis::Angular, _orientation, true);
}

}  // namespace mosaic
