/*
 * Builds the renderer of a technique from a renderer object in the script. The object's name picks
 * the renderer class, the technique is taken from the parent node's context, and the technique's
 * material supplies the texture, blending and depth settings. Property keywords pass through a
 * word table or a typed reader to a setter, and a value that does not read leaves the renderer's
 * setting alone. The material has to be in the cache by the time translate runs for its settings
 * to take effect.
 */
#include "engine/particle3d/script/PURendererTranslator.h"

#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cstring>

#include "engine/foundation/Log.h"
#include "engine/particle3d/renderers/PUBeamRender.h"
#include "engine/particle3d/renderers/PUParticle3DBoxRender.h"
#include "engine/particle3d/renderers/PUParticle3DModelRender.h"
#include "engine/particle3d/renderers/PUParticle3DQuadRender.h"
#include "engine/particle3d/renderers/PURibbonTrailRender.h"
#include "engine/particle3d/renderers/PUSphereRender.h"
#include "engine/particle3d/system/PUMaterialCache.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

namespace {

// One accepted word and the integer passed to the renderer's setter for it. Words are compared
// exactly, so upper and lower case differ.
struct WordCode {
    const char* word;
    int code;
};

// The codes do not follow the order of the rows: oriented_self is 2 and oriented_common is 1. They
// reach setType as plain integers, so they must agree with the numbering the quad renderer uses.
const WordCode kBillboardTypes[] = {{"point", 0},          {"oriented_self", 2},        {"oriented_common", 1},
                                    {"oriented_shape", 3}, {"perpendicular_common", 4}, {"perpendicular_self", 5}};
// The codes number a three by three grid from the top left, as row * 3 + column. With top, center
// and bottom as rows 0 to 2 and left, center and right as columns 0 to 2, bottom_right is 2 * 3 +
// 2 = 8 and center is 1 * 3 + 1 = 4.
const WordCode kBillboardOrigins[] = {{"center", 4},      {"bottom_center", 7}, {"bottom_left", 6},
                                      {"bottom_right", 8}, {"center_left", 3},   {"center_right", 5},
                                      {"top_center", 1},   {"top_left", 0},      {"top_right", 2}};
const WordCode kRotationTypes[] = {{"vertex", 1}, {"texcoord", 0}};
const WordCode kTexCoordDirections[] = {{"tcd_u", 0}, {"tcd_v", 1}};

// The code of a property's one word in the table; false for any other word.
template <size_t N>
bool wordCode(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, const WordCode (&table)[N], int& code) {
    std::string word;
    // The order matters: front() is reached only after the property has validated as a string.
    if (!PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_STRING) ||
        !PUScriptTranslator::getString(*prop->values.front(), word)) {
        return false;
    }
    // The table's length comes from its type, so a new row is found without a change here.
    for (const WordCode& entry : table) {
        if (word == entry.word) {
            code = entry.code;
            return true;
        }
    }
    // `code` is written only on a match; for an unknown word the caller skips its setter.
    return false;
}

bool readReal(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, float& value) {
    return PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_REAL) &&
           PUScriptTranslator::getFloat(*prop->values.front(), value);
}

bool readWordFlag(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, bool& value) {
    return PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_BOOL) &&
           PUScriptTranslator::getBoolean(*prop->values.front(), value);
}

bool readVec3(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, Vec3& value) {
    return PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_VECTOR3) &&
           PUScriptTranslator::getVector3(prop->values.begin(), prop->values.end(), value);
}

// Three or four values pass; only four numbers set the colour.
bool readColour(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, Vec4& value) {
    return PUScriptTranslator::passValidateProperty(compiler, prop, prop->name, VAL_COLOURVALUE) &&
           PUScriptTranslator::getVector4(prop->values.begin(), prop->values.end(), value);
}

// Several settings have two spellings, often a short one and one with the renderer's prefix, and
// both lead to the same setter.
bool isOneOf(const std::string& name, const char* first, const char* second) { return name == first || name == second; }

// Elements of one chain: two vertices each, named by 16-bit indices.
constexpr unsigned int kMaxChainElements = 32768;

// At the limit, 32768 elements of two vertices make 65536 vertices, numbered 0 to 65535, which is
// exactly the range of a 16-bit index.
bool readChainElements(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, unsigned int& count) {
    return PUScriptTranslator::getBoundedUInt(compiler, prop, kMaxChainElements, count);
}

// A count of texture rows or columns: 16 bits, and never 0 (a cell of infinite size).
bool readCellCount(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, unsigned short& count) {
    unsigned int value = 0;
    if (!PUScriptTranslator::getBoundedUInt(compiler, prop, 0xFFFF, value)) return false;
    // Zero lies within the upper bound, so it needs a test of its own.
    if (value == 0) {
        log("%s:%u: %s 0 is refused: a grid has at least one cell; the line is ignored", prop->file.c_str(),
            prop->line, prop->name.c_str());
        return false;
    }
    // The bound of 0xFFFF keeps this narrowing exact: 65536 would otherwise wrap to 0, the value
    // just refused.
    count = static_cast<unsigned short>(value);
    return true;
}

// Handles one property per call with fresh locals, so no value carries over from one property to
// the next. A name outside the chain is passed over without an error.
void applyBillboard(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, PUParticle3DQuadRender* render) {
    int code = 0;
    Vec3 vector;
    unsigned short count = 0;
    const std::string& name = prop->name;
    if (name == "billboard_type") {
        if (wordCode(compiler, prop, kBillboardTypes, code)) render->setType(code);
    } else if (name == "billboard_origin") {
        if (wordCode(compiler, prop, kBillboardOrigins, code)) render->setOrigin(code);
    } else if (name == "common_direction") {
        if (readVec3(compiler, prop, vector)) render->setCommonDirection(vector);
    } else if (name == "common_up_vector") {
        if (readVec3(compiler, prop, vector)) render->setCommonUpVector(vector);
    } else if (name == "texture_coords_rows") {
        if (readCellCount(compiler, prop, count)) render->setTextureCoordsRows(count);
    } else if (name == "texture_coords_columns") {
        if (readCellCount(compiler, prop, count)) render->setTextureCoordsColumns(count);
    } else if (name == "billboard_rotation_type") {
        if (wordCode(compiler, prop, kRotationTypes, code)) render->setRotateType(code);
    }
}

// If both spellings of a setting occur in one object, the setter runs for each, in the order of
// the object's children.
void applyBeam(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, PUBeamRender* render) {
    float real = 0.0f;
    unsigned int count = 0;
    bool flag = false;
    int code = 0;
    const std::string& name = prop->name;
    if (isOneOf(name, "update_interval", "beam_update_interval")) {
        if (readReal(compiler, prop, real)) render->setUpdateInterval(real);
    } else if (name == "beam_deviation") {
        if (readReal(compiler, prop, real)) render->setDeviation(real);
    } else if (isOneOf(name, "number_of_segments", "beam_number_segments")) {
        // The segment count has its own limit, taken from the beam's visual data, and not the
        // chain limit used for max_elements.
        if (PUScriptTranslator::getBoundedUInt(compiler, prop, PUParticle3DBeamVisualData::kMaxSegments, count)) {
            render->setNumberOfSegments(count);
        }
    } else if (name == "beam_jump_segments") {
        if (readWordFlag(compiler, prop, flag)) render->setJump(flag);
    } else if (name == "beam_texcoord_direction") {
        if (wordCode(compiler, prop, kTexCoordDirections, code)) render->setTexCoordDirection(code);
    } else if (isOneOf(name, "use_vertex_colours", "beam_vertex_colours")) {
        if (readWordFlag(compiler, prop, flag)) render->setUseVertexColours(flag);
    } else if (isOneOf(name, "max_elements", "beam_max_elements")) {
        if (readChainElements(compiler, prop, count)) render->setMaxChainElements(count);
    }
}

void applyRibbonTrail(PUScriptCompiler* compiler, PUPropertyAbstractNode* prop, PURibbonTrailRender* render) {
    float real = 0.0f;
    unsigned int count = 0;
    bool flag = false;
    Vec4 colour;
    const std::string& name = prop->name;
    if (isOneOf(name, "use_vertex_colours", "ribbontrail_vertex_colours")) {
        if (readWordFlag(compiler, prop, flag)) render->setUseVertexColours(flag);
    } else if (isOneOf(name, "max_elements", "ribbontrail_max_elements")) {
        if (readChainElements(compiler, prop, count)) render->setMaxChainElements(count);
    } else if (name == "ribbontrail_length") {
        if (readReal(compiler, prop, real)) render->setTrailLength(real);
    } else if (name == "ribbontrail_width") {
        if (readReal(compiler, prop, real)) render->setTrailWidth(real);
    } else if (isOneOf(name, "random_initial_colour", "ribbontrail_random_initial_colour")) {
        if (readWordFlag(compiler, prop, flag)) render->setRandomInitialColour(flag);
    } else if (isOneOf(name, "initial_colour", "ribbontrail_initial_colour")) {
        // "initial_colour 1 0 0 1" sets the colour, while "initial_colour 1 0 0" leaves it
        // unchanged.
        if (readColour(compiler, prop, colour)) render->setInitialColour(colour);
    } else if (isOneOf(name, "colour_change", "ribbontrail_colour_change")) {
        if (readColour(compiler, prop, colour)) render->setColourChange(colour);
    }
}

}  // namespace

// Goes up one folder from the script's own and appends "textures/". For
// "particles/scripts/fire.pu" the folder is "particles/scripts", its parent is "particles/", and
// the result is "particles/textures/". A path with fewer than two slashes has no parent to keep,
// so "scripts/fire.pu" gives plain "textures/".
std::string PURendererTranslator::textureFolderFor(const std::string& scriptPath) {
    std::string folder = "textures/";
    const size_t slash = scriptPath.rfind('/');
    if (slash == std::string::npos) return folder;
    const std::string dir = scriptPath.substr(0, slash);
    const size_t parentSlash = dir.rfind('/');
    if (parentSlash != std::string::npos) folder = dir.substr(0, parentSlash + 1) + "textures/";
    return folder;
}

// Swaps the extension after the last dot, so "ship.v2.mesh" becomes "ship.v2.c3b".
std::string PURendererTranslator::modelFileFor(const std::string& meshName) {
    const size_t dot = meshName.rfind('.');
    if (dot == std::string::npos) return "c3b";
    return meshName.substr(0, dot + 1) + "c3b";
}

// These names must match the strings compared in translate; a type added in one place has to be
// added in the other.
std::vector<std::string> PURendererTranslator::types() {
    return {"Billboard", "Entity", "Box", "Sphere", "Beam", "RibbonTrail"};
}

// Answers false only when the parent or its context is missing. An unknown type, or a renderer
// that could not be created, still gives true and leaves the node's context null.
bool PURendererTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    _render = nullptr;
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    const std::string& type = object->name;
    if (!object->parent || !object->parent->context) return false;
    // The context is cast without a type check, so the object must sit directly inside a node
    // whose context is a PUParticleSystem3D.
    auto* technique = static_cast<PUParticleSystem3D*>(object->parent->context);
    PUMaterial* material = PUMaterialCache::Instance()->getMaterial(technique->getMaterialName());
    // A material without a texture names none (not the bare folder).
    // The textures folder beside the script's folder, found as every reader
    // finds a neighbour.
    std::string texture;
    if (material && !material->textureFile.empty()) {
        FileUtils* files = FileUtils::getInstance();
        const std::string below = files->nameBelowSearchRoots(object->file);
        // A script known as "scripts/fire.pu" has a folder to step out of and uses "../textures/";
        // one known as just "fire.pu" uses "textures/". An empty name counts as nested.
        const bool nested = below.empty() || below.find('/') != std::string::npos;
        texture = files->fullPathForReference(
            (nested ? "../textures/" : "textures/") + material->textureFile, object->file);
    }

    // Visits the children in script order and skips those that are not properties. The type test
    // is what makes the static_cast valid.
    auto eachProperty = [&](auto&& apply) {
        for (PUAbstractNode* child : object->children) {
            if (child->type == ANT_PROPERTY) apply(static_cast<PUPropertyAbstractNode*>(child));
        }
    };
    if (type == "Billboard") {
        // The typed pointer is kept beside _render because applyBillboard needs the quad
        // renderer's own setters. When create gives null, the properties are not read.
        PUParticle3DQuadRender* render = PUParticle3DQuadRender::create(texture);
        _render = render;
        if (render) eachProperty([&](PUPropertyAbstractNode* prop) { applyBillboard(compiler, prop, render); });
    } else if (type == "Entity") {
        // The model file is an argument of create, so this renderer can be made only once
        // mesh_name has been read, whereas the other types are created first. Without a readable
        // mesh_name, _render stays null and the technique gets no renderer from this object.
        eachProperty([&](PUPropertyAbstractNode* prop) {
            std::string meshName;
            if (prop->name != "mesh_name" || !passValidateProperty(compiler, prop, prop->name, VAL_STRING) ||
                !getString(*prop->values.front(), meshName)) {
                return;
            }
            _render = PUParticle3DModelRender::create(modelFileFor(meshName), texture);
        });
    } else if (type == "Box") {
        // Box and Sphere take only the texture; properties inside their objects are not looked at.
        _render = PUParticle3DBoxRender::create(texture);
    } else if (type == "Sphere") {
        _render = PUSphereRender::create(texture);
    } else if (type == "Beam") {
        PUBeamRender* render = PUBeamRender::create(texture);
        _render = render;
        if (render) eachProperty([&](PUPropertyAbstractNode* prop) { applyBeam(compiler, prop, render); });
    } else if (type == "RibbonTrail") {
        PURibbonTrailRender* render = PURibbonTrailRender::create(texture);
        _render = render;
        if (render) eachProperty([&](PUPropertyAbstractNode* prop) { applyRibbonTrail(compiler, prop, render); });
    } else {
        errorUnknownType(compiler, object);
    }

    if (_render) {
        // Without a cached material the renderer keeps the depth and blend settings it was created
        // with.
        if (material) {
            _render->setDepthTest(material->depthTest);
            _render->setDepthWrite(material->depthWrite);
            _render->setBlendFunc(material->blendFunc);
        }
        _render->setRenderType(type);
        // Comes last, so the technique receives a renderer that already has its properties,
        // material settings and type name.
        technique->setRender(_render);
    }
    // Written in the null case too, so the context tells whether this object produced a renderer.
    object->context = _render;
    return true;
}

}  // namespace mosaic
