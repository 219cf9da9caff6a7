#pragma once

#include <string>

#include "engine/actions/ActionInterval.h"

namespace mosaic {

// A node that a tween can animate: it receives the current value of the
// tweened property under the property's name and applies it itself.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() {}
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Animates one named float property of a target that implements
// ActionTweenDelegate from a start value to an end value. A target that does
// not implement it is left alone.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    bool initWithDuration(float duration, const std::string& key, float from, float to);

    const std::string& getKey() const { return _key; }
    float getFrom() const { return _from; }
    float getTo() const { return _to; }

    void startWithTarget(Node* target) override;
    void update(float dt) override;
    ActionTween* reverse() const override;
    ActionTween* clone() const override;

protected:
    ActionTween() = default;

    std::string _key;
    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    // The target as a delegate; null when it is not one.
    ActionTweenDelegate* _delegate = nullptr;
};

}  // namespace mosaic
