/*
 * Makes a sprite a view of a Chipmunk body: while a body is set, position and rotation are read
 * from it and written to it, otherwise the calls go to Sprite. Between onEnter and onExit a
 * listener for the after-update event rebuilds the node's matrix from the body. A table from body
 * to sprites mirrors each sprite's _cpBody, kept in step by setCPBody and the destructor, so that
 * forgetBody can detach the sprites of a body about to be freed. No lock guards the shared state,
 * so these calls belong on one thread.
 */
#include "extensions/physics-nodes/PhysicsSprite.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <new>
#include <unordered_map>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"

namespace mosaic {
namespace extension {

namespace {

// One point shared by all physics sprites: getPosition hands out a reference.
Vec2& sharedPosition() {
    // The next getPosition on a sprite with a body overwrites this, so a caller comparing two
    // sprites must copy the first result before asking for the second.
    static Vec2 position;
    return position;
}

// The sprites on each body, so that a body's end reaches them.
std::unordered_multimap<cpBody*, PhysicsSprite*>& spritesOnBodies() {
    static std::unordered_multimap<cpBody*, PhysicsSprite*> table;
    return table;
}

void unfile(cpBody* body, PhysicsSprite* sprite) {
    auto range = spritesOnBodies().equal_range(body);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second != sprite) continue;
        spritesOnBodies().erase(it);
        return;
    }
}

}  // namespace

void PhysicsSprite::setCPBody(cpBody* body) {
    // Setting the same body again must not file the sprite twice, because unfile removes a single
    // entry.
    if (body == _cpBody) return;
    if (_cpBody) unfile(_cpBody, this);
    _cpBody = body;
    if (body) spritesOnBodies().emplace(body, this);
}

void PhysicsSprite::forgetBody(cpBody* body) {
    auto range = spritesOnBodies().equal_range(body);
    for (auto it = range.first; it != range.second; ++it) {
        PhysicsSprite* sprite = it->second;
        // The body is still read here, so forgetBody has to run before the body is freed.
        const cpVect p = cpBodyGetPosition(body);
        // Read while _cpBody is still set: afterwards getRotation would give the sprite's own
        // stored rotation instead of the body's angle.
        const float rotation = sprite->getRotation();
        // Cleared directly, since setCPBody would erase entries from the range being walked.
        sprite->_cpBody = nullptr;
        sprite->Sprite::setPosition(static_cast<float>(p.x), static_cast<float>(p.y));
        sprite->Sprite::setRotation(rotation);
    }
    spritesOnBodies().erase(body);
}

template <typename Init>
PhysicsSprite* PhysicsSprite::createWith(Init init) {
    auto* sprite = new (std::nothrow) PhysicsSprite();
    if (sprite == nullptr) return nullptr;
    // On failure the sprite is deleted here, before autorelease, so the caller gets null and has
    // nothing to release.
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

PhysicsSprite::~PhysicsSprite() {
    if (_cpBody) unfile(_cpBody, this);
    // A listener is still here only when the sprite ends without onExit. Its callback holds this,
    // so it must leave the dispatcher before the sprite's memory goes; the director may already be
    // gone, hence the checks.
    if (_afterUpdateListener != nullptr) {
        if (Director* director = Director::peekInstance())
            if (director->getEventDispatcher() != nullptr)
                director->getEventDispatcher()->removeEventListener(_afterUpdateListener);
        _afterUpdateListener->release();
    }
}

PhysicsSprite* PhysicsSprite::create() {
    return createWith([](PhysicsSprite* s) { return s->init(); });
}

PhysicsSprite* PhysicsSprite::create(const char* fileName) {
    // A null name counts as a failed init, so createWith returns null.
    return createWith([fileName](PhysicsSprite* s) { return fileName != nullptr && s->initWithFile(fileName); });
}

PhysicsSprite* PhysicsSprite::create(const char* fileName, const Rect& rect) {
    return createWith(
        [fileName, &rect](PhysicsSprite* s) { return fileName != nullptr && s->initWithFile(fileName, rect); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return createWith([spriteFrame](PhysicsSprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const char* spriteFrameName) {
    return createWith([spriteFrameName](PhysicsSprite* s) {
        return spriteFrameName != nullptr && s->initWithSpriteFrameName(spriteFrameName);
    });
}

const Vec2& PhysicsSprite::getPosition() const {
    if (_cpBody == nullptr) return Sprite::getPosition();
    const cpVect p = cpBodyGetPosition(_cpBody);
    sharedPosition() = Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
    return sharedPosition();
}

void PhysicsSprite::getPosition(float* x, float* y) const {
    // Both pointers are needed: if either is null, neither value is written.
    if (x == nullptr || y == nullptr) return;
    if (_cpBody == nullptr) {
        Sprite::getPosition(x, y);
        return;
    }
    const cpVect p = cpBodyGetPosition(_cpBody);
    *x = static_cast<float>(p.x);
    *y = static_cast<float>(p.y);
}

float PhysicsSprite::getPositionX() const {
    if (_cpBody == nullptr) return Sprite::getPositionX();
    return static_cast<float>(cpBodyGetPosition(_cpBody).x);
}

float PhysicsSprite::getPositionY() const {
    if (_cpBody == nullptr) return Sprite::getPositionY();
    return static_cast<float>(cpBodyGetPosition(_cpBody).y);
}

Vec3 PhysicsSprite::getPosition3D() const {
    if (_cpBody == nullptr) return Sprite::getPosition3D();
    // A body lives in a plane, so z reads as 0 here and setPosition3D drops the z it is given.
    const Vec2& p = getPosition();
    return Vec3(p.x, p.y, 0.0f);
}

void PhysicsSprite::setPosition(float x, float y) {
    if (_cpBody == nullptr) {
        Sprite::setPosition(x, y);
        return;
    }
    cpBodySetPosition(_cpBody, cpv(x, y));
}

void PhysicsSprite::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

// The other coordinate is read back first, from the body if there is one, because the position is
// set as a pair.
void PhysicsSprite::setPositionX(float x) { setPosition(x, getPositionY()); }

void PhysicsSprite::setPositionY(float y) { setPosition(getPositionX(), y); }

void PhysicsSprite::setPosition3D(const Vec3& position) {
    if (_cpBody == nullptr) {
        Sprite::setPosition3D(position);
        return;
    }
    setPosition(position.x, position.y);
}

float PhysicsSprite::getRotation() const {
    if (_ignoreBodyRotation || _cpBody == nullptr) return Sprite::getRotation();
    // Chipmunk's angles are radians growing counter-clockwise, the node's are degrees growing
    // clockwise, hence the minus sign: a body angle of pi/2 gives about -90. setRotation applies
    // the inverse.
    return static_cast<float>(cpBodyGetAngle(_cpBody)) * -57.29578f;
}

void PhysicsSprite::setRotation(float rotation) {
    if (_ignoreBodyRotation || _cpBody == nullptr) {
        Sprite::setRotation(rotation);
        return;
    }
    cpBodySetAngle(_cpBody, rotation * -0.017453292f);
}

void PhysicsSprite::syncPhysicsTransform() const {
    if (_cpBody == nullptr) return;
    float c;
    float s;
    // The sprite's own rotation is turned into the same cosine and sine pair that a body supplies,
    // with the sign flipped for the sine.
    if (_ignoreBodyRotation) {
        const float r = Sprite::getRotation();
        c = std::cos(r * 0.0174533f);
        s = std::sin(-r * 0.0174533f);
    } else {
        const cpVect rot = cpBodyGetRotation(_cpBody);
        c = static_cast<float>(rot.x);
        s = static_cast<float>(rot.y);
    }
    const cpVect p = cpBodyGetPosition(_cpBody);
    const float ax = _anchorPointInPoints.x;
    const float ay = _anchorPointInPoints.y;
    const float sx = _scaleX;
    const float sy = _scaleY;
    // Shifts the origin so that the anchor point, scaled and rotated, lands on the body's
    // position. With the body at (100, 50), no rotation, anchor (16, 16) and scale 2, the origin
    // is (68, 18).
    float x = static_cast<float>(p.x) - c * ax * sx + s * ay * sy;
    float y = static_cast<float>(p.y) - s * ax * sx - c * ay * sy;
    // Adds the unscaled anchor back; the example above becomes (84, 34).
    if (_ignoreAnchorPoint) {
        x += ax;
        y += ay;
    }
    // Column by column: the rotated and scaled x and y axes, the z axis, then the translation in
    // elements 12 and 13.
    const float m[16] = {c * sx, s * sx, 0, 0, -s * sy, c * sy, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    for (int i = 0; i < 16; ++i) _transform.m[i] = m[i];
}

void PhysicsSprite::afterUpdate(EventCustom* /*event*/) {
    // Without a body the node keeps building its transform from its own
    // position and rotation.
    if (_cpBody == nullptr) return;
    syncPhysicsTransform();
    // The order matters: the matrix is written first, then marked as current so that it is not
    // rebuilt from the sprite's own position. The inverse belongs to the old matrix, and the
    // children's placement depends on the new one.
    _transformDirty = false;
    _inverseDirty = true;
    _transformUpdated = true;
    markSubtreeDirty(true);
}

void PhysicsSprite::onEnter() {
    Sprite::onEnter();
    Director* director = Director::getInstance();
    // The listener check keeps a repeated onEnter from registering a second callback.
    if (director == nullptr || director->getEventDispatcher() == nullptr || _afterUpdateListener != nullptr) return;
    _afterUpdateListener = director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_AFTER_UPDATE, [this](EventCustom* event) { afterUpdate(event); });
    // Our own reference keeps the pointer valid until onExit or the destructor releases it,
    // whatever the dispatcher does with its own.
    if (_afterUpdateListener != nullptr) _afterUpdateListener->retain();
}

void PhysicsSprite::onExit() {
    if (_afterUpdateListener != nullptr) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_afterUpdateListener);
        _afterUpdateListener->release();
        // Null tells the destructor that nothing is left to release and lets the next onEnter
        // register again.
        _afterUpdateListener = nullptr;
    }
    Sprite::onExit();
}

}  // namespace extension
}  // namespace mosaic
