/*
 * Turns a set of model records into the bytes of a ".c3b" file or the text of a ".c3t" file, with
 * a version string choosing the layout. The binary path builds each record's body in its own
 * ByteWriter, then writes a table of offsets and the bodies behind it; the JSON path appends to
 * one string from start to end. Both paths get their attribute, type and usage words, bare texture
 * names and merged animation keys from the same helpers, so the two forms agree on these. The
 * records are only read, and nothing is kept between calls. The result is returned as a string,
 * which writeFile can put on disk.
 */
#pragma once

// Writes ".c3b" and ".c3t" model bundles from the model records, in any of
// the layout versions the readers know, so that both forms of one model can
// be read back and compared with the records they came from. No outside
// tool writes these formats here.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/3d/Bundle3DData.h"

namespace model_bundle_writer {

// One skeleton or drawable root as the newer forms store it.
struct RootNode {
    // Must be set before writing, since both writers dereference it for the newer layouts.
    const mosaic::NodeData* node = nullptr;
    bool skeleton = false;
};

// A model as plain records; pointers are borrowed from the caller.
struct ModelRecords {
    // The old layouts write just the first mesh and its first index list; the newer ones write
    // them all.
    std::vector<const mosaic::MeshData*> meshes;
    // The old layouts need at least one texture in each material they write, because they store
    // that texture's file name and nothing else of the material.
    std::vector<mosaic::NMaterialData> materials;
    std::vector<RootNode> roots;
    // Written for the old forms (their nodes come from the skin) and for any
    // form when skinBones is not empty.
    mosaic::SkinData skin;
    // Pairs of animation id and keys, written in list order.
    std::vector<std::pair<std::string, mosaic::Animation3DData>> animations;
};

// Compares the whole text, so a version such as "0.10" does not match "0.1". Layout choices list
// the versions that differ, and a version in none of the lists gets the newest layout.
inline bool versionIn(const std::string& v, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (v == item) return true;
    return false;
}

class ByteWriter {
public:
    void u8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    // Shifts put the low byte first whatever the host's byte order: 258 becomes the bytes 2, 1, 0,
    // 0.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Copies the bit pattern, not the numeric value, so a float comes back exactly. 1.0f has the
    // bits 0x3F800000 and is stored as 00 00 80 3F.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // The length goes first and no terminator follows, so "skin" takes 4 + 4 = 8 bytes.
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
    // Elements go out in storage order without transposing, the same order jsonMatrix uses.
    void mat(const mosaic::Mat4& m) {
        for (float f : m.m) f32(f);
    }
    std::string bytes;
};

// Serves two kinds of value: component types of vertex attributes and wrap modes of textures. The
// wrap words carry no "GL_" prefix.
inline const char* glTypeWord(GLenum type) {
    switch (type) {
        case GL_BYTE: return "GL_BYTE";
        case GL_UNSIGNED_BYTE: return "GL_UNSIGNED_BYTE";
        case GL_SHORT: return "GL_SHORT";
        case GL_UNSIGNED_SHORT: return "GL_UNSIGNED_SHORT";
        case GL_INT: return "GL_INT";
        case GL_UNSIGNED_INT: return "GL_UNSIGNED_INT";
        case GL_FLOAT: return "GL_FLOAT";
        case GL_REPEAT: return "REPEAT";
        case GL_CLAMP_TO_EDGE: return "CLAMP";
        default: return "UNKNOWN";
    }
}

// The slot number is the index into the table, so the order of the names is part of the format.
// Slots outside 0 to 10 get the unknown word.
inline const char* attributeWord(int slot) {
    static const char* const names[] = {
        "VERTEX_ATTRIB_POSITION",   "VERTEX_ATTRIB_COLOR",        "VERTEX_ATTRIB_TEX_COORD",
        "VERTEX_ATTRIB_TEX_COORD1", "VERTEX_ATTRIB_TEX_COORD2",   "VERTEX_ATTRIB_TEX_COORD3",
        "VERTEX_ATTRIB_NORMAL",     "VERTEX_ATTRIB_BLEND_WEIGHT", "VERTEX_ATTRIB_BLEND_INDEX",
        "VERTEX_ATTRIB_TANGENT",    "VERTEX_ATTRIB_BINORMAL"};
    return slot >= 0 && slot <= 10 ? names[slot] : "VERTEX_ATTRIB_UNKNOWN";
}

// The enum value is used directly as the index, so this table must keep the order of the Usage
// enum, and a value added there needs a word here at the same position.
inline const char* usageWord(mosaic::NTextureData::Usage usage) {
    static const char* const names[] = {"UNKNOWN",   "NONE",   "DIFFUSE", "EMISSIVE",     "AMBIENT",   "SPECULAR",
                                        "SHININESS", "NORMAL", "BUMP",    "TRANSPARENCY", "REFLECTION"};
    return names[static_cast<int>(usage)];
}

// Maps an attribute slot to the number the old binary layouts store. Normal, blend weight and
// blend index (6, 7, 8) move down to 3, 4, 5, right behind slots 0 to 2, which keep their numbers.
// Slots 0, 6, 2, 7, 8 are thus written as 0, 3, 2, 4, 5.
inline uint32_t oldUsageCode(int slot) {
    switch (slot) {
        case 6: return 3;
        case 7: return 4;
        case 8: return 5;
        default: return static_cast<uint32_t>(slot);
    }
}

// The file name of a texture as the model stores it: without the folder.
inline std::string baseName(const std::string& path) {
    // "a/b/wood.png" gives "wood.png"; a path without a slash comes back whole.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keys of one bone merged by time, in time order, as the files store them.
struct MergedKey {
    // The pointers below refer to values inside the animation the keys were merged from, so that
    // animation must outlive the merged list. A null pointer means the channel has no key at this
    // time.
    float time;
    const mosaic::Quaternion* rotation = nullptr;
    const mosaic::Vec3* scale = nullptr;
    const mosaic::Vec3* translation = nullptr;
};

// Collects every bone that has an entry in at least one of the three key maps, once each. A bone
// that is only scaled is still listed. Both file forms call this, so they store the bones in the
// same order.
inline std::vector<std::string> animatedBones(const mosaic::Animation3DData& a) {
    std::vector<std::string> bones;
    auto add = [&bones](const std::string& name) {
        // A linear search keeps the order of first appearance, which a set would lose.
        for (const std::string& b : bones)
            if (b == name) return;
        bones.push_back(name);
    };
    for (const auto& e : a.translationKeys) add(e.first);
    for (const auto& e : a.rotationKeys) add(e.first);
    for (const auto& e : a.scaleKeys) add(e.first);
    return bones;
}

// Joins the three channels of one bone into one entry per distinct time. Rotation keys at 0 and 1
// with a scale key at 1 give two entries, the second holding both pointers. A bone missing from a
// map just leaves that channel null.
inline std::vector<MergedKey> mergedKeys(const mosaic::Animation3DData& a, const std::string& bone) {
    std::vector<MergedKey> keys;
    // Finds or creates the entry for a time, comparing floats exactly. The returned reference must
    // be used at once, because the next push_back may move the list's storage.
    auto slot = [&keys](float time) -> MergedKey& {
        for (MergedKey& k : keys)
            if (k.time == time) return k;
        keys.push_back(MergedKey{time});
        return keys.back();
    };
    if (auto it = a.rotationKeys.find(bone); it != a.rotationKeys.end())
        for (const auto& k : it->second) slot(k.time).rotation = &k.value;
    if (auto it = a.scaleKeys.find(bone); it != a.scaleKeys.end())
        for (const auto& k : it->second) slot(k.time).scale = &k.value;
    if (auto it = a.translationKeys.find(bone); it != a.translationKeys.end())
        for (const auto& k : it->second) slot(k.time).translation = &k.value;
    return keys;
}

// ---- ".c3b" ----

inline void writeNodeBinary(ByteWriter& w, const mosaic::NodeData& node, bool skeleton) {
    // Field order is the format here: a reader has no names to go by, so each list is preceded by
    // its count and empty lists still write a zero.
    w.str(node.id);
    w.u8(skeleton ? 1 : 0);
    w.mat(node.transform);
    w.u32(static_cast<uint32_t>(node.parts.size()));
    for (const mosaic::ModelData* part : node.parts) {
        w.str(part->meshPartId);
        w.str(part->materialId);
        w.u32(static_cast<uint32_t>(part->bones.size()));
        // Names and inverse bind poses are parallel lists, so every bone needs a pose at the same
        // index.
        for (std::size_t b = 0; b < part->bones.size(); ++b) {
            w.str(part->bones[b]);
            w.mat(part->inverseBindPoses[b]);
        }
        w.u32(0);  // UV mappings
    }
    w.u32(static_cast<uint32_t>(node.children.size()));
    // Children follow their parent's bytes directly, depth first. They are written with the
    // skeleton byte at 0, as that mark belongs to a root.
    for (const mosaic::NodeData* child : node.children) writeNodeBinary(w, *child, false);
}

// Writes one animation, bone by bone, with keys from mergedKeys. The flags argument selects
// between keys that hold just their present channels and keys of a fixed size.
inline void writeAnimationBinary(ByteWriter& w, const std::string& id, const mosaic::Animation3DData& a,
                                 bool flags) {
    w.str(id);
    w.f32(a.duration);
    const std::vector<std::string> bones = animatedBones(a);
    w.u32(static_cast<uint32_t>(bones.size()));
    for (const std::string& bone : bones) {
        w.str(bone);
        const std::vector<MergedKey> keys = mergedKeys(a, bone);
        w.u32(static_cast<uint32_t>(keys.size()));
        for (const MergedKey& k : keys) {
            w.f32(k.time);
            const mosaic::Quaternion identity;
            const mosaic::Vec3 one(1, 1, 1);
            const mosaic::Vec3 zero;
            if (flags) {
                // Bit 1 stands for rotation, 2 for scale and 4 for translation, and the values
                // follow in that order. A key with rotation and translation gets the byte 5 and
                // then 4 + 3 floats, 33 bytes in all with its time.
                w.u8(static_cast<uint8_t>((k.rotation ? 1 : 0) | (k.scale ? 2 : 0) | (k.translation ? 4 : 0)));
                if (k.rotation) {
                    w.f32(k.rotation->x), w.f32(k.rotation->y), w.f32(k.rotation->z), w.f32(k.rotation->w);
                }
                if (k.scale) w.f32(k.scale->x), w.f32(k.scale->y), w.f32(k.scale->z);
                if (k.translation) w.f32(k.translation->x), w.f32(k.translation->y), w.f32(k.translation->z);
            } else {
                // Without a flags byte a reader cannot tell that a channel is missing, so all ten
                // floats are written and absent channels take defaults. Each key is then 4 + 40 =
                // 44 bytes.
                const mosaic::Quaternion& q = k.rotation ? *k.rotation : identity;
                const mosaic::Vec3& s = k.scale ? *k.scale : one;
                const mosaic::Vec3& t = k.translation ? *k.translation : zero;
                w.f32(q.x), w.f32(q.y), w.f32(q.z), w.f32(q.w);
                w.f32(s.x), w.f32(s.y), w.f32(s.z);
                w.f32(t.x), w.f32(t.y), w.f32(t.z);
            }
        }
    }
}

// The skin record: bones, root and parent-first links (children in order).
inline void writeSkinBinary(ByteWriter& w, const mosaic::SkinData& skin) {
    w.str("skin");
    w.mat(mosaic::Mat4::IDENTITY);
    w.u32(static_cast<uint32_t>(skin.skinBones.size()));
    // These two lists are parallel as well; the same bones appear again by name in the links
    // below.
    for (std::size_t i = 0; i < skin.skinBones.size(); ++i) {
        w.str(skin.skinBones[i]);
        w.mat(skin.inverseBindPoses[i]);
    }
    const std::size_t skinCount = skin.skinBones.size();
    // Bone indices run through both lists: those below skinCount name skin bones, the rest name
    // node bones. With two skin bones, index 2 is nodeBones[0]. poseOf follows the same rule, and
    // so does jsonSkinNode.
    auto nameOf = [&](int index) {
        return index < static_cast<int>(skinCount) ? skin.skinBones[index] : skin.nodeBones[index - skinCount];
    };
    auto poseOf = [&](int index) {
        return index < static_cast<int>(skinCount) ? skin.skinBonePoses[index] : skin.nodeBonePoses[index - skinCount];
    };
    w.str(nameOf(skin.rootBone));
    w.mat(poseOf(skin.rootBone));
    // The number of links is known only after the walk, yet it must stand before them, so they are
    // gathered in a separate buffer.
    ByteWriter links;
    uint32_t linkCount = 0;
    // Taking from the front and adding at the back walks the bones level by level. The links must
    // form a tree, since a loop would keep the queue from running empty. For root 0 with child 1
    // and grandchild 2 the links are (1, 0) and (2, 1).
    std::vector<int> pending{skin.rootBone};
    while (!pending.empty()) {
        const int parent = pending.front();
        pending.erase(pending.begin());
        auto it = skin.childrenOf.find(parent);
        if (it == skin.childrenOf.end()) continue;
        for (int child : it->second) {
            // The child's name comes first, then the parent's, and the matrix is the child's pose.
            links.str(nameOf(child));
            links.str(nameOf(parent));
            links.mat(poseOf(child));
            ++linkCount;
            pending.push_back(child);
        }
    }
    w.u32(linkCount);
    w.bytes += links.bytes;
}

// Builds the whole file in memory. Bodies come first because the table at the head of the file
// needs their sizes to give offsets.
inline std::string writeC3b(const ModelRecords& model, int major, int minor) {
    const std::string v = std::to_string(major) + "." + std::to_string(minor);
    const bool old = versionIn(v, {"0.1", "0.2"});
    struct Record {
        std::string id;
        uint32_t type;
        std::string body;
    };
    std::vector<Record> records;

    ByteWriter meshes;
    if (old) {
        // The at calls throw std::out_of_range when there is no mesh or no index list.
        const mosaic::MeshData& mesh = *model.meshes.at(0);
        meshes.u32(static_cast<uint32_t>(mesh.attributes.size()));
        for (const auto& a : mesh.attributes) meshes.u32(oldUsageCode(a.attributeSlot)), meshes.u32(a.componentCount);
        // This counts floats, not vertices: 8 vertices of 16 floats give 128.
        meshes.u32(static_cast<uint32_t>(mesh.vertices.size()));
        for (float f : mesh.vertices) meshes.f32(f);
        meshes.u32(static_cast<uint32_t>(mesh.partIndices.at(0).size()));
        // Indices take two bytes each, low byte first; the count before them is in indices, not
        // bytes.
        for (unsigned short i : mesh.partIndices[0]) meshes.u8(i & 0xFF), meshes.u8(i >> 8);
    } else {
        // From the layout after 0.5 on, each part carries its bounding box, and partBoxes then
        // needs an entry for every index list or at throws.
        const bool boxes = !versionIn(v, {"0.3", "0.4", "0.5"});
        meshes.u32(static_cast<uint32_t>(model.meshes.size()));
        for (const mosaic::MeshData* mesh : model.meshes) {
            meshes.u32(static_cast<uint32_t>(mesh->attributes.size()));
            for (const auto& a : mesh->attributes) {
                // Newer layouts put the component count first and spell out type and slot as
                // words, where the old ones store the usage number and then the count.
                meshes.u32(a.componentCount);
                meshes.str(glTypeWord(a.glType));
                meshes.str(attributeWord(a.attributeSlot));
            }
            meshes.u32(static_cast<uint32_t>(mesh->vertices.size()));
            for (float f : mesh->vertices) meshes.f32(f);
            meshes.u32(static_cast<uint32_t>(mesh->partIndices.size()));
            for (std::size_t p = 0; p < mesh->partIndices.size(); ++p) {
                meshes.str(p < mesh->partIds.size() ? mesh->partIds[p] : "");
                meshes.u32(static_cast<uint32_t>(mesh->partIndices[p].size()));
                for (unsigned short i : mesh->partIndices[p]) meshes.u8(i & 0xFF), meshes.u8(i >> 8);
                if (boxes) {
                    const mosaic::AABB& b = mesh->partBoxes.at(p);
                    for (float f : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z}) meshes.f32(f);
                }
            }
        }
    }
    records.push_back({"meshes", 34, meshes.bytes});

    ByteWriter materials;
    // Version 0.1 holds a single file name with no count before it, 0.2 a counted list with one
    // name per material, and the later versions full materials with ids.
    if (v == "0.1") {
        materials.str(baseName(model.materials.at(0).textures.at(0).fileName));
    } else if (v == "0.2") {
        materials.u32(static_cast<uint32_t>(model.materials.size()));
        for (const auto& m : model.materials) materials.str(baseName(m.textures.at(0).fileName));
    } else {
        materials.u32(static_cast<uint32_t>(model.materials.size()));
        for (const auto& m : model.materials) {
            materials.str(m.id);
            // These floats are constants, not taken from the records, and so are the four zeros in
            // each texture below. They hold the place of fields the layout has, so that the
            // texture count is found where it belongs.
            for (int i = 0; i < 14; ++i) materials.f32(0.5f);
            materials.u32(static_cast<uint32_t>(m.textures.size()));
            for (const auto& t : m.textures) {
                materials.str(t.id);
                materials.str(baseName(t.fileName));
                for (int i = 0; i < 4; ++i) materials.f32(0.0f);
                materials.str(usageWord(t.usage));
                materials.str(glTypeWord(t.wrapS));
                materials.str(glTypeWord(t.wrapT));
            }
        }
    }
    records.push_back({"materials", 16, materials.bytes});

    if (!old) {
        ByteWriter nodes;
        nodes.u32(static_cast<uint32_t>(model.roots.size()));
        for (const RootNode& root : model.roots) writeNodeBinary(nodes, *root.node, root.skeleton);
        records.push_back({"nodes", 2, nodes.bytes});
    }
    if (!model.skin.skinBones.empty()) {
        ByteWriter skin;
        writeSkinBinary(skin, model.skin);
        records.push_back({"skin", 36, skin.bytes});
    }
    // Two choices combine here: 0.1 and 0.2 have a record per animation with full keys, 0.3 one
    // shared record with full keys, 0.4 one shared record with flags, and any other version a
    // record per animation with flags.
    const bool flags = !versionIn(v, {"0.1", "0.2", "0.3"});
    if (versionIn(v, {"0.3", "0.4"})) {
        ByteWriter animations;
        // The shared record starts with a count and is present even with no animations, while the
        // other branch then adds no record.
        animations.u32(static_cast<uint32_t>(model.animations.size()));
        for (const auto& a : model.animations) writeAnimationBinary(animations, a.first, a.second, flags);
        records.push_back({"animations", 3, animations.bytes});
    } else {
        for (const auto& a : model.animations) {
            ByteWriter animation;
            writeAnimationBinary(animation, a.first, a.second, flags);
            // The id joins the animation's name and the suffix, as in "walkanimation", so records
            // stay distinct as long as the names do.
            records.push_back({a.first + "animation", 3, animation.bytes});
        }
    }

    // Must match what is written below byte for byte: signature 4, version 2, record count 4, then
    // for each record a length, the id, a type and an offset. With just "meshes" and "materials"
    // this is 10 + 18 + 21 = 49, and the first body starts at byte 49.
    std::size_t headerSize = 4 + 2 + 4;
    for (const Record& r : records) headerSize += 4 + r.id.size() + 8;
    ByteWriter file;
    // The explicit length brings in the zero byte; without it, append would stop after three
    // characters and shift everything behind.
    file.bytes.append("C3B\0", 4);
    file.u8(static_cast<uint8_t>(major));
    file.u8(static_cast<uint8_t>(minor));
    file.u32(static_cast<uint32_t>(records.size()));
    std::size_t offset = headerSize;
    for (const Record& r : records) {
        file.str(r.id);
        file.u32(r.type);
        // Offsets count from the start of the file.
        file.u32(static_cast<uint32_t>(offset));
        offset += r.body.size();
    }
    // Bodies must go out in the order of the table, since the offsets were summed in that order.
    for (const Record& r : records) file.bytes += r.body;
    return file.bytes;
}

// ---- ".c3t" ----

inline std::string jsonNumber(float f) {
    std::ostringstream os;
    // Nine significant digits are enough to restore any finite float exactly; 0.1f is written as
    // 0.100000001. Infinity and NaN have no JSON form, so values must be finite.
    os.precision(9);
    os << f;
    return os.str();
}

inline std::string jsonMatrix(const mosaic::Mat4& m) {
    std::string s = "[";
    for (int i = 0; i < 16; ++i) s += (i ? "," : "") + jsonNumber(m.m[i]);
    return s + "]";
}

// With n of 0 the result is "[]" and the pointer is not read.
inline std::string jsonFloats(const float* f, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + jsonNumber(f[i]);
    return s + "]";
}

inline std::string jsonIndices(const std::vector<unsigned short>& list) {
    std::string s = "[";
    for (std::size_t i = 0; i < list.size(); ++i) s += (i ? "," : "") + std::to_string(list[i]);
    return s + "]";
}

inline std::string jsonAttributes(const mosaic::MeshData& mesh) {
    std::string s = "[";
    for (std::size_t i = 0; i < mesh.attributes.size(); ++i) {
        const auto& a = mesh.attributes[i];
        // The std::string wrapper is needed because two plain literals cannot be joined with a
        // plus sign.
        s += std::string(i ? "," : "") + "{\"size\":" + std::to_string(a.componentCount) + ",\"type\":\"" +
             glTypeWord(a.glType) + "\",\"attribute\":\"" + attributeWord(a.attributeSlot) + "\"}";
    }
    return s + "]";
}

// The skeleton argument is the JSON word itself, "true" or "false"; null leaves the key out, as is
// done for children. Empty part, bone and child lists are left out too, where the binary form
// writes zero counts. Ids go in unescaped and must not contain quotes or backslashes.
inline std::string jsonNode(const mosaic::NodeData& node, const char* skeleton) {
    std::string s = "{\"id\":\"" + node.id + "\"";
    if (skeleton) s += std::string(",\"skeleton\":") + skeleton;
    s += ",\"transform\":" + jsonMatrix(node.transform);
    if (!node.parts.empty()) {
        s += ",\"parts\":[";
        for (std::size_t p = 0; p < node.parts.size(); ++p) {
            const mosaic::ModelData& part = *node.parts[p];
            s += std::string(p ? "," : "") + "{\"meshpartid\":\"" + part.meshPartId + "\",\"materialid\":\"" +
                 part.materialId + "\"";
            if (!part.bones.empty()) {
                s += ",\"bones\":[";
                for (std::size_t b = 0; b < part.bones.size(); ++b)
                    s += std::string(b ? "," : "") + "{\"node\":\"" + part.bones[b] +
                         "\",\"transform\":" + jsonMatrix(part.inverseBindPoses[b]) + "}";
                s += "]";
            }
            s += "}";
        }
        s += "]";
    }
    if (!node.children.empty()) {
        s += ",\"children\":[";
        for (std::size_t c = 0; c < node.children.size(); ++c)
            s += std::string(c ? "," : "") + jsonNode(*node.children[c], nullptr);
        s += "]";
    }
    return s + "}";
}

// Nests each bone's children inside it, where writeSkinBinary stores a flat list of links. The
// recursion ends at bones without children, so childrenOf must hold no loops.
inline std::string jsonSkinNode(const mosaic::SkinData& skin, int index) {
    const std::size_t skinCount = skin.skinBones.size();
    const std::string name =
        index < static_cast<int>(skinCount) ? skin.skinBones[index] : skin.nodeBones[index - skinCount];
    const mosaic::Mat4& pose =
        index < static_cast<int>(skinCount) ? skin.skinBonePoses[index] : skin.nodeBonePoses[index - skinCount];
    std::string s = "{\"id\":\"" + name + "\",\"tansform\":" + jsonMatrix(pose);
    auto it = skin.childrenOf.find(index);
    if (it != skin.childrenOf.end() && !it->second.empty()) {
        s += ",\"children\":[";
        for (std::size_t c = 0; c < it->second.size(); ++c)
            s += std::string(c ? "," : "") + jsonSkinNode(skin, it->second[c]);
        s += "]";
    }
    return s + "}";
}

// Keys contain just the channels present at their time, in every version; no defaults are filled
// in.
inline std::string jsonAnimation(const std::string& id, const mosaic::Animation3DData& a) {
    std::string s = "{\"id\":\"" + id + "\",\"length\":" + jsonNumber(a.duration) + ",\"bones\":[";
    const std::vector<std::string> bones = animatedBones(a);
    for (std::size_t b = 0; b < bones.size(); ++b) {
        s += std::string(b ? "," : "") + "{\"boneId\":\"" + bones[b] + "\",\"keyframes\":[";
        const std::vector<MergedKey> keys = mergedKeys(a, bones[b]);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            s += std::string(k ? "," : "") + "{\"keytime\":" + jsonNumber(keys[k].time);
            if (keys[k].rotation) {
                // The copy fixes the order x, y, z, w whatever the member order of the quaternion.
                const float q[4] = {keys[k].rotation->x, keys[k].rotation->y, keys[k].rotation->z,
                                    keys[k].rotation->w};
                s += ",\"rotation\":" + jsonFloats(q, 4);
            }
            // Reads three floats starting at x, which relies on Vec3 keeping x, y and z next to
            // each other in that order.
            if (keys[k].scale) s += ",\"scale\":" + jsonFloats(&keys[k].scale->x, 3);
            if (keys[k].translation) s += ",\"translation\":" + jsonFloats(&keys[k].translation->x, 3);
            s += "}";
        }
        s += "]}";
    }
    return s + "]}";
}

// version "1.2" is written as the oldest files do: a version array.
inline std::string writeC3t(const ModelRecords& model, const std::string& version) {
    // The old versions differ in more than the number: their keys are "mesh", "material" and
    // "animation" in the singular, they hold one mesh, and they have no nodes.
    const bool old = versionIn(version, {"1.2", "0.2"});
    std::string s = "{\"version\":";
    s += version == "1.2" ? "[1,2]" : "\"" + version + "\"";
    if (old) {
        const mosaic::MeshData& mesh = *model.meshes.at(0);
        s += ",\"mesh\":[{\"attributes\":" + jsonAttributes(mesh) + ",\"body\":[{\"vertexsize\":" +
             std::to_string(mesh.vertices.size()) + ",\"vertices\":" +
             jsonFloats(mesh.vertices.data(), static_cast<int>(mesh.vertices.size())) +
             ",\"indexnum\":" + std::to_string(mesh.partIndices.at(0).size()) +
             ",\"indices\":" + jsonIndices(mesh.partIndices[0]) + "}]}]";
        // "1.2" nests the first material's file name in a "base" list and drops the other
        // materials; "0.2" writes one entry per material.
        if (version == "1.2") {
            s += ",\"material\":[{\"base\":[{\"filename\":\"" +
                 baseName(model.materials.at(0).textures.at(0).fileName) + "\"}]}]";
        } else {
            s += ",\"material\":[";
            for (std::size_t i = 0; i < model.materials.size(); ++i)
                s += std::string(i ? "," : "") + "{\"textures\":\"" +
                     baseName(model.materials[i].textures.at(0).fileName) + "\"}";
            s += "]";
        }
    } else {
        s += ",\"meshes\":[";
        for (std::size_t m = 0; m < model.meshes.size(); ++m) {
            const mosaic::MeshData& mesh = *model.meshes[m];
            s += std::string(m ? "," : "") + "{\"attributes\":" + jsonAttributes(mesh) +
                 ",\"vertices\":" + jsonFloats(mesh.vertices.data(), static_cast<int>(mesh.vertices.size())) +
                 ",\"aabb\":[],\"parts\":[";
            for (std::size_t p = 0; p < mesh.partIndices.size(); ++p) {
                // Unlike the binary form, every newer JSON version writes boxes, so each index
                // list needs both a box and an id or at throws.
                const mosaic::AABB& b = mesh.partBoxes.at(p);
                const float box[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
                s += std::string(p ? "," : "") + "{\"id\":\"" + mesh.partIds.at(p) +
                     "\",\"indices\":" + jsonIndices(mesh.partIndices[p]) + ",\"aabb\":" + jsonFloats(box, 6) + "}";
            }
            s += "]}";
        }
        s += "],\"materials\":[";
        for (std::size_t i = 0; i < model.materials.size(); ++i) {
            const auto& mat = model.materials[i];
            s += std::string(i ? "," : "") + "{\"id\":\"" + mat.id + "\",\"textures\":[";
            for (std::size_t t = 0; t < mat.textures.size(); ++t) {
                const auto& tex = mat.textures[t];
                // Texture ids are not written here, nor the constant floats of the binary form, so
                // a comparison of the two forms cannot count on them.
                s += std::string(t ? "," : "") + "{\"filename\":\"" + baseName(tex.fileName) + "\",\"type\":\"" +
                     usageWord(tex.usage) + "\",\"wrapModeU\":\"" + glTypeWord(tex.wrapS) + "\",\"wrapModeV\":\"" +
                     glTypeWord(tex.wrapT) + "\"}";
            }
            s += "]}";
        }
        s += "],\"nodes\":[";
        for (std::size_t r = 0; r < model.roots.size(); ++r)
            s += std::string(r ? "," : "") + jsonNode(*model.roots[r].node, model.roots[r].skeleton ? "true" : "false");
        s += "]";
    }
    // The skin array has two elements of different shape: first the object with the bones and
    // their inverse bind poses, then the bone tree starting at the root bone.
    if (!model.skin.skinBones.empty()) {
        s += ",\"skin\":[{\"bones\":[";
        for (std::size_t i = 0; i < model.skin.skinBones.size(); ++i)
            s += std::string(i ? "," : "") + "{\"node\":\"" + model.skin.skinBones[i] +
                 "\",\"bindshape\":" + jsonMatrix(model.skin.inverseBindPoses[i]) + "}";
        s += "]}," + jsonSkinNode(model.skin, model.skin.rootBone) + "]";
    }
    // The array is written even when there are no animations, and its end also closes the
    // outermost object.
    s += old ? ",\"animation\":[" : ",\"animations\":[";
    for (std::size_t i = 0; i < model.animations.size(); ++i)
        s += std::string(i ? "," : "") + jsonAnimation(model.animations[i].first, model.animations[i].second);
    s += "]}";
    return s;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    // Binary mode matters for ".c3b": on Windows, text mode would add a byte at each newline value
    // and break the offsets. An existing file is replaced, but a missing folder is not created.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace model_bundle_writer
