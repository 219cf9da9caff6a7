/*
 * Declares the player that drives an armature's movements and the event records it queues. Callers
 * give it animation data, start a movement by name, index or list, and may set listeners. Calling
 * update advances the clock and the tweens, then empties the frame queue before the movement
 * queue. The armature, bones and tweens are held as plain pointers, while the animation data, the
 * current movement and the user object are retained.
 */
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/editor-support/studio/Datas.h"
#include "engine/editor-support/studio/ProcessBase.h"

namespace mosaic {
namespace studio {

class Armature;
class Bone;
class Tween;

// The start event marks the end of the entering phase, not the call to play. Completion comes
// once, for a movement that does not loop; a looping one reports each finished turn after
// entering.
enum MovementEventType { MOVEMENT_START = 0, MOVEMENT_COMPLETE = 1, MOVEMENT_LOOP_COMPLETE = 2 };

struct FrameEvent {
    Bone* bone = nullptr;
    std::string frameEventName;
    int originFrameIndex = 0;
    int currentFrameIndex = 0;
};

// The name is a copy because _movementID may already hold the next movement of a list when the
// event is delivered.
struct MovementEvent {
    Armature* armature = nullptr;
    MovementEventType movementType = MOVEMENT_START;
    std::string movementID;
};

// Plays the movements of one armature: the movement clock, lists of
// movements, speed, and the movement and frame events, delivered from its own
// update.
class ArmatureAnimation : public ProcessBase {
public:
    using MovementListener = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameListener = std::function<void(Bone*, const std::string&, int, int)>;

    static ArmatureAnimation* create(Armature* armature);
    ArmatureAnimation() = default;
    ~ArmatureAnimation() override;

    virtual bool init(Armature* armature);

    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return _speedScale; }

    using ProcessBase::play;
    // A durationTo of -1 and a negative loop take the movement's stored values. Any playback of a
    // list ends here.
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    // An index outside the movement names is ignored.
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;

    ssize_t getMovementCount() const;
    // Empty once the movement has completed.
    std::string getCurrentMovementID() const;

    virtual void setAnimationData(AnimationData* data);
    virtual AnimationData* getAnimationData() const { return _animationData; }
    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* userObject);

    void setMovementEventCallFunc(MovementListener listener) { _movementEventListener = std::move(listener); }
    // Set the listener before the events are due: without one they are dropped, not queued for
    // later.
    void setFrameEventCallFunc(FrameListener listener) { _frameEventListener = std::move(listener); }

    // Called by the tweens when they pass a key frame with an event.
    void frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex);
    bool isIgnoreFrameEvent() const { return _ignoreFrameEvent; }

    MovementData* getMovementData() const { return _movementData; }
    const std::vector<Tween*>& getTweenList() const { return _tweenList; }

protected:
    void updateHandler() override;
    void updateMovementList();
    void movementEvent(Armature* armature, MovementEventType type, const std::string& movementID);

    AnimationData* _animationData = nullptr;
    float _speedScale = 1.0f;
    // Retained apart from _animationData, so a movement can finish after the data is replaced.
    // Null after a lookup that found nothing.
    MovementData* _movementData = nullptr;
    Armature* _armature = nullptr;
    std::string _movementID;
    // Tweens of the bones with key frames in the current movement; rebuilt by play and emptied by
    // stop.
    std::vector<Tween*> _tweenList;
    // True while a seek or a frame listener runs.
    bool _ignoreFrameEvent = false;
    std::deque<FrameEvent> _frameEventQueue;
    std::deque<MovementEvent> _movementEventQueue;
    std::vector<std::string> _movementList;
    bool _onMovementList = false;
    bool _movementListLoop = false;
    unsigned int _movementIndex = 0;
    // Applies to every entry of the list; -1 lets each use its own stored value.
    int _movementListDurationTo = -1;
    Ref* _userObject = nullptr;
    MovementListener _movementEventListener;
    FrameListener _frameEventListener;
};

}  // namespace studio
}  // namespace mosaic
