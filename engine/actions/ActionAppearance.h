#pragma once

#include <cstdint>
#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/foundation/Color.h"

namespace mosaic {

// Interval actions that change how a node looks: visibility, opacity and
// colour, and a plain float handed to a callback. Opacity and colour
// channels are truncated and wrap in 8 bits; nothing is clamped.

// Toggles visibility: each blink is hidden in its first half and shown in
// its second; the visibility at start comes back when it stops.
class Blink : public ActionInterval {
public:
    // Null when blinks is negative.
    static Blink* create(float duration, int blinks);

    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    Blink() = default;

    int _times = 0;
    bool _originalState = false;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo() = default;

    friend class FadeIn;
    friend class FadeOut;

    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
};

// Fades to full opacity, or back to where its partner started when it was
// made by reversing a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);

    ~FadeIn() override;

    // Retained: the reversed action may be the only one kept.
    void setReverseAction(FadeTo* ac);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    FadeIn() = default;

    FadeTo* _reverseAction = nullptr;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);

    ~FadeOut() override;

    void setReverseAction(FadeTo* ac);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    FadeOut() = default;

    FadeTo* _reverseAction = nullptr;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);

    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintBy() = default;

    int16_t _deltaR = 0;
    int16_t _deltaG = 0;
    int16_t _deltaB = 0;
    int16_t _fromR = 0;
    int16_t _fromG = 0;
    int16_t _fromB = 0;
};

// Tweens a float from one value to another and hands each value to a callback.
class ActionFloat : public ActionInterval {
public:
    using ActionFloatCallback = std::function<void(float value)>;

    static ActionFloat* create(float duration, float from, float to, ActionFloatCallback callback);

    bool initWithDuration(float duration, float from, float to, ActionFloatCallback callback);

    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float delta) override;

protected:
    ActionFloat() = default;

    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    ActionFloatCallback _callback;
};

}  // namespace mosaic
