#pragma once

#include "engine/actions/ActionInterval.h"

namespace mosaic {

class Node;
class ProgressTimer;

// Runs a ProgressTimer's percentage from the value it has at start to a
// target. A target that is not a ProgressTimer is left alone.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);

    bool initWithDuration(float duration, float percent);

    ProgressTo* clone() const override;
    // A "to" action has no reverse: null.
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ProgressTo() = default;

    float _to = 0.0f;
    float _from = 0.0f;
    // The target as a ProgressTimer; null when it is some other node.
    ProgressTimer* _timer = nullptr;
};

// Runs a ProgressTimer's percentage between two given values.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    // The same run with the percentages exchanged.
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ProgressFromTo() = default;

    float _to = 0.0f;
    float _from = 0.0f;
    ProgressTimer* _timer = nullptr;
};

}  // namespace mosaic
