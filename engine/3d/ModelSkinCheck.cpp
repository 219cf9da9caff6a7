/*
 * Checks loaded model and animation records before they are used, logs the first problem found and
 * returns false. modelSkinFits() gathers the skeleton's bone names, walks the nodes, finds the
 * mesh behind each part that has bones, and checks bone count, inverse bind poses and names before
 * verticesFit() reads the blend data vertex by vertex. animationKeysFit() stands apart and checks
 * that animated bones have keys, with finite values in time order. Neither changes the records,
 * and the cheap checks run before the long walks.
 */
#include "engine/3d/ModelSkinCheck.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/3d/Bundle3DData.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

// Attribute slots of the blend data (the program's attribute indices).
constexpr int kBlendWeightSlot = 7;
constexpr int kBlendIndexSlot = 8;
constexpr int kInfluences = 4;

// Every node of both lists, parents before children, without recursion.
template <typename Visit>
void forEachNode(const NodeDatas& nodes, Visit visit) {
    // An explicit stack keeps the depth of the node tree, which comes from model data, off the
    // call stack. The last entry is taken first, so siblings are visited in reverse order and the
    // roots of nodes.nodes come before those of the skeleton.
    std::vector<const NodeData*> pending;
    for (const auto* list : {&nodes.skeleton, &nodes.nodes})
        for (const NodeData* root : *list)
            if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        const NodeData* node = pending.back();
        pending.pop_back();
        // A false from the visitor ends the whole walk, not just this branch.
        if (!visit(*node)) return;
        for (const NodeData* child : node->children)
            if (child != nullptr) pending.push_back(child);
    }
}

// Places and sizes are counted in floats, not bytes, to index MeshData::vertices directly. A
// position of -1 means that the mesh has no such attribute, and its count then stays 0.
struct BlendLayout {
    int weightAt = -1;
    int weightCount = 0;
    int indexAt = -1;
    int indexCount = 0;
    std::size_t stride = 0;
};

// Adds up attribute sizes to find where the blend data starts. With position (3 floats), normal
// (3), weights (4) and indices (4), weightAt is 6, indexAt is 10 and the stride is 14. If a slot
// occurs twice the first one counts, but the second still adds to the stride.
BlendLayout blendLayoutOf(const MeshData& mesh) {
    BlendLayout layout;
    int at = 0;
    for (const MeshVertexAttrib& attrib : mesh.attributes) {
        if (attrib.attributeSlot == kBlendWeightSlot && layout.weightAt < 0) {
            layout.weightAt = at;
            layout.weightCount = attrib.byteSize / 4;
        } else if (attrib.attributeSlot == kBlendIndexSlot && layout.indexAt < 0) {
            layout.indexAt = at;
            layout.indexCount = attrib.byteSize / 4;
        }
        at += attrib.byteSize / 4;
    }
    layout.stride = static_cast<std::size_t>(at);
    return layout;
}

// The first mesh holding the part, as the sprite looks it up.
const MeshData* meshOfPart(const MeshDatas& meshes, const std::string& partId, std::size_t* part) {
    for (const MeshData* mesh : meshes.meshes) {
        if (mesh == nullptr) continue;
        // Both bounds are needed: a part id without an index list is passed over, so the position
        // returned is valid in partIndices. The output is written only on a match.
        for (std::size_t i = 0; i < mesh->partIds.size() && i < mesh->partIndices.size(); ++i) {
            if (mesh->partIds[i] != partId) continue;
            *part = i;
            return mesh;
        }
    }
    return nullptr;
}

// Expects a part position valid in mesh.partIndices and a model with at least one bone, since the
// log text computes bones - 1. modelSkinFits() ensures both before calling.
bool verticesFit(const std::string& path, const ModelData& model, const MeshData& mesh,
                 std::size_t part) {
    const char* file = path.c_str();
    const char* id = model.meshPartId.c_str();
    const BlendLayout layout = blendLayoutOf(mesh);
    // Also catches a mesh with only one of the two attributes, whose missing partner has count 0.
    // Past this point weightAt and indexAt are not negative, so the casts to size_t below hold.
    if (layout.weightCount != kInfluences || layout.indexCount != kInfluences) {
        log("Bundle3D: %s: part \"%s\" is skinned, but its mesh has %d blend weights and %d blend "
            "indices "
            "a vertex, where skinning reads %d of each; the model is not loaded",
            file, id, layout.weightCount, layout.indexCount, kInfluences);
        return false;
    }
    const std::size_t bones = model.bones.size();
    // Goes through the part's indices, so a vertex shared by several triangles is checked again,
    // and vertices the part does not use are not judged here.
    for (unsigned short vertex : mesh.partIndices[part]) {
        const std::size_t base = vertex * layout.stride;
        if (base + layout.stride > mesh.vertices.size()) continue;  // the mesh reader refuses those
        const float* w = &mesh.vertices[base + static_cast<std::size_t>(layout.weightAt)];
        const float* index = &mesh.vertices[base + static_cast<std::size_t>(layout.indexAt)];
        float sum = 0.0f;
        for (int k = 0; k < kInfluences; ++k) {
            // The finite test is needed for NaN, which compares false with both bounds and would
            // pass the range tests alone.
            if (!std::isfinite(w[k]) || w[k] < 0.0f || w[k] > 1.0f) {
                log("Bundle3D: %s: vertex %u of part \"%s\" has the blend weight %g, outside 0 to "
                    "1; "
                    "the model is not loaded",
                    file, static_cast<unsigned>(vertex), id, static_cast<double>(w[k]));
                return false;
            }
            sum += w[k];
            const float i = index[k];
            // Bone indices are stored as floats, so they must also be whole: with 4 bones, 0 to 3
            // pass, while 2.5 and 4 are refused. This holds even for an influence whose weight is
            // 0.
            if (!std::isfinite(i) || i < 0.0f || i != std::floor(i) ||
                i >= static_cast<float>(bones)) {
                log("Bundle3D: %s: vertex %u of part \"%s\" names bone %g, and the part is skinned "
                    "by %zu "
                    "bones (0 to %zu); the model is not loaded",
                    file, static_cast<unsigned>(vertex), id, static_cast<double>(i), bones,
                    bones - 1);
                return false;
            }
        }
        // The tolerance leaves room for rounding in stored weights. Weights of 0.5, 0.25, 0.25 and
        // 0 add up to exactly 1.
        if (std::fabs(sum - 1.0f) > ContentLimits::kBlendWeightSumTolerance) {
            log("Bundle3D: %s: vertex %u of part \"%s\" has blend weights (%g, %g, %g, %g) that "
                "add up to "
                "%g, not 1; the model is not loaded",
                file, static_cast<unsigned>(vertex), id, static_cast<double>(w[0]),
                static_cast<double>(w[1]), static_cast<double>(w[2]), static_cast<double>(w[3]),
                static_cast<double>(sum));
            return false;
        }
    }
    return true;
}

}  // namespace

// True when no part breaks a rule, which includes a model without skinned parts.
bool modelSkinFits(const std::string& path, const NodeDatas& nodes, const MeshDatas& meshes) {
    std::unordered_set<std::string> boneNames;
    // Only the skeleton list supplies bone names. A node of the same name in nodes.nodes does not
    // make a bone valid. Null entries may enter this stack and are dropped when popped.
    std::vector<const NodeData*> pending(nodes.skeleton.begin(), nodes.skeleton.end());
    while (!pending.empty()) {
        const NodeData* node = pending.back();
        pending.pop_back();
        if (node == nullptr) continue;
        boneNames.insert(node->id);
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
    bool fits = true;
    const char* file = path.c_str();
    forEachNode(nodes, [&](const NodeData& node) {
        for (const ModelData* model : node.parts) {
            if (model == nullptr || model->bones.empty()) continue;
            std::size_t part = 0;
            const MeshData* mesh = meshOfPart(meshes, model->meshPartId, &part);
            // Bones over a mesh without blend data skin nothing: it is drawn
            // as it stands, as a mesh without bones is.
            if (mesh == nullptr) continue;
            const BlendLayout layout = blendLayoutOf(*mesh);
            // Both must be absent to skip the part. A mesh with just one of them goes on and is
            // refused by verticesFit().
            if (layout.weightAt < 0 && layout.indexAt < 0) continue;
            const char* id = model->meshPartId.c_str();
            // A part with exactly the limit passes.
            if (model->bones.size() > ContentLimits::kMaxSkinBones) {
                log("Bundle3D: %s: part \"%s\" of node \"%s\" is skinned by %zu bones, more than "
                    "the %zu a "
                    "skinned part is drawn with; the model is not loaded",
                    file, id, node.id.c_str(), model->bones.size(), ContentLimits::kMaxSkinBones);
                // Assigns the captured flag and returns false in one step, which also stops
                // forEachNode(), so one problem is logged per call.
                return fits = false;
            }
            // Stricter than MeshSkin::create(), which accepts surplus poses: here 3 bones with 4
            // poses are refused.
            if (model->inverseBindPoses.size() != model->bones.size()) {
                log("Bundle3D: %s: part \"%s\" of node \"%s\" names %zu bones and %zu inverse bind "
                    "poses; "
                    "the model is not loaded",
                    file, id, node.id.c_str(), model->bones.size(), model->inverseBindPoses.size());
                return fits = false;
            }
            // MeshSkin::create() returns null for a bone it cannot find. Checking here lets the
            // log name the bone and the node.
            for (const std::string& bone : model->bones) {
                if (boneNames.count(bone) != 0) continue;
                log("Bundle3D: %s: part \"%s\" of node \"%s\" is skinned by the bone \"%s\", which "
                    "is not "
                    "in the model's skeleton; the model is not loaded",
                    file, id, node.id.c_str(), bone.c_str());
                return fits = false;
            }
            if (!verticesFit(path, *model, *mesh, part)) return fits = false;
        }
        return true;
    });
    return fits;
}

bool animationKeysFit(const std::string& path, const std::string& animation,
                      const Animation3DData& data) {
    // The union of bones named by the three key maps, so a bone that appears in several is checked
    // once.
    std::unordered_set<std::string> bones;
    for (const auto* keys : {&data.translationKeys, &data.scaleKeys})
        for (const auto& entry : *keys) bones.insert(entry.first);
    for (const auto& entry : data.rotationKeys) bones.insert(entry.first);
    const char* file = path.c_str();
    const char* id = animation.c_str();
    auto count = [](const auto& map, const std::string& bone) {
        const auto found = map.find(bone);
        return found == map.end() ? std::size_t(0) : found->second.size();
    };
    for (const std::string& bone : bones) {
        // Keys are summed over the three kinds, so a bone with an empty translation track and 3
        // rotation keys passes as 0 + 3 + 0. Only a bone with no key of any kind is refused.
        if (count(data.translationKeys, bone) + count(data.rotationKeys, bone) +
                count(data.scaleKeys, bone) !=
            0)
            continue;
        log("Bundle3D: %s: animation \"%s\": the bone \"%s\" has a track without keys; the "
            "animation is not "
            "loaded",
            file, id, bone.c_str());
        return false;
    }
    // Keys in time order, of finite times and values.
    auto inOrder = [&](const auto& map, const char* kind, auto finiteValue) {
        for (const auto& entry : map) {
            // Lower than any finite time, so the first key passes even when its time is negative.
            float last = -INFINITY;
            for (std::size_t k = 0; k < entry.second.size(); ++k) {
                const auto& key = entry.second[k];
                // Has to come before the order test: a NaN time is not less than anything and
                // would slip through it.
                if (!std::isfinite(key.time) || !finiteValue(key.value)) {
                    log("Bundle3D: %s: animation \"%s\": %s key %zu of the bone \"%s\" is not a "
                        "finite number; "
                        "the animation is not loaded",
                        file, id, kind, k, entry.first.c_str());
                    return false;
                }
                // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5 followed by 0.4 is
                // refused.
                if (key.time < last) {
                    log("Bundle3D: %s: animation \"%s\": the %s keys of the bone \"%s\" go back in "
                        "time (key %zu "
                        "at %g after %g); the animation is not loaded",
                        file, id, kind, entry.first.c_str(), k, static_cast<double>(key.time),
                        static_cast<double>(last));
                    return false;
                }
                last = key.time;
            }
        }
        return true;
    };
    auto finite3 = [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    auto finite4 = [](const Quaternion& q) {
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    };
    // Stops at the first kind that fails, so later kinds are not examined. An animation without
    // any tracks passes.
    return inOrder(data.translationKeys, "translation", finite3) &&
           inOrder(data.rotationKeys, "rotation", finite4) &&
           inOrder(data.scaleKeys, "scale", finite3);
}

}  // namespace mosaic
