#pragma once

// Armature records built in memory for the runtime tests.

#include <string>
#include <vector>

#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Datas.h"

namespace mosaic {
namespace armature_test {

struct KeyFrame {
    int frameID = 0;
    float x = 0.0f;
    int displayIndex = 0;
    const char* event = "";
    bool isTween = true;
    int easing = 0;
};

inline studio::MovementBoneData* makeTrack(const std::string& bone, const std::vector<KeyFrame>& frames) {
    auto* track = new studio::MovementBoneData();
    track->name = bone;
    for (const KeyFrame& k : frames) {
        auto* frame = new studio::FrameData();
        frame->frameID = k.frameID;
        frame->x = k.x;
        frame->displayIndex = k.displayIndex;
        frame->strEvent = k.event;
        frame->isTween = k.isTween;
        frame->tweenEasing = static_cast<easing::TweenType>(k.easing);
        track->addFrameData(frame);
        frame->release();
    }
    return track;
}

struct MovementSpec {
    std::string name;
    int duration = 20;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    std::vector<KeyFrame> frames;  // the track of bone "b"; empty: a frame at 0 and one at the end
};

// Stores an armature of one bone "b" (showing `display` when given) and the
// movements, all at data version 0.5.
inline void storeArmature(const std::string& name, const std::vector<MovementSpec>& movements,
                          studio::DisplayData* display = nullptr) {
    auto* armature = new studio::ArmatureData();
    armature->name = name;
    armature->dataVersion = 0.5f;
    auto* bone = new studio::BoneData();
    bone->name = "b";
    if (display) bone->addDisplayData(display);
    armature->addBoneData(bone);
    bone->release();
    auto* animation = new studio::AnimationData();
    animation->name = name;
    for (const MovementSpec& spec : movements) {
        auto* movement = new studio::MovementData();
        movement->name = spec.name;
        movement->duration = spec.duration;
        movement->durationTo = spec.durationTo;
        movement->durationTween = spec.durationTween;
        movement->loop = spec.loop;
        std::vector<KeyFrame> frames = spec.frames;
        if (frames.empty()) frames = {KeyFrame{0, 0.0f}, KeyFrame{spec.duration > 0 ? spec.duration - 1 : 0, 10.0f}};
        studio::MovementBoneData* track = makeTrack("b", frames);
        movement->addMovementBoneData(track);
        track->release();
        animation->addMovement(movement);
        movement->release();
    }
    studio::ArmatureDataManager::getInstance()->addArmatureData(name, armature);
    studio::ArmatureDataManager::getInstance()->addAnimationData(name, animation);
    armature->release();
    animation->release();
}

// Stores, once a name, an armature of `bones` top bones "b0", "b1", ...,
// each showing the sprite frame `frame` and moved by `movement` (looping,
// `duration` frames) from x 0 to `slide`: what a game's armature holds.
inline void storeSpriteBoneArmature(const std::string& name, int bones, const std::string& frame,
                                    const std::string& movementName, int duration, float slide) {
    auto* manager = studio::ArmatureDataManager::getInstance();
    if (manager->getArmatureData(name)) return;
    auto* armature = new studio::ArmatureData();
    armature->name = name;
    auto* movement = new studio::MovementData();
    movement->name = movementName;
    movement->duration = duration;
    movement->loop = true;
    for (int i = 0; i < bones; ++i) {
        auto* bone = new studio::BoneData();
        bone->name = "b" + std::to_string(i);
        studio::SpriteDisplayData* display = studio::SpriteDisplayData::create();
        display->displayName = frame;
        bone->addDisplayData(display);
        armature->addBoneData(bone);
        bone->release();
        studio::MovementBoneData* track = makeTrack(bone->name, {{0, 0.0f}, {duration - 1, slide}});
        movement->addMovementBoneData(track);
        track->release();
    }
    auto* animation = new studio::AnimationData();
    animation->name = name;
    animation->addMovement(movement);
    movement->release();
    manager->addArmatureData(name, armature);
    manager->addAnimationData(name, animation);
    armature->release();
    animation->release();
}

}  // namespace armature_test
}  // namespace mosaic
