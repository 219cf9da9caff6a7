#pragma once

#include "engine/actions/ActionInterval.h"

namespace mosaic {
namespace builder {

// Turns a node's rotation (or rotation skew X or Y) to an angle by the plain
// difference, never the shorter way round: 350 to 10 degrees turns back
// through 340 degrees, as the editor plays it.
class CCBRotateTo : public ActionInterval {
public:
    static CCBRotateTo* create(float duration, float angle);

    bool initWithDuration(float duration, float angle);

    CCBRotateTo* clone() const override;
    CCBRotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    CCBRotateTo() = default;

    virtual float readAngle(Node* target) const;
    virtual void writeAngle(Node* target, float angle) const;

    float _startAngle = 0.0f;
    float _dstAngle = 0.0f;
    float _diffAngle = 0.0f;
};

class CCBRotateXTo : public CCBRotateTo {
public:
    static CCBRotateXTo* create(float duration, float angle);

    CCBRotateXTo* clone() const override;

protected:
    CCBRotateXTo() = default;

    float readAngle(Node* target) const override;
    void writeAngle(Node* target, float angle) const override;
};

class CCBRotateYTo : public CCBRotateTo {
public:
    static CCBRotateYTo* create(float duration, float angle);

    CCBRotateYTo* clone() const override;

protected:
    CCBRotateYTo() = default;

    float readAngle(Node* target) const override;
    void writeAngle(Node* target, float angle) const override;
};

}  // namespace builder
}  // namespace mosaic
