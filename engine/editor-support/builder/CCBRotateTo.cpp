#include "engine/editor-support/builder/CCBRotateTo.h"

#include <new>

#include "engine/scene/Node.h"

namespace mosaic {
namespace builder {

namespace {
template <typename T>
T* initRotation(T* action, float duration, float angle) {
    return initAutoreleased(action, [&](T& made) { return made.initWithDuration(duration, angle); });
}
}  // namespace

bool CCBRotateTo::initWithDuration(float duration, float angle) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _dstAngle = angle;
    return true;
}

CCBRotateTo* CCBRotateTo::create(float duration, float angle) {
    return initRotation(new (std::nothrow) CCBRotateTo(), duration, angle);
}

CCBRotateTo* CCBRotateTo::clone() const { return create(_duration, _dstAngle); }

CCBRotateTo* CCBRotateTo::reverse() const { return nullptr; }

void CCBRotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = readAngle(target);
    _diffAngle = _dstAngle - _startAngle;
}

void CCBRotateTo::update(float time) {
    if (_target) writeAngle(_target, _startAngle + _diffAngle * time);
}

float CCBRotateTo::readAngle(Node* target) const { return target ? target->getRotation() : 0.0f; }

void CCBRotateTo::writeAngle(Node* target, float angle) const { target->setRotation(angle); }

CCBRotateXTo* CCBRotateXTo::create(float duration, float angle) {
    return initRotation(new (std::nothrow) CCBRotateXTo(), duration, angle);
}

CCBRotateXTo* CCBRotateXTo::clone() const { return create(_duration, _dstAngle); }

float CCBRotateXTo::readAngle(Node* target) const { return target ? target->getRotationSkewX() : 0.0f; }

void CCBRotateXTo::writeAngle(Node* target, float angle) const { target->setRotationSkewX(angle); }

CCBRotateYTo* CCBRotateYTo::create(float duration, float angle) {
    return initRotation(new (std::nothrow) CCBRotateYTo(), duration, angle);
}

CCBRotateYTo* CCBRotateYTo::clone() const { return create(_duration, _dstAngle); }

float CCBRotateYTo::readAngle(Node* target) const { return target ? target->getRotationSkewY() : 0.0f; }

void CCBRotateYTo::writeAngle(Node* target, float angle) const { target->setRotationSkewY(angle); }

}  // namespace builder
}  // namespace mosaic
