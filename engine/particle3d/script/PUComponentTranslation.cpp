/*
 * Shared helpers for component translators: the walk that routes each child of an object to the
 * code that understands it, and small lookups on names, parents and particle-type words. In the
 * walk a handler returning true ends the matter for that child, and false passes it to the next
 * candidate.
 */
#include "engine/particle3d/script/PUComponentTranslation.h"

namespace mosaic {

void translateComponentChildren(PUScriptCompiler* compiler, PUObjectAbstractNode* object,
                                PUScriptTranslator* typeTranslator,
                                const std::function<bool(PUPropertyAbstractNode*)>& common,
                                const std::function<bool(PUObjectAbstractNode*)>& commonObject) {
    for (PUAbstractNode* child : object->children) {
        if (child->type == ANT_OBJECT) {
            auto* childObject = static_cast<PUObjectAbstractNode*>(child);
            // The common handlers are optional, and an empty std::function would throw if called,
            // hence the test before each call.
            if (commonObject && commonObject(childObject)) continue;
            if (!typeTranslator->translateChildObject(compiler, child)) PUScriptTranslator::processNode(compiler, child);
        } else if (child->type == ANT_PROPERTY) {
            auto* property = static_cast<PUPropertyAbstractNode*>(child);
            if (common && common(property)) continue;
            if (!typeTranslator->translateChildProperty(compiler, child)) {
                PUScriptTranslator::errorUnexpectedProperty(compiler, property);
            }
        } else {
            PUScriptTranslator::errorUnexpectedToken(compiler, child);
        }
    }
}

std::string firstObjectValue(const PUObjectAbstractNode* object) {
    std::string value;
    if (!object->values.empty()) PUScriptTranslator::getString(*object->values.front(), value);
    return value;
}

// Only the immediate parent is examined, so a matching block further up does not count.
PUObjectAbstractNode* parentObjectOfClass(const PUAbstractNode* node, const char* cls) {
    if (!node || !node->parent || node->parent->type != ANT_OBJECT) return nullptr;
    auto* parent = static_cast<PUObjectAbstractNode*>(node->parent);
    return parent->cls == cls ? parent : nullptr;
}

bool particleTypeFromWord(const std::string& word, int& type) {
    // The position in this table is the resulting type, so the order matters: "emitter_particle"
    // yields 2. An unknown word leaves type untouched.
    static const char* const words[] = {"visual_particle", "technique_particle", "emitter_particle",
                                        "affector_particle", "system_particle"};
    for (int i = 0; i < 5; ++i) {
        if (word == words[i]) {
            type = i;
            return true;
        }
    }
    return false;
}

}  // namespace mosaic
