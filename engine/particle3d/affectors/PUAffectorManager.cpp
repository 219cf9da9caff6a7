#include "engine/particle3d/affectors/PUAffectorManager.h"

#include "engine/particle3d/affectors/PUAlignAffector.h"
#include "engine/particle3d/affectors/PUBaseForceAffector.h"
#include "engine/particle3d/affectors/PUBoxCollider.h"
#include "engine/particle3d/affectors/PUColorAffector.h"
#include "engine/particle3d/affectors/PUFlockCenteringAffector.h"
#include "engine/particle3d/affectors/PUForceFieldAffector.h"
#include "engine/particle3d/affectors/PUGeometryRotator.h"
#include "engine/particle3d/affectors/PUGravityAffector.h"
#include "engine/particle3d/affectors/PUJetAffector.h"
#include "engine/particle3d/affectors/PULineAffector.h"
#include "engine/particle3d/affectors/PUParticle3DInterParticleCollider.h"
#include "engine/particle3d/affectors/PUParticleFollower.h"
#include "engine/particle3d/affectors/PUPathFollower.h"
#include "engine/particle3d/affectors/PUPlaneCollider.h"
#include "engine/particle3d/affectors/PURandomiser.h"
#include "engine/particle3d/affectors/PUScaleAffector.h"
#include "engine/particle3d/affectors/PUScaleVelocityAffector.h"
#include "engine/particle3d/affectors/PUSphereCollider.h"
#include "engine/particle3d/affectors/PUTextureAnimator.h"
#include "engine/particle3d/affectors/PUTextureRotator.h"
#include "engine/particle3d/affectors/PUVortexAffector.h"

namespace mosaic {

PUAffectorManager* PUAffectorManager::Instance() {
    static PUAffectorManager manager;
    return &manager;
}

PUScriptTranslator* PUAffectorManager::getTranslator(const std::string& type) {
    if (type == "Align") return &_translatorAlign;
    if (type == "Dummy02") return &_translatorDummy02;
    if (type == "Dummy01") return &_translatorDummy01;
    if (type == "BoxCollider") return &_translatorBoxCollider;
    if (type == "CollisionAvoidance") return &_translatorCollisionAvoidance;
    if (type == "Colour") return &_translatorColour;
    if (type == "FlockCentering") return &_translatorFlockCentering;
    if (type == "ForceField") return &_translatorForceField;
    if (type == "GeometryRotator") return &_translatorGeometryRotator;
    if (type == "Gravity") return &_translatorGravity;
    if (type == "InterParticleCollider") return &_translatorInterParticleCollider;
    if (type == "Jet") return &_translatorJet;
    if (type == "Line") return &_translatorLine;
    if (type == "LinearForce") return &_translatorLinearForce;
    if (type == "ParticleFollower") return &_translatorParticleFollower;
    if (type == "PathFollower") return &_translatorPathFollower;
    if (type == "PlaneCollider") return &_translatorPlaneCollider;
    if (type == "Randomiser") return &_translatorRandomiser;
    if (type == "Scale") return &_translatorScale;
    if (type == "ScaleVelocity") return &_translatorScaleVelocity;
    if (type == "SineForce") return &_translatorSineForce;
    if (type == "SphereCollider") return &_translatorSphereCollider;
    if (type == "TextureAnimator") return &_translatorTextureAnimator;
    if (type == "TextureRotator") return &_translatorTextureRotator;
    if (type == "VelocityMatching") return &_translatorVelocityMatching;
    if (type == "Vortex") return &_translatorVortex;
    return nullptr;
}

PUAffector* PUAffectorManager::createAffector(const std::string& type) {
    if (type == "Align") return PUAlignAffector::create();
    if (type == "BoxCollider") return PUBoxCollider::create();
    if (type == "CollisionAvoidance") return PUCollisionAvoidanceAffector::create();
    if (type == "Colour") return PUColorAffector::create();
    if (type == "FlockCentering") return PUFlockCenteringAffector::create();
    if (type == "ForceField") return PUForceFieldAffector::create();
    if (type == "GeometryRotator") return PUGeometryRotator::create();
    if (type == "Gravity") return PUGravityAffector::create();
    if (type == "InterParticleCollider") return PUParticle3DInterParticleCollider::create();
    if (type == "Jet") return PUJetAffector::create();
    if (type == "Line") return PULineAffector::create();
    if (type == "LinearForce") return PULinearForceAffector::create();
    if (type == "ParticleFollower") return PUParticleFollower::create();
    if (type == "PathFollower") return PUPathFollower::create();
    if (type == "PlaneCollider") return PUPlaneCollider::create();
    if (type == "Randomiser") return PURandomiser::create();
    if (type == "Scale") return PUScaleAffector::create();
    if (type == "ScaleVelocity") return PUScaleVelocityAffector::create();
    if (type == "SineForce") return PUSineForceAffector::create();
    if (type == "SphereCollider") return PUSphereCollider::create();
    if (type == "TextureAnimator") return PUTextureAnimator::create();
    if (type == "TextureRotator") return PUTextureRotator::create();
    if (type == "VelocityMatching") return PUVelocityMatchingAffector::create();
    if (type == "Vortex") return PUVortexAffector::create();
    return nullptr;
}

}  // namespace mosaic
