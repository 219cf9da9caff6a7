#include "engine/particle3d/script/PUMaterialTranslator.h"

#include "engine/platform/GLCalls.h"

#include <new>

#include "engine/particle3d/system/PUMaterialCache.h"

namespace mosaic {

namespace {

const PUObjectAbstractNode* asObject(const PUAbstractNode* node, const char* cls) {
    if (node->type != ANT_OBJECT) return nullptr;
    auto* object = static_cast<const PUObjectAbstractNode*>(node);
    return object->cls == cls ? object : nullptr;
}

std::string wordAt(const PUPropertyAbstractNode* prop, int index) {
    std::string word;
    auto it = PUScriptTranslator::getNodeAt(prop->values, index);
    if (it != prop->values.end()) PUScriptTranslator::getString(**it, word);
    return word;
}

// "on" and "off" switch a flag; any other word leaves it.
void readSwitch(const PUPropertyAbstractNode* prop, bool& flag) {
    if (prop->values.size() != 1) return;
    const std::string word = wordAt(prop, 0);
    if (word == "on") flag = true;
    if (word == "off") flag = false;
}

void readMaterialColour(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, Vec4& colour) {
    Vec4 value;
    if (PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_VECTOR4) &&
        PUScriptTranslator::getVector4(prop->values.begin(), prop->values.end(), value)) {
        colour = value;
    }
}

void readSceneBlend(const PUPropertyAbstractNode* prop, BlendFunc& blend) {
    if (prop->values.empty()) return;
    const std::string first = wordAt(prop, 0);
    if (first == "add") {
        blend = {GL_ONE, GL_ONE};
    } else if (first == "alpha_blend") {
        blend = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    } else if (first == "colour_blend") {
        blend = {GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR};
    } else if (first == "modulate") {
        blend = {GL_DST_COLOR, GL_ZERO};
    } else if (first == "replace") {
        blend = {GL_ONE, GL_ZERO};
    } else if (first == "src_colour") {
        blend.src = GL_SRC_COLOR;
    } else if (first == "dest_colour") {
        blend.src = GL_DST_COLOR;
    }
    if (prop->values.size() != 2) return;
    const std::string second = wordAt(prop, 1);
    if (second == "one") {
        blend.dst = GL_ONE;
    } else if (second == "zero") {
        blend.dst = GL_ZERO;
    } else if (second == "src_colour") {
        blend.dst = GL_SRC_COLOR;
    } else if (second == "dest_colour") {
        blend.dst = GL_DST_COLOR;
    }
}

// Up to four colour channels, then the shininess; unreadable values count as 0.
void readSpecular(const PUPropertyAbstractNode* prop, PUMaterial* material) {
    float values[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int index = 0;
    for (auto it = prop->values.begin(); it != prop->values.end() && index < 5; ++it, ++index) {
        float value = 0.0f;
        if (PUScriptTranslator::getFloat(**it, value)) values[index] = value;
    }
    material->specular.set(values[0], values[1], values[2], values[3]);
    material->shininess = values[4];
}

}  // namespace

bool CCPUMaterialTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    if (node->type != ANT_OBJECT) return false;
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    _material = new (std::nothrow) PUMaterial();
    if (!_material) return false;
    _material->fileName = object->file;
    _material->name = object->name;
    _material->autorelease();
    // A material block met in a particle script before any material file had
    // no cache to go to; the process-wide one takes it.
    PUMaterialCache* cache = _ms ? _ms : PUMaterialCache::Instance();
    cache->addMaterial(_material);
    object->context = _material;
    for (PUAbstractNode* child : object->children) {
        if (asObject(child, "technique")) {
            PUMaterialTechniqueTranslator translator;
            translator.translate(compiler, child);
        }
    }
    return true;
}

bool PUMaterialTechniqueTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    if (object->parent) object->context = object->parent->context;
    for (PUAbstractNode* child : object->children) {
        if (asObject(child, "pass")) {
            PUMaterialPassTranslator translator;
            translator.translate(compiler, child);
        }
    }
    return true;
}

bool PUMaterialPassTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    if (object->parent) object->context = object->parent->context;
    auto* material = static_cast<PUMaterial*>(object->context);
    if (!material) return false;
    for (PUAbstractNode* child : object->children) {
        if (asObject(child, "texture_unit")) {
            PUMaterialTextureUnitTranslator translator;
            translator.translate(compiler, child);
            continue;
        }
        if (child->type != ANT_PROPERTY) continue;
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        const std::string& name = prop->name;
        if (name == "lighting") {
            readSwitch(prop, material->lighting);
        } else if (name == "ambient") {
            readMaterialColour(compiler, prop, material->ambient);
        } else if (name == "diffuse") {
            readMaterialColour(compiler, prop, material->diffuse);
        } else if (name == "specular") {
            readSpecular(prop, material);
        } else if (name == "emissive") {
            readMaterialColour(compiler, prop, material->emissive);
        } else if (name == "scene_blend") {
            readSceneBlend(prop, material->blendFunc);
        } else if (name == "depth_check") {
            readSwitch(prop, material->depthTest);
        } else if (name == "depth_write") {
            readSwitch(prop, material->depthWrite);
        }
    }
    return true;
}

bool PUMaterialTextureUnitTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    if (!object->parent || !object->parent->context) return false;
    auto* material = static_cast<PUMaterial*>(object->parent->context);
    for (PUAbstractNode* child : object->children) {
        if (child->type != ANT_PROPERTY) continue;
        auto* prop = static_cast<PUPropertyAbstractNode*>(child);
        if (prop->name == "texture") {
            if (!prop->values.empty()) material->textureFile = wordAt(prop, 0);
        } else if (prop->name == "tex_address_mode") {
            if (prop->values.size() != 1) continue;
            const std::string word = wordAt(prop, 0);
            if (word == "clamp") {
                material->wrapMode = GL_CLAMP_TO_EDGE;
            } else if (word == "repeat") {
                material->wrapMode = GL_REPEAT;
            } else if (word == "mirror") {
                material->wrapMode = GL_MIRRORED_REPEAT;
            }
        }
    }
    return true;
}

}  // namespace mosaic
