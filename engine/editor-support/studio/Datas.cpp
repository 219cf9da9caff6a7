/*
 * Creates, fills, copies and subtracts the armature records. The create() functions hand out
 * autoreleased records, so whoever keeps one must retain it. A record's name has to be filled in
 * before it is added to a parent that finds children by name, because the parent takes the key at
 * the moment of adding. Copying is layered: a derived record copies the base fields first, then
 * its own if the source turns out to be of its type. Subtracting leaves the difference of two
 * records in the record it is called on.
 */
#include "engine/editor-support/studio/Datas.h"

#include <cstring>
#include <new>

namespace mosaic {
namespace studio {

namespace {

// Kept in double: the wrap tests and the tweenRotate product in subtract() are computed in double
// and narrowed to float only when stored.
constexpr double kDatasPi = 3.14159265358979323846;
// Single-precision 2π: the wrap the tweens have always used.
constexpr float kTwoPiF = 6.2831855f;

template <typename T>
T* createAutoreleased() {
    // The nothrow form turns a failed allocation into null, so the caller has to test the result
    // rather than catch an exception.
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    object->autorelease();
    return object;
}

}  // namespace

BaseData* BaseData::create() { return createAutoreleased<BaseData>(); }

// A null source leaves the record unchanged, which lets FrameData::copy() pass its argument on
// untested.
void BaseData::copy(const BaseData* node) {
    if (!node) return;
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    skewX = node->skewX;
    skewY = node->skewY;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    tweenRotate = node->tweenRotate;
    isUseColorInfo = node->isUseColorInfo;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

// Sets the position, scale, skew and colour differences; zOrder and tweenRotate keep the values
// they had. With limit set, each skew difference takes the shorter way round.
void BaseData::subtract(BaseData* from, BaseData* to, bool limit) {
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    // One record of the three using colour is enough to compute the differences, and the flag then
    // stays on here for later calls. Otherwise the channels become 0, not the default 255, since
    // these are differences. With to->a at 2147483647 and from->a at -1, the double result
    // 2147483648 saturates to 2147483647.
    if (isUseColorInfo || from->isUseColorInfo || to->isUseColorInfo) {
        // File values are not bounded: the differences must not overflow.
        a = truncateToInt(double(to->a) - from->a);
        r = truncateToInt(double(to->r) - from->r);
        g = truncateToInt(double(to->g) - from->g);
        b = truncateToInt(double(to->b) - from->b);
        isUseColorInfo = true;
    } else {
        a = r = g = b = 0;
        isUseColorInfo = false;
    }

    if (limit) {
        // Shifts by one full turn: 3.5 becomes about -2.78, and -3.5 about 2.78. A single shift
        // reaches the range -π..π only while the difference lies within 3π of zero.
        if (skewX > kDatasPi) skewX -= kTwoPiF;
        if (skewX < -kDatasPi) skewX += kTwoPiF;
        if (skewY > kDatasPi) skewY -= kTwoPiF;
        if (skewY < -kDatasPi) skewY += kTwoPiF;
    }

    // Whole extra turns come after the wrap, which would otherwise take them out again. With
    // tweenRotate 1, a skewX difference of 0.5 becomes about 6.78 and a skewY difference of -0.5
    // about -6.78; the signs are opposite because equal and opposite skews make a rotation.
    if (to->tweenRotate != 0.0f) {
        skewX = static_cast<float>(skewX + to->tweenRotate * kDatasPi * 2.0);
        skewY = static_cast<float>(skewY - to->tweenRotate * kDatasPi * 2.0);
    }
}

void BaseData::setColor(const Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

Color4B BaseData::getColor() {
    return Color4B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                   static_cast<uint8_t>(a));
}

DisplayData* DisplayData::create() { return createAutoreleased<DisplayData>(); }

// The type is copied too and replaces the one the constructor of a derived record has set.
void DisplayData::copy(DisplayData* displayData) {
    if (!displayData) return;
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

SpriteDisplayData* SpriteDisplayData::create() { return createAutoreleased<SpriteDisplayData>(); }

void SpriteDisplayData::copy(DisplayData* displayData) {
    DisplayData::copy(displayData);
    // A source that is null or not a sprite record fails the cast, and skinData then keeps its
    // current values.
    if (auto* sprite = dynamic_cast<SpriteDisplayData*>(displayData)) skinData.copy(&sprite->skinData);
}

ArmatureDisplayData* ArmatureDisplayData::create() { return createAutoreleased<ArmatureDisplayData>(); }
ParticleDisplayData* ParticleDisplayData::create() { return createAutoreleased<ParticleDisplayData>(); }

BoneData* BoneData::create() {
    BoneData* data = new (std::nothrow) BoneData();
    return initAutoreleased(data, [](BoneData& d) { return d.init(); });
}

void BoneData::addDisplayData(DisplayData* displayData) { displayDataList.pushBack(displayData); }

// Gives null outside the list: with three entries, 0 to 2 are valid while -1 and 3 give null.
DisplayData* BoneData::getDisplayData(int index) {
    if (index < 0 || static_cast<size_t>(index) >= displayDataList.size()) return nullptr;
    return displayDataList.at(static_cast<size_t>(index));
}

ArmatureData* ArmatureData::create() {
    ArmatureData* data = new (std::nothrow) ArmatureData();
    return initAutoreleased(data, [](ArmatureData& d) { return d.init(); });
}

void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData) return;
    // The key is the name at this moment; renaming the bone data later does not move its entry.
    boneDataDic.insert(boneData->name, boneData);
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) { return boneDataDic.at(boneName); }

FrameData* FrameData::create() { return createAutoreleased<FrameData>(); }

// The record owns the easing array, so copies must duplicate it, as copy() does, and not share the
// pointer.
FrameData::~FrameData() { delete[] easingParams; }

// Replaces the array with a private copy of params. The old array is freed before params is read,
// so params must not point into this record's own easingParams.
void FrameData::setEasingParams(const float* params, int count) {
    delete[] easingParams;
    easingParams = nullptr;
    easingParamNumber = 0;
    // Pointer and count are already cleared here, so an empty input or a failed allocation leaves
    // a consistent "no parameters" state.
    if (count <= 0 || !params) return;
    easingParams = new (std::nothrow) float[static_cast<size_t>(count)];
    if (!easingParams) return;
    std::memcpy(easingParams, params, sizeof(float) * static_cast<size_t>(count));
    easingParamNumber = count;
}

// Accepts any BaseData; a source that is not a FrameData supplies only the transform and colour.
// frameID and the event, movement and sound strings are not copied.
void FrameData::copy(const BaseData* baseData) {
    BaseData::copy(baseData);
    const auto* frameData = dynamic_cast<const FrameData*>(baseData);
    // Copying onto itself has to stop here: setEasingParams() would free the array it is about to
    // read.
    if (!frameData || frameData == this) return;
    duration = frameData->duration;
    displayIndex = frameData->displayIndex;
    tweenEasing = frameData->tweenEasing;
    setEasingParams(frameData->easingParams, frameData->easingParamNumber);
    blendFunc = frameData->blendFunc;
    isTween = frameData->isTween;
}

MovementBoneData* MovementBoneData::create() {
    MovementBoneData* data = new (std::nothrow) MovementBoneData();
    return initAutoreleased(data, [](MovementBoneData& d) { return d.init(); });
}

void MovementBoneData::addFrameData(FrameData* frameData) { frameList.pushBack(frameData); }

FrameData* MovementBoneData::getFrameData(int index) {
    if (index < 0 || static_cast<size_t>(index) >= frameList.size()) return nullptr;
    return frameList.at(static_cast<size_t>(index));
}

MovementData* MovementData::create() { return createAutoreleased<MovementData>(); }

void MovementData::addMovementBoneData(MovementBoneData* movBoneData) {
    if (!movBoneData) return;
    movBoneDataDic.insert(movBoneData->name, movBoneData);
}

MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) {
    return movBoneDataDic.at(boneName);
}

AnimationData* AnimationData::create() { return createAutoreleased<AnimationData>(); }

void AnimationData::addMovement(MovementData* movData) {
    if (!movData) return;
    movementDataDic.insert(movData->name, movData);
    // Remembers the order of adding, which a lookup by name cannot give back.
    movementNames.push_back(movData->name);
}

MovementData* AnimationData::getMovement(const std::string& movementName) {
    return movementDataDic.at(movementName);
}

ContourData* ContourData::create() {
    ContourData* data = new (std::nothrow) ContourData();
    return initAutoreleased(data, [](ContourData& d) { return d.init(); });
}

void ContourData::addVertex(const Vec2& vertex) { vertexList.push_back(vertex); }

TextureData* TextureData::create() {
    TextureData* data = new (std::nothrow) TextureData();
    return initAutoreleased(data, [](TextureData& d) { return d.init(); });
}

void TextureData::addContourData(ContourData* contourData) { contourDataList.pushBack(contourData); }

ContourData* TextureData::getContourData(int index) {
    if (index < 0 || static_cast<size_t>(index) >= contourDataList.size()) return nullptr;
    return contourDataList.at(static_cast<size_t>(index));
}

}  // namespace studio
}  // namespace mosaic
