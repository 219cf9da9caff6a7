#pragma once

#include "engine/actions/ActionGrid.h"

namespace mosaic {

// Shakes every tile by whole points from -range to range - 1, afresh on every
// update (the C library's generator). A range of 0 or below leaves the tiles
// in place.
class ShakyTiles3D : public TiledGrid3DAction {
public:
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);

    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);

    ShakyTiles3D* clone() const override;
    void update(float time) override;

protected:
    ShakyTiles3D() = default;

    int _randrange = 0;
    bool _shakeZ = false;
};

// Displaces every tile once, on the first update, and leaves them so.
class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);

    bool initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ);

    ShatteredTiles3D* clone() const override;
    void update(float time) override;

protected:
    ShatteredTiles3D() = default;

    int _randrange = 0;
    bool _once = false;
    bool _shatterZ = false;
};

// One tile's journey in a shuffle: its offset now (in tiles), its own place
// and where it travels (whole tiles).
struct ShuffleTilesTile {
    Vec2 position;
    Vec2 startPosition;
    Size delta;
};

// Moves every tile to the place the shuffled order (seeded) gives it.
class ShuffleTiles : public TiledGrid3DAction {
public:
    // A seed of all bits set continues the generator's current sequence.
    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned int seed);

    ~ShuffleTiles() override;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);

    void shuffle(unsigned int* array, unsigned int len);
    Size getDelta(const Size& pos) const;
    void placeTile(const Vec2& pos, ShuffleTilesTile* t);

    // The shuffled order of the last start (null before the first start).
    const unsigned int* getTilesOrder() const { return _tilesOrder; }
    unsigned int getTilesCount() const { return _tilesCount; }

    ShuffleTiles* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ShuffleTiles() = default;

    unsigned int _seed = 0;
    unsigned int _tilesCount = 0;
    unsigned int* _tilesOrder = nullptr;
    ShuffleTilesTile* _tiles = nullptr;
};

// Fades the tiles out towards the top right: tiles shrink to their centre
// and vanish, the bottom-left ones last.
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);

    virtual float testFunc(const Size& pos, float time);
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);
    virtual void transformTile(const Vec2& pos, float distance);

    FadeOutTRTiles* clone() const override;
    void update(float time) override;

protected:
    FadeOutTRTiles() = default;
};

// Fades the tiles out towards the bottom left.
class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);

    float testFunc(const Size& pos, float time) override;

    FadeOutBLTiles* clone() const override;

protected:
    FadeOutBLTiles() = default;
};

// Fades the rows out upwards; tiles shrink only in height.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);

    float testFunc(const Size& pos, float time) override;
    void transformTile(const Vec2& pos, float distance) override;

    FadeOutUpTiles* clone() const override;

protected:
    FadeOutUpTiles() = default;
};

// Fades the rows out downwards.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);

    float testFunc(const Size& pos, float time) override;

    FadeOutDownTiles* clone() const override;

protected:
    FadeOutDownTiles() = default;
};

// Hides the tiles one by one in a shuffled order (seed 0 unless given).
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize);
    // A seed of all bits set continues the generator's current sequence.
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned int seed);

    ~TurnOffTiles() override;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);

    void shuffle(unsigned int* array, unsigned int len);
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);

    const unsigned int* getTilesOrder() const { return _tilesOrder; }
    unsigned int getTilesCount() const { return _tilesCount; }

    TurnOffTiles* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TurnOffTiles() = default;

    unsigned int _seed = 0;
    unsigned int _tilesCount = 0;
    unsigned int* _tilesOrder = nullptr;
};

// Raises whole tiles in waves; every corner of a tile gets the same height.
class WavesTiles3D : public TiledGrid3DAction {
public:
    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);

    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    WavesTiles3D* clone() const override;
    void update(float time) override;

protected:
    WavesTiles3D() = default;

    unsigned int _waves = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Makes neighbouring tiles jump in opposite phases.
class JumpTiles3D : public TiledGrid3DAction {
public:
    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);

    bool initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);

    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float amplitude) { _amplitude = amplitude; }
    float getAmplitudeRate() const override { return _amplitudeRate; }
    void setAmplitudeRate(float amplitudeRate) override { _amplitudeRate = amplitudeRate; }

    JumpTiles3D* clone() const override;
    void update(float time) override;

protected:
    JumpTiles3D() = default;

    unsigned int _jumps = 0;
    float _amplitude = 0.0f;
    float _amplitudeRate = 1.0f;
};

// Slides alternate rows out to the left and right by the window width.
class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create(float duration, unsigned int rows);

    bool initWithDuration(float duration, unsigned int rows);

    SplitRows* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    SplitRows() = default;

    unsigned int _rows = 0;
    Size _winSize;
};

// Slides alternate columns out upwards and downwards by the window height.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, unsigned int cols);

    bool initWithDuration(float duration, unsigned int cols);

    SplitCols* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    SplitCols() = default;

    unsigned int _cols = 0;
    Size _winSize;
};

}  // namespace mosaic
