#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

public:
    // Scripts construct with `new` and initialise afterwards.
    Blink() = default;

protected:

    int _times = 0;
    bool _originalState = false;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    ~FadeTo() override;

    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    FadeTo() = default;

protected:

    friend class FadeIn;
    friend class FadeOut;

    // The partner fade whose start opacity a FadeIn or FadeOut returns to.
    // A weak link: retaining would make a cycle of two partners, so the
    // partner's destruction clears it instead and a dropped partner is never
    // read.
    void setWeakReverse(FadeTo* partner);

    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
    FadeTo* _reverseAction = nullptr;
    // The fades whose _reverseAction is this one.
    std::vector<FadeTo*> _reverseHolders;
};

// Fades to full opacity, or back to where its partner started when it was
// made by reversing a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float d);

    ~FadeIn() override;

    // Not retained (see FadeTo::setWeakReverse); null after the partner is gone.
    void setReverseAction(FadeTo* ac);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    FadeIn() = default;

};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float d);

    ~FadeOut() override;

    void setReverseAction(FadeTo* ac);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

public:
    // Scripts construct with `new` and initialise afterwards.
    FadeOut() = default;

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

public:
    // Scripts construct with `new` and initialise afterwards.
    TintTo() = default;

protected:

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

public:
    // Scripts construct with `new` and initialise afterwards.
    TintBy() = default;

protected:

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

public:
    // Scripts construct with `new` and initialise afterwards.
    ActionFloat() = default;

protected:

    float _from = 0.0f;
    float _to = 0.0f;
    float _delta = 0.0f;
    ActionFloatCallback _callback;
};

}  // namespace mosaic
