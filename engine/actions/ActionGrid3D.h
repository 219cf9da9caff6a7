#pragma once

#include "engine/actions/ActionGrid.h"

namespace mosaic {

// Raises the mesh in waves running diagonally across it.
class Waves3D : public Grid3DAction {
public:
    static Waves3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);

    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    Waves3D* clone() const override;
    void update(float time) override;

protected:
    Waves3D() = default;

    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Turns the picture over about its vertical axis (a 1 x 1 grid).
class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create(float duration);

    bool initWithDuration(float duration);
    // False unless the grid size is exactly 1 x 1.
    virtual bool initWithSize(const Size& gridSize, float duration);

    FlipX3D* clone() const override;
    void update(float time) override;

protected:
    FlipX3D() = default;
};

// Turns the picture over about its horizontal axis (a 1 x 1 grid).
class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create(float duration);

    FlipY3D* clone() const override;
    void update(float time) override;

protected:
    FlipY3D() = default;
};

// A lens over a circle of the picture. It deforms the mesh once per
// position: later updates change nothing until the position moves.
class Lens3D : public Grid3DAction {
public:
    static Lens3D* create(float duration, const Size& gridSize, const Vec2& position, float radius);

    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius);

    float getLensEffect() const { return _lensEffect; }
    // Takes effect at the next change of position.
    void setLensEffect(float lensEffect) { _lensEffect = lensEffect; }
    // Takes effect at the next change of position.
    void setConcave(bool concave) { _concave = concave; }
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position);

    Lens3D* clone() const override;
    void update(float time) override;

protected:
    Lens3D() = default;

    Vec2 _position;
    float _radius = 0.0f;
    float _lensEffect = 0.7f;
    bool _concave = false;
    bool _dirty = true;
};

// Circular ripples around a position, fading towards the radius.
class Ripple3D : public Grid3DAction {
public:
    static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius,
                            unsigned int waves, float amplitude);

    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, float radius,
                          unsigned int waves, float amplitude);

    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    Ripple3D* clone() const override;
    void update(float time) override;

protected:
    Ripple3D() = default;

    Vec2 _position;
    float _radius = 0.0f;
    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Shakes every vertex by whole points from -range to range - 1 (the C
// library's generator). A range of 0 or below leaves the mesh still.
class Shaky3D : public Grid3DAction {
public:
    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);

    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);

    Shaky3D* clone() const override;
    void update(float time) override;

protected:
    Shaky3D() = default;

    int _randrange = 0;
    bool _shakeZ = false;
};

// Moves the interior vertices like a liquid surface; the border stays.
class Liquid : public Grid3DAction {
public:
    static Liquid* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);

    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    Liquid* clone() const override;
    void update(float time) override;

protected:
    Liquid() = default;

    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Sine waves across the picture: `horizontal` displaces y (waves running
// left to right), `vertical` displaces x.
class Waves : public Grid3DAction {
public:
    static Waves* create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                         bool vertical);

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude,
                          bool horizontal, bool vertical);

    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    Waves* clone() const override;
    void update(float time) override;

protected:
    Waves() = default;

    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
    bool _vertical = false;    // displaces x
    bool _horizontal = false;  // displaces y
};

// Twists the picture around a position, more strongly away from the centre
// of the grid.
class Twirl : public Grid3DAction {
public:
    static Twirl* create(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                         float amplitude);

    bool initWithDuration(float duration, const Size& gridSize, const Vec2& position, unsigned int twirls,
                          float amplitude);

    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    Twirl* clone() const override;
    void update(float time) override;

protected:
    Twirl() = default;

    Vec2 _position;
    unsigned int _twirls = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

}  // namespace mosaic
