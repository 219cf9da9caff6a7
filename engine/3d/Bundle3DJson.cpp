// The ".c3t" readers. The document comes from outside, so every member is
// checked for presence and type before it is read: a malformed file fails
// its reader and never reads outside the document.
#include <cstdint>
#include <memory>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Bundle3DJsonState.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

using JsonValue = rapidjson::Value;

// Null covers both a value that is no object and a missing key, so callers can look into values
// whose type they have not tested yet. The pointer refers into the parsed document and holds only
// while _json->document stays as it is.
const JsonValue* member(const JsonValue& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Absent and wrongly typed both come back as null. Loaders that accept an absent member but reject
// a wrong type, as for "textures" or "children", therefore call member() and test IsArray()
// themselves.
const JsonValue* arrayMember(const JsonValue& object, const char* key) {
    const JsonValue* value = member(object, key);
    return value != nullptr && value->IsArray() ? value : nullptr;
}

// The stated length is used rather than a terminator, so a string with an embedded zero character
// arrives whole. On failure out keeps its old value.
bool readString(const JsonValue& object, const char* key, std::string& out) {
    const JsonValue* value = member(object, key);
    if (value == nullptr || !value->IsString()) return false;
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

// Integers count as numbers here, so 1 and 1.0 read the same.
bool readFloat(const JsonValue& object, const char* key, float& out) {
    const JsonValue* value = member(object, key);
    if (value == nullptr || !value->IsNumber()) return false;
    out = static_cast<float>(value->GetDouble());
    return true;
}

// Stricter than readFloat: a value written as 3.0 is a double to the parser and is refused, as is
// one beyond the 64-bit signed range.
bool readInt(const JsonValue& object, const char* key, int64_t& out) {
    const JsonValue* value = member(object, key);
    if (value == nullptr || !value->IsInt64()) return false;
    out = value->GetInt64();
    return true;
}

// Up to 16 numbers over the identity.
bool readMatrix(const JsonValue& object, const char* key, Mat4& out) {
    // A missing or non-array member fails with out untouched. A non-number inside the array fails
    // after out has been partly overwritten, so out must not be used once this returns false.
    const JsonValue* value = arrayMember(object, key);
    if (value == nullptr) return false;
    out = Mat4::IDENTITY;
    // With 12 numbers, m[0] to m[11] come from the file and m[12] to m[15] keep the identity's
    // values; with 20, the last four are ignored. An empty array succeeds and gives the identity.
    const rapidjson::SizeType n = value->Size() < 16 ? value->Size() : 16;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!(*value)[i].IsNumber()) return false;
        out.m[i] = static_cast<float>((*value)[i].GetDouble());
    }
    return true;
}

// Exactly n numbers.
bool readFloats(const JsonValue& value, float* out, rapidjson::SizeType n) {
    // The exact count is what keeps the writes inside the caller's fixed buffers, such as box[6]
    // and v[4]. It is tested before anything is written.
    if (!value.IsArray() || value.Size() != n) return false;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!value[i].IsNumber()) return false;
        out[i] = static_cast<float>(value[i].GetDouble());
    }
    return true;
}

// Appends in file order, which is the order of the attributes inside a vertex. It has to run
// before calculateAABB is called, because getPerVertexSize() sums what is stored here. On failure
// the entries already read stay in data, and the callers drop the whole mesh.
bool readAttributes(const JsonValue& mesh, MeshData& data) {
    const JsonValue* attributes = arrayMember(mesh, "attributes");
    if (attributes == nullptr) return false;
    for (const JsonValue& entry : attributes->GetArray()) {
        int64_t size = 0;
        std::string type;
        std::string attribute;
        // The range is tested on the 64-bit value, before the casts to GLint below. With at most
        // 64 components, byteSize cannot exceed 256.
        if (!readInt(entry, "size", size) || size < 0 || size > 64 || !readString(entry, "type", type) ||
            !readString(entry, "attribute", attribute))
            return false;
        MeshVertexAttrib attrib;
        attrib.componentCount = static_cast<GLint>(size);
        attrib.glType = Bundle3D::parseGLType(type);
        attrib.attributeSlot = static_cast<GLint>(Bundle3D::parseGLProgramAttribute(attribute));
        // Four bytes per component whatever glType says, since the vertices are stored as floats.
        // Attributes of 3, 3 and 2 components give 12 + 12 + 8 = 32 bytes per vertex.
        attrib.byteSize = static_cast<GLint>(size * 4);
        data.attributes.push_back(attrib);
    }
    data.attributeCount = static_cast<int>(data.attributes.size());
    return true;
}

// Numbers into floats; limit caps how many are taken.
bool readFloatArray(const JsonValue& array, std::vector<float>& out, std::size_t limit) {
    // Passing the array's own size as limit takes everything; the old mesh form passes its stated
    // count instead.
    const std::size_t n = array.Size() < limit ? array.Size() : limit;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const JsonValue& v = array[static_cast<rapidjson::SizeType>(i)];
        if (!v.IsNumber()) return false;
        out[i] = static_cast<float>(v.GetDouble());
    }
    return true;
}

// Works like readFloatArray, but accepts only integers.
bool readIndexArray(const JsonValue& array, MeshData::IndexArray& out, std::size_t limit) {
    const std::size_t n = array.Size() < limit ? array.Size() : limit;
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const JsonValue& v = array[static_cast<rapidjson::SizeType>(i)];
        if (!v.IsInt64()) return false;
        // Only the low 16 bits are kept, to fit the index type: 65535 stays 65535, while 65537 is
        // stored as 1.
        out[i] = static_cast<unsigned short>(v.GetInt64() & 0xFFFF);
    }
    return true;
}

// These versions keep their animations under "animation"; the others use "animations".
bool isOldJsonVersion(const std::string& version) { return version == "1.2" || version == "0.2"; }

}  // namespace

// Fills _json and _version, which the other loaders read, so it has to succeed before they run.
// Each failure path calls clear() first.
bool Bundle3D::loadJson(const std::string& path) {
    // The text is kept in _json, not in a local, because the in-place parse below leaves the
    // document's strings pointing into this buffer. Changing or freeing it would invalidate them.
    _json->text = FileUtils::getInstance()->getStringFromFile(path);
    if (_json->text.empty()) {
        clear();
        return false;
    }
    // Iterative parsing: a deeply nested document cannot exhaust the stack.
    if (_json->document.ParseInsitu<rapidjson::kParseIterativeFlag>(&_json->text[0]).HasParseError() ||
        !_json->document.IsObject()) {
        clear();
        return false;
    }
    // An array counts as "1.2" whatever its elements are. A string is taken as it stands, and a
    // bare number is refused: "1.2" in quotes loads, 1.2 without them does not.
    const JsonValue* version = member(_json->document, "version");
    if (version != nullptr && version->IsArray()) {
        _version = "1.2";
    } else if (version != nullptr && version->IsString()) {
        _version.assign(version->GetString(), version->GetStringLength());
    } else {
        clear();
        return false;
    }
    return true;
}

// Reads only the first entry of "mesh" and the first of its "body", giving one mesh with one part.
// The mesh is appended as the last step, so a failure leaves meshdatas as it was.
bool Bundle3D::loadMeshDatasJsonOld(MeshDatas& meshdatas) {
    const JsonValue* meshes = arrayMember(_json->document, "mesh");
    if (meshes == nullptr || meshes->Empty()) return false;
    const JsonValue& first = (*meshes)[0];
    // The unique_ptr frees the mesh on each early return; release() hands it to meshdatas, whose
    // resetData() deletes it.
    std::unique_ptr<MeshData> mesh(new MeshData());
    if (!readAttributes(first, *mesh)) return false;
    const JsonValue* bodies = arrayMember(first, "body");
    if (bodies == nullptr || bodies->Empty()) return false;
    const JsonValue& body = (*bodies)[0];
    // Counts floats, not bytes or vertices: 300 with three floats per vertex means 100 vertices.
    // It may be smaller than the array, in which case the rest is left out.
    int64_t vertexSize = 0;
    int64_t indexNum = 0;
    const JsonValue* vertices = arrayMember(body, "vertices");
    const JsonValue* indices = arrayMember(body, "indices");
    if (!readInt(body, "vertexsize", vertexSize) || !readInt(body, "indexnum", indexNum) || vertices == nullptr ||
        indices == nullptr)
        return false;
    // The stated sizes must be backed by the arrays: they size the lists.
    if (vertexSize < 0 || indexNum < 0 || static_cast<uint64_t>(vertexSize) > vertices->Size() ||
        static_cast<uint64_t>(indexNum) > indices->Size())
        return false;
    mesh->vertexFloatCount = static_cast<int>(vertexSize);
    MeshData::IndexArray list;
    if (!readFloatArray(*vertices, mesh->vertices, static_cast<std::size_t>(vertexSize)) ||
        !readIndexArray(*indices, list, static_cast<std::size_t>(indexNum)))
        return false;
    // The box is computed while list still holds the indices; the next line moves them away. The
    // stride comes from the attributes read above.
    mesh->partBoxes.push_back(calculateAABB(mesh->vertices, mesh->getPerVertexSize(), list));
    mesh->partIndices.push_back(std::move(list));
    if (!isMeshDataSound(*mesh)) return false;
    meshdatas.meshes.push_back(mesh.release());
    return true;
}

// All or nothing: one bad entry empties meshdatas, including meshes added by earlier entries. For
// each part one id, one box and one index list are pushed, so the three vectors stay parallel.
bool Bundle3D::loadMeshDatasJson(MeshDatas& meshdatas) {
    const JsonValue* meshes = arrayMember(_json->document, "meshes");
    if (meshes == nullptr) return false;
    for (const JsonValue& entry : meshes->GetArray()) {
        std::unique_ptr<MeshData> mesh(new MeshData());
        const JsonValue* vertices = arrayMember(entry, "vertices");
        const JsonValue* parts = arrayMember(entry, "parts");
        if (!readAttributes(entry, *mesh) || vertices == nullptr || parts == nullptr ||
            !readFloatArray(*vertices, mesh->vertices, vertices->Size())) {
            meshdatas.resetData();
            return false;
        }
        mesh->vertexFloatCount = static_cast<int>(mesh->vertices.size());
        // The mesh's own "aabb" serves only as a switch and its value is not read. Without it, the
        // boxes stated by the parts are ignored and computed instead.
        const bool useBoxes = member(entry, "aabb") != nullptr;
        for (const JsonValue& part : parts->GetArray()) {
            std::string id;
            const JsonValue* indices = arrayMember(part, "indices");
            MeshData::IndexArray list;
            if (!readString(part, "id", id) || indices == nullptr || !readIndexArray(*indices, list, indices->Size())) {
                meshdatas.resetData();
                return false;
            }
            mesh->partIds.push_back(id);
            float box[6];
            const JsonValue* aabb = member(part, "aabb");
            // A part's box needs exactly six numbers, three for each of the two corner arguments.
            // Anything else, such as five numbers, does not fail the file but falls back to the
            // computed box.
            if (useBoxes && aabb != nullptr && readFloats(*aabb, box, 6)) {
                mesh->partBoxes.emplace_back(Vec3(box[0], box[1], box[2]), Vec3(box[3], box[4], box[5]));
            } else {
                mesh->partBoxes.push_back(calculateAABB(mesh->vertices, mesh->getPerVertexSize(), list));
            }
            // Moved only after the fallback above has had its chance to read the indices.
            mesh->partIndices.push_back(std::move(list));
            mesh->partCount = static_cast<int>(mesh->partIndices.size());
        }
        if (!isMeshDataSound(*mesh)) {
            meshdatas.resetData();
            return false;
        }
        meshdatas.meshes.push_back(mesh.release());
    }
    return true;
}

// Takes a single texture, from the first "base" entry of the first material. An empty "material"
// or an absent "base" is a model without materials and succeeds, but a "base" array that is empty
// fails. The material's id stays empty and the wrap modes keep their clamping defaults.
bool Bundle3D::loadMaterialsJsonV12(MaterialDatas& materialdatas) {
    const JsonValue* materials = arrayMember(_json->document, "material");
    if (materials == nullptr) return false;
    if (materials->Empty()) return true;
    const JsonValue* base = arrayMember((*materials)[0], "base");
    if (base == nullptr) return true;
    if (base->Empty()) return false;
    std::string name;
    if (!readString((*base)[0], "filename", name)) return false;
    NMaterialData material;
    NTextureData texture;
    texture.fileName = referencedFile(name);
    texture.usage = NTextureData::Usage::DIFFUSE;
    material.textures.push_back(texture);
    materialdatas.materials.push_back(material);
    return true;
}

// Here "textures" is a file name, not an array. The entries are merged into one material: three of
// them give one material with three DIFFUSE textures, of which getTextureData() returns the first.
bool Bundle3D::loadMaterialsJsonV02(MaterialDatas& materialdatas) {
    const JsonValue* materials = arrayMember(_json->document, "material");
    if (materials == nullptr) return false;
    if (materials->Empty()) return true;
    NMaterialData material;
    for (const JsonValue& entry : materials->GetArray()) {
        std::string name;
        if (!readString(entry, "textures", name)) return false;
        NTextureData texture;
        texture.fileName = referencedFile(name);
        texture.usage = NTextureData::Usage::DIFFUSE;
        material.textures.push_back(texture);
    }
    materialdatas.materials.push_back(material);
    return true;
}

// Each material is added only once it is complete, with its id and textures read.
bool Bundle3D::loadMaterialsJson(MaterialDatas& materialdatas) {
    const JsonValue* materials = arrayMember(_json->document, "materials");
    if (materials == nullptr) return false;
    for (const JsonValue& entry : materials->GetArray()) {
        NMaterialData material;
        if (!readString(entry, "id", material.id)) return false;
        // A material may leave "textures" out and then has none; a value of another type fails the
        // load. This is why member() is used and not arrayMember().
        const JsonValue* textures = member(entry, "textures");
        if (textures != nullptr) {
            if (!textures->IsArray()) return false;
            for (const JsonValue& t : textures->GetArray()) {
                std::string name;
                std::string usage;
                std::string wrapU;
                std::string wrapV;
                // Both wrap modes are required here, unlike in the older forms, so the defaults of
                // NTextureData are always replaced.
                if (!readString(t, "filename", name) || !readString(t, "type", usage) ||
                    !readString(t, "wrapModeU", wrapU) || !readString(t, "wrapModeV", wrapV))
                    return false;
                NTextureData texture;
                texture.fileName = referencedFile(name);
                texture.usage = parseGLTextureType(usage);
                texture.wrapS = parseGLType(wrapU);
                texture.wrapT = parseGLType(wrapV);
                material.textures.push_back(texture);
            }
        }
        materialdatas.materials.push_back(material);
    }
    return true;
}

namespace {

// Returns a node the caller owns, or null if anything in its subtree is malformed. On failure the
// unique_ptr deletes the node, and NodeData's destructor takes the parts and children already
// attached with it.
NodeData* parseNodeJson(const JsonValue& value, bool singleSprite, bool identityVersion, int depth,
                        const std::string& path) {
    // This walk is recursive, so the iterative parse does not bound its stack use; the limit does.
    // Top-level nodes have depth 0, and a node exactly at the limit is still accepted.
    if (depth > ContentLimits::kMaxModelNodeDepth) {
        log("Bundle3D: %s: its node tree is more than %d levels deep; the model is not loaded",
            path.c_str(), ContentLimits::kMaxModelNodeDepth);
        return nullptr;
    }
    std::unique_ptr<NodeData> node(new NodeData());
    Mat4 transform;
    if (!readString(value, "id", node->id) || !readMatrix(value, "transform", transform)) return nullptr;
    bool skinned = false;
    if (const JsonValue* parts = member(value, "parts")) {
        if (!parts->IsArray()) return nullptr;
        for (const JsonValue& entry : parts->GetArray()) {
            std::unique_ptr<ModelData> part(new ModelData());
            if (!readString(entry, "meshpartid", part->meshPartId) ||
                !readString(entry, "materialid", part->materialId) || part->meshPartId.empty() ||
                part->materialId.empty())
                return nullptr;
            if (const JsonValue* bones = member(entry, "bones")) {
                if (!bones->IsArray()) return nullptr;
                for (const JsonValue& bone : bones->GetArray()) {
                    std::string name;
                    Mat4 pose;
                    if (!readString(bone, "node", name) || !readMatrix(bone, "transform", pose)) return nullptr;
                    // Name and pose are pushed together, which keeps inverseBindPoses at one entry
                    // per bone.
                    part->bones.push_back(name);
                    part->inverseBindPoses.push_back(pose);
                }
                // An empty "bones" array does not make the node skinned, so its transform is kept
                // unless singleSprite applies.
                if (!bones->Empty()) skinned = true;
            }
            node->parts.push_back(part.release());
        }
    }
    // Chosen after the parts are read, because skinned is known only then. For an identity version
    // with one top-level node, that node and its descendants all get the identity, since
    // singleSprite is handed down; with two top-level nodes, only the skinned ones do. Other
    // versions keep the file's transform.
    node->transform = identityVersion && (skinned || singleSprite) ? Mat4::IDENTITY : transform;
    if (const JsonValue* children = member(value, "children")) {
        if (!children->IsArray()) return nullptr;
        for (const JsonValue& entry : children->GetArray()) {
            // The depth grows by one per level and the flags pass through unchanged. The returned
            // child belongs to this node once pushed.
            NodeData* child = parseNodeJson(entry, singleSprite, identityVersion, depth + 1, path);
            if (child == nullptr) return nullptr;
            node->children.push_back(child);
        }
    }
    return node.release();
}

}  // namespace

bool Bundle3D::loadNodesJson(NodeDatas& nodedatas) {
    const JsonValue* nodes = arrayMember(_json->document, "nodes");
    if (nodes == nullptr) return false;
    // Counts top-level nodes only; a single root with many children is still single.
    const bool single = nodes->Size() == 1;
    for (const JsonValue& entry : nodes->GetArray()) {
        NodeData* node = parseNodeJson(entry, single, isSkinnedOrSingleIdentityVersion(), 0, _path);
        if (node == nullptr) return false;
        // Only a literal true marks a skeleton root; a missing flag, 1 or "true" leaves the node
        // among the drawable ones. The flag is read on top-level entries only, and either list
        // takes ownership.
        const JsonValue* skeleton = member(entry, "skeleton");
        const bool isSkeleton = skeleton != nullptr && skeleton->IsBool() && skeleton->GetBool();
        (isSkeleton ? nodedatas.skeleton : nodedatas.nodes).push_back(node);
    }
    return true;
}

// The "skin" array is positional: element 0 lists the skin bones, element 1 is the root of the
// bone hierarchy. Each failure after the bones are found empties skindata.
bool Bundle3D::loadSkinDataJson(SkinData* skindata) {
    const JsonValue* skin = arrayMember(_json->document, "skin");
    if (skin == nullptr || skin->Empty()) return false;
    const JsonValue* bones = arrayMember((*skin)[0], "bones");
    if (bones == nullptr) return false;
    for (const JsonValue& bone : bones->GetArray()) {
        std::string name;
        Mat4 pose;
        if (!readString(bone, "node", name) || !readMatrix(bone, "bindshape", pose)) {
            skindata->resetData();
            return false;
        }
        skindata->addSkinBoneName(name);
        skindata->inverseBindPoses.push_back(pose);
    }
    // Gives each skin bone name a pose before the walk starts placing transforms.
    skindata->skinBonePoses.resize(skindata->skinBones.size(), Mat4::IDENTITY);
    if (skin->Size() < 2) {
        skindata->resetData();
        return false;
    }
    // Depth-first from the root, an explicit stack so a deep file cannot
    // exhaust the real one.
    std::vector<const JsonValue*> pending{&(*skin)[1]};
    std::size_t walked = 0;
    while (!pending.empty()) {
        const JsonValue* value = pending.back();
        pending.pop_back();
        std::string name;
        Mat4 transform;
        // Caps the walk by node count: node 65536 is still accepted, the next one fails the load.
        if (!readString(*value, "id", name) || !readMatrix(*value, "tansform", transform) || ++walked > 65536) {
            skindata->resetData();
            return false;
        }
        placeSkinBone(skindata, name, transform);
        const int index = skindata->getBoneIndex(name);
        // The stack starts with the root alone, so the first node walked sets rootBone.
        if (skindata->rootBone == -1) skindata->rootBone = index;
        const JsonValue* children = member(*value, "children");
        if (children == nullptr) continue;
        if (!children->IsArray()) {
            skindata->resetData();
            return false;
        }
        for (const JsonValue& child : children->GetArray()) {
            std::string childName;
            if (!readString(child, "id", childName)) {
                skindata->resetData();
                return false;
            }
            // The child needs an index now for childrenOf, though its own transform is read only
            // when it is popped. Name and identity are pushed together to keep the two vectors
            // parallel. With 3 skin bones and 2 node bones present, a new child gets index 5.
            if (skindata->getBoneIndex(childName) < 0) {
                skindata->addNodeBoneName(childName);
                skindata->nodeBonePoses.push_back(Mat4::IDENTITY);
            }
            skindata->childrenOf[index].push_back(skindata->getBoneIndex(childName));
        }
        // Reversed, so the first child is walked first.
        for (rapidjson::SizeType i = children->Size(); i > 0; --i) pending.push_back(&(*children)[i - 1]);
    }
    return true;
}

// An empty id selects the first animation; an id that matches nothing returns false and leaves
// animationdata untouched. Later failures empty it.
bool Bundle3D::loadAnimationDataJson(const std::string& id, Animation3DData* animationdata) {
    const JsonValue* animations =
        arrayMember(_json->document, isOldJsonVersion(_version) ? "animation" : "animations");
    if (animations == nullptr || animations->Empty()) return false;
    const JsonValue* chosen = nullptr;
    if (id.empty()) {
        chosen = &(*animations)[0];
    } else {
        // The later of two equal ids wins.
        for (const JsonValue& entry : animations->GetArray()) {
            std::string entryId;
            if (readString(entry, "id", entryId) && entryId == id) chosen = &entry;
        }
    }
    if (chosen == nullptr) return false;
    const JsonValue* bones = arrayMember(*chosen, "bones");
    if (!readFloat(*chosen, "length", animationdata->duration) || bones == nullptr) {
        animationdata->resetData();
        return false;
    }
    for (const JsonValue& bone : bones->GetArray()) {
        std::string name;
        if (!readString(bone, "boneId", name)) {
            animationdata->resetData();
            return false;
        }
        // A track without "keyframes" is kept, empty, so that the check of
        // the keys says so rather than the bone standing still unsaid.
        auto& translations = animationdata->translationKeys[name];
        auto& rotations = animationdata->rotationKeys[name];
        auto& scales = animationdata->scaleKeys[name];
        const JsonValue* keyframes = member(bone, "keyframes");
        if (keyframes == nullptr) continue;
        if (!keyframes->IsArray()) {
            animationdata->resetData();
            return false;
        }
        // A key adds at most one entry to each track, so the key count is enough room.
        translations.reserve(keyframes->Size());
        rotations.reserve(keyframes->Size());
        scales.reserve(keyframes->Size());
        for (const JsonValue& key : keyframes->GetArray()) {
            const JsonValue* translation = member(key, "translation");
            const JsonValue* rotation = member(key, "rotation");
            const JsonValue* scale = member(key, "scale");
            float time = 0.0f;
            float v[4];
            // A key with none of the three channels adds nothing and needs no "keytime"; with any
            // of them the time is required. A key holding only a rotation extends only that track,
            // so the three may differ in length.
            bool ok = translation == nullptr && rotation == nullptr && scale == nullptr
                          ? true
                          : readFloat(key, "keytime", time);
            if (ok && translation != nullptr) {
                ok = readFloats(*translation, v, 3);
                if (ok) translations.emplace_back(time, Vec3(v[0], v[1], v[2]));
            }
            if (ok && rotation != nullptr) {
                ok = readFloats(*rotation, v, 4);
                if (ok) rotations.emplace_back(time, Quaternion(v[0], v[1], v[2], v[3]));
            }
            if (ok && scale != nullptr) {
                ok = readFloats(*scale, v, 3);
                if (ok) scales.emplace_back(time, Vec3(v[0], v[1], v[2]));
            }
            if (!ok) {
                animationdata->resetData();
                return false;
            }
        }
    }
    return true;
}

}  // namespace mosaic
