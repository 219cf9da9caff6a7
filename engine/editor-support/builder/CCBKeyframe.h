#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"

namespace mosaic {
namespace builder {

// One keyframe of a track: a time, a value or an object (the sprite frame of
// a "displayFrame" track) and the easing of the segment that starts here.
class CCBKeyframe : public Ref {
public:
    CCBKeyframe() = default;
    ~CCBKeyframe() override;

    const Value& getValue() const { return _value; }
    Value& getValue() { return _value; }
    void setValue(const Value& value) { _value = value; }

    Ref* getObject() const { return _object; }
    // Retains the new object before releasing the old one.
    void setObject(Ref* object) { setRetained(_object, object); }

    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }

    int getEasingType() const { return _easingType; }
    void setEasingType(int easingType) { _easingType = easingType; }

    float getEasingOpt() const { return _easingOpt; }
    void setEasingOpt(float easingOpt) { _easingOpt = easingOpt; }

private:
    Value _value;
    Ref* _object = nullptr;
    float _time = 0.0f;
    int _easingType = 0;
    float _easingOpt = 0.0f;
};

}  // namespace builder
}  // namespace mosaic
