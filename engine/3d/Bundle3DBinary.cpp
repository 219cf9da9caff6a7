// The ".c3b" container and its record readers. Every count read from the
// file is checked against the bytes that remain before it sizes anything,
// so a hostile count fails the record instead of allocating gigabytes.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>

#include "engine/3d/Bundle3D.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

// Smallest encodings, used to bound counts by the bytes left.
constexpr std::size_t kMinReferenceBytes = 4 + 1 + 4 + 4;
// These sums count a string as 4 bytes, plus 1 where the reader refuses an empty one. An attribute
// is its component count and two strings, 12 bytes, so 120 remaining bytes admit at most 10
// attributes.
constexpr std::size_t kMinAttributeBytes = 4 + 4 + 4;
// Id and index count. The 24-byte box is left out because some versions do not store it.
constexpr std::size_t kMinPartBytes = 4 + 4;
constexpr std::size_t kMinBoneBytes = 4 + 16 * 4;
constexpr std::size_t kMinLinkBytes = 4 + 4 + 16 * 4;
// Id, one flag byte, matrix, part count and child count: 77 bytes. The single byte here is the
// skeleton flag, not a character of the id, which may be empty.
constexpr std::size_t kMinNodeBytes = 4 + 1 + 16 * 4 + 4 + 4;
// Two strings that must not be empty, then the bone count and the UV mapping count, 18 bytes in
// all.
constexpr std::size_t kMinModelPartBytes = 4 + 1 + 4 + 1 + 4 + 4;
constexpr std::size_t kMinMaterialBytes = 4 + 14 * 4 + 4;
constexpr std::size_t kMinTextureBytes = 4 + 1 + 4 + 1 + 4 * 4 + 4 + 4 + 4;
constexpr std::size_t kMinTrackBytes = 4 + 4;
// Attribute sizes past this are no vertex layout: they would only overflow
// the stride.
constexpr uint32_t kMaxAttributeComponents = 64;

// Translates the usage codes of the old mesh records into the slots that parseGLProgramAttribute
// gives for names: 3 becomes 6, the position of "VERTEX_ATTRIB_NORMAL" in its table. Codes without
// a case of their own pass through unchanged.
int oldUsageToSlot(uint32_t usage) {
    switch (usage) {
        case 0: return 0;
        case 2: return 2;
        case 3: return 6;
        case 4: return 7;
        case 5: return 8;
        default: return static_cast<int>(usage);
    }
}

}  // namespace

// Reads the fixed header in order: four magic bytes, two version bytes, the reference count and
// the reference table. The records themselves are read later, on request, through seekToFirstType.
// Every failure calls clear(), so no half-filled table remains.
bool Bundle3D::loadBinary(const std::string& path) {
    _binaryBuffer = FileUtils::getInstance()->getDataFromFile(path);
    if (_binaryBuffer.isNull()) {
        clear();
        return false;
    }
    _binaryReader.init(reinterpret_cast<char*>(_binaryBuffer.getBytes()), _binaryBuffer.getSize());

    char magic[4] = {0, 0, 0, 0};
    const char expected[4] = {'C', '3', 'B', '\0'};
    if (_binaryReader.read(magic, 1, 4) != 4 || magic[0] != expected[0] || magic[1] != expected[1] ||
        magic[2] != expected[2] || magic[3] != expected[3]) {
        clear();
        return false;
    }
    uint8_t ver[2] = {0, 0};
    if (_binaryReader.read(ver, 1, 2) != 2) {
        clear();
        return false;
    }
    char text[16];
    // Bytes 0 and 5 become "0.5", the form the version comparisons expect. The longest result,
    // "255.255", fits the array with its terminator.
    std::snprintf(text, sizeof(text), "%d.%d", ver[0], ver[1]);
    _version = text;

    uint32_t count = 0;
    // The count is checked before the resize below, at 13 bytes for each entry.
    if (!_binaryReader.read(&count) || !_binaryReader.canRead(kMinReferenceBytes, count)) {
        clear();
        return false;
    }
    _referenceCount = count;
    _references.resize(count);
    for (Reference& ref : _references) {
        ref.id = _binaryReader.readString();
        // An empty id counts as damage and fails the whole load, as does an entry cut short.
        if (ref.id.empty() || !_binaryReader.read(&ref.type) || !_binaryReader.read(&ref.offset)) {
            clear();
            return false;
        }
    }
    return true;
}

// Reads the single mesh of the old layout: attributes, vertex floats, then one index list that
// becomes its only part. The unique_ptr frees the mesh on every early return, and the caller's
// list receives it only after the final check.
bool Bundle3D::loadMeshDatasBinaryOld(MeshDatas& meshdatas) {
    if (seekToFirstType(REF_TYPE_MESHES) == nullptr) return false;
    std::unique_ptr<MeshData> mesh(new MeshData());
    uint32_t attribCount = 0;
    if (!_binaryReader.read(&attribCount) || attribCount == 0 || !_binaryReader.canRead(8, attribCount)) return false;
    for (uint32_t i = 0; i < attribCount; ++i) {
        uint32_t usage = 0;
        uint32_t size = 0;
        // The limit keeps size * 4 at 256 or less. A size of 0 passes here but is refused by
        // isMeshDataSound, which wants every attribute to have bytes.
        if (!_binaryReader.read(&usage) || !_binaryReader.read(&size) || size > kMaxAttributeComponents) return false;
        MeshVertexAttrib attrib;
        attrib.componentCount = static_cast<GLint>(size);
        attrib.glType = GL_FLOAT;
        attrib.attributeSlot = oldUsageToSlot(usage);
        attrib.byteSize = static_cast<GLint>(size * 4);
        mesh->attributes.push_back(attrib);
    }
    uint32_t floatCount = 0;
    if (!_binaryReader.read(&floatCount) || floatCount == 0 || !_binaryReader.canRead(4, floatCount)) return false;
    mesh->vertexFloatCount = static_cast<int>(floatCount);
    mesh->vertices.resize(floatCount);
    // The reader reports elements rather than bytes, so the result is compared with the float
    // count.
    if (_binaryReader.read(mesh->vertices.data(), 4, floatCount) != static_cast<ssize_t>(floatCount)) return false;
    uint32_t indexCount = 0;
    if (!_binaryReader.read(&indexCount) || !_binaryReader.canRead(2, indexCount)) return false;
    MeshData::IndexArray indices(indexCount);
    if (indexCount > 0 && _binaryReader.read(indices.data(), 2, indexCount) != static_cast<ssize_t>(indexCount))
        return false;
    // This must come before the move below, which takes the indices away. The indices are not yet
    // checked at this point, so it relies on calculateAABB skipping those beyond the array.
    mesh->partBoxes.push_back(calculateAABB(mesh->vertices, mesh->getPerVertexSize(), indices));
    mesh->partIndices.push_back(std::move(indices));
    if (!isMeshDataSound(*mesh)) return false;
    meshdatas.meshes.push_back(mesh.release());
    return true;
}

// Reads all meshes or none: any damaged mesh empties the caller's list through fail().
bool Bundle3D::loadMeshDatasBinary(MeshDatas& meshdatas) {
    if (seekToFirstType(REF_TYPE_MESHES) == nullptr) return false;
    uint32_t meshCount = 0;
    // This count needs no size check because it allocates nothing; one that is too large ends in
    // fail() when a mesh can no longer read its attributes.
    if (!_binaryReader.read(&meshCount)) return false;
    // Versions "0.3" to "0.5" store no box for a part, so it is computed from the indices instead.
    const bool partsHaveBoxes = !(_version == "0.3" || _version == "0.4" || _version == "0.5");
    auto fail = [&meshdatas]() {
        meshdatas.resetData();
        return false;
    };
    for (uint32_t m = 0; m < meshCount; ++m) {
        std::unique_ptr<MeshData> mesh(new MeshData());
        uint32_t attribCount = 0;
        if (!_binaryReader.read(&attribCount) || attribCount == 0 ||
            !_binaryReader.canRead(kMinAttributeBytes, attribCount))
            return fail();
        mesh->attributeCount = static_cast<int>(attribCount);
        for (uint32_t i = 0; i < attribCount; ++i) {
            uint32_t size = 0;
            if (!_binaryReader.read(&size) || size > kMaxAttributeComponents) return fail();
            const std::string type = _binaryReader.readString();
            const std::string attribute = _binaryReader.readString();
            MeshVertexAttrib attrib;
            attrib.componentCount = static_cast<GLint>(size);
            // Unknown type or attribute names do not fail the mesh: they are kept as type 0 and
            // slot -1.
            attrib.glType = parseGLType(type);
            attrib.attributeSlot = static_cast<GLint>(parseGLProgramAttribute(attribute));
            // Four bytes per component whatever the type, which keeps the stride a whole number of
            // floats, as the divisions by 4 elsewhere expect. Components 3, 3 and 2 give 32 bytes,
            // or 8 floats.
            attrib.byteSize = static_cast<GLint>(size * 4);
            mesh->attributes.push_back(attrib);
        }
        uint32_t floatCount = 0;
        if (!_binaryReader.read(&floatCount) || floatCount == 0 || !_binaryReader.canRead(4, floatCount))
            return fail();
        mesh->vertices.resize(floatCount);
        if (_binaryReader.read(mesh->vertices.data(), 4, floatCount) != static_cast<ssize_t>(floatCount))
            return fail();
        uint32_t partCount = 1;
        if (!_binaryReader.read(&partCount)) partCount = 1;
        if (!_binaryReader.canRead(kMinPartBytes, partCount)) return fail();
        for (uint32_t p = 0; p < partCount; ++p) {
            // partIds, partIndices and partBoxes run in parallel, so each pass must add exactly
            // one entry to each.
            mesh->partIds.push_back(_binaryReader.readString());
            uint32_t indexCount = 0;
            if (!_binaryReader.read(&indexCount) || !_binaryReader.canRead(2, indexCount)) return fail();
            MeshData::IndexArray indices(indexCount);
            if (indexCount > 0 &&
                _binaryReader.read(indices.data(), 2, indexCount) != static_cast<ssize_t>(indexCount))
                return fail();
            if (partsHaveBoxes) {
                float box[6];
                if (_binaryReader.read(box, 4, 6) != 6) return fail();
                // The stored box is taken as it is, with three floats for each corner; it is not
                // compared with the vertices.
                mesh->partBoxes.emplace_back(Vec3(box[0], box[1], box[2]), Vec3(box[3], box[4], box[5]));
            } else {
                mesh->partBoxes.push_back(calculateAABB(mesh->vertices, mesh->getPerVertexSize(), indices));
            }
            mesh->partIndices.push_back(std::move(indices));
            mesh->partCount = static_cast<int>(mesh->partIndices.size());
        }
        if (!isMeshDataSound(*mesh)) return fail();
        meshdatas.meshes.push_back(mesh.release());
    }
    return true;
}

// The oldest record is a bare texture name, which becomes one material with one diffuse texture.
bool Bundle3D::loadMaterialsBinaryV1(MaterialDatas& materialdatas) {
    if (seekToFirstType(REF_TYPE_MATERIALS) == nullptr) return false;
    const std::string name = _binaryReader.readString();
    if (name.empty()) return false;
    NMaterialData material;
    NTextureData texture;
    texture.fileName = referencedFile(name);
    texture.usage = NTextureData::Usage::DIFFUSE;
    material.textures.push_back(texture);
    materialdatas.materials.push_back(material);
    return true;
}

bool Bundle3D::loadMaterialsBinaryV2(MaterialDatas& materialdatas) {
    if (seekToFirstType(REF_TYPE_MATERIALS) == nullptr) return false;
    uint32_t count = 1;
    // An unreadable count is taken as 1; the empty name check in the loop still ends the list if
    // nothing follows.
    if (!_binaryReader.read(&count)) count = 1;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string name = _binaryReader.readString();
        // An empty name ends the list; so does the end of the record, which
        // also bounds a hostile count.
        if (name.empty()) return true;
        NMaterialData material;
        NTextureData texture;
        texture.fileName = referencedFile(name);
        texture.usage = NTextureData::Usage::DIFFUSE;
        material.textures.push_back(texture);
        materialdatas.materials.push_back(material);
    }
    return true;
}

// Failure leaves the materials completed so far in the caller's list, unlike the mesh reader, so
// the result has to be checked before the list is used.
bool Bundle3D::loadMaterialsBinary(MaterialDatas& materialdatas) {
    if (seekToFirstType(REF_TYPE_MATERIALS) == nullptr) return false;
    uint32_t count = 1;
    if (!_binaryReader.read(&count)) count = 1;
    if (!_binaryReader.canRead(kMinMaterialBytes, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        NMaterialData material;
        material.id = _binaryReader.readString();
        // Read only to move the reader past these values to the texture count.
        float skipped[14];
        if (_binaryReader.read(skipped, 4, 14) != 14) return false;
        uint32_t textureCount = 1;
        if (!_binaryReader.read(&textureCount)) textureCount = 1;
        if (!_binaryReader.canRead(kMinTextureBytes, textureCount)) return false;
        for (uint32_t t = 0; t < textureCount; ++t) {
            NTextureData texture;
            texture.id = _binaryReader.readString();
            if (texture.id.empty()) return false;
            const std::string name = _binaryReader.readString();
            if (name.empty()) return false;
            texture.fileName = referencedFile(name);
            // The uv values are read but not kept. The three strings after them must be read in
            // this order: usage, wrap S, wrap T.
            float uv[4];
            if (_binaryReader.read(uv, 4, 4) != 4) return false;
            texture.usage = parseGLTextureType(_binaryReader.readString());
            texture.wrapS = parseGLType(_binaryReader.readString());
            texture.wrapT = parseGLType(_binaryReader.readString());
            material.textures.push_back(texture);
        }
        materialdatas.materials.push_back(material);
    }
    return true;
}

// Stores a bone's pose in one of three ways: over the placeholder of a skin bone, as a new node
// bone, or over the entry of a known node bone. skinBonePoses must already be as long as
// skinBones, which loadSkinDataBinary ensures before its first call.
bool Bundle3D::placeSkinBone(SkinData* skindata, const std::string& bone, const Mat4& transform) {
    const int skinIndex = skindata->getSkinBoneIndex(bone);
    if (skinIndex >= 0) {
        skindata->skinBonePoses[static_cast<std::size_t>(skinIndex)] = transform;
        return true;
    }
    const int nodeIndex = skindata->getBoneIndex(bone);
    if (nodeIndex < 0) {
        // Name and pose are added together because nodeBones and nodeBonePoses share positions.
        skindata->addNodeBoneName(bone);
        skindata->nodeBonePoses.push_back(transform);
        return true;
    }
    // Met before as a parent: its pose arrives now.
    skindata->nodeBonePoses[static_cast<std::size_t>(nodeIndex) - skindata->skinBones.size()] = transform;
    return true;
}

// Reads the skin bones with their inverse bind poses, then the root, then the links between bones
// and parents. The order matters because bone indices depend on it: skinBones stops growing before
// the first index is stored, and later node bones are added after it, so stored indices stay
// valid.
bool Bundle3D::loadSkinDataBinary(SkinData* skindata) {
    if (seekToFirstType(REF_TYPE_SKIN) == nullptr) return false;
    // The leading string and the matrix after it are read only to reach the bone count.
    _binaryReader.readString();
    float bindShape[16];
    if (!_binaryReader.readMatrix(bindShape)) return false;
    uint32_t boneCount = 0;
    if (!_binaryReader.read(&boneCount) || boneCount == 0 || !_binaryReader.canRead(kMinBoneBytes, boneCount))
        return false;
    for (uint32_t i = 0; i < boneCount; ++i) {
        skindata->skinBones.push_back(_binaryReader.readString());
        Mat4 pose;
        if (!_binaryReader.readMatrix(pose.m)) return false;
        skindata->inverseBindPoses.push_back(pose);
    }
    // Gives every skin bone a pose, the identity, until the root or a link supplies the real one
    // through placeSkinBone.
    skindata->skinBonePoses.resize(skindata->skinBones.size(), Mat4::IDENTITY);

    const std::string root = _binaryReader.readString();
    Mat4 rootTransform;
    if (!_binaryReader.readMatrix(rootTransform.m)) return false;
    placeSkinBone(skindata, root, rootTransform);
    // Looked up after placing the root, since a root that is not a skin bone gets its index only
    // then.
    skindata->rootBone = skindata->getBoneIndex(root);

    uint32_t linkCount = 0;
    // A skin cut before its link count is a damaged file, not a skin without links.
    if (!_binaryReader.read(&linkCount) || !_binaryReader.canRead(kMinLinkBytes, linkCount)) return false;
    for (uint32_t i = 0; i < linkCount; ++i) {
        const std::string bone = _binaryReader.readString();
        const std::string parent = _binaryReader.readString();
        Mat4 transform;
        if (!_binaryReader.readMatrix(transform.m)) return false;
        placeSkinBone(skindata, bone, transform);
        // A parent may be named before its own link appears. It gets an identity pose for now,
        // which placeSkinBone overwrites if that link comes later.
        if (skindata->getSkinBoneIndex(parent) < 0 && skindata->getBoneIndex(parent) < 0) {
            skindata->addNodeBoneName(parent);
            skindata->nodeBonePoses.push_back(Mat4::IDENTITY);
        }
        // Maps a parent's index to its children's indices, which loadNodesFromSkin follows from
        // rootBone to build the tree.
        skindata->childrenOf[skindata->getBoneIndex(parent)].push_back(skindata->getBoneIndex(bone));
    }
    return true;
}

// Finds the record, then reads animations until one matches the id; an empty id accepts the first.
// Those before the match are read in full, as that is how the reader reaches the next one, and
// each pass discards the keys of the one before.
bool Bundle3D::loadAnimationDataBinary(const std::string& id, Animation3DData* animationdata) {
    const bool oldLookup = _version == "0.1" || _version == "0.2" || _version == "0.3" || _version == "0.4";
    // Versions up to "0.4" use the first animation record whatever the id. Later ones name the
    // record after it: "walk" looks for "walkanimation".
    const Reference* ref = oldLookup || id.empty() ? seekToFirstType(REF_TYPE_ANIMATIONS)
                                                   : seekToFirstType(REF_TYPE_ANIMATIONS, id + "animation");
    if (ref == nullptr) return false;
    uint32_t animationCount = 1;
    // Only "0.3" and "0.4" store a count of animations in the record; for the others it stays 1.
    if ((_version == "0.3" || _version == "0.4") && !_binaryReader.read(&animationCount)) return false;
    if (animationCount == 0) {
        animationdata->resetData();
        return false;
    }
    const bool hasFlags = !(_version == "0.1" || _version == "0.2" || _version == "0.3");
    for (uint32_t a = 0; a < animationCount; ++a) {
        animationdata->resetData();
        const std::string animationId = _binaryReader.readString();
        uint32_t trackCount = 0;
        if (!_binaryReader.read(&animationdata->duration) || !_binaryReader.read(&trackCount) ||
            !_binaryReader.canRead(kMinTrackBytes, trackCount)) {
            animationdata->resetData();
            return false;
        }
        for (uint32_t t = 0; t < trackCount; ++t) {
            const std::string bone = _binaryReader.readString();
            uint32_t keyCount = 0;
            // A key takes at least the 4 bytes of its time, which bounds the three reserves below.
            if (!_binaryReader.read(&keyCount) || !_binaryReader.canRead(4, keyCount)) {
                animationdata->resetData();
                return false;
            }
            auto& rotations = animationdata->rotationKeys[bone];
            auto& scales = animationdata->scaleKeys[bone];
            auto& translations = animationdata->translationKeys[bone];
            rotations.reserve(keyCount);
            scales.reserve(keyCount);
            translations.reserve(keyCount);
            for (uint32_t k = 0; k < keyCount; ++k) {
                float time = 0.0f;
                // Bits 1, 2 and 4 announce a rotation, a scale and a translation. Versions without
                // flags store all three, hence the default. With flags 5 the key holds a rotation
                // and a translation, 28 bytes after the flag byte, and the scale list gets no
                // entry.
                uint8_t flags = 0x7;
                bool ok = _binaryReader.read(&time) && (!hasFlags || _binaryReader.read(&flags));
                if (ok && (flags & 1)) {
                    float q[4];
                    ok = _binaryReader.read(q, 4, 4) == 4;
                    if (ok) rotations.emplace_back(time, Quaternion(q[0], q[1], q[2], q[3]));
                }
                if (ok && (flags & 2)) {
                    float v[3];
                    ok = _binaryReader.read(v, 4, 3) == 3;
                    if (ok) scales.emplace_back(time, Vec3(v[0], v[1], v[2]));
                }
                if (ok && (flags & 4)) {
                    float v[3];
                    ok = _binaryReader.read(v, 4, 3) == 3;
                    if (ok) translations.emplace_back(time, Vec3(v[0], v[1], v[2]));
                }
                if (!ok) {
                    animationdata->resetData();
                    return false;
                }
            }
        }
        if (id.empty() || id == animationId) return true;
    }
    // No animation had the id, so the keys of the last one read are dropped.
    animationdata->resetData();
    return false;
}

bool Bundle3D::loadNodesBinary(NodeDatas& nodedatas) {
    if (seekToFirstType(REF_TYPE_NODES) == nullptr) return false;
    uint32_t rootCount = 0;
    if (!_binaryReader.read(&rootCount) || !_binaryReader.canRead(kMinNodeBytes, rootCount)) return false;
    for (uint32_t i = 0; i < rootCount; ++i) {
        // Starts anew for each root. Parsing sets it if any node of the tree is flagged, and the
        // whole tree then goes to the skeleton list.
        bool skeleton = false;
        // A file with exactly one root counts as a single sprite, which affects the transforms of
        // the older versions.
        NodeData* node = parseNodesRecursivelyBinary(skeleton, rootCount == 1, 0);
        // The reader's place after a broken node is unknown: stop there.
        if (node == nullptr) return false;
        (skeleton ? nodedatas.skeleton : nodedatas.nodes).push_back(node);
    }
    return true;
}

// Reads a node, its parts and then its children, depth first, in the order they are stored. A null
// result means damaged data or too deep a tree and passes up through every level; the unique_ptr
// deletes the unfinished node at each. The depth limit bounds the recursion, which the file
// controls.
NodeData* Bundle3D::parseNodesRecursivelyBinary(bool& skeleton, bool singleSprite, int depth) {
    if (depth > ContentLimits::kMaxModelNodeDepth) {
        log("Bundle3D: %s: its node tree is more than %d levels deep; the model is not loaded",
            _path.c_str(), ContentLimits::kMaxModelNodeDepth);
        return nullptr;
    }
    const std::string id = _binaryReader.readString();
    uint8_t skeletonFlag = 0;
    if (!_binaryReader.read(&skeletonFlag)) return nullptr;
    // Set but not reset here, because the variable is shared by the whole tree and an unflagged
    // sibling must not undo it.
    if (skeletonFlag != 0) skeleton = true;
    Mat4 transform;
    uint32_t partCount = 0;
    if (!_binaryReader.readMatrix(transform.m) || !_binaryReader.read(&partCount) ||
        !_binaryReader.canRead(kMinModelPartBytes, partCount))
        return nullptr;
    std::unique_ptr<NodeData> node(new NodeData());
    node->id = id;
    bool skinned = false;
    for (uint32_t p = 0; p < partCount; ++p) {
        std::unique_ptr<ModelData> part(new ModelData());
        part->meshPartId = _binaryReader.readString();
        part->materialId = _binaryReader.readString();
        if (part->meshPartId.empty() || part->materialId.empty()) return nullptr;
        uint32_t boneCount = 0;
        if (!_binaryReader.read(&boneCount) || !_binaryReader.canRead(kMinBoneBytes, boneCount)) return nullptr;
        for (uint32_t b = 0; b < boneCount; ++b) {
            part->bones.push_back(_binaryReader.readString());
            Mat4 pose;
            if (!_binaryReader.readMatrix(pose.m)) return nullptr;
            part->inverseBindPoses.push_back(pose);
        }
        if (boneCount > 0) skinned = true;
        uint32_t uvMappingCount = 0;
        if (!_binaryReader.read(&uvMappingCount) || !_binaryReader.canRead(4, uvMappingCount)) return nullptr;
        for (uint32_t u = 0; u < uvMappingCount; ++u) {
            uint32_t n = 0;
            if (!_binaryReader.read(&n) || !_binaryReader.canRead(4, n)) return nullptr;
            // UV mappings are not kept. Each is a count and that many 4-byte values, so a count of
            // 3 moves the reader 12 bytes on from its current place.
            _binaryReader.seek(static_cast<long>(n) * 4, 1);
        }
        node->parts.push_back(part.release());
    }
    // Decided after the parts, since only they show whether the node is skinned. In a "0.6" file
    // with one root, every node of the tree gets the identity, because singleSprite is passed
    // down; versions outside that list keep the stored matrix.
    node->transform = isSkinnedOrSingleIdentityVersion() && (skinned || singleSprite) ? Mat4::IDENTITY : transform;
    uint32_t childCount = 0;
    if (!_binaryReader.read(&childCount) || !_binaryReader.canRead(kMinNodeBytes, childCount)) return nullptr;
    for (uint32_t c = 0; c < childCount; ++c) {
        NodeData* child = parseNodesRecursivelyBinary(skeleton, singleSprite, depth + 1);
        if (child == nullptr) return nullptr;
        node->children.push_back(child);
    }
    return node.release();
}

}  // namespace mosaic
