/*
 * Declares the per-type half of reading an affector from a script. A shared walk over the affector
 * object's children, translateComponentChildren, handles keywords common to the kind and hands the
 * remaining properties to the type translator, while child objects may reach it as well. None of
 * these classes adds a field: the affector being filled is found through the node's parent, so
 * that parent's context has to be set before the walk starts. The bool results steer the walk,
 * telling it whether a child was consumed.
 */
#pragma once

#include "engine/particle3d/script/PUScriptTranslator.h"

namespace mosaic {

// The type translators of the affectors: each reads its affector's own
// properties (the affector is the context of the property's parent object);
// those whose affector takes a dynamic attribute also read attribute objects.

class PUAlignAffectorTranslator : public PUScriptTranslator {
public:
    // True means the property was consumed. On false the walk reports it as an unexpected
    // property, so a false result for a known keyword gets that keyword reported too.
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// Not a base of the box, plane, sphere or inter-particle collider translators, in spite of its
// name. Those derive straight from PUScriptTranslator, so nothing handled here reaches them by
// inheritance.
class PUBaseColliderTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// The linear and sine force translators likewise do not inherit from this class.
class PUBaseForceAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUBoxColliderTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUCollisionAvoidanceAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUColorAffectorTranslator : public PUScriptTranslator {
public:
    // The walk calls this only for nodes of type ANT_PROPERTY, which is what makes a downcast to
    // PUPropertyAbstractNode valid.
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

// With no overrides, properties and child objects both get the base class's handling. The walk
// calls through its type translator without a null test, so even a type without keywords needs an
// instance.
class PUFlockCenteringAffectorTranslator : public PUScriptTranslator {};

class PUForceFieldAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUGeometryRotatorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    // Unlike a property, an object refused with false raises no error in the walk: it goes on to
    // processNode for general dispatch. True ends its handling.
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUGravityAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUInterParticleColliderTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUJetAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PULineAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PULinearForceAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUParticleFollowerTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUPathFollowerTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUPlaneColliderTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PURandomiserTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUScaleAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    // Children are visited in script order, so calls to this and to translateChildProperty
    // interleave as the script has them, and neither can count on the other having run.
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUScaleVelocityAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUSineForceAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUSphereColliderTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUTextureAnimatorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUTextureRotatorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUVelocityMatchingAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUVortexAffectorTranslator : public PUScriptTranslator {
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
    // Called once per child object the walk passes on, so two attribute blocks in one affector
    // mean two separate calls.
    bool translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

}  // namespace mosaic
