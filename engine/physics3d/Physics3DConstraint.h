#pragma once

#include <cstddef>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Vec3.h"

class btTypedConstraint;
class btPoint2PointConstraint;
class btHingeConstraint;
class btSliderConstraint;
class btConeTwistConstraint;
class btGeneric6DofConstraint;

namespace mosaic {

class Physics3DRigidBody;
class Physics3DWorld;

// One Bullet constraint between one or two rigid bodies. The constraint
// retains its bodies; a body retains the constraint while it is in the body's
// list (the world puts it there when the constraint is added).
//
// Every create returns an autoreleased constraint, or null when a body it
// needs is missing (or has no Bullet body).
class Physics3DConstraint : public Ref {
public:
    enum ConstraintType {
        UNKNOWN = 0,
        POINT_TO_POINT = 1,
        HINGE = 2,
        SLIDER = 3,
        CONE_TWIST = 4,
        SIX_DOF = 5,
    };

    Physics3DConstraint();
    ~Physics3DConstraint() override;

    // Owned by this object; null until the constraint is built.
    btTypedConstraint* getbtContraint() const { return _constraint; }
    Physics3DRigidBody* getBodyA() const { return _bodyA; }
    Physics3DRigidBody* getBodyB() const { return _bodyB; }
    ConstraintType getConstraintType() const { return _type; }

    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    void setBreakingImpulse(float impulse);
    float getBreakingImpulse() const;
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setOverrideNumSolverIterations(int overrideNumIterations);
    int getOverrideNumSolverIterations() const;

    // The world the constraint was added to (null when none): a Bullet
    // constraint is solved by one world.
    Physics3DWorld* getHoldingWorld() const { return _holdingWorld; }

protected:
    friend class Physics3DWorld;
    Physics3DWorld* _holdingWorld = nullptr;
    // Its place in that world's list.
    size_t _worldIndex = 0;
    // Stores and retains the bodies; either may be null.
    void setBodies(Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB);

    btTypedConstraint* _constraint = nullptr;
    Physics3DRigidBody* _bodyA = nullptr;
    Physics3DRigidBody* _bodyB = nullptr;
    ConstraintType _type = UNKNOWN;
    void* _userData = nullptr;
};

// Pins a point of body A to the world, or to a point of body B.
class Physics3DPointToPointConstraint : public Physics3DConstraint {
public:
    static Physics3DPointToPointConstraint* create(Physics3DRigidBody* body, const Vec3& pivotPointInA);
    static Physics3DPointToPointConstraint* create(Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB,
                                                   const Vec3& pivotPointInA, const Vec3& pivotPointInB);

    Physics3DPointToPointConstraint();

    bool init(Physics3DRigidBody* body, const Vec3& pivotPointInA);
    bool init(Physics3DRigidBody* bodyA, Physics3DRigidBody* bodyB, const Vec3& pivotPointInA,
              const Vec3& pivotPointInB);

    void setPivotPointInA(const Vec3& pivotA);
    void setPivotPointInB(const Vec3& pivotB);
    Vec3 getPivotPointInA() const;
    Vec3 getPivotPointInB() const;

private:
    btPoint2PointConstraint* p2p() const;
};

// One rotational degree of freedom about an axis.
class Physics3DHingeConstraint : public Physics3DConstraint {
public:
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, const Mat4& rbAFrame,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, const Vec3& pivotInA, const Vec3& axisInA,
                                            bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                            const Vec3& pivotInA, const Vec3& pivotInB, const Vec3& axisInA,
                                            const Vec3& axisInB, bool useReferenceFrameA = false);
    static Physics3DHingeConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                            const Mat4& rbAFrame, const Mat4& rbBFrame,
                                            bool useReferenceFrameA = false);

    Physics3DHingeConstraint();

    bool init(Physics3DRigidBody* rbA, const Mat4& rbAFrame, bool useReferenceFrameA);
    bool init(Physics3DRigidBody* rbA, const Vec3& pivotInA, const Vec3& axisInA, bool useReferenceFrameA);
    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Vec3& pivotInA, const Vec3& pivotInB,
              const Vec3& axisInA, const Vec3& axisInB, bool useReferenceFrameA);
    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& rbAFrame, const Mat4& rbBFrame,
              bool useReferenceFrameA);

    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    Mat4 getAFrame() const;
    Mat4 getBFrame() const;
    void setFrames(const Mat4& frameA, const Mat4& frameB);

    void setAngularOnly(bool angularOnly);
    bool getAngularOnly() const;

    void enableAngularMotor(bool enableMotor, float targetVelocity, float maxMotorImpulse);
    void enableMotor(bool enableMotor);
    bool getEnableAngularMotor() const;
    void setMaxMotorImpulse(float maxMotorImpulse);
    float getMaxMotorImpulse() const;
    float getMotorTargetVelosity() const;
    // qAinB: the rotation of body A relative to body B.
    void setMotorTarget(const Quaternion& qAinB, float dt);
    void setMotorTarget(float targetAngle, float dt);

    void setLimit(float low, float high, float softness = 0.9f, float biasFactor = 0.3f,
                  float relaxationFactor = 1.0f);
    float getLowerLimit() const;
    float getUpperLimit() const;

    void setAxis(const Vec3& axisInA);
    // In -pi..pi.
    float getHingeAngle() const;
    float getHingeAngle(const Mat4& transA, const Mat4& transB) const;

    void setUseFrameOffset(bool frameOffsetOnOff);
    bool getUseFrameOffset() const;

private:
    btHingeConstraint* hinge() const;
};

// Translation along and rotation about one axis, with limits and motors.
class Physics3DSliderConstraint : public Physics3DConstraint {
public:
    // Both bodies are required.
    static Physics3DSliderConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                             const Mat4& frameInA, const Mat4& frameInB,
                                             bool useLinearReferenceFrameA);

    Physics3DSliderConstraint();

    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA, const Mat4& frameInB,
              bool useLinearReferenceFrameA);

    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    void setFrames(const Mat4& frameA, const Mat4& frameB);
    bool getUseLinearReferenceFrameA() const;
    float getLinearPos() const;
    float getAngularPos() const;
    void setUseFrameOffset(bool frameOffsetOnOff);
    bool getUseFrameOffset() const;

    float getLowerLinLimit() const;
    void setLowerLinLimit(float lowerLimit);
    float getUpperLinLimit() const;
    void setUpperLinLimit(float upperLimit);
    float getLowerAngLimit() const;
    void setLowerAngLimit(float lowerLimit);
    float getUpperAngLimit() const;
    void setUpperAngLimit(float upperLimit);

    float getSoftnessDirLin() const;
    float getRestitutionDirLin() const;
    float getDampingDirLin() const;
    float getSoftnessDirAng() const;
    float getRestitutionDirAng() const;
    float getDampingDirAng() const;
    float getSoftnessLimLin() const;
    float getRestitutionLimLin() const;
    float getDampingLimLin() const;
    float getSoftnessLimAng() const;
    float getRestitutionLimAng() const;
    float getDampingLimAng() const;
    float getSoftnessOrthoLin() const;
    float getRestitutionOrthoLin() const;
    float getDampingOrthoLin() const;
    float getSoftnessOrthoAng() const;
    float getRestitutionOrthoAng() const;
    float getDampingOrthoAng() const;
    void setSoftnessDirLin(float softnessDirLin);
    void setRestitutionDirLin(float restitutionDirLin);
    void setDampingDirLin(float dampingDirLin);
    void setSoftnessDirAng(float softnessDirAng);
    void setRestitutionDirAng(float restitutionDirAng);
    void setDampingDirAng(float dampingDirAng);
    void setSoftnessLimLin(float softnessLimLin);
    void setRestitutionLimLin(float restitutionLimLin);
    void setDampingLimLin(float dampingLimLin);
    void setSoftnessLimAng(float softnessLimAng);
    void setRestitutionLimAng(float restitutionLimAng);
    void setDampingLimAng(float dampingLimAng);
    void setSoftnessOrthoLin(float softnessOrthoLin);
    void setRestitutionOrthoLin(float restitutionOrthoLin);
    void setDampingOrthoLin(float dampingOrthoLin);
    void setSoftnessOrthoAng(float softnessOrthoAng);
    void setRestitutionOrthoAng(float restitutionOrthoAng);
    void setDampingOrthoAng(float dampingOrthoAng);

    void setPoweredLinMotor(bool onOff);
    bool getPoweredLinMotor() const;
    void setTargetLinMotorVelocity(float targetLinMotorVelocity);
    float getTargetLinMotorVelocity() const;
    void setMaxLinMotorForce(float maxLinMotorForce);
    float getMaxLinMotorForce() const;
    void setPoweredAngMotor(bool onOff);
    bool getPoweredAngMotor() const;
    void setTargetAngMotorVelocity(float targetAngMotorVelocity);
    float getTargetAngMotorVelocity() const;
    void setMaxAngMotorForce(float maxAngMotorForce);
    float getMaxAngMotorForce() const;

private:
    btSliderConstraint* slider() const;
};

// A ball-and-socket joint whose swing is limited to a cone and whose twist
// about the cone's axis is limited too.
class Physics3DConeTwistConstraint : public Physics3DConstraint {
public:
    static Physics3DConeTwistConstraint* create(Physics3DRigidBody* rbA, const Mat4& frameA);
    static Physics3DConeTwistConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                                const Mat4& frameA, const Mat4& frameB);

    Physics3DConeTwistConstraint();

    bool init(Physics3DRigidBody* rbA, const Mat4& frameA);
    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameA, const Mat4& frameB);

    void setLimit(float swingSpan1, float swingSpan2, float twistSpan, float softness = 1.0f,
                  float biasFactor = 0.3f, float relaxationFactor = 1.0f);
    float getSwingSpan1() const;
    float getSwingSpan2() const;
    float getTwistSpan() const;
    float getTwistAngle() const;

    Mat4 getAFrame() const;
    Mat4 getBFrame() const;
    Mat4 getFrameOffsetA() const;
    Mat4 getFrameOffsetB() const;
    virtual void setFrames(const Mat4& frameA, const Mat4& frameB);

    void setDamping(float damping);
    void enableMotor(bool b);
    // The two share one value: the first turns Bullet's normalised motor
    // strength off, the second turns it on.
    void setMaxMotorImpulse(float maxMotorImpulse);
    void setMaxMotorImpulseNormalized(float maxMotorImpulse);
    void setFixThresh(float fixThresh);
    float getFixThresh() const;
    // A point on the cone's limit at the given angle, length away from the pivot.
    Vec3 GetPointForAngle(float angleInRadians, float length) const;

private:
    btConeTwistConstraint* coneTwist() const;
};

// Each of the six degrees of freedom free, locked or limited.
class Physics3D6DofConstraint : public Physics3DConstraint {
public:
    // The single body is body B (body A stays null); Bullet joins it to a
    // fixed point of the world.
    static Physics3D6DofConstraint* create(Physics3DRigidBody* rbB, const Mat4& frameInB,
                                           bool useLinearReferenceFrameB);
    static Physics3D6DofConstraint* create(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB,
                                           const Mat4& frameInA, const Mat4& frameInB,
                                           bool useLinearReferenceFrameA);

    Physics3D6DofConstraint();

    bool init(Physics3DRigidBody* rbB, const Mat4& frameInB, bool useLinearReferenceFrameB);
    bool init(Physics3DRigidBody* rbA, Physics3DRigidBody* rbB, const Mat4& frameInA, const Mat4& frameInB,
              bool useLinearReferenceFrameA);

    void setLinearLowerLimit(const Vec3& linearLower);
    Vec3 getLinearLowerLimit() const;
    void setLinearUpperLimit(const Vec3& linearUpper);
    Vec3 getLinearUpperLimit() const;
    // Bullet brings each angle into -pi..pi.
    void setAngularLowerLimit(const Vec3& angularLower);
    Vec3 getAngularLowerLimit() const;
    void setAngularUpperLimit(const Vec3& angularUpper);
    Vec3 getAngularUpperLimit() const;

    // 0-2 the linear axes, 3-5 the angular axes; false for any other index.
    bool isLimited(int limitIndex) const;

    void setUseFrameOffset(bool frameOffsetOnOff);
    bool getUseFrameOffset() const;

private:
    btGeneric6DofConstraint* sixDof() const;
};

}  // namespace mosaic
