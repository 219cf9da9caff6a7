/*
 * Fills an existing particle system from a top-level script block. The system must be handed over
 * with setParticleSystem3D before translate runs. It becomes the context of the block's node,
 * child objects go on to processNode, and three properties are applied to it directly.
 */
#include "engine/particle3d/script/PUParticleSystem3DTranslator.h"

#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

bool PUParticleSystem3DTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The cast gives null for a node that is not an object, and the test below turns that into
    // false.
    auto* object = dynamic_cast<PUObjectAbstractNode*>(node);
    // Only a "system" block describes the system: any other block at the top
    // (a stray brace can leave one there) would hand the system to
    // translators that take it for something else.
    if (!object || object->cls != "system" || object->name.empty() || !_system) return false;
    // Set before the children are walked, so that their translators can reach the system through
    // the parent node.
    object->context = _system;
    _system->setName(object->name);
    for (PUAbstractNode* child : object->children) {
        if (child->type == ANT_OBJECT) {
            processNode(compiler, child);
        } else if (child->type == ANT_PROPERTY) {
            // A property that fails to validate or read leaves the system's value as it was, and
            // an unknown name is passed over without an error; translate still answers true.
            auto* prop = static_cast<PUPropertyAbstractNode*>(child);
            if (prop->name == "scale") {
                Vec3 scale;
                if (passValidateProperty(compiler, prop, prop->name, VAL_VECTOR3) &&
                    getVector3(prop->values.begin(), prop->values.end(), scale)) {
                    _system->setScaleX(scale.x);
                    _system->setScaleY(scale.y);
                    _system->setScaleZ(scale.z);
                }
            } else if (prop->name == "scale_velocity") {
                float value = 0.0f;
                if (passValidateProperty(compiler, prop, prop->name, VAL_REAL) && getFloat(*prop->values.front(), value)) {
                    _system->setParticleSystemScaleVelocity(value);
                }
            } else if (prop->name == "keep_local") {
                bool value = false;
                if (passValidateProperty(compiler, prop, prop->name, VAL_BOOL) &&
                    getBoolean(*prop->values.front(), value)) {
                    _system->setKeepLocal(value);
                }
            }
        } else {
            errorUnexpectedToken(compiler, child);
        }
    }
    return true;
}

}  // namespace mosaic
