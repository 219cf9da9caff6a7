#pragma once

#include <string>
#include <vector>

#include "engine/particle3d/script/PUAffectorTranslators.h"
#include "engine/particle3d/script/PUTypeRegistry.h"

namespace mosaic {

class PUAffector;

// The registry of affector types: one translator per type word. The
// placeholder words "Dummy01" and "Dummy02" have a translator but create nothing.
class PUAffectorManager {
public:
    static PUAffectorManager* Instance();

    // Null for a word that is not a known type (exact, case-sensitive comparison).
    PUScriptTranslator* getTranslator(const std::string& type);
    // A new autoreleased affector of the type, its type word not yet set.
    PUAffector* createAffector(const std::string& type);
    // The type words, in the registry's order.
    std::vector<std::string> getTypes() const { return _registry.types(); }
    // False for the placeholder words.
    bool makesComponent(const std::string& type) const { return _registry.makes(type); }

private:
    PUAffectorManager();

    PUAlignAffectorTranslator _translatorAlign;
    PUBaseColliderTranslator _translatorDummy02;
    PUBaseForceAffectorTranslator _translatorDummy01;
    PUBoxColliderTranslator _translatorBoxCollider;
    PUCollisionAvoidanceAffectorTranslator _translatorCollisionAvoidance;
    PUColorAffectorTranslator _translatorColour;
    PUFlockCenteringAffectorTranslator _translatorFlockCentering;
    PUForceFieldAffectorTranslator _translatorForceField;
    PUGeometryRotatorTranslator _translatorGeometryRotator;
    PUGravityAffectorTranslator _translatorGravity;
    PUInterParticleColliderTranslator _translatorInterParticleCollider;
    PUJetAffectorTranslator _translatorJet;
    PULineAffectorTranslator _translatorLine;
    PULinearForceAffectorTranslator _translatorLinearForce;
    PUParticleFollowerTranslator _translatorParticleFollower;
    PUPathFollowerTranslator _translatorPathFollower;
    PUPlaneColliderTranslator _translatorPlaneCollider;
    PURandomiserTranslator _translatorRandomiser;
    PUScaleAffectorTranslator _translatorScale;
    PUScaleVelocityAffectorTranslator _translatorScaleVelocity;
    PUSineForceAffectorTranslator _translatorSineForce;
    PUSphereColliderTranslator _translatorSphereCollider;
    PUTextureAnimatorTranslator _translatorTextureAnimator;
    PUTextureRotatorTranslator _translatorTextureRotator;
    PUVelocityMatchingAffectorTranslator _translatorVelocityMatching;
    PUVortexAffectorTranslator _translatorVortex;
    PUTypeRegistry<PUAffector> _registry;
};

}  // namespace mosaic
