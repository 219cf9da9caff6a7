#pragma once

#include <string>
#include <vector>

#include "engine/actions/TweenFunction.h"
#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/NumberCast.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vector.h"

// The armature records: plain reference-counted data the armature readers
// build and the armature runtime plays. Positions in points (y up), skews in
// radians, colour channels 0..255, durations in frames.
namespace mosaic {
namespace studio {

// Truncates towards zero, saturating at the ends of int (NaN gives 0): file
// values must not reach an undefined float-to-int conversion.
inline int truncateToInt(double value) { return saturatingCast<int>(value); }

enum DisplayType { SPRITE = 0, ARMATURE = 1, PARTICLE = 2, NONE = 3 };

// The transform and colour of a bone or key frame.
class BaseData : public Ref {
public:
    static BaseData* create();
    BaseData() = default;
    ~BaseData() override = default;

    virtual void copy(const BaseData* node);
    // Makes this record to - from (the "between" record of a tween).
    virtual void subtract(BaseData* from, BaseData* to, bool limit);
    virtual void setColor(const Color4B& color);
    virtual Color4B getColor();

    float x = 0.0f;
    float y = 0.0f;
    int zOrder = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float tweenRotate = 0.0f;
    bool isUseColorInfo = false;
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

class DisplayData : public Ref {
public:
    static DisplayData* create();
    DisplayData() = default;
    ~DisplayData() override = default;

    virtual void copy(DisplayData* displayData);

    int displayType = NONE;
    std::string displayName;
};

class SpriteDisplayData : public DisplayData {
public:
    static SpriteDisplayData* create();
    SpriteDisplayData() { displayType = SPRITE; }
    void copy(DisplayData* displayData) override;

    // The sprite's own transform inside its bone.
    BaseData skinData;
};

class ArmatureDisplayData : public DisplayData {
public:
    static ArmatureDisplayData* create();
    ArmatureDisplayData() { displayType = ARMATURE; }
};

class ParticleDisplayData : public DisplayData {
public:
    static ParticleDisplayData* create();
    ParticleDisplayData() { displayType = PARTICLE; }
};

// The rest state of one bone.
class BoneData : public BaseData {
public:
    static BoneData* create();
    virtual bool init() { return true; }
    void addDisplayData(DisplayData* displayData);
    DisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    Vector<DisplayData*> displayDataList;
    AffineTransform boneDataTransform = AffineTransform::IDENTITY;
};

class ArmatureData : public Ref {
public:
    static ArmatureData* create();
    bool init() { return true; }
    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& boneName);

    std::string name;
    Map<std::string, BoneData*> boneDataDic;
    float dataVersion = 0.1f;
};

// One key frame of one bone in one movement.
class FrameData : public BaseData {
public:
    static FrameData* create();
    FrameData() = default;
    ~FrameData() override;

    void copy(const BaseData* baseData) override;
    // The easing parameters as a count and a pointer (null when none).
    void setEasingParams(const float* params, int count);

    int frameID = 0;
    int duration = 1;
    easing::TweenType tweenEasing = easing::LINEAR;
    int easingParamNumber = 0;
    float* easingParams = nullptr;
    bool isTween = true;
    int displayIndex = 0;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string strEvent;
    std::string strMovement;
    std::string strSound;
    std::string strSoundEffect;
};

// The track of one bone in one movement.
class MovementBoneData : public Ref {
public:
    static MovementBoneData* create();
    ~MovementBoneData() override = default;
    virtual bool init() { return true; }
    void addFrameData(FrameData* frameData);
    // Null for an index outside the track.
    FrameData* getFrameData(int index);

    float delay = 0.0f;
    float scale = 1.0f;
    float duration = 0.0f;
    std::string name;
    Vector<FrameData*> frameList;
};

class MovementData : public Ref {
public:
    static MovementData* create();
    void addMovementBoneData(MovementBoneData* movBoneData);
    MovementBoneData* getMovementBoneData(const std::string& boneName);

    std::string name;
    int duration = 0;
    float scale = 1.0f;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    easing::TweenType tweenEasing = easing::LINEAR;
    Map<std::string, MovementBoneData*> movBoneDataDic;
};

class AnimationData : public Ref {
public:
    static AnimationData* create();
    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName);
    ssize_t getMovementCount() const { return static_cast<ssize_t>(movementDataDic.size()); }

    std::string name;
    Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
};

// One collision polygon.
class ContourData : public Ref {
public:
    static ContourData* create();
    ~ContourData() override = default;
    virtual bool init() { return true; }
    virtual void addVertex(const Vec2& vertex);

    std::vector<Vec2> vertexList;
};

// One image of a sprite display.
class TextureData : public Ref {
public:
    static TextureData* create();
    ~TextureData() override = default;
    virtual bool init() { return true; }
    void addContourData(ContourData* contourData);
    // Null for an index outside the list.
    ContourData* getContourData(int index);

    float height = 0.0f;
    float width = 0.0f;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    Vector<ContourData*> contourDataList;
};

}  // namespace studio
}  // namespace mosaic
