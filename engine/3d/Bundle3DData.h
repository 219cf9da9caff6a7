#pragma once

#include "engine/platform/GLCalls.h"

#include <map>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// One vertex attribute of a model mesh as a file describes it.
struct MeshVertexAttrib {
    // Number of components (3 for a position, 2 for texture coordinates...).
    GLint componentCount = 0;
    // GL component type.
    GLenum glType = 0;
    // The program's vertex attribute index the data feeds (GLProgram::VERTEX_ATTRIB_*),
    // -1 for an attribute the file names but the engine does not know.
    GLint attributeSlot = 0;
    // Bytes the attribute takes in one vertex (readers store componentCount * 4).
    GLint byteSize = 0;
};

// One model mesh: an interleaved vertex array shared by several index lists,
// one per mesh part. Plain data, no GL objects, so readers can fill it on a
// worker thread.
struct MeshData {
    using IndexArray = std::vector<unsigned short>;

    // Each vertex holds the attributes in the order of `attributes`; its first
    // three floats are the position.
    std::vector<float> vertices;
    // Float count as the file states it (0 where the reader does not set it);
    // consumers size buffers from `vertices` itself.
    int vertexFloatCount = 0;
    std::vector<IndexArray> partIndices;
    // May be shorter than partIndices: missing ids are "".
    std::vector<std::string> partIds;
    std::vector<AABB> partBoxes;
    int partCount = 0;
    std::vector<MeshVertexAttrib> attributes;
    int attributeCount = 0;

    MeshData() = default;
    MeshData(const MeshData&) = default;
    MeshData& operator=(const MeshData&) = default;
    ~MeshData() { resetData(); }

    // Bytes per vertex: the sum of the attributes' byteSize.
    int getPerVertexSize() const {
        int size = 0;
        for (const MeshVertexAttrib& attrib : attributes) size += attrib.byteSize;
        return size;
    }

    // Empties everything but the part ids.
    void resetData() {
        vertices.clear();
        partIndices.clear();
        partBoxes.clear();
        attributes.clear();
        vertexFloatCount = 0;
        partCount = 0;
        attributeCount = 0;
    }
};

// All meshes of one model, owned.
struct MeshDatas {
    std::vector<MeshData*> meshes;

    MeshDatas() = default;
    MeshDatas(const MeshDatas&) = delete;
    MeshDatas& operator=(const MeshDatas&) = delete;
    ~MeshDatas() { resetData(); }

    void resetData() {
        for (MeshData* mesh : meshes) delete mesh;
        meshes.clear();
    }
};

// One texture use of a material.
struct NTextureData {
    enum class Usage : int {
        UNKNOWN = 0,
        NONE = 1,
        DIFFUSE = 2,
        EMISSIVE = 3,
        AMBIENT = 4,
        SPECULAR = 5,
        SHININESS = 6,
        NORMAL = 7,
        BUMP = 8,
        TRANSPARENCY = 9,
        REFLECTION = 10,
    };

    std::string id;
    // Already prefixed with the model's folder.
    std::string fileName;
    Usage usage = Usage::DIFFUSE;
    // The old forms store no wrap modes; clamping is what the OBJ path uses
    // too, and it keeps the value handed to GL defined.
    GLenum wrapS = GL_CLAMP_TO_EDGE;
    GLenum wrapT = GL_CLAMP_TO_EDGE;
};

struct NMaterialData {
    std::vector<NTextureData> textures;
    std::string id;

    // The first texture of that usage, or null.
    const NTextureData* getTextureData(NTextureData::Usage usage) const {
        for (const NTextureData& texture : textures)
            if (texture.usage == usage) return &texture;
        return nullptr;
    }
};

struct MaterialDatas {
    std::vector<NMaterialData> materials;

    void resetData() { materials.clear(); }

    // The textures of the first material with that id, or null.
    const std::vector<NTextureData>* findTextures(const std::string& materialId) const {
        for (const NMaterialData& material : materials)
            if (material.id == materialId) return &material.textures;
        return nullptr;
    }
    const NMaterialData* getMaterialData(const std::string& materialId) const {
        for (const NMaterialData& material : materials)
            if (material.id == materialId) return &material;
        return nullptr;
    }
};

// A mesh part drawn with a material, skinned by the named bones.
struct ModelData {
    std::string meshPartId;
    std::string materialId;
    std::vector<std::string> bones;
    // One per bone.
    std::vector<Mat4> inverseBindPoses;

    virtual ~ModelData() { resetData(); }
    virtual void resetData() {
        bones.clear();
        inverseBindPoses.clear();
    }
};

// One node of the model hierarchy; owns its parts and children.
struct NodeData {
    std::string id;
    Mat4 transform;
    std::vector<ModelData*> parts;
    std::vector<NodeData*> children;

    NodeData() = default;
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;
    virtual ~NodeData() { resetData(); }
    virtual void resetData() {
        id.clear();
        transform = Mat4::IDENTITY;
        for (NodeData* child : children) delete child;
        children.clear();
        for (ModelData* part : parts) delete part;
        parts.clear();
    }
};

// The hierarchy of one model: skeleton roots and drawable roots.
struct NodeDatas {
    std::vector<NodeData*> skeleton;
    std::vector<NodeData*> nodes;

    NodeDatas() = default;
    NodeDatas(const NodeDatas&) = delete;
    NodeDatas& operator=(const NodeDatas&) = delete;
    virtual ~NodeDatas() { resetData(); }

    void resetData() {
        for (NodeData* node : skeleton) delete node;
        skeleton.clear();
        for (NodeData* node : nodes) delete node;
        nodes.clear();
    }
};

// The skin as the old file forms store it. Bones carry a combined index:
// skin bones first, then node bones.
struct SkinData {
    std::vector<std::string> skinBones;
    std::vector<std::string> nodeBones;
    std::vector<Mat4> inverseBindPoses;
    std::vector<Mat4> skinBonePoses;
    // Kept parallel to nodeBones: a bone first met as a parent holds the
    // identity until its own transform arrives.
    std::vector<Mat4> nodeBonePoses;
    std::map<int, std::vector<int>> childrenOf;
    int rootBone = -1;

    void resetData() {
        skinBones.clear();
        nodeBones.clear();
        inverseBindPoses.clear();
        skinBonePoses.clear();
        nodeBonePoses.clear();
        childrenOf.clear();
        rootBone = -1;
    }

    int getSkinBoneIndex(const std::string& name) const {
        for (std::size_t i = 0; i < skinBones.size(); ++i)
            if (skinBones[i] == name) return static_cast<int>(i);
        return -1;
    }
    int getBoneIndex(const std::string& name) const {
        const int skin = getSkinBoneIndex(name);
        if (skin >= 0) return skin;
        for (std::size_t i = 0; i < nodeBones.size(); ++i)
            if (nodeBones[i] == name) return static_cast<int>(skinBones.size() + i);
        return -1;
    }
    void addSkinBoneName(const std::string& name) {
        if (getSkinBoneIndex(name) < 0) skinBones.push_back(name);
    }
    void addNodeBoneName(const std::string& name) {
        for (const std::string& bone : nodeBones)
            if (bone == name) return;
        nodeBones.push_back(name);
    }
};

// The key frames of one animation. Key times are fractions of the duration.
struct Animation3DData {
    struct Vec3Key {
        float time = 0.0f;
        Vec3 value;
        Vec3Key() = default;
        Vec3Key(float t, const Vec3& v) : time(t), value(v) {}
    };
    struct QuatKey {
        float time = 0.0f;
        Quaternion value;
        QuatKey() = default;
        QuatKey(float t, const Quaternion& v) : time(t), value(v) {}
    };

    std::map<std::string, std::vector<Vec3Key>> translationKeys;
    std::map<std::string, std::vector<QuatKey>> rotationKeys;
    std::map<std::string, std::vector<Vec3Key>> scaleKeys;
    float duration = 0.0f;

    void resetData() {
        duration = 0.0f;
        translationKeys.clear();
        rotationKeys.clear();
        scaleKeys.clear();
    }
};

}  // namespace mosaic
