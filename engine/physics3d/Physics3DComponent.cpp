/*
 * Ties a 3D physics object to a scene node. Entering a scene puts the object into that scene's
 * world and the component into the world's component list; leaving takes both out again.
 * preSimulate copies the node's pose into the rigid body and postSimulate copies the body's pose
 * back, each only when its sync flag is set. A fixed offset between node and body, kept together
 * with its inverse, converts between the two poses.
 */
#include "engine/physics3d/Physics3DComponent.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/foundation/Log.h"
#include "engine/physics3d/Physics3DConversions.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace mosaic {

namespace {

// Divides each basis column by its own length, so (0, 3, 0) becomes (0, 1, 0). The translation in
// m[12] to m[14] stays as it was, and a column of length zero is skipped to avoid dividing by
// zero.
void removeScale(Mat4& m) {
    for (int column = 0; column < 3; ++column) {
        float* c = &m.m[column * 4];
        const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        if (length == 0.0f) continue;
        c[0] /= length;
        c[1] /= length;
        c[2] /= length;
    }
}

// The rotation of q as a matrix, q taken as it is (not normalised).
Mat4 rotationOf(const Quaternion& q) {
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // A quarter turn about z (z = w = 0.7071) gives zz = 1 and wz = 1, so the first column becomes
    // (0, 1, 0): x turns into y. Elements not written here keep what Mat4's constructor gave them.
    Mat4 m;
    m.m[0] = 1.0f - yy - zz;
    m.m[1] = xy + wz;
    m.m[2] = xz - wy;
    m.m[4] = xy - wz;
    m.m[5] = 1.0f - xx - zz;
    m.m[6] = yz + wx;
    m.m[8] = xz + wy;
    m.m[9] = yz - wx;
    m.m[10] = 1.0f - xx - yy;
    return m;
}

}  // namespace

Physics3DComponent::~Physics3DComponent() {
    // A component listed by addToPhysicsWorld without ever entering a scene
    // gets no onExit: the world must not step it after it is gone.
    if (Physics3DWorld::isAlive(_listedIn)) {
        std::vector<Physics3DComponent*>& list = _listedIn->getPhysics3DComponents();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    safeRelease(_physics3DObj);
}

Physics3DComponent* Physics3DComponent::create() {
    return initAutoreleased(new (std::nothrow) Physics3DComponent(), [](Physics3DComponent& c) { return c.init(); });
}

Physics3DComponent* Physics3DComponent::create(Physics3DObject* physicsObj, const Vec3& translateInPhysics,
                                               const Quaternion& rotInPhysics) {
    return initAutoreleased(new (std::nothrow) Physics3DComponent(), [&](Physics3DComponent& c) {
        if (!c.init()) return false;
        c.setPhysics3DObject(physicsObj);
        c.setTransformInPhysics(translateInPhysics, rotInPhysics);
        return true;
    });
}

// Also the key by which addToPhysicsWorld looks up the components of ancestor nodes, so init must
// set exactly this name.
const std::string& Physics3DComponent::getPhysics3DComponentName() {
    static const std::string name = "___Physics3DComponent___";
    return name;
}

bool Physics3DComponent::init() {
    setName(getPhysics3DComponentName());
    return Component::init();
}

// Changes only which object is held; entering or leaving a world is left to onEnter, setEnabled
// and addToPhysicsWorld.
void Physics3DComponent::setPhysics3DObject(Physics3DObject* physicsObj) { setRetained(_physics3DObj, physicsObj); }

// The offset is the node's pose as seen from the body: body = node * inverse, node = body *
// offset. With no rotation and an offset of (0, 1, 0), a node at (0, 5, 0) puts its body at (0, 4,
// 0), and the way back gives (0, 5, 0).
void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhysics) {
    _transformInPhysics = rotationOf(rotInPhysics);
    _transformInPhysics.m[12] = translateInPhysics.x;
    _transformInPhysics.m[13] = translateInPhysics.y;
    _transformInPhysics.m[14] = translateInPhysics.z;
    _invTransformInPhysics = _transformInPhysics.getInversed();
}

void Physics3DComponent::setEnabled(bool enabled) {
    // Compared before the base class stores the new flag. A repeated call with the same value then
    // neither adds nor removes the object a second time.
    const bool changed = enabled != isEnabled();
    Component::setEnabled(enabled);
    if (_physics3DObj == nullptr || !changed) return;
    Physics3DWorld* world = _physics3DObj->getPhysicsWorld();
    if (world == nullptr) return;
    if (enabled)
        world->addPhysics3DObject(_physics3DObj);
    else
        world->removePhysics3DObject(_physics3DObj);
}

void Physics3DComponent::onEnter() {
    Component::onEnter();
    if (_physics3DObj == nullptr || _physics3DObj->getPhysicsWorld() != nullptr || _owner == nullptr) return;
    Scene* scene = _owner->getScene();
    Physics3DWorld* world = scene != nullptr ? scene->getPhysics3DWorld() : nullptr;
    if (world == nullptr) return;
    // Asked here so that the reason can be logged; addToPhysicsWorld asks again but only returns
    // false.
    const std::string refusal = refusalOf(world);
    if (!refusal.empty()) {
        log("Physics3DComponent: not added to the scene's %s: %s", world->describe().c_str(),
            refusal.c_str());
        return;
    }
    addToPhysicsWorld(world);
}

void Physics3DComponent::onExit() {
    Component::onExit();
    // Runs before the null check, so the component ends up disabled even without an object.
    setEnabled(false);
    if (_physics3DObj == nullptr) return;
    // The object's world and the world that listed the component may be the same; the second erase
    // then finds nothing.
    for (Physics3DWorld* world : {_physics3DObj->getPhysicsWorld(),
                                  Physics3DWorld::isAlive(_listedIn) ? _listedIn : nullptr}) {
        if (world == nullptr) continue;
        std::vector<Physics3DComponent*>& list = world->getPhysics3DComponents();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// An empty string means the world may be entered.
std::string Physics3DComponent::refusalOf(const Physics3DWorld* world) const {
    if (world == nullptr) return "no world";
    if (Physics3DWorld::isAlive(_listedIn) && _listedIn != world) {
        // _listedIn keeps its value after onExit, so only actually being found in that world's
        // list counts as being in it.
        const std::vector<Physics3DComponent*>& theirs = _listedIn->getPhysics3DComponents();
        if (std::find(theirs.begin(), theirs.end(), this) != theirs.end())
            return "the component is in another world (" + _listedIn->describe() + ", this is " +
                   world->describe() + "): its node must leave that world's scene first";
    }
    return _physics3DObj ? world->refusalOf(_physics3DObj) : std::string();
}

bool Physics3DComponent::addToPhysicsWorld(Physics3DWorld* world) {
    if (_physics3DObj == nullptr || world == nullptr) return false;
    // One world at a time: another world's step would move the same body.
    if (!refusalOf(world).empty()) return false;
    _physics3DObj->setPhysicsWorld(world);
    world->addPhysics3DObject(_physics3DObj);
    std::vector<Physics3DComponent*>& list = world->getPhysics3DComponents();
    if (std::find(list.begin(), list.end(), this) != list.end()) return true;
    _listedIn = world;
    // A child syncs before its ancestor's component: its node pose is read
    // relative to the parent the ancestor's sync has not moved yet.
    for (Node* ancestor = _owner ? _owner->getParent() : nullptr; ancestor != nullptr;
         ancestor = ancestor->getParent()) {
        // The nearest listed ancestor decides the place: with P listed ahead of its parent R, a
        // child C of P goes in before P, giving C, P, R. Ancestors with no component, or with one
        // not in this list, are passed over.
        auto* theirs = dynamic_cast<Physics3DComponent*>(ancestor->getComponent(getPhysics3DComponentName()));
        if (theirs == nullptr) continue;
        auto at = std::find(list.begin(), list.end(), theirs);
        if (at == list.end()) continue;
        list.insert(at, this);
        return true;
    }
    list.insert(list.begin(), this);
    return true;
}

void Physics3DComponent::preSimulate() {
    if ((_syncFlag & NODE_TO_PHYSICS) && _physics3DObj && _owner) syncNodeToPhysics();
}

void Physics3DComponent::postSimulate() {
    if ((_syncFlag & PHYSICS_TO_NODE) && _physics3DObj && _owner) syncPhysicsToNode();
}

void Physics3DComponent::syncNodeToPhysics() {
    if (_physics3DObj == nullptr || _owner == nullptr) return;
    if (_physics3DObj->getObjType() != Physics3DObject::RIGID_BODY) return;
    Mat4 m = _owner->getNodeToWorldTransform();
    removeScale(m);
    m = m * _invTransformInPhysics;
    btRigidBody* body = static_cast<Physics3DRigidBody*>(_physics3DObj)->getRigidBody();
    if (body == nullptr) return;
    if (btMotionState* motion = body->getMotionState()) {
        // Bullet's setMotionState reads the body's transform back from the motion state, so both
        // hold the new pose. Setting the body alone would leave the old pose in the motion state.
        motion->setWorldTransform(mat4ToBtTransform(m));
        body->setMotionState(motion);
    } else {
        body->setWorldTransform(mat4ToBtTransform(m));
    }
}

void Physics3DComponent::syncPhysicsToNode() {
    if (_physics3DObj == nullptr || _owner == nullptr) return;
    if (_physics3DObj->getObjType() != Physics3DObject::RIGID_BODY) return;
    const Mat4 parent = _owner->getParent() ? _owner->getParent()->getNodeToWorldTransform() : Mat4::IDENTITY;
    // The body's pose in the parent's space: with an unrotated, unscaled parent at (10, 0, 0), a
    // body at (12, 3, 0) gives (2, 3, 0).
    Mat4 m = parent.getInversed() * _physics3DObj->getWorldTransform();
    // A scaled parent's inverse leaves its reciprocal in the basis columns; this must go before
    // the offset is applied, or the offset's translation would be scaled too.
    removeScale(m);
    m = m * _transformInPhysics;
    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    m.decompose(&scale, &rotation, &translation);
    // Only position and rotation are written; the decomposed scale is dropped, so the node keeps
    // its own.
    _owner->setPosition3D(translation);
    rotation.normalize();
    _owner->setRotationQuat(rotation);
}

}  // namespace mosaic
