/*
 * Registers the slider constraint with scripts as a child of the general constraint class. The
 * working path starts at create, which takes two bodies, a frame for each and the choice of linear
 * reference frame, and hands back the joined constraint. There is no init row, so an object made
 * with new has no Bullet constraint to work on. For that reason every instance row, getters
 * included, goes through withBullet, and create alone does without it. The rows then read and set
 * the limits, motors, frames and contact-like tuning of the joint.
 */
#include "engine/physics3d/Physics3DConstraint.h"
#include "engine/physics3d/Physics3DObject.h"
#include "engine/scripting/js-bindings/auto/Physics3DBindingArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"

namespace mosaic {

// The tuning rows form a full grid: softness, restitution and damping, each for Dir, Lim and
// Ortho, each for Lin and Ang, which makes 18 values with a getter and a setter apiece. Limits and
// motor settings come in Lin and Ang pairs as well. The positions, the frame offsets and the
// reference frame choice can only be read, though setFrames replaces both frames together. In
// Bullet, angles are in radians, and a lower limit above the upper one leaves that axis free: 1
// and -1 free it, while 0 and 0 lock it.
void js_mosaic_physics3d_Physics3DSliderConstraint_register(BindingContext& ctx) {
    using Slider = Physics3DSliderConstraint;
    // A new instance row belongs inside withBullet like its neighbours; bound as a bare member
    // pointer, it would run on an object from new with no Bullet constraint behind it. The name is
    // written twice, as text for scripts and as a member pointer. The compiler checks only the
    // pointer, so a slip in the text still builds and leaves scripts without the expected name.
    ctx.cls<Slider>("jsb", "Physics3DSliderConstraint")
        .parent<Physics3DConstraint>()
        .constructor()
        .method("setPoweredAngMotor", withBullet<&Slider::setPoweredAngMotor>())
        .method("getDampingLimAng", withBullet<&Slider::getDampingLimAng>())
        .method("setRestitutionOrthoLin", withBullet<&Slider::setRestitutionOrthoLin>())
        .method("setRestitutionDirLin", withBullet<&Slider::setRestitutionDirLin>())
        .method("getLinearPos", withBullet<&Slider::getLinearPos>())
        .method("getFrameOffsetA", withBullet<&Slider::getFrameOffsetA>())
        .method("getFrameOffsetB", withBullet<&Slider::getFrameOffsetB>())
        .method("setPoweredLinMotor", withBullet<&Slider::setPoweredLinMotor>())
        .method("getDampingDirAng", withBullet<&Slider::getDampingDirAng>())
        .method("getRestitutionLimLin", withBullet<&Slider::getRestitutionLimLin>())
        .method("getSoftnessOrthoAng", withBullet<&Slider::getSoftnessOrthoAng>())
        .method("setSoftnessOrthoLin", withBullet<&Slider::setSoftnessOrthoLin>())
        .method("setSoftnessLimLin", withBullet<&Slider::setSoftnessLimLin>())
        .method("getAngularPos", withBullet<&Slider::getAngularPos>())
        .method("setRestitutionLimAng", withBullet<&Slider::setRestitutionLimAng>())
        .method("setUpperLinLimit", withBullet<&Slider::setUpperLinLimit>())
        .method("setDampingDirLin", withBullet<&Slider::setDampingDirLin>())
        .method("getUpperAngLimit", withBullet<&Slider::getUpperAngLimit>())
        .method("getDampingDirLin", withBullet<&Slider::getDampingDirLin>())
        .method("getSoftnessDirAng", withBullet<&Slider::getSoftnessDirAng>())
        .method("getPoweredAngMotor", withBullet<&Slider::getPoweredAngMotor>())
        .method("setLowerAngLimit", withBullet<&Slider::setLowerAngLimit>())
        .method("setUpperAngLimit", withBullet<&Slider::setUpperAngLimit>())
        .method("setTargetLinMotorVelocity", withBullet<&Slider::setTargetLinMotorVelocity>())
        .method("setDampingLimAng", withBullet<&Slider::setDampingLimAng>())
        .method("getRestitutionLimAng", withBullet<&Slider::getRestitutionLimAng>())
        .method("getUseFrameOffset", withBullet<&Slider::getUseFrameOffset>())
        .method("getSoftnessOrthoLin", withBullet<&Slider::getSoftnessOrthoLin>())
        .method("getDampingOrthoAng", withBullet<&Slider::getDampingOrthoAng>())
        .method("setUseFrameOffset", withBullet<&Slider::setUseFrameOffset>())
        .method("setLowerLinLimit", withBullet<&Slider::setLowerLinLimit>())
        .method("getRestitutionDirLin", withBullet<&Slider::getRestitutionDirLin>())
        .method("getTargetLinMotorVelocity", withBullet<&Slider::getTargetLinMotorVelocity>())
        .method("getLowerLinLimit", withBullet<&Slider::getLowerLinLimit>())
        .method("getSoftnessLimLin", withBullet<&Slider::getSoftnessLimLin>())
        .method("setDampingOrthoAng", withBullet<&Slider::setDampingOrthoAng>())
        .method("setSoftnessDirAng", withBullet<&Slider::setSoftnessDirAng>())
        .method("getPoweredLinMotor", withBullet<&Slider::getPoweredLinMotor>())
        .method("setRestitutionOrthoAng", withBullet<&Slider::setRestitutionOrthoAng>())
        .method("setDampingDirAng", withBullet<&Slider::setDampingDirAng>())
        .method("setFrames", withBullet<&Slider::setFrames>())
        .method("getRestitutionOrthoAng", withBullet<&Slider::getRestitutionOrthoAng>())
        .method("getMaxAngMotorForce", withBullet<&Slider::getMaxAngMotorForce>())
        .method("getDampingOrthoLin", withBullet<&Slider::getDampingOrthoLin>())
        .method("getUpperLinLimit", withBullet<&Slider::getUpperLinLimit>())
        .method("setMaxLinMotorForce", withBullet<&Slider::setMaxLinMotorForce>())
        .method("getRestitutionOrthoLin", withBullet<&Slider::getRestitutionOrthoLin>())
        .method("setTargetAngMotorVelocity", withBullet<&Slider::setTargetAngMotorVelocity>())
        .method("getSoftnessLimAng", withBullet<&Slider::getSoftnessLimAng>())
        .method("setRestitutionDirAng", withBullet<&Slider::setRestitutionDirAng>())
        .method("getDampingLimLin", withBullet<&Slider::getDampingLimLin>())
        .method("getLowerAngLimit", withBullet<&Slider::getLowerAngLimit>())
        .method("getRestitutionDirAng", withBullet<&Slider::getRestitutionDirAng>())
        .method("getTargetAngMotorVelocity", withBullet<&Slider::getTargetAngMotorVelocity>())
        .method("setRestitutionLimLin", withBullet<&Slider::setRestitutionLimLin>())
        .method("getMaxLinMotorForce", withBullet<&Slider::getMaxLinMotorForce>())
        .method("setDampingOrthoLin", withBullet<&Slider::setDampingOrthoLin>())
        .method("setSoftnessOrthoAng", withBullet<&Slider::setSoftnessOrthoAng>())
        .method("setDampingLimLin", withBullet<&Slider::setDampingLimLin>())
        .method("setSoftnessDirLin", withBullet<&Slider::setSoftnessDirLin>())
        .method("setMaxAngMotorForce", withBullet<&Slider::setMaxAngMotorForce>())
        .method("getSoftnessDirLin", withBullet<&Slider::getSoftnessDirLin>())
        .method("setSoftnessLimAng", withBullet<&Slider::setSoftnessLimAng>())
        .method("getUseLinearReferenceFrameA", withBullet<&Slider::getUseLinearReferenceFrameA>())
        // One form: a wrong kind of argument is an argument error. The engine
        // refuses bodies without a Bullet body (the result is null).
        .staticMethod("create", [](Physics3DRigidBody* a, Physics3DRigidBody* b, const Mat4& frameA,
                                   const Mat4& frameB, bool useLinearReferenceFrameA) {
            // Being static, this row has no constraint to check beforehand, so the engine's answer
            // is the check, and a script should test for null before calling other rows. The last
            // argument settles the reference frame for the script's use of the constraint:
            // getUseLinearReferenceFrameA reports it, and no row changes it afterwards.
            return Slider::create(a, b, frameA, frameB, useLinearReferenceFrameA);
        });
}

}  // namespace mosaic
