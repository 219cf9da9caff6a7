#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/3d/BundleReader.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/Vec3.h"

namespace mosaic {

// Reads one ".c3b" (binary) or ".c3t" (JSON) model file into the records of
// Bundle3DData.h and answers requests for its meshes, materials, nodes, skin
// and animations; ".obj" files go through loadObj. Readers fail with a false
// result and log nothing; meshes whose indices, stride or vertex array do not
// fit together are refused at load, so nothing downstream reads past them.
class Bundle3D {
public:
    enum RefType : uint32_t {
        REF_TYPE_NODES = 2,
        REF_TYPE_ANIMATIONS = 3,
        REF_TYPE_MATERIALS = 16,
        REF_TYPE_MESHES = 34,
        REF_TYPE_SKIN = 36,
    };

    struct Reference {
        std::string id;
        uint32_t type = 0;
        uint32_t offset = 0;
    };

    static Bundle3D* createBundle();
    static void destroyBundle(Bundle3D* bundle);

    virtual void clear();
    virtual bool load(const std::string& path);
    // The id is not used: a file holds one skin.
    virtual bool loadSkinData(const std::string& id, SkinData* skindata);
    virtual bool loadAnimationData(const std::string& id, Animation3DData* animationdata);
    virtual bool loadMeshDatas(MeshDatas& meshdatas);
    // Appends to the two lists.
    virtual bool loadNodes(NodeDatas& nodedatas);
    virtual bool loadMaterials(MaterialDatas& materialdatas);
    virtual ~Bundle3D();

    static GLenum parseGLType(const std::string& str);
    static NTextureData::Usage parseGLTextureType(const std::string& str);
    static unsigned int parseGLProgramAttribute(const std::string& str);

    // The box of the positions (the first three floats of a vertex) that the
    // index list reaches; stride is the vertex size in bytes. An empty list
    // gives the empty box. Indices whose position would lie outside the
    // vertex array are skipped.
    static AABB calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index);

    static bool loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas,
                        const std::string& fullPath, const char* mtl_basepath = nullptr);
    // Every triangle corner of the model, three points per triangle.
    static std::vector<Vec3> getTrianglesList(const std::string& path);

    // Whether the mesh can be drawn without reading outside its vertex array:
    // a stride of at least one float, whole vertices, and every index below
    // the vertex count.
    static bool isMeshDataSound(const MeshData& mesh);

    const std::string& getVersion() const { return _version; }
    const std::string& getPath() const { return _path; }
    const std::string& getModelDirectory() const { return _modelPath; }

protected:
    Bundle3D();

private:
    struct JsonState;

    bool loadJson(const std::string& path);
    bool loadBinary(const std::string& path);
    Reference* seekToFirstType(uint32_t type, const std::string& id = "");

    bool loadMeshDatasBinaryOld(MeshDatas& meshdatas);
    bool loadMeshDatasBinary(MeshDatas& meshdatas);
    bool loadMaterialsBinaryV1(MaterialDatas& materialdatas);
    bool loadMaterialsBinaryV2(MaterialDatas& materialdatas);
    bool loadMaterialsBinary(MaterialDatas& materialdatas);
    bool loadSkinDataBinary(SkinData* skindata);
    bool loadAnimationDataBinary(const std::string& id, Animation3DData* animationdata);
    bool loadNodesBinary(NodeDatas& nodedatas);
    NodeData* parseNodesRecursivelyBinary(bool& skeleton, bool singleSprite, int depth);
    bool placeSkinBone(SkinData* skindata, const std::string& bone, const Mat4& transform);

    bool loadMeshDatasJsonOld(MeshDatas& meshdatas);
    bool loadMeshDatasJson(MeshDatas& meshdatas);
    bool loadMaterialsJsonV12(MaterialDatas& materialdatas);
    bool loadMaterialsJsonV02(MaterialDatas& materialdatas);
    bool loadMaterialsJson(MaterialDatas& materialdatas);
    bool loadNodesJson(NodeDatas& nodedatas);
    bool loadSkinDataJson(SkinData* skindata);
    bool loadAnimationDataJson(const std::string& id, Animation3DData* animationdata);

    bool loadNodesFromSkin(NodeDatas& nodedatas);
    bool isOldNodeVersion() const { return _version == "0.1" || _version == "1.2" || _version == "0.2"; }
    bool isSkinnedOrSingleIdentityVersion() const;

    // A texture a model names, found from the model file as every reader
    // finds a neighbour; empty for an empty name.
    std::string referencedFile(const std::string& name) const;

    std::string _modelPath;
    std::string _modelFile;
    std::string _path;
    std::string _version;
    std::unique_ptr<JsonState> _json;
    Data _binaryBuffer;
    BundleReader _binaryReader;
    uint32_t _referenceCount = 0;
    std::vector<Reference> _references;
    bool _isBinary = false;
};

}  // namespace mosaic
