/*
 * Turns an emitter object of a particle script into a live PUEmitter. translate picks the
 * translator for the emitter's type, creates the emitter, hooks it into the enclosing technique
 * and publishes it as the node's context, then sends the object's children through two callbacks.
 * Common properties and dynamic attributes are applied here; a name these callbacks refuse comes
 * back as false, for the type's own translator.
 */
#include "engine/particle3d/script/PUEmitterTranslator.h"

#include <new>

#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/emitters/PUEmitterManager.h"
#include "engine/particle3d/script/PUComponentTranslation.h"
#include "engine/particle3d/script/PUDynamicAttributeTranslator.h"
#include "engine/particle3d/script/PUPropertyReader.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

namespace {

using AttributeSetter = void (PUEmitter::*)(PUDynamicAttribute*);

// The keywords whose value is a dynamic attribute, as a number or an object.
struct AttributeKeyword {
    const char* keyword;
    AttributeSetter setter;
};

// Used for property names and for the class of child objects alike, so an entry added here enables
// both forms at once.
const AttributeKeyword kAttributeKeywords[] = {
    {"emission_rate", &PUEmitter::setDynEmissionRate},
    {"time_to_live", &PUEmitter::setDynTotalTimeToLive},
    {"mass", &PUEmitter::setDynParticleMass},
    {"velocity", &PUEmitter::setDynVelocity},
    {"duration", &PUEmitter::setDynDuration},
    {"repeat_delay", &PUEmitter::setDynRepeatDelay},
    {"angle", &PUEmitter::setDynAngle},
    {"all_particle_dimensions", &PUEmitter::setDynParticleAllDimensions},
    {"particle_width", &PUEmitter::setDynParticleWidth},
    {"particle_height", &PUEmitter::setDynParticleHeight},
    {"particle_depth", &PUEmitter::setDynParticleDepth},
};

// Exact, case-sensitive search. The result points into the static table, so it needs no freeing
// and stays valid; null means the name is no attribute.
const AttributeKeyword* attributeKeyword(const std::string& name) {
    for (const AttributeKeyword& entry : kAttributeKeywords) {
        if (name == entry.keyword) return &entry;
    }
    return nullptr;
}

// A common emitter keyword: applied when it validates; true when the name
// is one of them (consumed either way).
bool translateCommonProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* property, PUEmitter* emitter) {
    PUPropertyReader reader(compiler, property);
    // Scratch values shared by the branches; a setter runs only after its read succeeded, so a bad
    // value leaves the emitter's present setting alone.
    bool flag = false;
    Vec3 vector;
    Quaternion quaternion;
    Vec4 colour;
    unsigned int index = 0;
    if (reader.is("enabled")) {
        if (reader.readBool(flag)) emitter->setEnabled(flag);
    } else if (reader.is("position")) {
        if (reader.readVec3(vector)) emitter->setLocalPosition(vector);
    } else if (reader.is("direction")) {
        if (reader.readVec3(vector)) emitter->setParticleDirection(vector);
    } else if (reader.is("orientation")) {
        if (reader.readQuaternion(quaternion)) emitter->setParticleOrientation(quaternion);
    } else if (reader.is("start_orientation_range", "range_start_orientation")) {
        if (reader.readQuaternion(quaternion)) emitter->setParticleOrientationRangeStart(quaternion);
    } else if (reader.is("end_orientation_range", "range_end_orientation")) {
        if (reader.readQuaternion(quaternion)) emitter->setParticleOrientationRangeEnd(quaternion);
    } else if (reader.is("start_texture_coords_range", "start_texture_coords")) {
        if (reader.readUInt(index)) emitter->setParticleTextureCoordsRangeStart(static_cast<unsigned short>(index));
    } else if (reader.is("end_texture_coords_range", "end_texture_coords")) {
        if (reader.readUInt(index)) emitter->setParticleTextureCoordsRangeEnd(static_cast<unsigned short>(index));
    } else if (reader.is("texture_coords")) {
        if (reader.readUInt(index)) emitter->setParticleTextureCoords(static_cast<unsigned short>(index));
    } else if (reader.is("start_colour_range")) {
        if (reader.readColour(colour)) emitter->setParticleColorRangeStart(colour);
    } else if (reader.is("end_colour_range")) {
        if (reader.readColour(colour)) emitter->setParticleColorRangeEnd(colour);
    } else if (reader.is("colour")) {
        if (reader.readColour(colour)) emitter->setParticleColor(colour);
    } else if (reader.is("emits")) {
        // Takes a type word and an optional name. The empty check comes first because front() on
        // an empty list is undefined; true is returned all the same, as the keyword was
        // recognised.
        if (property->values.empty() ||
            !PUScriptTranslator::passValidatePropertyNumberOfValues(compiler, property, property->name, 2)) {
            return true;
        }
        std::string word;
        if (!PUScriptTranslator::getString(*property->values.front(), word)) return true;
        int type = 0;
        if (particleTypeFromWord(word, type)) emitter->setEmitsType(type);
        if (property->values.size() > 1) {
            std::string name;
            if (PUScriptTranslator::getString(*property->values.back(), name)) emitter->setEmitsName(name);
        }
    } else if (reader.is("auto_direction")) {
        if (reader.readBool(flag)) emitter->setAutoDirection(flag);
    } else if (reader.is("keep_local")) {
        if (reader.readBool(flag)) emitter->setKeepLocal(flag);
    } else if (reader.is("force_emission")) {
        if (reader.readBool(flag)) emitter->setForceEmission(flag);
    } else if (const AttributeKeyword* attribute = attributeKeyword(property->name)) {
        // A plain number becomes a fixed attribute: velocity 100 gives setDynVelocity a
        // PUDynamicAttributeFixed of 100. If allocation fails, the setter is skipped.
        float value = 0.0f;
        if (reader.readReal(value)) {
            if (auto* fixed = new (std::nothrow) PUDynamicAttributeFixed(value)) (emitter->*attribute->setter)(fixed);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool PUEmitterTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Cleared first so that getEmitter returns null after a failed translation rather than the
    // result of an earlier one.
    _emitter = nullptr;
    const std::string& type = object->name;
    // Looked up before anything is created, so an unknown type is reported with no emitter to
    // dispose of.
    PUScriptTranslator* typeTranslator = PUEmitterManager::Instance()->getTranslator(type);
    if (!typeTranslator) {
        errorUnknownType(compiler, object);
        return false;
    }
    _emitter = PUEmitterManager::Instance()->createEmitter(type);
    if (!_emitter) return false;
    _emitter->setEmitterType(type);
    // Outside a technique the emitter joins no system and translation still goes on; it is then
    // reachable through the node's context and getEmitter.
    if (auto* parent = enclosingContext<PUParticleSystem3D>(node, "technique")) parent->addEmitter(_emitter);
    _emitter->setName(firstObjectValue(object));
    // Must be set before the children are visited, since the type translators find their emitter
    // through the parent object's context.
    node->context = _emitter;

    PUEmitter* emitter = _emitter;
    translateComponentChildren(
        compiler, object, typeTranslator,
        [compiler, emitter](PUPropertyAbstractNode* property) {
            return translateCommonProperty(compiler, property, emitter);
        },
        [compiler, emitter](PUObjectAbstractNode* child) {
            // The object form: for a velocity object named dyn_random, cls is velocity, which
            // selects the setter, and the name dyn_random selects the kind built.
            if (const AttributeKeyword* attribute = attributeKeyword(child->cls)) {
                if (PUDynamicAttribute* value = PUDynamicAttributeTranslator::build(compiler, child)) {
                    (emitter->*attribute->setter)(value);
                }
                // Counts as handled even when build returned null; the emitter then keeps the
                // attribute it had.
                return true;
            }
            // A camera_dependency block is accepted without being read; other classes are
            // declined.
            return child->cls == "camera_dependency";
        });
    return true;
}

}  // namespace mosaic
