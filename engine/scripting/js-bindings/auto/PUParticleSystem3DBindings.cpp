/*
 * Publishes jsb.PUParticleSystem3D, a particle system loaded from a script file and optionally a
 * material file, on top of jsb.ParticleSystem3D. Most entries forward straight to the engine. The
 * exceptions guard object relations: copying needs a distinct target, and the parent system is
 * handed out only while the node tree confirms it.
 */
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_3d_extension_PUParticleSystem3D_register(BindingContext& ctx) {
    using PUSystem = PUParticleSystem3D;
    // The create forms go by argument count: none makes an empty system, one string is the file
    // path, and two add the materials path. The derived position, orientation and scale go through
    // lambdas with deduced return types, so the script gets values and not references into the
    // system.
    ctx.cls<PUSystem>("jsb", "PUParticleSystem3D")
        .parent<ParticleSystem3D>()
        .constructor()
        .method("initWithFilePath", &PUSystem::initWithFilePath)
        .method("getParticleSystemScaleVelocity", &PUSystem::getParticleSystemScaleVelocity)
        .method("setEmittedSystemQuota", &PUSystem::setEmittedSystemQuota)
        .method("getDefaultDepth", &PUSystem::getDefaultDepth)
        .method("getEmittedSystemQuota", &PUSystem::getEmittedSystemQuota)
        .method("initWithFilePathAndMaterialPath", &PUSystem::initWithFilePathAndMaterialPath)
        .method("clearAllParticles", &PUSystem::clearAllParticles)
        .method("getMaterialName", &PUSystem::getMaterialName)
        .method("calulateRotationOffset", &PUSystem::calulateRotationOffset)
        .method("getMaxVelocity", &PUSystem::getMaxVelocity)
        .method("forceUpdate", &PUSystem::forceUpdate)
        .method("getTimeElapsedSinceStart", &PUSystem::getTimeElapsedSinceStart)
        .method("getEmittedEmitterQuota", &PUSystem::getEmittedEmitterQuota)
        .method("isMarkedForEmission", &PUSystem::isMarkedForEmission)
        .method("getDefaultWidth", &PUSystem::getDefaultWidth)
        .method("setEmittedEmitterQuota", &PUSystem::setEmittedEmitterQuota)
        .method("setMarkedForEmission", &PUSystem::setMarkedForEmission)
        .method("clone", &PUSystem::clone)
        .method("setDefaultWidth", &PUSystem::setDefaultWidth)
        // The engine copies into its argument: null (or the system itself,
        // whose lists the copy would clear while reading them) is refused.
        .method("copyAttributesTo", [](PUSystem& s, PUSystem* target) {
            // The test compares addresses, so a different system with identical attributes is
            // still accepted. Success is spelled out as JsbRefusal{false} because every return in
            // a lambda without a stated type must have the same type.
            if (!target || target == &s) return JsbRefusal{true};
            s.copyAttributesTo(target);
            return JsbRefusal{false};
        })
        .method("setMaterialName", &PUSystem::setMaterialName)
        // The engine's parent pointer is unretained, and copies (clone,
        // copyAttributesTo) inherit it: only a parent that still holds the
        // system as its child is known to be alive.
        .method("getParentParticleSystem", [](PUSystem& s) -> PUSystem* {
            // This pointer may be stale, so nothing is to be read through it before the comparison
            // below.
            PUSystem* parent = s.getParentParticleSystem();
            // Only addresses are compared. For example, a clone of a system under P that has not
            // been added to any node still carries P as its parent system, but its getParent() is
            // null, so the script gets null. The cast brings both sides to Node pointers.
            return parent && static_cast<Node*>(parent) == s.getParent() ? parent : nullptr;
        })
        .method("setMaxVelocity", &PUSystem::setMaxVelocity)
        .method("getDefaultHeight", &PUSystem::getDefaultHeight)
        .method("getDerivedPosition", [](PUSystem& s) { return s.getDerivedPosition(); })
        // The engine rotates a copy the script never sees.
        .method("rotationOffset", [](PUSystem& s, Vec3 position) { s.rotationOffset(position); })
        .method("getDerivedOrientation", [](PUSystem& s) { return s.getDerivedOrientation(); })
        .method("removeAllEmitter", &PUSystem::removeAllEmitter)
        .method("setParticleSystemScaleVelocity", &PUSystem::setParticleSystemScaleVelocity)
        .method("getDerivedScale", [](PUSystem& s) { return s.getDerivedScale(); })
        .method("setDefaultHeight", &PUSystem::setDefaultHeight)
        .method("removeAllListener", &PUSystem::removeAllListener)
        .method("initSystem", &PUSystem::initSystem)
        .method("setDefaultDepth", &PUSystem::setDefaultDepth)
        .staticMethod("create", overloads(
            []() { return PUSystem::create(); },
            [](const std::string& path) { return PUSystem::create(path); },
            [](const std::string& path, const std::string& materials) { return PUSystem::create(path, materials); }));
}

}  // namespace mosaic
