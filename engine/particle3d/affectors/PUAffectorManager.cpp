/*
 * Binds the word that names an affector type to two things: the translator object for it and a
 * function that creates the matching affector. The manager owns the translators as members, while
 * the registry holds just their addresses and the creator functions. Both lookups pass the word on
 * to that registry, so one table row decides what a type translates with and what it creates. The
 * single instance is reached through Instance(), since the constructor is private.
 */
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

// A new type needs a translator member in the class and a row here. The rows take the addresses of
// translator members, so _registry has to stay declared after them: members are built in
// declaration order and destroyed in reverse, which means the table never outlives the translators
// it points to. The classes behind "LinearForce" and "SineForce" are defined next to
// PUBaseForceAffector, and those behind "CollisionAvoidance" and "VelocityMatching" next to
// PUFlockCenteringAffector, which is why these four have no include of their own.
PUAffectorManager::PUAffectorManager()
    : _registry(
          {{"Align", &_translatorAlign, &puCreateAs<PUAlignAffector, PUAffector>},
           {"Dummy02", &_translatorDummy02, nullptr},
           {"Dummy01", &_translatorDummy01, nullptr},
           {"BoxCollider", &_translatorBoxCollider, &puCreateAs<PUBoxCollider, PUAffector>},
           {"CollisionAvoidance", &_translatorCollisionAvoidance,
            &puCreateAs<PUCollisionAvoidanceAffector, PUAffector>},
           {"Colour", &_translatorColour, &puCreateAs<PUColorAffector, PUAffector>},
           {"FlockCentering", &_translatorFlockCentering,
            &puCreateAs<PUFlockCenteringAffector, PUAffector>},
           {"ForceField", &_translatorForceField, &puCreateAs<PUForceFieldAffector, PUAffector>},
           {"GeometryRotator", &_translatorGeometryRotator,
            &puCreateAs<PUGeometryRotator, PUAffector>},
           {"Gravity", &_translatorGravity, &puCreateAs<PUGravityAffector, PUAffector>},
           {"InterParticleCollider", &_translatorInterParticleCollider,
            &puCreateAs<PUParticle3DInterParticleCollider, PUAffector>},
           {"Jet", &_translatorJet, &puCreateAs<PUJetAffector, PUAffector>},
           {"Line", &_translatorLine, &puCreateAs<PULineAffector, PUAffector>},
           {"LinearForce", &_translatorLinearForce, &puCreateAs<PULinearForceAffector, PUAffector>},
           {"ParticleFollower", &_translatorParticleFollower,
            &puCreateAs<PUParticleFollower, PUAffector>},
           {"PathFollower", &_translatorPathFollower, &puCreateAs<PUPathFollower, PUAffector>},
           {"PlaneCollider", &_translatorPlaneCollider, &puCreateAs<PUPlaneCollider, PUAffector>},
           {"Randomiser", &_translatorRandomiser, &puCreateAs<PURandomiser, PUAffector>},
           {"Scale", &_translatorScale, &puCreateAs<PUScaleAffector, PUAffector>},
           {"ScaleVelocity", &_translatorScaleVelocity,
            &puCreateAs<PUScaleVelocityAffector, PUAffector>},
           {"SineForce", &_translatorSineForce, &puCreateAs<PUSineForceAffector, PUAffector>},
           {"SphereCollider", &_translatorSphereCollider,
            &puCreateAs<PUSphereCollider, PUAffector>},
           {"TextureAnimator", &_translatorTextureAnimator,
            &puCreateAs<PUTextureAnimator, PUAffector>},
           {"TextureRotator", &_translatorTextureRotator,
            &puCreateAs<PUTextureRotator, PUAffector>},
           {"VelocityMatching", &_translatorVelocityMatching,
            &puCreateAs<PUVelocityMatchingAffector, PUAffector>},
           {"Vortex", &_translatorVortex, &puCreateAs<PUVortexAffector, PUAffector>}}) {}

// The manager is built on the first call and lives until the program ends, so callers may keep the
// pointer but must not delete it.
PUAffectorManager* PUAffectorManager::Instance() {
    static PUAffectorManager manager;
    return &manager;
}

// The result points to a member of the manager, so the caller does not own it, and repeated calls
// for one word share the same translator. The word must be spelled as in the table: "Colour" is
// found, "Color" is not.
PUScriptTranslator* PUAffectorManager::getTranslator(const std::string& type) {
    return _registry.translator(type);
}

PUAffector* PUAffectorManager::createAffector(const std::string& type) {
    return _registry.create(type);
}

}  // namespace mosaic
