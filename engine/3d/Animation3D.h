#pragma once

#include <string>
#include <unordered_map>

#include "engine/3d/AnimationCurve.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/foundation/Ref.h"

namespace mosaic {

// One loaded skeletal animation: per bone up to three curves and the length.
class Animation3D : public Ref {
public:
    struct Curve {
        using AnimationCurveVec3 = AnimationCurve<3>;
        using AnimationCurveQuat = AnimationCurve<4>;
        AnimationCurveVec3* translation = nullptr;
        AnimationCurveQuat* rotation = nullptr;
        AnimationCurveVec3* scale = nullptr;

        Curve() = default;
        Curve(const Curve&) = delete;
        Curve& operator=(const Curve&) = delete;
        ~Curve();
    };

    // The cached animation for the file and name, else a newly loaded one;
    // null when the file holds no such animation.
    static Animation3D* create(const std::string& filename, const std::string& animationName = "");

    bool initWithFile(const std::string& filename, const std::string& animationName);
    bool init(const Animation3DData& data);

    Curve* getBoneCurveByName(const std::string& name) const;
    float getDuration() const { return _duration; }
    const std::unordered_map<std::string, Curve*>& getBoneCurves() const { return _boneCurves; }

    Animation3D() = default;
    ~Animation3D() override;

protected:
    std::unordered_map<std::string, Curve*> _boneCurves;
    float _duration = 0.0f;
};

// Every animation loaded, keyed by full path + "#" + animation name; entries
// live until destroyInstance or removeAllAnimations.
class Animation3DCache {
public:
    static Animation3DCache* getInstance();
    static void destroyInstance();

    Animation3D* getAnimation(const std::string& key);
    void addAnimation(const std::string& key, Animation3D* animation);
    // For tests and context loss: the cache otherwise keeps every entry.
    void removeAllAnimations();

private:
    Animation3DCache() = default;
    ~Animation3DCache();
    std::unordered_map<std::string, Animation3D*> _animations;
};

}  // namespace mosaic
