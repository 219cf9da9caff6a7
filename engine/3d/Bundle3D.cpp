/*
 * Opens a model as JSON or binary and passes each later request to the reader for its container
 * and format version. load() comes first: it picks the container by file extension, and the mesh,
 * material, node, skin and animation calls then branch on the _isBinary and _version state and
 * fill the caller's records. For the oldest formats the node tree is built from the skin's bones.
 * The static helpers translate names, compute boxes and check meshes without touching a loaded
 * bundle.
 */
#include "engine/3d/Bundle3D.h"

#include <cstddef>
#include <new>

#include "engine/3d/Bundle3DJsonState.h"
#include "engine/3d/ModelSkinCheck.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

// The JSON state exists from the start because clear() dereferences it unchecked whenever
// _isBinary is false, as it is in a fresh bundle.
Bundle3D::Bundle3D() : _json(new JsonState) {}

// Defined here, where JsonState is a complete type, since destroying the unique_ptr to it needs
// the full definition.
Bundle3D::~Bundle3D() { clear(); }

Bundle3D* Bundle3D::createBundle() { return new (std::nothrow) Bundle3D(); }

void Bundle3D::destroyBundle(Bundle3D* bundle) { delete bundle; }

// Empties just the container that _isBinary names. load() must therefore call this before it
// changes the flag, or the previous file's storage would stay behind.
void Bundle3D::clear() {
    // Forgetting the path lets a later load of the same file read it again
    // instead of answering from a bundle that holds nothing.
    _path.clear();
    if (_isBinary) {
        _binaryBuffer.clear();
        // loadBinary gave the reader the address of the buffer's bytes, so it is reset along with
        // them.
        _binaryReader.init(nullptr, 0);
        _references.clear();
        _referenceCount = 0;
        return;
    }
    _json->document.SetNull();
    _json->text.clear();
}

// Without a FileUtils instance the name is simply appended to the model's directory: "models/" and
// "skin.png" give "models/skin.png".
std::string Bundle3D::referencedFile(const std::string& name) const {
    if (name.empty()) return name;
    FileUtils* files = FileUtils::getInstance();
    return files ? files->fullPathForReference(name, _modelFile) : _modelPath + name;
}

// Asking again for the loaded path succeeds without reading. _path is set only after a successful
// read, so a failed file is tried afresh next time.
bool Bundle3D::load(const std::string& path) {
    if (path.empty()) return false;
    if (path == _path) return true;
    const std::size_t slash = path.rfind('/');
    // Keeps the trailing slash so that a name can be appended directly: "models/orc.c3b" gives
    // "models/", and "orc.c3b" gives an empty directory.
    _modelPath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    _modelFile = path;

    const std::string ext = FileUtils::getInstance()->getFileExtension(path);
    bool loaded = false;
    if (ext == ".c3t") {
        clear();
        _isBinary = false;
        loaded = loadJson(path);
    } else if (ext == ".c3b") {
        clear();
        _isBinary = true;
        loaded = loadBinary(path);
    }
    _path = loaded ? path : std::string();
    return loaded;
}

// Takes the first entry in file order with the right type, and with the right id unless that is
// empty, then moves the reader to its record. Record readers call this first and read on from
// there. The pointer refers into _references, so a later clear() or load() invalidates it.
Bundle3D::Reference* Bundle3D::seekToFirstType(uint32_t type, const std::string& id) {
    for (Reference& ref : _references) {
        if (ref.type != type) continue;
        if (!id.empty() && ref.id != id) continue;
        if (!_binaryReader.seek(static_cast<long>(ref.offset), 0)) return nullptr;
        return &ref;
    }
    return nullptr;
}

// Binary "0.1" and "0.2" and JSON "1.2" and "0.2" go to the old readers; other versions go to the
// current ones. The version is compared as exact text, so a new format needs its string checked in
// each of these dispatchers.
bool Bundle3D::loadMeshDatas(MeshDatas& meshdatas) {
    meshdatas.resetData();
    if (_isBinary) {
        if (_version == "0.1" || _version == "0.2") return loadMeshDatasBinaryOld(meshdatas);
        return loadMeshDatasBinary(meshdatas);
    }
    if (_version == "1.2" || _version == "0.2") return loadMeshDatasJsonOld(meshdatas);
    return loadMeshDatasJson(meshdatas);
}

bool Bundle3D::loadMaterials(MaterialDatas& materialdatas) {
    materialdatas.resetData();
    if (_isBinary) {
        if (_version == "0.1") return loadMaterialsBinaryV1(materialdatas);
        if (_version == "0.2") return loadMaterialsBinaryV2(materialdatas);
        return loadMaterialsBinary(materialdatas);
    }
    if (_version == "1.2") return loadMaterialsJsonV12(materialdatas);
    if (_version == "0.2") return loadMaterialsJsonV02(materialdatas);
    return loadMaterialsJson(materialdatas);
}

bool Bundle3D::loadNodes(NodeDatas& nodedatas) {
    if (isOldNodeVersion()) return loadNodesFromSkin(nodedatas);
    if (_isBinary) {
        loadNodesBinary(nodedatas);
        return true;
    }
    return loadNodesJson(nodedatas);
}

bool Bundle3D::loadSkinData(const std::string& /*id*/, SkinData* skindata) {
    if (skindata == nullptr) return false;
    skindata->resetData();
    return _isBinary ? loadSkinDataBinary(skindata) : loadSkinDataJson(skindata);
}

bool Bundle3D::loadAnimationData(const std::string& id, Animation3DData* animationdata) {
    if (animationdata == nullptr) return false;
    animationdata->resetData();
    const bool read = _isBinary ? loadAnimationDataBinary(id, animationdata)
                                : loadAnimationDataJson(id, animationdata);
    if (!read) return false;
    // Keys that were read but do not fit are dropped again, so a refusal leaves no partial
    // animation with the caller.
    if (!animationKeysFit(_path.empty() ? std::string("a model") : _path, id, *animationdata)) {
        animationdata->resetData();
        return false;
    }
    return true;
}

// Used by parseNodesRecursivelyBinary: in these versions a skinned node, or any node of a file
// with a single root, gets the identity in place of its stored matrix.
bool Bundle3D::isSkinnedOrSingleIdentityVersion() const {
    return _version == "0.1" || _version == "0.2" || _version == "0.3" || _version == "0.4" || _version == "0.5" ||
           _version == "0.6";
}

// Builds the bones as nodes, links them from the root, then adds one node whose part carries the
// bone names and inverse bind poses.
bool Bundle3D::loadNodesFromSkin(NodeDatas& nodedatas) {
    SkinData skin;
    // A model whose skin cannot be read still gets one node with one empty part, and the call
    // succeeds.
    if (!loadSkinData("", &skin)) {
        auto* node = new NodeData();
        node->parts.push_back(new ModelData());
        nodedatas.nodes.push_back(node);
        return true;
    }
    const std::size_t skinCount = skin.skinBones.size();
    // Positions here must equal the bone indices in rootBone and childrenOf: skin bones first,
    // then node bones. With 2 skin bones, index 3 is nodeBones[1].
    std::vector<NodeData*> byIndex;
    byIndex.reserve(skinCount + skin.nodeBones.size());
    for (std::size_t i = 0; i < skinCount; ++i) {
        auto* node = new NodeData();
        node->id = skin.skinBones[i];
        node->transform = i < skin.skinBonePoses.size() ? skin.skinBonePoses[i] : Mat4::IDENTITY;
        byIndex.push_back(node);
    }
    for (std::size_t i = 0; i < skin.nodeBones.size(); ++i) {
        auto* node = new NodeData();
        node->id = skin.nodeBones[i];
        // A bone only ever named as a parent has no pose of its own.
        node->transform = i < skin.nodeBonePoses.size() ? skin.nodeBonePoses[i] : Mat4::IDENTITY;
        byIndex.push_back(node);
    }
    // Walk the links from the root, each node taken once: links that loop
    // or hang off no root cannot make a node owned twice or a cycle.
    const int count = static_cast<int>(byIndex.size());
    std::vector<bool> owned(byIndex.size(), false);
    if (skin.rootBone >= 0 && skin.rootBone < count) {
        nodedatas.skeleton.push_back(byIndex[skin.rootBone]);
        owned[skin.rootBone] = true;
        std::vector<int> pending{skin.rootBone};
        while (!pending.empty()) {
            const int parent = pending.back();
            pending.pop_back();
            const auto found = skin.childrenOf.find(parent);
            if (found == skin.childrenOf.end()) continue;
            for (int child : found->second) {
                // With links 0 to 1 and 1 to 0 and root 0, node 1 is attached first; its own link
                // back finds 0 already owned and is skipped.
                if (child < 0 || child >= count || owned[child]) continue;
                byIndex[parent]->children.push_back(byIndex[child]);
                owned[child] = true;
                pending.push_back(child);
            }
        }
    }
    // Nodes the walk did not reach were handed to nobody, so they are deleted here.
    for (int i = 0; i < count; ++i)
        if (!owned[i]) delete byIndex[i];

    auto* node = new NodeData();
    auto* part = new ModelData();
    part->bones = skin.skinBones;
    part->inverseBindPoses = skin.inverseBindPoses;
    node->parts.push_back(part);
    nodedatas.nodes.push_back(node);
    return true;
}

// Serves both component types and texture wrap modes. An unknown name gives 0, which the callers
// store rather than refuse.
GLenum Bundle3D::parseGLType(const std::string& str) {
    if (str == "GL_BYTE") return GL_BYTE;
    if (str == "GL_UNSIGNED_BYTE") return GL_UNSIGNED_BYTE;
    if (str == "GL_SHORT") return GL_SHORT;
    if (str == "GL_UNSIGNED_SHORT") return GL_UNSIGNED_SHORT;
    if (str == "GL_INT") return GL_INT;
    if (str == "GL_UNSIGNED_INT") return GL_UNSIGNED_INT;
    if (str == "GL_FLOAT") return GL_FLOAT;
    if (str == "REPEAT") return GL_REPEAT;
    if (str == "CLAMP") return GL_CLAMP_TO_EDGE;
    return 0;
}

NTextureData::Usage Bundle3D::parseGLTextureType(const std::string& str) {
    using Usage = NTextureData::Usage;
    if (str == "AMBIENT") return Usage::AMBIENT;
    if (str == "BUMP") return Usage::BUMP;
    if (str == "DIFFUSE") return Usage::DIFFUSE;
    if (str == "EMISSIVE") return Usage::EMISSIVE;
    if (str == "NONE") return Usage::NONE;
    if (str == "NORMAL") return Usage::NORMAL;
    if (str == "REFLECTION") return Usage::REFLECTION;
    if (str == "SHININESS") return Usage::SHININESS;
    if (str == "SPECULAR") return Usage::SPECULAR;
    if (str == "TRANSPARENCY") return Usage::TRANSPARENCY;
    return Usage::UNKNOWN;
}

// The result is the name's position in the table, so the order of entries is part of the contract:
// "VERTEX_ATTRIB_NORMAL" gives 6. An unknown name gives the largest unsigned value, which
// loadMeshDatasBinary stores as slot -1.
unsigned int Bundle3D::parseGLProgramAttribute(const std::string& str) {
    static const char* const kNames[] = {
        "VERTEX_ATTRIB_POSITION",     "VERTEX_ATTRIB_COLOR",        "VERTEX_ATTRIB_TEX_COORD",
        "VERTEX_ATTRIB_TEX_COORD1",   "VERTEX_ATTRIB_TEX_COORD2",   "VERTEX_ATTRIB_TEX_COORD3",
        "VERTEX_ATTRIB_NORMAL",       "VERTEX_ATTRIB_BLEND_WEIGHT", "VERTEX_ATTRIB_BLEND_INDEX",
        "VERTEX_ATTRIB_TANGENT",      "VERTEX_ATTRIB_BINORMAL",
    };
    for (unsigned int i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i)
        if (str == kNames[i]) return i;
    return static_cast<unsigned int>(-1);
}

AABB Bundle3D::calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index) {
    AABB aabb;
    const int floatStride = stride / 4;
    // A negative stride would turn into a huge offset in the unsigned multiplication below.
    if (floatStride < 0) return aabb;
    for (unsigned short i : index) {
        // Consumers check indices at load; this guard keeps the box of an
        // unchecked list from reading beyond the array all the same.
        const std::size_t at = static_cast<std::size_t>(floatStride) * i;
        // With a 24-byte stride, index 2 starts at float 12 and needs floats 12 to 14, so the last
        // of the three is tested.
        if (at + 2 >= vertex.size()) continue;
        const Vec3 point(vertex[at], vertex[at + 1], vertex[at + 2]);
        aabb.updateMinMax(&point, 1);
    }
    return aabb;
}

// For example, a 32-byte stride is 8 floats, so 24 floats make 3 vertices and index 3 is refused.
// An empty vertex array passes only if there are no indices.
bool Bundle3D::isMeshDataSound(const MeshData& mesh) {
    long long stride = 0;
    for (const MeshVertexAttrib& attrib : mesh.attributes) {
        if (attrib.byteSize <= 0) return false;
        stride += attrib.byteSize;
    }
    // The position is read as the first three floats of every vertex.
    if (stride < 12) return false;
    // The stride is at least 12 here, so this is at least 3 and the divisions below cannot be by
    // zero.
    const std::size_t floatStride = static_cast<std::size_t>(stride / 4);
    if (mesh.vertices.size() % floatStride != 0) return false;
    const std::size_t vertexCount = mesh.vertices.size() / floatStride;
    for (const MeshData::IndexArray& part : mesh.partIndices)
        for (unsigned short i : part)
            if (i >= vertexCount) return false;
    return true;
}

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    std::vector<Vec3> triangles;
    // Four characters or fewer leave no room for a name before an extension such as ".obj".
    if (path.size() <= 4) return triangles;
    MeshDatas meshes;
    if (FileUtils::getInstance()->getFileExtension(path) == ".obj") {
        MaterialDatas materials;
        NodeDatas nodes;
        if (!loadObj(meshes, materials, nodes, path)) return triangles;
    } else {
        // The bundle lives only for this branch. The mesh records are held by the local list, so
        // they can still be walked below.
        std::unique_ptr<Bundle3D> bundle(createBundle());
        if (!bundle || !bundle->load(path) || !bundle->loadMeshDatas(meshes)) return triangles;
    }
    for (const MeshData* mesh : meshes.meshes) {
        const std::size_t stride = static_cast<std::size_t>(mesh->getPerVertexSize() / 4);
        for (const MeshData::IndexArray& part : mesh->partIndices) {
            for (unsigned short k : part) {
                const std::size_t at = stride * k;
                if (at + 2 >= mesh->vertices.size()) continue;
                triangles.emplace_back(mesh->vertices[at], mesh->vertices[at + 1], mesh->vertices[at + 2]);
            }
        }
    }
    return triangles;
}

}  // namespace mosaic
