/*
 * Builds one PUParticleSystem3D from a technique block and hangs it under the parent's system. The
 * new system is attached and stored in the node's context before the children are walked; nested
 * objects then go to their own translators, while plain properties are applied here. Once
 * everything is read the system is charged for its content, and a refused one is detached again.
 * The manager reuses one translator for all techniques, so _system is replaced at the start of
 * each translation.
 */
#include "engine/particle3d/script/PUTechniqueTranslator.h"

#include <set>

#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

namespace {

// Read and dropped: words of other engines' scripts with no meaning here.
const std::set<std::string>& ignoredKeywords() {
    static const std::set<std::string> words = {
        "emitted_affector_quota", "emitted_system_quota", "lod_index", "spatial_hashing_cell_dimension",
        "spatial_hashing_cell_overlap", "spatial_hashtable_size", "spatial_hashing_update_interval", "use_alias"};
    return words;
}

// A quota from the script: a count no larger than the bound.
bool readQuota(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, unsigned int& quota) {
    // 65535 is accepted and 65536 is refused; on refusal the callers skip the setter, so the
    // system keeps the quota it had.
    return PUScriptTranslator::getBoundedUInt(compiler, prop, PUTechniqueTranslator::kMaxParticleQuota, quota);
}

}  // namespace

bool PUTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    _system = PUParticleSystem3D::create();
    if (!_system) return false;
    // The cast relies on the parent's context being a particle system. Attaching now also gives
    // the refusal step at the end a parent to notify.
    if (object->parent && object->parent->context) {
        static_cast<PUParticleSystem3D*>(object->parent->context)->addChild(_system);
    }
    _system->setName(object->name);
    // Must be set before the children are walked, so that their translators can find this system
    // through the parent node, as this one found its own parent's.
    object->context = _system;

    for (PUAbstractNode* child : object->children) {
        if (child->type == ANT_OBJECT) {
            // The result is not looked at, so a nested object that is skipped or fails does not
            // stop its siblings.
            processNode(compiler, child);
            continue;
        }
        if (child->type != ANT_PROPERTY) {
            errorUnexpectedToken(compiler, child);
            continue;
        }
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        const std::string& name = prop->name;
        const PUAbstractNode* first = prop->values.empty() ? nullptr : prop->values.front();
        if (name == "enabled") {
            bool value = true;
            // first is null when the property has no values, but the check on the left is then
            // false and the dereference is not reached. The branches below that use first depend
            // on the same order.
            if (passValidateProperty(compiler, prop, name, VAL_BOOL) && getBoolean(*first, value)) {
                _system->setEnabled(value);
            }
        } else if (name == "position") {
            Vec3 value;
            if (passValidateProperty(compiler, prop, name, VAL_VECTOR3) &&
                getVector3(prop->values.begin(), prop->values.end(), value)) {
                _system->setPosition3D(value);
            }
        } else if (name == "keep_local") {
            bool value = false;
            if (passValidateProperty(compiler, prop, name, VAL_BOOL) && getBoolean(*first, value)) {
                _system->setKeepLocal(value);
            }
        } else if (name == "visual_particle_quota") {
            unsigned int value = 0;
            if (readQuota(compiler, prop, value)) _system->setParticleQuota(value);
        } else if (name == "emitted_emitter_quota") {
            unsigned int value = 0;
            if (readQuota(compiler, prop, value)) _system->setEmittedEmitterQuota(value);
        } else if (name == "emitted_technique_quota") {
            unsigned int value = 0;
            // The system's emitted-system quota is fed by this word; the similar word
            // emitted_system_quota is in the ignored list and sets nothing.
            if (readQuota(compiler, prop, value)) _system->setEmittedSystemQuota(value);
        } else if (name == "material") {
            std::string value;
            if (passValidateProperty(compiler, prop, name, VAL_STRING) && getString(*first, value)) {
                _system->setMaterialName(value);
                // The blend function is taken from the cache at this moment. If the material is
                // not found, the name is still kept but the blend function stays as it was.
                if (PUMaterial* material = PUMaterialCache::Instance()->getMaterial(value)) {
                    _system->setBlendFunc(material->blendFunc);
                }
            }
        } else if (name == "default_particle_width" || name == "default_particle_height" ||
                   name == "default_particle_depth" || name == "max_velocity") {
            float value = 0.0f;
            // A value that is not finite fails in the check, so getFloat is not called a second
            // time and its message is logged once.
            if (!passValidateProperty(compiler, prop, name, VAL_REAL) || !getFloat(*first, value)) continue;
            if (name == "default_particle_width") {
                _system->setDefaultWidth(value);
            } else if (name == "default_particle_height") {
                _system->setDefaultHeight(value);
            } else if (name == "default_particle_depth") {
                _system->setDefaultDepth(value);
            } else {
                _system->setMaxVelocity(value);
            }
        } else if (ignoredKeywords().count(name) == 0) {
            errorUnexpectedProperty(compiler, prop);
        }
    }
    // Many small techniques meet the same limit of all loaded content as one
    // large one: past it the technique is weighed and said here, and its
    // system is refused whole.
    if (!_system->chargeAsRead(object->file)) {
        // The parent has to be asked for before removeFromParent cuts the link. With no parent, or
        // one of another type, nobody is notified.
        if (auto* root = dynamic_cast<PUParticleSystem3D*>(_system->getParent()))
            root->techniqueRefusedAsRead();
        // Clears the node's context and the member, so that neither keeps pointing at a system
        // that may be destroyed once its parent lets go.
        object->context = nullptr;
        _system->removeFromParent();
        _system = nullptr;
    }
    // A refused technique also returns true: its block was read, and the refusal has been handled
    // here.
    return true;
}

}  // namespace mosaic
