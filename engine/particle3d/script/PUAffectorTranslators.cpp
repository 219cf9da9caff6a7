/*
 * Turns the properties and child objects of affector blocks into setter calls on the affector they
 * belong to. PUAffectorTranslator has already created that affector and stored it as the context;
 * the translators here fetch it with affectorOf, compare the keyword with their own and report
 * whether they took it. Some settings come either as a number, wrapped by fixedValue, or as a
 * child object, built through attributeObject. Box, plane, sphere and force translators share
 * keywords through a base translator. No translator keeps state between calls.
 */
#include "engine/particle3d/script/PUAffectorTranslators.h"

#include <cmath>
#include <new>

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
#include "engine/particle3d/script/PUDynamicAttributeTranslator.h"
#include "engine/particle3d/script/PUPropertyReader.h"

namespace mosaic {

namespace {

// Finds the affector that encloses the node, as the type the translator works on. The callers test
// for null and return false, so a property is not applied to an affector of another type.
template <typename T>
T* affectorOf(PUAbstractNode* node) {
    return parentContext<T, PUAffector>(node);
}

// The cast is unchecked, so this is only for nodes known to be properties, as in the
// translateChildProperty methods.
PUPropertyReader readerOf(PUScriptCompiler* compiler, PUAbstractNode* node) {
    return PUPropertyReader(compiler, static_cast<PUPropertyAbstractNode*>(node));
}

// Lets a plain number go to a setter that expects a dynamic attribute: rotation_speed 30 becomes a
// fixed attribute of 30.
PUDynamicAttribute* fixedValue(float value) { return new (std::nothrow) PUDynamicAttributeFixed(value); }

// A child object whose class word is one of the keywords becomes the
// attribute handed to `apply`.
template <typename Apply>
bool attributeObject(PUScriptCompiler* compiler, PUAbstractNode* node, const char* keyword, const char* longKeyword,
                     Apply&& apply) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Another class word returns false before anything is built, so callers can try several
    // keywords in a row on the same node. longKeyword may be null when there is just one spelling.
    if (object->cls != keyword && (!longKeyword || object->cls != longKeyword)) return false;
    // If no attribute could be built, apply is not called and the affector keeps its value, yet
    // the result is still true because the keyword was recognised.
    if (PUDynamicAttribute* attribute = PUDynamicAttributeTranslator::build(compiler, node)) apply(attribute);
    return true;
}

}  // namespace

// resize and align_aff_resize are two spellings of one keyword and reach the same setter. Most
// keywords below come in such pairs, a short name and a longer one that carries the affector's
// prefix.
bool PUAlignAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUAlignAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .boolean("resize", "align_aff_resize", [&](bool v) { affector->setResize(v); })
        .applied();
}

// Covers the settings colliders share. The box, plane and sphere translators call it on a
// temporary object with the same node, and affectorOf then finds the same collider through its
// base type. A new shared keyword therefore needs adding only here.
bool PUBaseColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* collider = affectorOf<PUBaseCollider>(node);
    if (!collider) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("friction", "collision_friction", [&](float v) { collider->setFriction(v); })
        .real("bouncyness", "collision_bouncyness", [&](float v) { collider->setBouncyness(v); })
        .word("intersection", "collision_intersection",
              [&](const std::string& w) {
                  // Only point and box are known. For another word, such as sphere, the callback
                  // returns false without calling a setter, and the collider keeps its
                  // intersection type.
                  if (w == "point") collider->setIntersectionType(PUBaseCollider::INTERSECT_POINT);
                  else if (w == "box") collider->setIntersectionType(PUBaseCollider::INTERSECT_BOX);
                  else return false;
                  return true;
              })
        .word("collision_type", nullptr,
              [&](const std::string& w) {
                  // Works like the intersection words: bounce and flow are accepted, and anything
                  // else leaves the collision type as it was.
                  if (w == "bounce") collider->setCollisionType(PUBaseCollider::COLLIDE_BOUNCE);
                  else if (w == "flow") collider->setCollisionType(PUBaseCollider::COLLIDE_FLOW);
                  else return false;
                  return true;
              })
        .applied();
}

// Serves the linear and sine force translators too, so it asks for the base type
// PUBaseForceAffector. Asking for a derived type here would make it refuse the others.
bool PUBaseForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUBaseForceAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .vec3("force_vector", "force_aff_vector", [&](const Vec3& v) { affector->setForceVector(v); })
        .word("force_application", "force_aff_application",
              [&](const std::string& w) {
                  // add and average are the whole vocabulary, and another word leaves the way
                  // forces are applied unchanged.
                  if (w == "add") affector->setForceApplication(PUBaseForceAffector::FA_ADD);
                  else if (w == "average") affector->setForceApplication(PUBaseForceAffector::FA_AVERAGE);
                  else return false;
                  return true;
              })
        .applied();
}

// Tries the box's own keywords first and then those shared by colliders. box_width is settled
// here, while friction matches nothing in this table and goes on to PUBaseColliderTranslator.
bool PUBoxColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* collider = affectorOf<PUBoxCollider>(node);
    if (!collider) return false;
    // The match has a name because two questions are put to it after the chain: whether the
    // keyword was found, and whether its value was applied.
    PUKeywordMatch match(readerOf(compiler, node));
    match.real("box_width", "box_collider_width", [&](float v) { collider->setWidth(v); })
        .real("box_height", "box_collider_height", [&](float v) { collider->setHeight(v); })
        .real("box_depth", "box_collider_depth", [&](float v) { collider->setDepth(v); })
        .boolean("inner_collision", nullptr, [&](bool v) { collider->setInnerCollision(v); });
    // A keyword found here ends the search even if its value was not applied. A box_width with an
    // unusable value returns false at once and is not offered to the base translator, which has no
    // such keyword.
    if (match.matched()) return match.applied();
    return PUBaseColliderTranslator().translateChildProperty(compiler, node);
}

// avoidance_radius has a single spelling, hence the null. The result is false for an affector of
// another type as well as for an unknown keyword, and the caller cannot tell the two apart.
bool PUCollisionAvoidanceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUCollisionAvoidanceAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("avoidance_radius", nullptr, [&](float v) { affector->setRadius(v); })
        .applied();
}

// time_colour is read by hand because its values form a list, a time followed by colour parts.
// colour_operation takes one word and goes through the keyword table.
bool PUColorAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUColorAffector>(node);
    if (!affector) return false;
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    PUPropertyReader reader(compiler, property);
    if (reader.is("time_colour", "colour_aff_time_colour")) {
        // This check also guards the array below: at most five values pass, so i stays within 0 to
        // 4. With a wrong count no colour is added.
        if (!passValidatePropertyNumberOfValuesRange(compiler, property, property->name, 4, 5)) return false;
        float values[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        int i = 0;
        for (PUAbstractNode* value : property->values) {
            float read = 0.0f;
            // A value that is unreadable, infinite or not a number leaves its slot at 0. The index
            // still advances, so the values after it keep their places.
            if (getFloat(*value, read) && std::isfinite(read)) values[i] = read;
            ++i;
        }
        // The values 0.5 1 0 0 1 add the colour (1, 0, 0, 1) at time 0.5. Each time_colour
        // property adds one entry, so a gradient is written as several of them.
        affector->addColour(values[0], Vec4(values[1], values[2], values[3], values[4]));
        return true;
    }
    return PUKeywordMatch(reader)
        .word("colour_operation", nullptr,
              [&](const std::string& w) {
                  // set and multiply are the two choices, and another word leaves the operation
                  // unchanged.
                  if (w == "set") affector->setColourOperation(PUColorAffector::CAO_SET);
                  else if (w == "multiply") affector->setColourOperation(PUColorAffector::CAO_MULTIPLY);
                  else return false;
                  return true;
              })
        .applied();
}

// Handles one property per call, so generation is suppressed and released again around each of
// them. The octaves value is cut to 16 bits, which would turn 65537 into 1.
bool PUForceFieldAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUForceFieldAffector>(node);
    if (!affector) return false;
    // The values are only stored: the field is built from them at prepare.
    affector->setSuppressGeneration(true);
    // The result is kept in a variable because suppression must be lifted before returning.
    // Returning the chain directly would leave the affector suppressed.
    const bool applied =
        PUKeywordMatch(readerOf(compiler, node))
            .word("forcefield_type", nullptr,
                  [&](const std::string& w) {
                      // realtime and matrix pick how the field is calculated. Another word changes
                      // nothing, but suppression is still lifted below.
                      if (w == "realtime") affector->setForceFieldType(PUForceField::FF_REALTIME_CALC);
                      else if (w == "matrix") affector->setForceFieldType(PUForceField::FF_MATRIX_CALC);
                      else return false;
                      return true;
                  })
            .real("delta", nullptr, [&](float v) { affector->setDelta(v); })
            .real("force", nullptr, [&](float v) { affector->setForce(v); })
            .uinteger("octaves", nullptr, [&](unsigned int v) { affector->setOctaves(static_cast<unsigned short>(v)); })
            .real("frequency", nullptr, [&](float v) { affector->setFrequency(v); })
            .real("amplitude", nullptr, [&](float v) { affector->setAmplitude(v); })
            .real("persistence", nullptr, [&](float v) { affector->setPersistence(v); })
            .uinteger("forcefield_size", nullptr, [&](unsigned int v) { affector->setForceFieldSize(v); })
            .vec3("worldsize", nullptr, [&](const Vec3& v) { affector->setWorldSize(v); })
            .boolean("ignore_negative_x", nullptr, [&](bool v) { affector->setIgnoreNegativeX(v); })
            .boolean("ignore_negative_y", nullptr, [&](bool v) { affector->setIgnoreNegativeY(v); })
            .boolean("ignore_negative_z", nullptr, [&](bool v) { affector->setIgnoreNegativeZ(v); })
            .vec3("movement", nullptr, [&](const Vec3& v) { affector->setMovement(v); })
            .real("movement_frequency", nullptr, [&](float v) { affector->setMovementFrequency(v); })
            .applied();
    // The only early return comes before suppression starts, so each call that turns it on also
    // reaches this line. A return added in between would break that.
    affector->setSuppressGeneration(false);
    return applied;
}

// rotation_speed is the number form here. The object form of the same name arrives in
// translateChildObject, and both end in setRotationSpeed, so if a script gives both, the one
// translated later makes the last call.
bool PUGeometryRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUGeometryRotator>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .boolean("use_own_rotation", "geom_rot_use_own_rotation", [&](bool v) { affector->setUseOwnRotationSpeed(v); })
        .real("rotation_speed", "geom_rot_rotation_speed", [&](float v) { affector->setRotationSpeed(fixedValue(v)); })
        .vec3("rotation_axis", "geom_rot_axis", [&](const Vec3& v) { affector->setRotationAxis(v); })
        .applied();
}

// The null test stands first in the &&, so for an affector of another type no attribute is built
// and the lambda is not run.
bool PUGeometryRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUGeometryRotator>(node);
    return affector && attributeObject(compiler, node, "rotation_speed", "geom_rot_rotation_speed",
                                       [&](PUDynamicAttribute* a) { affector->setRotationSpeed(a); });
}

// setGravity takes a plain float, not a dynamic attribute, so the number is passed on without
// fixedValue and gravity has no object form here.
bool PUGravityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUGravityAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("gravity", nullptr, [&](float v) { affector->setGravity(v); })
        .applied();
}

// Although this affector deals with collisions, its translator does not fall back to
// PUBaseColliderTranslator. Keywords such as friction or bouncyness therefore return false here.
bool PUInterParticleColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* collider = affectorOf<PUParticle3DInterParticleCollider>(node);
    if (!collider) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("adjustment", "ip_adjustment", [&](float v) { collider->setAdjustment(v); })
        .word("collision_response", "ip_collision_response",
              [&](const std::string& w) {
                  // The two words choose how colliding particles respond, and a third kind would
                  // need its own branch here. Another word reaches the final else and leaves the
                  // response as it was.
                  if (w == "average_velocity") {
                      collider->setInterParticleCollisionResponse(
                          PUParticle3DInterParticleCollider::IPCR_AVERAGE_VELOCITY);
                  } else if (w == "angle_based_velocity") {
                      collider->setInterParticleCollisionResponse(
                          PUParticle3DInterParticleCollider::IPCR_ANGLE_BASED_VELOCITY);
                  } else {
                      return false;
                  }
                  return true;
              })
        .applied();
}

// setAcceleration expects a dynamic attribute, so acceleration 5 is wrapped as a fixed attribute
// of 5. An acceleration that varies is written as a child object and handled by the next method.
bool PUJetAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUJetAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("acceleration", "jet_aff_accel", [&](float v) { affector->setAcceleration(fixedValue(v)); })
        .applied();
}

// Takes an object whose class word is acceleration or jet_aff_accel. True means the word was
// recognised, even when no attribute could be built and the acceleration stayed as it was.
bool PUJetAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUJetAffector>(node);
    return affector && attributeObject(compiler, node, "acceleration", "jet_aff_accel",
                                       [&](PUDynamicAttribute* a) { affector->setAcceleration(a); });
}

// Each call sees one property and sets one value, so the four keywords may come in any order and a
// missing one leaves the affector's own value. end is the only vector among them.
bool PULineAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PULineAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("max_deviation", "line_aff_max_deviation", [&](float v) { affector->setMaxDeviation(v); })
        .real("time_step", "line_aff_time_step", [&](float v) { affector->setTimeStep(v); })
        .vec3("end", "line_aff_end", [&](const Vec3& v) { affector->setEnd(v); })
        .real("drift", "line_aff_drift", [&](float v) { affector->setDrift(v); })
        .applied();
}

// Adds no keyword of its own, so it leaves the type test to the base translator too, which returns
// false when the parent is not a force affector.
bool PULinearForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    return PUBaseForceAffectorTranslator().translateChildProperty(compiler, node);
}

// The two distances arrive as separate properties in separate calls. This method never sees them
// as a pair and so does not compare them.
bool PUParticleFollowerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUParticleFollower>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("min_distance", "follower_min_distance", [&](float v) { affector->setMinDistance(v); })
        .real("max_distance", "follower_max_distance", [&](float v) { affector->setMaxDistance(v); })
        .applied();
}

// Each path_follower_point property adds a point and replaces none, so three of them give three
// addPoint calls. The order in which they are translated is the order in which the points are
// added.
bool PUPathFollowerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUPathFollower>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .vec3("path_follower_point", nullptr, [&](const Vec3& v) { affector->addPoint(v); })
        .applied();
}

// Only the normal belongs to the plane itself. inner_collision, which the box and sphere
// translators accept, is neither here nor in the base translator, so for a plane it returns false.
bool PUPlaneColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* collider = affectorOf<PUPlaneCollider>(node);
    if (!collider) return false;
    PUKeywordMatch match(readerOf(compiler, node));
    match.vec3("normal", "plane_collider_normal", [&](const Vec3& v) { collider->setNormal(v); });
    // With normal the search ends here, whether or not the vector was applied. With bouncyness
    // nothing has matched, and the base translator sets it on the same collider.
    if (match.matched()) return match.applied();
    return PUBaseColliderTranslator().translateChildProperty(compiler, node);
}

// Each axis has its own keyword and setter, so one can be changed alone: max_deviation_x 10 calls
// only setMaxDeviationX and does not touch y or z.
bool PURandomiserTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PURandomiser>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("max_deviation_x", "rand_aff_max_deviation_x", [&](float v) { affector->setMaxDeviationX(v); })
        .real("max_deviation_y", "rand_aff_max_deviation_y", [&](float v) { affector->setMaxDeviationY(v); })
        .real("max_deviation_z", "rand_aff_max_deviation_z", [&](float v) { affector->setMaxDeviationZ(v); })
        .real("time_step", "rand_aff_time_step", [&](float v) { affector->setTimeStep(v); })
        .boolean("use_direction", "rand_aff_direction", [&](bool v) { affector->setUseDirection(v); })
        .applied();
}

// xyz_scale and the keywords for single axes go to separate setters, and nothing here combines
// them. Each number is wrapped in an attribute of its own, so no two settings share one.
bool PUScaleAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUScaleAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("xyz_scale", nullptr, [&](float v) { affector->setDynScaleXYZ(fixedValue(v)); })
        .real("x_scale", nullptr, [&](float v) { affector->setDynScaleX(fixedValue(v)); })
        .real("y_scale", nullptr, [&](float v) { affector->setDynScaleY(fixedValue(v)); })
        .real("z_scale", nullptr, [&](float v) { affector->setDynScaleZ(fixedValue(v)); })
        .boolean("since_start_system", nullptr, [&](bool v) { affector->setSinceStartSystem(v); })
        .applied();
}

bool PUScaleAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUScaleAffector>(node);
    if (!affector) return false;
    // The || chain stops at the first class word that fits, so at most one attribute is built per
    // node. An x_scale object fails the first test, passes the second, and y_scale and z_scale are
    // not tried.
    return attributeObject(compiler, node, "xyz_scale", nullptr,
                           [&](PUDynamicAttribute* a) { affector->setDynScaleXYZ(a); }) ||
           attributeObject(compiler, node, "x_scale", nullptr, [&](PUDynamicAttribute* a) { affector->setDynScaleX(a); }) ||
           attributeObject(compiler, node, "y_scale", nullptr, [&](PUDynamicAttribute* a) { affector->setDynScaleY(a); }) ||
           attributeObject(compiler, node, "z_scale", nullptr, [&](PUDynamicAttribute* a) { affector->setDynScaleZ(a); });
}

// velocity_scale can be a number here or an object in the next method, while the two switches
// exist only as properties.
bool PUScaleVelocityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUScaleVelocityAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("velocity_scale", nullptr, [&](float v) { affector->setDynScaleVelocity(fixedValue(v)); })
        .boolean("since_start_system", nullptr, [&](bool v) { affector->setSinceStartSystem(v); })
        .boolean("stop_at_flip", nullptr, [&](bool v) { affector->setStopAtFlip(v); })
        .applied();
}

// Only velocity_scale has an object form, so objects with another class word return false and
// leave the affector untouched.
bool PUScaleVelocityAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUScaleVelocityAffector>(node);
    return affector && attributeObject(compiler, node, "velocity_scale", nullptr,
                                       [&](PUDynamicAttribute* a) { affector->setDynScaleVelocity(a); });
}

// Adds the two frequency limits to the keywords of force affectors. force_vector is not in this
// table, so it passes on to the base translator, which applies it to the same affector.
bool PUSineForceAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUSineForceAffector>(node);
    if (!affector) return false;
    PUKeywordMatch match(readerOf(compiler, node));
    match.real("min_frequency", "sinef_aff_frequency_min", [&](float v) { affector->setFrequencyMin(v); })
        .real("max_frequency", "sinef_aff_frequency_max", [&](float v) { affector->setFrequencyMax(v); });
    // Asking matched first keeps a frequency with an unusable value from being offered to the base
    // translator, where the keyword means nothing.
    if (match.matched()) return match.applied();
    return PUBaseForceAffectorTranslator().translateChildProperty(compiler, node);
}

// radius and inner_collision are tried before the shared collider keywords. inner_collision is
// repeated in the box translator and not placed in the base, so a change to it has to be made in
// both.
bool PUSphereColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* collider = affectorOf<PUSphereCollider>(node);
    if (!collider) return false;
    PUKeywordMatch match(readerOf(compiler, node));
    match.real("radius", "sphere_collider_radius", [&](float v) { collider->setRadius(v); })
        .boolean("inner_collision", nullptr, [&](bool v) { collider->setInnerCollision(v); });
    // applied alone would not do here: it cannot tell an unknown keyword, which must go on to the
    // base translator, from a known one whose value was refused.
    if (match.matched()) return match.applied();
    return PUBaseColliderTranslator().translateChildProperty(compiler, node);
}

// The start and end coordinates are cut to 16 bits, so 65536 would become 0. They arrive in
// separate calls and are not compared with each other here.
bool PUTextureAnimatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUTextureAnimator>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("time_step", "time_step_animation", [&](float v) { affector->setAnimationTimeStep(v); })
        .uinteger("texture_coords_start", "start_texture_coords_range",
                  [&](unsigned int v) { affector->setTextureCoordsStart(static_cast<unsigned short>(v)); })
        .uinteger("texture_coords_end", "end_texture_coords_range",
                  [&](unsigned int v) { affector->setTextureCoordsEnd(static_cast<unsigned short>(v)); })
        .word("texture_animation_type", nullptr,
              [&](const std::string& w) {
                  // loop, up_down and random are the accepted words. Another one leaves the
                  // animation type as it was.
                  if (w == "loop") affector->setTextureAnimationType(PUTextureAnimator::ANIMATION_LOOP);
                  else if (w == "up_down") affector->setTextureAnimationType(PUTextureAnimator::ANIMATION_UP_DOWN);
                  else if (w == "random") affector->setTextureAnimationType(PUTextureAnimator::ANIMATION_RANDOM);
                  else return false;
                  return true;
              })
        .boolean("texture_start_random", nullptr, [&](bool v) { affector->setStartRandom(v); })
        .applied();
}

// rotation and rotation_speed are separate settings with similar names. Both are wrapped as fixed
// attributes, since each also has an object form in the next method.
bool PUTextureRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUTextureRotator>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .boolean("use_own_rotation", "tex_rot_use_own_rotation", [&](bool v) { affector->setUseOwnRotationSpeed(v); })
        .real("rotation_speed", "tex_rot_speed", [&](float v) { affector->setRotationSpeed(fixedValue(v)); })
        .real("rotation", "tex_rot_rotation", [&](float v) { affector->setRotation(fixedValue(v)); })
        .applied();
}

bool PUTextureRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUTextureRotator>(node);
    if (!affector) return false;
    // The long spellings keep the two apart: a tex_rot_rotation object fails the rotation_speed
    // test and is taken by the second one. For any other class word both tests fail and the result
    // is false.
    return attributeObject(compiler, node, "rotation_speed", "tex_rot_speed",
                           [&](PUDynamicAttribute* a) { affector->setRotationSpeed(a); }) ||
           attributeObject(compiler, node, "rotation", "tex_rot_rotation",
                           [&](PUDynamicAttribute* a) { affector->setRotation(a); });
}

// The short word radius is also used by the sphere collider. The two do not clash, because the
// affector's type decides which translator is asked.
bool PUVelocityMatchingAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUVelocityMatchingAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .real("radius", "velocity_matching_radius", [&](float v) { affector->setRadius(v); })
        .applied();
}

// The keyword rotation_axis ends in setRotationVector. The short names are the same as for the
// geometry rotator, but the long ones differ, so vortex_aff_speed is understood here and
// geom_rot_rotation_speed is not.
bool PUVortexAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUVortexAffector>(node);
    if (!affector) return false;
    return PUKeywordMatch(readerOf(compiler, node))
        .vec3("rotation_axis", "vortex_aff_vector", [&](const Vec3& v) { affector->setRotationVector(v); })
        .real("rotation_speed", "vortex_aff_speed", [&](float v) { affector->setRotationSpeed(fixedValue(v)); })
        .applied();
}

// The object form exists for the speed only, so a rotation_axis has to be written as a property.
bool PUVortexAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* affector = affectorOf<PUVortexAffector>(node);
    return affector && attributeObject(compiler, node, "rotation_speed", "vortex_aff_speed",
                                       [&](PUDynamicAttribute* a) { affector->setRotationSpeed(a); });
}

}  // namespace mosaic
