/*
 * Reads the settings particular to each kind of event handler. A translator gets one property at a
 * time, finds the handler through the parent object's context and stops with false if there is
 * none. Recognised values go through a setter or, for the placement flags, straight into a member.
 * False is returned for an unfamiliar name as well as for a value that cannot be read.
 */
#include "engine/particle3d/script/PUEventHandlerTranslators.h"

#include <iterator>

#include "engine/particle3d/observers/PUEventHandlerTypes.h"
#include "engine/particle3d/script/PUPropertyReader.h"

namespace mosaic {

bool PUDoEnableComponentEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler,
                                                                       PUAbstractNode* node) {
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    auto* handler = parentContext<PUDoEnableComponentEventHandler, PUEventHandler>(node);
    // Handler and name are checked before the value count, so other properties are turned away
    // without validation.
    if (!handler || property->name != "enable_component") return false;
    if (!passValidatePropertyNumberOfValues(compiler, property, property->name, 3)) return false;
    // Three values are read in order and each is applied as soon as it is read: enable_component
    // emitter_component Smoke true sets CT_EMITTER, then the name Smoke, then true. If a later
    // value is missing or unreadable the result is false, and the earlier ones stay set.
    auto value = property->values.begin();
    if (value == property->values.end()) return false;
    std::string kind;
    if (!getString(**value, kind)) return false;
    // An unrecognised kind leaves the component type as it was, and reading continues with the
    // name.
    if (kind == "emitter_component") {
        handler->setComponentType(PUDoEnableComponentEventHandler::CT_EMITTER);
    } else if (kind == "affector_component") {
        handler->setComponentType(PUDoEnableComponentEventHandler::CT_AFFECTOR);
    } else if (kind == "observer_component") {
        handler->setComponentType(PUDoEnableComponentEventHandler::CT_OBSERVER);
    } else if (kind == "technique_component") {
        handler->setComponentType(PUDoEnableComponentEventHandler::CT_TECHNIQUE);
    }
    // Advance, then test against end before dereferencing; each further value needs this step.
    if (++value == property->values.end()) return false;
    std::string name;
    if (!getString(**value, name)) return false;
    handler->setComponentName(name);
    if (++value == property->values.end()) return false;
    bool enable = true;
    if (!getBoolean(**value, enable)) return false;
    handler->setEnableComponent(enable);
    return true;
}

bool PUDoPlacementParticleEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler,
                                                                         PUAbstractNode* node) {
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    auto* handler = parentContext<PUDoPlacementParticleEventHandler, PUEventHandler>(node);
    if (!handler) return false;
    PUPropertyReader reader(compiler, property);
    if (reader.is("force_emitter")) {
        std::string name;
        if (!reader.readString(name)) return false;
        handler->setForceEmitterName(name);
        return true;
    }
    if (reader.is("number_of_particles")) {
        unsigned int number = 0;
        if (!reader.readUInt(number)) return false;
        handler->setNumberOfParticles(number);
        return true;
    }
    // Pairs a keyword with a pointer to a bool member, so ten inherit flags share one reading
    // loop; a new flag needs only a table row.
    struct Flag {
        const char* keyword;
        bool PUDoPlacementParticleEventHandler::*member;
    };
    // Static, so the table is not rebuilt for each property.
    static const Flag flags[] = {
        {"inherit_position", &PUDoPlacementParticleEventHandler::inheritPosition},
        {"inherit_direction", &PUDoPlacementParticleEventHandler::inheritDirection},
        {"inherit_orientation", &PUDoPlacementParticleEventHandler::inheritOrientation},
        {"inherit_time_to_live", &PUDoPlacementParticleEventHandler::inheritTimeToLive},
        {"inherit_mass", &PUDoPlacementParticleEventHandler::inheritMass},
        {"inherit_texture_coord", &PUDoPlacementParticleEventHandler::inheritTextureCoordinate},
        {"inherit_colour", &PUDoPlacementParticleEventHandler::inheritColour},
        {"inherit_width", &PUDoPlacementParticleEventHandler::inheritParticleWidth},
        {"inherit_height", &PUDoPlacementParticleEventHandler::inheritParticleHeight},
        {"inherit_depth", &PUDoPlacementParticleEventHandler::inheritParticleDepth},
    };
    for (const Flag& flag : flags) {
        if (!reader.is(flag.keyword)) continue;
        // A failed read keeps the member untouched, as the assignment comes after the check.
        bool value = false;
        if (!reader.readBool(value)) return false;
        handler->*flag.member = value;
        return true;
    }
    return false;
}

bool PUDoAffectorEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* handler = parentContext<PUDoAffectorEventHandler, PUEventHandler>(node);
    if (!handler) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    // The affector is passed on by name; no lookup happens here.
    if (reader.is("force_affector")) {
        std::string name;
        if (!reader.readString(name)) return false;
        handler->setAffectorName(name);
        return true;
    }
    if (reader.is("pre_post")) {
        bool prePost = false;
        if (!reader.readBool(prePost)) return false;
        handler->setPrePost(prePost);
        return true;
    }
    return false;
}

bool PUDoScaleEventHandlerTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* handler = parentContext<PUDoScaleEventHandler, PUEventHandler>(node);
    if (!handler) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    if (reader.is("scale_fraction")) {
        float fraction = 0.0f;
        if (!reader.readReal(fraction)) return false;
        handler->setScaleFraction(fraction);
        return true;
    }
    if (reader.is("scale_type")) {
        std::string type;
        if (!reader.readString(type)) return false;
        // Both spellings give the same type: velocity and st_velocity select ST_VELOCITY. Other
        // words are refused and the scale type is not touched.
        if (type == "time_to_live" || type == "st_time_to_live") {
            handler->setScaleType(PUDoScaleEventHandler::ST_TIME_TO_LIVE);
        } else if (type == "velocity" || type == "st_velocity") {
            handler->setScaleType(PUDoScaleEventHandler::ST_VELOCITY);
        } else {
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace mosaic
