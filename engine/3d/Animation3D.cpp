/*
 * Loads skeletal animations from bundles, turns their key lists into per-bone curves and keeps the
 * results in a process-wide cache. A create call first asks the cache; on a miss, initWithFile
 * reads the bundle, init builds the curves, and the finished animation adds itself to the cache.
 * Ownership runs downwards: the cache retains animations, an animation owns its Curve structs, and
 * each Curve holds one reference to each of its tracks.
 */
#include "engine/3d/Animation3D.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/3d/Bundle3D.h"
#include "engine/foundation/ReleaseCaches.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

// Null until the first getInstance call and again after destroyInstance.
Animation3DCache* gAnimationCache = nullptr;

// Flattens keys into the two parallel arrays that create expects: two keys of three components
// give 2 times and 6 values. The local vectors may go out of scope because create copies them. The
// curve comes back autoreleased, so the caller has to retain it to keep it.
template <typename Curve, typename Key, typename Fill>
Curve* makeCurve(const std::vector<Key>& keys, int components, Fill fill) {
    std::vector<float> times;
    std::vector<float> values;
    times.reserve(keys.size());
    values.reserve(keys.size() * components);
    for (const Key& key : keys) {
        times.push_back(key.time);
        fill(key, values);
    }
    return Curve::create(times.data(), values.data(), static_cast<int>(keys.size()));
}

}  // namespace

// Gives back the references taken in Animation3D::init; a track without keys stayed null and has
// none to give back.
Animation3D::Curve::~Curve() {
    if (translation) translation->release();
    if (rotation) rotation->release();
    if (scale) scale->release();
}

// Curve structs are not reference counted, so any pointer obtained from getBoneCurveByName or
// getBoneCurves dies with the animation.
Animation3D::~Animation3D() {
    for (auto& entry : _boneCurves) delete entry.second;
}

Animation3D* Animation3D::create(const std::string& filename, const std::string& animationName) {
    const std::string key = FileUtils::getInstance()->fullPathForFilename(filename) + "#" + animationName;
    if (Animation3D* cached = Animation3DCache::getInstance()->getAnimation(key)) return cached;
    return initAutoreleased(new (std::nothrow) Animation3D(), [&](Animation3D& made) {
        return made.initWithFile(filename, animationName);
    });
}

bool Animation3D::initWithFile(const std::string& filename, const std::string& animationName) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForLoading(filename);
    // The custom deleter hands the bundle back through destroyBundle on every return path,
    // including the failures below.
    std::unique_ptr<Bundle3D, void (*)(Bundle3D*)> bundle(Bundle3D::createBundle(), &Bundle3D::destroyBundle);
    if (!bundle) return false;
    Animation3DData data;
    // Short-circuiting keeps loadAnimationData from running on a bundle that failed to load. A
    // failure here returns before addAnimation, so a broken file is never cached.
    if (!bundle->load(fullPath) || !bundle->loadAnimationData(animationName, &data)) return false;
    init(data);
    // The cache takes its own reference, which keeps the animation alive after the caller's
    // autoreleased one is gone.
    Animation3DCache::getInstance()->addAnimation(fullPath + "#" + animationName, this);
    return true;
}

bool Animation3D::init(const Animation3DData& data) {
    _duration = data.duration;
    auto curveOf = [this](const std::string& bone) -> Curve* {
        // Indexing inserts a null entry for a new bone, and the reference lets the new Curve be
        // stored in that same slot. The three loops below therefore share one Curve per bone,
        // whichever of them meets the name first.
        Curve*& curve = _boneCurves[bone];
        if (curve == nullptr) curve = new Curve();
        return curve;
    };
    for (const auto& entry : data.translationKeys) {
        Curve* curve = curveOf(entry.first);
        // The Curve is made before this check, so a bone with an empty key list still has an
        // entry, only with a null track. Code that looks up a bone must test each track as well as
        // the Curve.
        if (entry.second.empty()) continue;
        curve->translation = makeCurve<Curve::AnimationCurveVec3>(
            entry.second, 3, [](const Animation3DData::Vec3Key& k, std::vector<float>& v) {
                v.insert(v.end(), {k.value.x, k.value.y, k.value.z});
            });
        // The curve is autoreleased; without this retain it would be freed while the bone still
        // points to it.
        if (curve->translation) curve->translation->retain();
    }
    for (const auto& entry : data.rotationKeys) {
        Curve* curve = curveOf(entry.first);
        if (entry.second.empty()) continue;
        curve->rotation = makeCurve<Curve::AnimationCurveQuat>(
            entry.second, 4, [](const Animation3DData::QuatKey& k, std::vector<float>& v) {
                // The order x, y, z, w must match the order in which AnimationCurve::slerpInto
                // reads the four floats.
                v.insert(v.end(), {k.value.x, k.value.y, k.value.z, k.value.w});
            });
        if (curve->rotation) curve->rotation->retain();
    }
    for (const auto& entry : data.scaleKeys) {
        Curve* curve = curveOf(entry.first);
        if (entry.second.empty()) continue;
        curve->scale = makeCurve<Curve::AnimationCurveVec3>(
            entry.second, 3, [](const Animation3DData::Vec3Key& k, std::vector<float>& v) {
                v.insert(v.end(), {k.value.x, k.value.y, k.value.z});
            });
        if (curve->scale) curve->scale->retain();
    }
    return true;
}

Animation3D::Curve* Animation3D::getBoneCurveByName(const std::string& name) const {
    const auto found = _boneCurves.find(name);
    return found == _boneCurves.end() ? nullptr : found->second;
}

Animation3DCache* Animation3DCache::getInstance() {
    if (gAnimationCache == nullptr) {
        gAnimationCache = new Animation3DCache();
        ReleaseCaches::add(
            {"3D animations", [] { destroyInstance(); },
             [] { return gAnimationCache ? gAnimationCache->_animations.size() : size_t(0); }, 0});
    }
    return gAnimationCache;
}

void Animation3DCache::destroyInstance() {
    delete gAnimationCache;
    // Clearing the pointer lets the next getInstance build a fresh cache instead of returning a
    // deleted one.
    gAnimationCache = nullptr;
}

Animation3DCache::~Animation3DCache() { removeAllAnimations(); }

// Hands out the cached pointer without an extra reference; a caller that keeps it past
// removeAllAnimations must retain it.
Animation3D* Animation3DCache::getAnimation(const std::string& key) {
    const auto found = _animations.find(key);
    return found == _animations.end() ? nullptr : found->second;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation) {
    // The first animation under a key wins. Checking before the retain keeps the count balanced,
    // since removeAllAnimations releases each entry once.
    if (animation == nullptr || _animations.count(key) != 0) return;
    animation->retain();
    _animations[key] = animation;
}

void Animation3DCache::removeAllAnimations() {
    // Drops only the cache's reference: an animation retained elsewhere survives, but is no longer
    // found by key.
    for (auto& entry : _animations) entry.second->release();
    _animations.clear();
}

}  // namespace mosaic
