/*
 * Builds an affector from its script object. translate finds the translator for the type, creates
 * the affector, attaches it to the enclosing technique if there is one, and then walks the
 * children. Keywords shared by affectors are handled here and the rest by the type's translator,
 * which reaches the affector through the node's context.
 */
#include "engine/particle3d/script/PUAffectorTranslator.h"

#include "engine/particle3d/affectors/PUAffector.h"
#include "engine/particle3d/affectors/PUAffectorManager.h"
#include "engine/particle3d/script/PUComponentTranslation.h"
#include "engine/particle3d/script/PUPropertyReader.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

namespace {

// The keywords every affector takes; true when the property is one of them.
bool translateCommonAffectorProperty(PUScriptCompiler* compiler, PUPropertyAbstractNode* property,
                                     PUAffector* affector) {
    PUPropertyReader reader(compiler, property);
    if (reader.is("exclude_emitter")) {
        // Returns true even when there are no values, because the keyword was recognised and no
        // one else should try it.
        if (!PUScriptTranslator::passValidatePropertyNoValues(compiler, property)) return true;
        for (PUAbstractNode* value : property->values) {
            std::string name;
            // Values that are not atoms or cannot be read as strings are skipped, and the rest of
            // the list still counts.
            if (value->type == ANT_ATOM && PUScriptTranslator::getString(*value, name)) affector->excludeEmitter(name);
        }
        return true;
    }
    return PUKeywordMatch(reader)
        .boolean("enabled", nullptr, [&](bool v) { affector->setEnabled(v); })
        .vec3("position", nullptr, [&](const Vec3& v) { affector->setLocalPosition(v); })
        .real("mass_affector", nullptr, [&](float v) { affector->setMass(v); })
        .word("affect_specialisation", nullptr,
              [&](const std::string& w) {
                  // Another word calls no setter, so the affector keeps the specialisation it had.
                  if (w == "special_default") affector->setAffectSpecialisation(PUAffector::AFFECT_DEFAULT);
                  else if (w == "special_ttl_increase") affector->setAffectSpecialisation(PUAffector::AFFECT_TTL_INCREASE);
                  else if (w == "special_ttl_decrease") affector->setAffectSpecialisation(PUAffector::AFFECT_TTL_DECREASE);
                  else return false;
                  return true;
              })
        .matched();
}

}  // namespace

bool PUAffectorTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Cleared first, so that after a failure getAffector returns null and not the affector of an
    // earlier call.
    _affector = nullptr;
    const std::string& type = object->name;
    PUScriptTranslator* typeTranslator = PUAffectorManager::Instance()->getTranslator(type);
    if (!typeTranslator) {
        errorUnknownType(compiler, object);
        return false;
    }
    _affector = PUAffectorManager::Instance()->createAffector(type);
    if (!_affector) return false;
    _affector->setAffectorType(type);
    if (auto* parent = enclosingContext<PUParticleSystem3D>(node, "technique")) parent->addAffector(_affector);
    _affector->setName(firstObjectValue(object));
    // Must be set before the children are translated, since their translators find the affector
    // through this context.
    node->context = _affector;

    // A local copy lets the lambda capture the pointer itself and not the translator.
    PUAffector* affector = _affector;
    translateComponentChildren(compiler, object, typeTranslator, [compiler, affector](PUPropertyAbstractNode* p) {
        return translateCommonAffectorProperty(compiler, p, affector);
    });
    return true;
}

}  // namespace mosaic
