#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Value.h"

namespace mosaic {

class Animation;
class EventCustom;
class SpriteFrame;

// User data of the "CCAnimationFrameDisplayedNotification" event: the
// sprite and the dictionary of the frame just shown. Valid only during the
// dispatch; listeners copy what they need.
struct FrameDisplayedEventData {
    Node* target = nullptr;
    const ValueMap* userInfo = nullptr;
};

// Plays a frame animation on a sprite: switches the sprite's frame at the
// moments given by the frames' delay units, loops as often as the animation
// says and can give the sprite its original frame back when it stops. A
// target that is not a sprite is left alone.
class Animate : public ActionInterval {
public:
    static constexpr const char* FRAME_DISPLAYED_NOTIFICATION = "CCAnimationFrameDisplayedNotification";

    // Null when the animation is null.
    static Animate* create(Animation* animation);

    ~Animate() override;

    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation; }
    // Rebuilds the frame moments for the new animation.
    void setAnimation(Animation* animation);
    int getCurrentFrameIndex() const { return _currentFrameIndex; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    Animate() = default;

protected:

    void rebuildSplitTimes();

    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    SpriteFrame* _origFrame = nullptr;
    int _currentFrameIndex = 0;
    unsigned int _executedLoops = 0;
    Animation* _animation = nullptr;
    EventCustom* _frameDisplayedEvent = nullptr;
    FrameDisplayedEventData _frameDisplayedEventInfo;
};

}  // namespace mosaic
