#pragma once

// A skeleton node with an animation state: each frame it advances the
// tracks, applies them and recomputes the pose, and it turns the state's
// notifications into listener calls (the entry's own first, then the node's).

#include <functional>
#include <string>

#include "engine/editor-support/skeletal/SkeletonRenderer.h"

namespace mosaic {
namespace skeletal {

typedef std::function<void(int trackIndex)> StartListener;
typedef std::function<void(int trackIndex)> EndListener;
typedef std::function<void(int trackIndex, int loopCount)> CompleteListener;
typedef std::function<void(int trackIndex, spEvent* event)> EventListener;

class SkeletonAnimation : public SkeletonRenderer {
public:
    // Null when either file cannot be read or is malformed.
    static SkeletonAnimation* createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                             float scale = 1);

    SkeletonAnimation();
    SkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale = 1);
    ~SkeletonAnimation() override;

    void update(float deltaTime) override;

    virtual void onAnimationStateEvent(int trackIndex, spEventType type, spEvent* event, int loopCount);
    virtual void onTrackEntryEvent(int trackIndex, spEventType type, spEvent* event, int loopCount);

    void setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration);
    // Null (and a log line) when the data has no animation of that name.
    spTrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    spTrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    spTrackEntry* getCurrent(int trackIndex = 0);
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    void setStartListener(const StartListener& listener) { _startListener = listener; }
    void setEndListener(const EndListener& listener) { _endListener = listener; }
    void setCompleteListener(const CompleteListener& listener) { _completeListener = listener; }
    void setEventListener(const EventListener& listener) { _eventListener = listener; }

    // Listeners of one track entry, called before the node's own.
    void setTrackStartListener(spTrackEntry* entry, const StartListener& listener);
    void setTrackEndListener(spTrackEntry* entry, const EndListener& listener);
    void setTrackCompleteListener(spTrackEntry* entry, const CompleteListener& listener);
    void setTrackEventListener(spTrackEntry* entry, const EventListener& listener);

    spAnimationState* getState() const { return _state; }
    // Makes the animation state when the node has a skeleton and no state
    // yet; false when it has none after (no skeleton, or out of memory).
    bool initialize();

protected:

    spAnimationState* _state = nullptr;
    bool _ownsAnimationStateData = false;
    StartListener _startListener;
    EndListener _endListener;
    CompleteListener _completeListener;
    EventListener _eventListener;
};

}  // namespace skeletal
}  // namespace mosaic
