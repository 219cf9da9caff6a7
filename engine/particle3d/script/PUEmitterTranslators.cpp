/*
 * Applies the properties that belong to one emitter type. Each translateChildProperty fetches the
 * emitter from the property's parent, returns false if there is none, then matches the property's
 * name and hands the parsed value to one setter. True means a value was applied; false covers both
 * an unknown name and a value that could not be read. The translators hold no state of their own;
 * the results live in the emitter.
 */
#include "engine/particle3d/script/PUEmitterTranslators.h"

#include "engine/particle3d/emitters/CCPUBoxEmitter.h"
#include "engine/particle3d/emitters/PUCircleEmitter.h"
#include "engine/particle3d/emitters/PULineEmitter.h"
#include "engine/particle3d/emitters/PUMeshSurfaceEmitter.h"
#include "engine/particle3d/emitters/PUPositionEmitter.h"
#include "engine/particle3d/emitters/PUSlaveEmitter.h"
#include "engine/particle3d/emitters/PUSphereSurfaceEmitter.h"
#include "engine/particle3d/script/PUPropertyReader.h"

namespace mosaic {

namespace {

// Reads one real into `apply` when the property is named `keyword` or `longKeyword`.
template <typename Apply>
bool realProperty(const PUPropertyReader& reader, const char* keyword, const char* longKeyword, bool& handled,
                  Apply&& apply) {
    // handled tells an unmatched name from a matched one with an unreadable value, as both return
    // false. Once it is set, later calls in the same || chain return at once, so a bad value is
    // not tried against other keywords.
    if (handled || !reader.is(keyword, longKeyword)) return false;
    handled = true;
    float value = 0.0f;
    // apply runs only after a successful read, so the initial 0 is never passed on in place of an
    // unreadable value.
    if (!reader.readReal(value)) return false;
    apply(value);
    return true;
}

}  // namespace

bool CCPUBoxEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    // The emitter was stored in the context as a PUEmitter pointer, which is why the base type is
    // named beside the wanted one.
    auto* emitter = parentContext<CCPUBoxEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    bool handled = false;
    // The chain stops at the first keyword that applies: box_height 20 fails the width test, sets
    // the height to 20 and skips the depth test.
    if (realProperty(reader, "box_width", "box_em_width", handled, [&](float v) { emitter->setBoxWidth(v); }) ||
        realProperty(reader, "box_height", "box_em_height", handled, [&](float v) { emitter->setBoxHeight(v); }) ||
        realProperty(reader, "box_depth", "box_em_depth", handled, [&](float v) { emitter->setBoxDepth(v); })) {
        return true;
    }
    return false;
}

bool PUCircleEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* emitter = parentContext<PUCircleEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    bool handled = false;
    // Either spelling works; step and circle_em_step reach the same setter.
    if (realProperty(reader, "radius", "circle_em_radius", handled, [&](float v) { emitter->setRadius(v); }) ||
        realProperty(reader, "step", "circle_em_step", handled, [&](float v) { emitter->setStep(v); }) ||
        realProperty(reader, "angle", "circle_em_angle", handled, [&](float v) { emitter->setCircleAngle(v); })) {
        return true;
    }
    // A matched number that could not be read ends here, as the keywords below cannot match the
    // same name.
    if (handled) return false;
    if (reader.is("emit_random", "circle_em_random")) {
        // The initial value is not a default for a missing argument: a failed read returns before
        // the setter.
        bool random = true;
        if (!reader.readBool(random)) return false;
        emitter->setRandom(random);
        return true;
    }
    if (reader.is("normal", "circle_em_normal")) {
        Vec3 normal;
        if (!reader.readVec3(normal)) return false;
        emitter->setNormal(normal);
        return true;
    }
    return false;
}

bool PULineEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* emitter = parentContext<PULineEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    // The end point is a vector, so it is read apart from the three reals that share realProperty.
    if (reader.is("end", "line_em_end")) {
        Vec3 end;
        if (!reader.readVec3(end)) return false;
        emitter->setEnd(end);
        return true;
    }
    bool handled = false;
    if (realProperty(reader, "max_increment", "line_em_max_increment", handled,
                     [&](float v) { emitter->setMaxIncrement(v); }) ||
        realProperty(reader, "min_increment", "line_em_min_increment", handled,
                     [&](float v) { emitter->setMinIncrement(v); }) ||
        realProperty(reader, "max_deviation", "line_em_max_deviation", handled,
                     [&](float v) { emitter->setMaxDeviation(v); })) {
        return true;
    }
    return false;
}

bool PUMeshSurfaceEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* emitter = parentContext<PUMeshSurfaceEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    if (reader.is("mesh_name", "mesh_surface_mesh_name")) {
        std::string name;
        if (!reader.readString(name)) return false;
        emitter->setMeshName(name, true);
        return true;
    }
    if (reader.is("mesh_surface_distribution")) {
        std::string word;
        if (!reader.readString(word)) return false;
        // Exact, lower-case words; another word leaves the distribution as it was and makes the
        // property fail.
        if (word == "edge") {
            emitter->setDistribution(PUMeshSurfaceDistribution::Edge);
        } else if (word == "heterogeneous_1") {
            emitter->setDistribution(PUMeshSurfaceDistribution::Heterogeneous1);
        } else if (word == "heterogeneous_2") {
            emitter->setDistribution(PUMeshSurfaceDistribution::Heterogeneous2);
        } else if (word == "homogeneous") {
            emitter->setDistribution(PUMeshSurfaceDistribution::Homogeneous);
        } else if (word == "vertex") {
            emitter->setDistribution(PUMeshSurfaceDistribution::Vertex);
        } else {
            return false;
        }
        return true;
    }
    // Unlike the mesh name, this keyword and the distribution have a single spelling.
    if (reader.is("mesh_surface_scale")) {
        Vec3 scale;
        if (!reader.readVec3(scale)) return false;
        emitter->setMeshScale(scale);
        return true;
    }
    return false;
}

bool PUPositionEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* emitter = parentContext<PUPositionEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    // Each add_position property makes one addPosition call, so a script gives several points by
    // repeating the keyword.
    if (reader.is("add_position")) {
        Vec3 position;
        if (!reader.readVec3(position)) return false;
        emitter->addPosition(position);
        return true;
    }
    if (reader.is("random_position")) {
        bool random = true;
        if (!reader.readBool(random)) return false;
        emitter->setRandomized(random);
        return true;
    }
    return false;
}

// Both masters are passed on as names only; nothing here checks that such a technique or emitter
// exists.
bool PUSlaveEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* emitter = parentContext<PUSlaveEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    std::string name;
    if (reader.is("master_technique_name")) {
        if (!reader.readString(name)) return false;
        emitter->setMasterTechniqueName(name);
        return true;
    }
    if (reader.is("master_emitter_name")) {
        if (!reader.readString(name)) return false;
        emitter->setMasterEmitterName(name);
        return true;
    }
    return false;
}

bool PUSphereSurfaceEmitterTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* emitter = parentContext<PUSphereSurfaceEmitter, PUEmitter>(node);
    if (!emitter) return false;
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    bool handled = false;
    // With a single keyword the result is returned directly; handled is there because realProperty
    // needs it.
    return realProperty(reader, "radius", "sphere_surface_em_radius", handled,
                        [&](float v) { emitter->setRadius(v); });
}

}  // namespace mosaic
