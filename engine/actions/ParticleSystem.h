#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Color.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vec2.h"
#include "engine/scene/Node.h"
#include "engine/scene/Protocols.h"

namespace mosaic {

class ParticleBatchNode;
class Texture2D;

// The particles of one system as a structure of arrays: every pass of the
// simulation walks one property over all particles in contiguous memory.
// The live particles are entries 0 .. count - 1 of their system.
class ParticleData {
public:
    ParticleData() = default;
    ~ParticleData() { release(); }
    ParticleData(const ParticleData&) = delete;
    ParticleData& operator=(const ParticleData&) = delete;

    // Allocates every array for count entries (not initialised); false, with
    // nothing held, when any allocation fails.
    bool init(int count);
    // Frees every array; safe to call twice.
    void release();
    // Copies entry p2 into entry p1 in every array.
    void copyParticle(int p1, int p2);
    int getMaxCount() const { return maxCount; }
    // Exchanges the arrays (and counts) of the two.
    void swap(ParticleData& other);
    // Copies the first count entries of every array of other.
    void copyFrom(const ParticleData& other, int count);

    float* posX = nullptr;
    float* posY = nullptr;
    float* startPosX = nullptr;
    float* startPosY = nullptr;

    float* colorR = nullptr;
    float* colorG = nullptr;
    float* colorB = nullptr;
    float* colorA = nullptr;

    float* deltaColorR = nullptr;
    float* deltaColorG = nullptr;
    float* deltaColorB = nullptr;
    float* deltaColorA = nullptr;

    float* size = nullptr;
    float* deltaSize = nullptr;
    float* rotation = nullptr;
    float* deltaRotation = nullptr;
    float* timeToLive = nullptr;

    // Gravity mode.
    float* modeA_dirX = nullptr;
    float* modeA_dirY = nullptr;
    float* modeA_radialAccel = nullptr;
    float* modeA_tangentialAccel = nullptr;

    // Radius mode.
    float* modeB_angle = nullptr;
    float* modeB_degreesPerSecond = nullptr;  // radians per second, despite the name
    float* modeB_radius = nullptr;
    float* modeB_deltaRadius = nullptr;

    int maxCount = 0;
};

// A node that emits and simulates 2D particles. How they are drawn is left
// to subclasses (ParticleSystemQuad).
class ParticleSystem : public Node, public TextureProtocol, public PlayableProtocol {
public:
    enum class Mode {
        GRAVITY = 0,
        RADIUS = 1,
    };

    enum class PositionType {
        // Particles stay where they were emitted in world space.
        WORLD = 0,
        // Particles stay where they were emitted in the parent's space.
        PARENT = 1,
        // Particles move with the emitter.
        EMITTER = 2,
    };

    // endSize and endRadius value meaning "the same as at the start".
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // duration value meaning "emit forever".
    static constexpr float DURATION_INFINITY = -1.0f;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    ~ParticleSystem() override;

    bool init() override;
    virtual bool initWithTotalParticles(int numberOfParticles);
    // Loads a particle property list (see ParticleSystemPlist.cpp).
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

    // Adds up to count particles, as many as there are free slots.
    void addParticles(int count);

    void stopSystem();
    void resetSystem();
    bool isFull() const;

    virtual void updateParticleQuads() {}
    virtual void postStep() {}
    virtual void updateWithNoTime();
    void update(float dt) override;

    void onEnter() override;
    void onExit() override;

    // PlayableProtocol
    void start() override { resetSystem(); }
    void stop() override { stopSystem(); }

    // TextureProtocol
    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);

    void setOpacityModifyRGB(bool value) override { _opacityModifyRGB = value; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    ParticleBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(ParticleBatchNode* batchNode);
    int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int index) { _atlasIndex = index; }

    int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int totalParticles);

    int getParticleCount() const { return _particleCount; }
    bool isActive() const { return _isActive; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { _isAutoRemoveOnFinish = value; }
    const std::string& getResourceFile() const { return _plistFile; }
    const std::string& getConfigName() const { return _configName; }
    float getElapsed() const { return _elapsed; }
    float getEmitCounter() const { return _emitCounter; }
    int getAllocatedParticles() const { return _allocatedParticles; }
    const ParticleData& getParticleData() const { return _particleData; }
    ParticleData& getParticleData() { return _particleData; }

    // Gravity mode.
    const Vec2& getGravity() const { return _modeA.gravity; }
    void setGravity(const Vec2& g) { _modeA.gravity = g; }
    float getSpeed() const { return _modeA.speed; }
    void setSpeed(float v) { _modeA.speed = v; }
    float getSpeedVar() const { return _modeA.speedVar; }
    void setSpeedVar(float v) { _modeA.speedVar = v; }
    float getTangentialAccel() const { return _modeA.tangentialAccel; }
    void setTangentialAccel(float v) { _modeA.tangentialAccel = v; }
    float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float v) { _modeA.tangentialAccelVar = v; }
    float getRadialAccel() const { return _modeA.radialAccel; }
    void setRadialAccel(float v) { _modeA.radialAccel = v; }
    float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    void setRadialAccelVar(float v) { _modeA.radialAccelVar = v; }
    bool getRotationIsDir() const { return _modeA.rotationIsDir; }
    void setRotationIsDir(bool v) { _modeA.rotationIsDir = v; }

    // Radius mode.
    float getStartRadius() const { return _modeB.startRadius; }
    void setStartRadius(float v) { _modeB.startRadius = v; }
    float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    void setStartRadiusVar(float v) { _modeB.startRadiusVar = v; }
    float getEndRadius() const { return _modeB.endRadius; }
    void setEndRadius(float v) { _modeB.endRadius = v; }
    float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    void setEndRadiusVar(float v) { _modeB.endRadiusVar = v; }
    float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    void setRotatePerSecond(float v) { _modeB.rotatePerSecond = v; }
    float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { _modeB.rotatePerSecondVar = v; }

    float getDuration() const { return _duration; }
    void setDuration(float v) { _duration = v; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setSourcePosition(const Vec2& v) { _sourcePosition = v; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& v) { _posVar = v; }
    float getLife() const { return _life; }
    void setLife(float v) { _life = v; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float v) { _lifeVar = v; }
    float getAngle() const { return _angle; }
    void setAngle(float v) { _angle = v; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float v) { _angleVar = v; }
    Mode getEmitterMode() const { return _emitterMode; }
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float v) { _startSize = v; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float v) { _startSizeVar = v; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float v) { _endSize = v; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float v) { _endSizeVar = v; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& c) { _startColor = c; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& c) { _startColorVar = c; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& c) { _endColor = c; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& c) { _endColorVar = c; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float v) { _startSpin = v; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float v) { _startSpinVar = v; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float v) { _endSpin = v; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float v) { _endSpinVar = v; }
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float v) { _emissionRate = v; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    int getYCoordFlipped() const { return _yCoordFlipped; }

    // The sequence of random values in [-1, 1) the emitter draws from a
    // 16-bit seed; public so that tools and tests can reproduce an emission.
    static float nextRandomMinus1To1(uint32_t& state);

protected:
    // How many of `requested` particles the system may hold: past the
    // content budget's most a system, the first that fit with one line.
    int weighParticles(int requested) const;
    // How many of a file's `count` particles it may have: those whose fill
    // (the dictionary's particle sizes) passes the views a system's file may
    // cover a frame are cut, with one line.
    int weighParticleFill(int count, const ValueMap& dictionary) const;
    // Charges a pool of `wanted` particles to all loaded content in place
    // of what the system held; false, the charge as it was, when the
    // account refuses it.
    bool holdParticles(int wanted);
    // The system as the scene's lines name it.
    std::string contentName() const;

    ParticleSystem();

    virtual void syncBlendWithTexture();

    struct ModeA {
        Vec2 gravity;
        float speed = 0;
        float speedVar = 0;
        float tangentialAccel = 0;
        float tangentialAccelVar = 0;
        float radialAccel = 0;
        float radialAccelVar = 0;
        bool rotationIsDir = false;
    };
    struct ModeB {
        float startRadius = 0;
        float startRadiusVar = 0;
        float endRadius = 0;
        float endRadiusVar = 0;
        float rotatePerSecond = 0;
        float rotatePerSecondVar = 0;
    };

    // Drops the last particle; a batched system also blanks its quad.
    void dropLastParticle();

    bool _isAutoRemoveOnFinish = false;
    std::string _plistFile;
    float _elapsed = 0;
    ModeA _modeA;
    ModeB _modeB;
    ParticleData _particleData;
    std::string _configName;
    float _emitCounter = 0;
    ParticleBatchNode* _batchNode = nullptr;  // not retained
    int _atlasIndex = 0;
    int _allocatedParticles = 0;
    // The pool's bytes, charged to all loaded content while it is held.
    ContentCharge _contentCharge;
    bool _isActive = true;
    int _particleCount = 0;
    float _duration = 0;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0;
    float _lifeVar = 0;
    float _angle = 0;
    float _angleVar = 0;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0;
    float _startSizeVar = 0;
    float _endSize = 0;
    float _endSizeVar = 0;
    Color4F _startColor;
    Color4F _startColorVar;
    Color4F _endColor;
    Color4F _endColorVar;
    float _startSpin = 0;
    float _startSpinVar = 0;
    float _endSpin = 0;
    float _endSpinVar = 0;
    float _emissionRate = 0;
    int _totalParticles = 0;
    Texture2D* _texture = nullptr;  // retained
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    int _yCoordFlipped = 1;
    PositionType _positionType = PositionType::WORLD;
};

}  // namespace mosaic
