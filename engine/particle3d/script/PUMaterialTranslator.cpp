/*
 * Builds a PUMaterial from a material object and fills it from the nested blocks. Control descends
 * from material to technique, pass and texture unit, with a short-lived translator for each nested
 * block. The levels share one PUMaterial through the node contexts: a technique and a pass copy
 * their parent's context before visiting children, and a texture unit reads the pass's. Two
 * keyword tables drive the properties and also supply the keyword listings. Since the passes write
 * to the same material, a later readable value replaces an earlier one.
 */
#include "engine/particle3d/script/PUMaterialTranslator.h"

#include "engine/platform/GLCalls.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/particle3d/system/PUMaterialCache.h"

namespace mosaic {

namespace {

// Checks the node type before the cast, so property nodes are never viewed as objects; null also
// means an object of another class.
const PUObjectAbstractNode* asObject(const PUAbstractNode* node, const char* cls) {
    if (node->type != ANT_OBJECT) return nullptr;
    auto* object = static_cast<const PUObjectAbstractNode*>(node);
    return object->cls == cls ? object : nullptr;
}

// Yields an empty word when getNodeAt finds nothing at the index, so callers can compare it
// without a separate check.
std::string wordAt(const PUPropertyAbstractNode* prop, int index) {
    std::string word;
    auto it = PUScriptTranslator::getNodeAt(prop->values, index);
    if (it != prop->values.end()) PUScriptTranslator::getString(**it, word);
    return word;
}

// "on" and "off" switch a flag; any other word leaves it.
void readSwitch(const PUPropertyAbstractNode* prop, bool& flag) {
    // Exactly one value is required; otherwise the flag keeps its setting.
    if (prop->values.size() != 1) return;
    const std::string word = wordAt(prop, 0);
    if (word == "on") flag = true;
    if (word == "off") flag = false;
}

void readMaterialColour(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, Vec4& colour) {
    // Read into a local first, so a colour that fails validation or parsing leaves the material's
    // own untouched.
    Vec4 value;
    if (PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_VECTOR4) &&
        PUScriptTranslator::getVector4(prop->values.begin(), prop->values.end(), value)) {
        colour = value;
    }
}

void readSceneBlend(const PUPropertyAbstractNode* prop, BlendFunc& blend) {
    if (prop->values.empty()) return;
    const std::string first = wordAt(prop, 0);
    // The first word is either a preset for both factors or a source factor alone. alpha_blend
    // weighs the source by its alpha and the destination by one minus it; src_colour sets just src
    // and leaves dst for the second word.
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
    // With two values the second sets dst: src_colour one gives {GL_SRC_COLOR, GL_ONE}. It also
    // overrides a preset's dst, so add zero ends as {GL_ONE, GL_ZERO}.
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
    // index advances even past an unreadable value, so each keeps its position: 1 1 1 0.5 20 gives
    // a shininess of 20, while 1 1 1 20 puts 20 in the fourth channel and leaves shininess 0.
    // Values after the fifth are ignored.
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
    // Name and file are set before the cache sees the material; the remaining fields are filled
    // through the same pointer afterwards.
    _material->fileName = object->file;
    _material->name = object->name;
    _material->autorelease();
    // A material block met in a particle script before any material file had
    // no cache to go to; the process-wide one takes it.
    PUMaterialCache* cache = _ms ? _ms : PUMaterialCache::Instance();
    cache->addMaterial(_material);
    // Needed before the loop, because each technique copies this context to reach the material.
    object->context = _material;
    // Only technique children are followed; their results are not checked, so the material counts
    // as translated even with an empty body.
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

namespace {

void setWrapMode(const PUPropertyAbstractNode* prop, PUMaterial* material) {
    // A wrong count or an unknown word keeps the current wrap mode.
    if (prop->values.size() != 1) return;
    const std::string word = wordAt(prop, 0);
    if (word == "clamp") {
        material->wrapMode = GL_CLAMP_TO_EDGE;
    } else if (word == "repeat") {
        material->wrapMode = GL_REPEAT;
    } else if (word == "mirror") {
        material->wrapMode = GL_MIRRORED_REPEAT;
    }
}

using MaterialKeyword = PUMaterialKeyword<PUMaterial>;

// What a pass of a material takes, in the order the reference lists them.
const MaterialKeyword kPassKeywords[] = {
    {"lighting", "on | off",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) {
         readSwitch(p, m->lighting);
     }},
    {"ambient", "r g b a",
     [](PUScriptCompiler* c, PUPropertyAbstractNode* p, PUMaterial* m) {
         readMaterialColour(c, p, m->ambient);
     }},
    {"diffuse", "r g b a",
     [](PUScriptCompiler* c, PUPropertyAbstractNode* p, PUMaterial* m) {
         readMaterialColour(c, p, m->diffuse);
     }},
    {"specular", "r g b a shininess",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) { readSpecular(p, m); }},
    {"emissive", "r g b a",
     [](PUScriptCompiler* c, PUPropertyAbstractNode* p, PUMaterial* m) {
         readMaterialColour(c, p, m->emissive);
     }},
    {"scene_blend",
     "add | alpha_blend | colour_blend | modulate | replace, or src_colour | dest_colour then "
     "one | zero | src_colour | dest_colour",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) {
         readSceneBlend(p, m->blendFunc);
     }},
    {"depth_check", "on | off",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) {
         readSwitch(p, m->depthTest);
     }},
    {"depth_write", "on | off",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) {
         readSwitch(p, m->depthWrite);
     }},
};

// What a texture unit of a pass takes.
const MaterialKeyword kTextureUnitKeywords[] = {
    {"texture", "file name (beside the script, in its textures folder)",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) {
         // The guard keeps the present file name when the property has no value.
         if (!p->values.empty()) m->textureFile = wordAt(p, 0);
     }},
    {"tex_address_mode", "clamp | repeat | mirror",
     [](PUScriptCompiler*, PUPropertyAbstractNode* p, PUMaterial* m) { setWrapMode(p, m); }},
};

template <size_t N>
void applyKeyword(const MaterialKeyword (&table)[N], PUScriptCompiler* compiler,
                  PUPropertyAbstractNode* prop, PUMaterial* material) {
    // Stops at the first match; a name absent from the table is ignored without an error.
    for (const MaterialKeyword& entry : table) {
        if (prop->name == entry.keyword) {
            entry.apply(compiler, prop, material);
            return;
        }
    }
}

template <size_t N>
std::vector<std::pair<std::string, std::string>> describe(const MaterialKeyword (&table)[N]) {
    std::vector<std::pair<std::string, std::string>> rows;
    // Rows keep the table's order and pair the keyword with its value description.
    for (const MaterialKeyword& entry : table) rows.emplace_back(entry.keyword, entry.values);
    return rows;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PUMaterialPassTranslator::keywords() {
    return describe(kPassKeywords);
}

std::vector<std::pair<std::string, std::string>> PUMaterialTextureUnitTranslator::keywords() {
    return describe(kTextureUnitKeywords);
}

bool PUMaterialPassTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Set before the children, as texture units take the material from this context.
    if (object->parent) object->context = object->parent->context;
    auto* material = static_cast<PUMaterial*>(object->context);
    // A pass that inherits no material has nothing to write to.
    if (!material) return false;
    for (PUAbstractNode* child : object->children) {
        if (asObject(child, "texture_unit")) {
            PUMaterialTextureUnitTranslator translator;
            translator.translate(compiler, child);
            continue;
        }
        if (child->type != ANT_PROPERTY) continue;
        applyKeyword(kPassKeywords, compiler, static_cast<PUPropertyAbstractNode*>(child),
                     material);
    }
    return true;
}

bool PUMaterialTextureUnitTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    // Uses the parent's context directly and sets none of its own.
    if (!object->parent || !object->parent->context) return false;
    auto* material = static_cast<PUMaterial*>(object->parent->context);
    for (PUAbstractNode* child : object->children) {
        // Nested objects are skipped; the table takes properties.
        if (child->type != ANT_PROPERTY) continue;
        applyKeyword(kTextureUnitKeywords, compiler, static_cast<PUPropertyAbstractNode*>(child),
                     material);
    }
    return true;
}

}  // namespace mosaic
