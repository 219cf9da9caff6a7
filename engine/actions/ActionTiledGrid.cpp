/*
 * Deforms a picture cut into tiles by moving the four corners of each tile. An update walks the
 * grid, takes a tile's undeformed corners, changes them and stores them with setDeformedTile, so
 * offsets do not pile up from frame to frame. ShuffleTiles and TurnOffTiles also build a random
 * tile order in startWithTarget, which their updates need. Tiles in that order are numbered column
 * by column, as x * height + y. The remaining effects work from progress, random offsets or both
 * the position and progress, without such a table.
 */
#include "engine/actions/ActionTiledGrid.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/actions/GridShakeOffset.h"
#include "engine/foundation/Director.h"

namespace mosaic {

namespace {

constexpr float actionTiledGridPi = 3.1415927f;
// As a seed this value means no call to srand: the generator carries on from its present state.
constexpr unsigned int actionTiledGridSeedContinue = ~0u;

// Hands the arguments to the action's own initWithDuration, so their number and order must match
// that overload.
template <typename T, typename... Args>
T* actionTiledGridFinish(T* action, Args... args) {
    return initAutoreleased(action, [&](T& a) { return a.initWithDuration(args...); });
}

// Moves all four corners of the tile along one axis.
void actionTiledGridMoveTile(TileQuad& coords, float Vec3::*axis, float by) {
    // The axis is a pointer to a member of Vec3, which lets one function serve x, y and z.
    coords.bl.*axis += by;
    coords.br.*axis += by;
    coords.tl.*axis += by;
    coords.tr.*axis += by;
}

// Fisher-Yates with the C library's generator, highest index first.
void actionTiledGridShuffle(unsigned int* array, unsigned int len) {
    if (!array) return;
    // The signed index lets the loop end below 0, and a len of 0 runs no round. The round at index
    // 0 swaps an element with itself but still draws a number, so len elements use len draws.
    for (int i = static_cast<int>(len) - 1; i >= 0; --i) {
        // The modulus i + 1 lets an element stay where it is, which a fair shuffle needs.
        const unsigned int j = static_cast<unsigned int>(std::rand()) % static_cast<unsigned int>(i + 1);
        const unsigned int v = array[i];
        array[i] = array[j];
        array[j] = v;
    }
}

// Each corner draws its own offset, x of all four first, then y, then z:
// the order the generator's numbers are used in is part of the effect.
void actionTiledGridShakeTile(TileQuad& coords, int range, bool withZ) {
    Vec3* corners[4] = {&coords.bl, &coords.br, &coords.tl, &coords.tr};
    for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        // Leaving before z means 8 offsets are drawn for the tile instead of 12, so the flag also
        // changes which numbers later tiles get.
        if (axis == &Vec3::z && !withZ) break;
        for (Vec3* corner : corners) corner->*axis += gridShakeOffset(range);
    }
}

// Returns an array the caller must free with delete[]. Allocating at least one element for an
// empty grid keeps null as the sign of a failed allocation.
unsigned int* actionTiledGridIdentityOrder(unsigned int count) {
    unsigned int* order = new (std::nothrow) unsigned int[count ? count : 1];
    if (!order) return nullptr;
    for (unsigned int i = 0; i < count; ++i) order[i] = i;
    return order;
}

}  // namespace

// ShakyTiles3D

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return actionTiledGridFinish(new (std::nothrow) ShakyTiles3D(), duration, gridSize, range, shakeZ);
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _randrange = range;
    _shakeZ = shakeZ;
    return true;
}

ShakyTiles3D* ShakyTiles3D::clone() const { return ShakyTiles3D::create(_duration, _gridSize, _randrange, _shakeZ); }

// Progress plays no part: each update draws new offsets around the undeformed corners, so the
// tiles tremble in place instead of wandering off.
void ShakyTiles3D::update(float /*time*/) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            TileQuad coords = getUndeformedTile(pos);
            actionTiledGridShakeTile(coords, _randrange, _shakeZ);
            setDeformedTile(pos, coords);
        }
    }
}

// ShatteredTiles3D

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    return actionTiledGridFinish(new (std::nothrow) ShatteredTiles3D(), duration, gridSize, range, shatterZ);
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    // Lets the next update do the shattering.
    _once = false;
    _randrange = range;
    _shatterZ = shatterZ;
    return true;
}

ShatteredTiles3D* ShatteredTiles3D::clone() const {
    return ShatteredTiles3D::create(_duration, _gridSize, _randrange, _shatterZ);
}

void ShatteredTiles3D::update(float /*time*/) {
    // The offsets are drawn once and kept; drawing them again would turn the still, broken picture
    // into a shaking one.
    if (_once) return;
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            TileQuad coords = getUndeformedTile(pos);
            actionTiledGridShakeTile(coords, _randrange, _shatterZ);
            setDeformedTile(pos, coords);
        }
    }
    _once = true;
}

// ShuffleTiles

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    return actionTiledGridFinish(new (std::nothrow) ShuffleTiles(), duration, gridSize, seed);
}

ShuffleTiles::~ShuffleTiles() {
    delete[] _tilesOrder;
    delete[] _tiles;
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    // The arrays are made in startWithTarget, and until then update and getDelta see null and do
    // nothing.
    _tilesOrder = nullptr;
    _tiles = nullptr;
    return true;
}

// The copy carries the seed, not the order. With a fixed seed it shuffles to the same order when
// it starts.
ShuffleTiles* ShuffleTiles::clone() const { return ShuffleTiles::create(_duration, _gridSize, _seed); }

void ShuffleTiles::shuffle(unsigned int* array, unsigned int len) { actionTiledGridShuffle(array, len); }

// Distance in whole tiles from a tile to the place the shuffle gives it. On a grid 4 wide and 3
// high, tile (2, 1) has index 2 * 3 + 1 = 7; if the order holds 5 there, its place is column 5 / 3
// = 1, row 5 % 3 = 2, and the delta is (-1, 1).
Size ShuffleTiles::getDelta(const Size& pos) const {
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    // Compared before the cast: a position off the grid (or not a number)
    // has no tile.
    const float index = pos.width * _gridSize.height + pos.height;
    if (!_tilesOrder || h == 0 || !(index >= 0.0f) || index >= static_cast<float>(_tilesCount)) return Size::ZERO;
    const unsigned int idx = static_cast<unsigned int>(index);
    const unsigned int k = _tilesOrder[idx];
    const float column = static_cast<float>(k / h);
    const float row = static_cast<float>(k % h);
    return Size(static_cast<float>(static_cast<int>(column - pos.width)),
                static_cast<float>(static_cast<int>(row - pos.height)));
}

// Here t->position is an offset in tiles from pos, not a grid position.
void ShuffleTiles::placeTile(const Vec2& pos, ShuffleTilesTile* t) {
    if (!t) return;
    TileQuad coords = getUndeformedTile(pos);
    const Vec2 step = hostStep();
    // Cut to whole units: an offset of 0.5 tiles with a step of 25 gives 12, not 12.5.
    const float ox = static_cast<float>(static_cast<int>(t->position.x * step.x));
    const float oy = static_cast<float>(static_cast<int>(t->position.y * step.y));
    actionTiledGridMoveTile(coords, &Vec3::x, ox);
    actionTiledGridMoveTile(coords, &Vec3::y, oy);
    setDeformedTile(pos, coords);
}

void ShuffleTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // Without a grid host there is nothing to deform, so the generator is left untouched as well.
    if (!_gridNodeTarget) return;

    // Must come before the shuffle. srand sets the state shared by the whole program, so other
    // users of rand are affected too.
    if (_seed != actionTiledGridSeedContinue) std::srand(_seed);

    // A restarted action still owns the arrays of its previous run.
    delete[] _tilesOrder;
    delete[] _tiles;
    _tilesOrder = nullptr;
    _tiles = nullptr;
    _tilesCount = 0;

    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    const unsigned int count = w * h;
    _tilesOrder = actionTiledGridIdentityOrder(count);
    _tiles = new (std::nothrow) ShuffleTilesTile[count ? count : 1];
    // If either allocation fails, both arrays are dropped and the count stays 0, so update returns
    // early rather than using half the data.
    if (!_tilesOrder || !_tiles) {
        delete[] _tilesOrder;
        delete[] _tiles;
        _tilesOrder = nullptr;
        _tiles = nullptr;
        return;
    }
    // Set before the deltas are computed, because getDelta answers zero for an index at or above
    // this count.
    _tilesCount = count;
    shuffle(_tilesOrder, _tilesCount);

    // The records are filled column by column, the same walk as in update, which steps through
    // them with a plain pointer.
    ShuffleTilesTile* tile = _tiles;
    for (unsigned int i = 0; i < w; ++i) {
        for (unsigned int j = 0; j < h; ++j) {
            tile->position = Vec2(static_cast<float>(i), static_cast<float>(j));
            tile->startPosition = tile->position;
            tile->delta = getDelta(Size(static_cast<float>(i), static_cast<float>(j)));
            ++tile;
        }
    }
}

void ShuffleTiles::update(float time) {
    if (!_tiles) return;
    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    ShuffleTilesTile* tile = _tiles;
    for (unsigned int i = 0; i < w; ++i) {
        for (unsigned int j = 0; j < h; ++j) {
            // Replaces the grid position stored at start with the offset so far. At time 0 it is
            // zero and the tile is in place; at time 1 it is the full delta.
            tile->position = Vec2(tile->delta.width * time, tile->delta.height * time);
            placeTile(Vec2(static_cast<float>(i), static_cast<float>(j)), tile);
            ++tile;
        }
    }
}

// FadeOutTRTiles

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    return actionTiledGridFinish(new (std::nothrow) FadeOutTRTiles(), duration, gridSize);
}

FadeOutTRTiles* FadeOutTRTiles::clone() const { return FadeOutTRTiles::create(_duration, _gridSize); }

// Returns how much of a tile is left: 0 is gone, below 1 is shrunk, 1 or more is whole. On a 10 by
// 10 grid at time 0.5 the divisor is 10, so tile (2, 3) gets 0.5 to the 6th, about 0.016, while
// tile (6, 6) is above 1. The fade thus spreads from tile (0, 0) towards higher columns and rows.
float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    const float nx = _gridSize.width * time;
    const float ny = _gridSize.height * time;
    // At time 0 there is nothing to divide by, and the whole picture is shown.
    if ((nx + ny) == 0.0f) return 1.0f;
    return std::pow((pos.width + pos.height) / (nx + ny), 6.0f);
}

// Needed even for an untouched tile, since an earlier update may have shrunk it and the grid keeps
// what was last stored.
void FadeOutTRTiles::turnOnTile(const Vec2& pos) { setDeformedTile(pos, getUndeformedTile(pos)); }

void FadeOutTRTiles::turnOffTile(const Vec2& pos) { setDeformedTile(pos, TileQuad()); }

// Draws all four corners towards the tile's centre. With a step of 20 and a distance of 0.5 each
// side moves in by 5, leaving 10; a distance of 1 changes nothing.
void FadeOutTRTiles::transformTile(const Vec2& pos, float distance) {
    TileQuad coords = getUndeformedTile(pos);
    const Vec2 step = hostStep();
    const float a = (1 - distance) * (step.x * 0.5f);
    const float b = (1 - distance) * (step.y * 0.5f);

    coords.bl.x += a;
    coords.bl.y += b;
    coords.br.x -= a;
    coords.br.y += b;
    coords.tl.x += a;
    coords.tl.y -= b;
    coords.tr.x -= a;
    coords.tr.y -= b;
    setDeformedTile(pos, coords);
}

void FadeOutTRTiles::update(float time) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            const float distance = testFunc(Size(pos.x, pos.y), time);
            // The exact comparison with 0 is enough: tile (0, 0) gives a true 0 once time has
            // passed 0, and tiny positive values just shrink the tile to almost nothing.
            if (distance == 0.0f)
                turnOffTile(pos);
            else if (distance < 1.0f)
                transformTile(pos, distance);
            else
                turnOnTile(pos);
        }
    }
}

// FadeOutBLTiles

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    return actionTiledGridFinish(new (std::nothrow) FadeOutBLTiles(), duration, gridSize);
}

FadeOutBLTiles* FadeOutBLTiles::clone() const { return FadeOutBLTiles::create(_duration, _gridSize); }

// Reverses the ratio, so the tiles with the highest column and row go first. On a 10 by 10 grid at
// time 0.5, n is 10: tile (9, 9) gets (10 / 18) to the 6th, about 0.03, while tile (2, 3) gets 64
// and stays whole.
float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    const float m = pos.width + pos.height;
    // Tile (0, 0) would divide by zero, so it counts as whole.
    if (m == 0.0f) return 1.0f;
    const float n = (1.0f - time) * _gridSize.height + (1.0f - time) * _gridSize.width;
    return std::pow(n / m, 6.0f);
}

// FadeOutUpTiles

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    return actionTiledGridFinish(new (std::nothrow) FadeOutUpTiles(), duration, gridSize);
}

FadeOutUpTiles* FadeOutUpTiles::clone() const { return FadeOutUpTiles::create(_duration, _gridSize); }

// Depends on the row alone, so a row fades as one, beginning with row 0. With 10 rows at time 0.5,
// row 4 gets 0.8 to the 6th, about 0.26, and rows from 5 up are whole.
float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    const float n = _gridSize.height * time;
    if (n == 0.0f) return 1.0f;
    return std::pow(pos.height / n, 6.0f);
}

// Changes y alone: the tile closes to a flat strip at mid height and keeps its full width, so a
// row shrinks without gaps between its tiles.
void FadeOutUpTiles::transformTile(const Vec2& pos, float distance) {
    TileQuad coords = getUndeformedTile(pos);
    const Vec2 step = hostStep();
    const float b = (1 - distance) * (step.y * 0.5f);
    coords.bl.y += b;
    coords.br.y += b;
    coords.tl.y -= b;
    coords.tr.y -= b;
    setDeformedTile(pos, coords);
}

// FadeOutDownTiles

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    return actionTiledGridFinish(new (std::nothrow) FadeOutDownTiles(), duration, gridSize);
}

FadeOutDownTiles* FadeOutDownTiles::clone() const { return FadeOutDownTiles::create(_duration, _gridSize); }

float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    const float n = (1.0f - time) * _gridSize.height;
    // Row 0 uses 0.1 as its divisor to avoid dividing by zero. With 10 rows it stays whole until n
    // falls below 0.1, at a time of about 0.99; at time 1 n is 0 and each row yields 0.
    return std::pow(n / (pos.height > 0.0f ? pos.height : 0.1f), 6.0f);
}

// TurnOffTiles

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) { return create(duration, gridSize, 0); }

// A seed of 0, which the shorter create passes, is a seed like others: it gives the same order at
// each start.
TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    return actionTiledGridFinish(new (std::nothrow) TurnOffTiles(), duration, gridSize, seed);
}

TurnOffTiles::~TurnOffTiles() { delete[] _tilesOrder; }

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _seed = seed;
    _tilesOrder = nullptr;
    return true;
}

TurnOffTiles* TurnOffTiles::clone() const { return TurnOffTiles::create(_duration, _gridSize, _seed); }

void TurnOffTiles::shuffle(unsigned int* array, unsigned int len) { actionTiledGridShuffle(array, len); }

void TurnOffTiles::turnOnTile(const Vec2& pos) { setDeformedTile(pos, getUndeformedTile(pos)); }

void TurnOffTiles::turnOffTile(const Vec2& pos) { setDeformedTile(pos, TileQuad()); }

void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    if (!_gridNodeTarget) return;

    if (_seed != actionTiledGridSeedContinue) std::srand(_seed);

    delete[] _tilesOrder;
    // Cleared before the allocation, so a failure leaves a count of 0 and a null order, which
    // update checks.
    _tilesCount = 0;
    const unsigned int count = static_cast<unsigned int>(_gridSize.width) * static_cast<unsigned int>(_gridSize.height);
    _tilesOrder = actionTiledGridIdentityOrder(count);
    if (!_tilesOrder) return;
    _tilesCount = count;
    shuffle(_tilesOrder, _tilesCount);
}

void TurnOffTiles::update(float time) {
    // The count is width times height, so a count above 0 also guarantees that h is not 0 in the
    // divisions below.
    if (_tilesCount == 0 || !_tilesOrder) return;
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    // Number of tiles switched off so far, rounded down: 12 tiles at time 0.3 give 3.
    const unsigned int l = static_cast<unsigned int>(static_cast<float>(_tilesCount) * time);
    for (unsigned int i = 0; i < _tilesCount; ++i) {
        const unsigned int t = _tilesOrder[i];
        const Vec2 tilePos(static_cast<float>(t / h), static_cast<float>(t % h));
        // Tiles past the limit are restored at each update, so progress that runs backwards brings
        // tiles back.
        if (i < l)
            turnOffTile(tilePos);
        else
            turnOnTile(tilePos);
    }
}

// WavesTiles3D

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return actionTiledGridFinish(new (std::nothrow) WavesTiles3D(), duration, gridSize, waves, amplitude);
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    // An extra factor on the height in update; 1 leaves the amplitude as given.
    _amplitudeRate = 1.0f;
    return true;
}

WavesTiles3D* WavesTiles3D::clone() const { return WavesTiles3D::create(_duration, _gridSize, _waves, _amplitude); }

void WavesTiles3D::update(float time) {
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    // A full turn per wave, so with a whole number of waves the phase at time 1 matches the one at
    // time 0. With 2 waves at time 0.25 it is pi.
    const float phase = actionTiledGridPi * time * static_cast<float>(_waves) * 2;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            TileQuad coords = getUndeformedTile(pos);
            // The undeformed bottom left corner shifts the phase, by 1 radian per 100 units of x +
            // y, which makes the wave run diagonally. One z for all four corners keeps the tile
            // flat, so neighbours separate in depth instead of bending.
            const float z = std::sin(phase + (coords.bl.y + coords.bl.x) * 0.01f) * _amplitude * _amplitudeRate;
            coords.bl.z = z;
            coords.br.z = z;
            coords.tl.z = z;
            coords.tr.z = z;
            setDeformedTile(pos, coords);
        }
    }
}

// JumpTiles3D

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    return actionTiledGridFinish(new (std::nothrow) JumpTiles3D(), duration, gridSize, numberOfJumps, amplitude);
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps,
                                   float amplitude) {
    if (!GridAction::initWithDuration(duration, gridSize)) return false;
    _jumps = numberOfJumps;
    _amplitude = amplitude;
    _amplitudeRate = 1.0f;
    return true;
}

JumpTiles3D* JumpTiles3D::clone() const { return JumpTiles3D::create(_duration, _gridSize, _jumps, _amplitude); }

void JumpTiles3D::update(float time) {
    const float jumps = static_cast<float>(_jumps);
    const float sinz = std::sin(actionTiledGridPi * time * jumps * 2) * _amplitude * _amplitudeRate;
    // Half a turn ahead of sinz, which makes it the opposite value. With 2 jumps at time 0.125,
    // sinz is the full amplitude and sinz2 its negative.
    const float sinz2 = std::sin(actionTiledGridPi * (time * jumps * 2 + 1)) * _amplitude * _amplitudeRate;
    const int w = static_cast<int>(_gridSize.width);
    const int h = static_cast<int>(_gridSize.height);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const Vec2 pos(static_cast<float>(i), static_cast<float>(j));
            TileQuad coords = getUndeformedTile(pos);
            // A chessboard pattern: tiles sharing an edge differ in the parity of i + j and so
            // move in opposite directions.
            const float dz = ((i + j) % 2 == 0) ? sinz : sinz2;
            actionTiledGridMoveTile(coords, &Vec3::z, dz);
            setDeformedTile(pos, coords);
        }
    }
}

// SplitRows

SplitRows* SplitRows::create(float duration, unsigned int rows) {
    return actionTiledGridFinish(new (std::nothrow) SplitRows(), duration, rows);
}

bool SplitRows::initWithDuration(float duration, unsigned int rows) {
    _rows = rows;
    // One column with a tile per row, so each tile spans the width of the grid.
    return GridAction::initWithDuration(duration, Size(1, static_cast<float>(rows)));
}

SplitRows* SplitRows::clone() const { return SplitRows::create(_duration, _rows); }

void SplitRows::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // Fetched at each start, so the distance follows the window size of that moment.
    _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitRows::update(float time) {
    const unsigned int h = static_cast<unsigned int>(_gridSize.height);
    for (unsigned int j = 0; j < h; ++j) {
        const Vec2 pos(0.0f, static_cast<float>(j));
        TileQuad coords = getUndeformedTile(pos);
        const float direction = (j % 2 == 0) ? -1.0f : 1.0f;
        // Even rows go towards negative x and odd rows towards positive x. With a window 960 wide,
        // time 0.5 shifts them by -480 and 480, and time 1 by the full width.
        const float dx = direction * _winSize.width * time;
        actionTiledGridMoveTile(coords, &Vec3::x, dx);
        setDeformedTile(pos, coords);
    }
}

// SplitCols

SplitCols* SplitCols::create(float duration, unsigned int cols) {
    return actionTiledGridFinish(new (std::nothrow) SplitCols(), duration, cols);
}

bool SplitCols::initWithDuration(float duration, unsigned int cols) {
    _cols = cols;
    // One row with a tile per column, the counterpart of the SplitRows grid.
    return GridAction::initWithDuration(duration, Size(static_cast<float>(cols), 1));
}

SplitCols* SplitCols::clone() const { return SplitCols::create(_duration, _cols); }

void SplitCols::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Director::getInstance()->getWinSizeInPixels();
}

void SplitCols::update(float time) {
    const unsigned int w = static_cast<unsigned int>(_gridSize.width);
    for (unsigned int i = 0; i < w; ++i) {
        const Vec2 pos(static_cast<float>(i), 0.0f);
        TileQuad coords = getUndeformedTile(pos);
        const float direction = (i % 2 == 0) ? -1.0f : 1.0f;
        // Even columns go towards negative y and odd ones towards positive y, reaching a full
        // window height at time 1.
        const float dy = direction * _winSize.height * time;
        actionTiledGridMoveTile(coords, &Vec3::y, dy);
        setDeformedTile(pos, coords);
    }
}

}  // namespace mosaic
