/*
 * Builds an spSkeletonData from a JSON text and leaves the reason for a refusal in self->error.
 * The text is parsed into a Json tree, and a JsonReader walks that tree section by section,
 * handing each record to the data before filling it, so disposing the data cleans up after a
 * failed read. Bones come before IK constraints and slots, slots before skins, and animations
 * last, because later sections resolve names against earlier ones. One LoadBudget is charged for
 * the tree and for the records. A malformed animation is dropped and reading goes on, while
 * running out of memory or budget refuses the whole file.
 */
#include "engine/editor-support/skeletal/SkeletonJson.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/editor-support/skeletal/Animation.h"
#include "engine/editor-support/skeletal/AtlasAttachmentLoader.h"
#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/BoundingBoxAttachment.h"
#include "engine/editor-support/skeletal/IkConstraint.h"
#include "engine/editor-support/skeletal/Json.h"
#include "engine/editor-support/skeletal/MeshAttachment.h"
#include "engine/editor-support/skeletal/RegionAttachment.h"
#include "engine/editor-support/skeletal/SkeletalAlloc.h"
#include "engine/editor-support/skeletal/Skin.h"
#include "engine/editor-support/skeletal/SkinnedMeshAttachment.h"
#include "engine/editor-support/skeletal/Slot.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/MallocedBlock.h"
#include "engine/foundation/NumberCast.h"

using namespace mosaic::skeletal;

namespace {

// 16-bit indices address this many vertices of one attachment.
constexpr int maxAttachmentVertices = 65536;

// What each record a count makes holds, for the content budget: the setup
// record, the skeleton's own record of it and the pointers that list it.
constexpr size_t kPointer = sizeof(void*);
// These sums are estimates for the budget and size no allocation. A new field in one of the
// structs is picked up by sizeof, but a new list or map that holds the record has to be added by
// hand.
constexpr size_t kBoneBytes = sizeof(spBoneData) + sizeof(spBone) + 4 * kPointer + 32;
constexpr size_t kSlotBytes = sizeof(spSlotData) + sizeof(spSlot) + 4 * kPointer + 32;
constexpr size_t kIkBytes = sizeof(spIkConstraintData) + sizeof(spIkConstraint) + 4 * kPointer;
// A bone of an IK chain: its place in the update cache's map.
constexpr size_t kIkChainBoneBytes = 48;
// The entries of a slot are weighed together before their types are read, so every kind is charged
// as a skinned mesh. The vertices and triangles of meshes are charged separately in readMesh and
// readSkinnedMesh.
constexpr size_t kAttachmentBytes = sizeof(spSkinEntry) + sizeof(spSkinnedMeshAttachment) + 96;
// A key of a curve timeline: its time and values, and its curve's segments.
constexpr size_t kCurveKeyBytes = 4 * sizeof(float) + 20 * sizeof(float);
// Draw-order and event keys start from this size and add their own payload: one int per slot for
// draw order, an spEvent and 16 bytes for events.
constexpr size_t kKeyBytes = 2 * sizeof(float) + kPointer;

// Replaces the stored error with message followed by value, where a null value adds nothing. The
// text is cut to the 255 characters that fit the buffer. It is formatted before the old error is
// freed, so value may point into that old error.
void setJsonError(spSkeletonJson* self, const char* message, const char* value) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "%s%s", message, value ? value : "");
    freeText(self->error);
    self->error = copyText(buffer);
}

// Reads one channel of an eight-digit hex colour as 0 to 1; index 0 to 3 picks the digit pair. For
// "ff8000ff" and index 1 the digits are 8 and 0, so value is 8 * 16 + 0 = 128 and the result is
// 128 / 255, about 0.502. A null text or another length gives -1 for every channel, while a bad
// digit gives -1 just for the channel it stands in.
float colorChannel(const char* color, int index) {
    if (!color || std::strlen(color) != 8) return -1;
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        const char c = color[index * 2 + i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return float(value) / 255.0f;
}

void readColor(Json* map, float* r, float* g, float* b, float* a) {
    // Without a "color" member the four targets keep what they held, so the defaults set when the
    // record was created survive. A member that is present overwrites all four, with -1 for each
    // channel that cannot be read.
    Json* item = Json_getItem(map, "color");
    if (!item) return;
    const char* color = item->valueString;
    *r = colorChannel(color, 0);
    *g = colorChannel(color, 1);
    *b = colorChannel(color, 2);
    *a = colorChannel(color, 3);
}

// Sets the easing that starts at key frameIndex. A missing curve, a string other than "stepped"
// and an array of another length all leave the segment as the timeline was created. The timeline
// must already have room for frameIndex.
void readCurve(spCurveTimeline* timeline, int frameIndex, Json* frame) {
    Json* curve = Json_getItem(frame, "curve");
    if (!curve) return;
    if (curve->type == Json_String && curve->valueString && std::strcmp(curve->valueString, "stepped") == 0) {
        spCurveTimeline_setStepped(timeline, frameIndex);
    } else if (curve->type == Json_Array && curve->size == 4) {
        // The size check above guarantees four children, so the next pointers can be followed
        // without null tests. They are the two control points in the order x1, y1, x2, y2.
        Json* c = curve->child;
        const float cx1 = c->valueFloat, cy1 = c->next->valueFloat;
        const float cx2 = c->next->next->valueFloat, cy2 = c->next->next->next->valueFloat;
        spCurveTimeline_setCurve(timeline, frameIndex, cx1, cy1, cx2, cy2);
    }
}

// Bones and slots by name, filled as they are read: a file names each
// parent, slot bone and timeline by name, and a search of the list for each
// made loading quadratic (100,000 bones in a chain took 35 s). The first of
// two equal names is the one found, as a search finds it.
class NameIndex {
public:
    // Emplace leaves an existing entry alone, which is what makes the first of two equal names
    // win. A null name is skipped, because a string_view cannot be built from a null pointer.
    void add(const char* name, int index) {
        if (name) _indices.emplace(std::string_view(name), index);
    }
    // Returns the position in the data's list, or -1 for a null or unknown name. Callers must test
    // for -1 before using it as an index.
    int find(const char* name) const {
        if (!name) return -1;
        auto it = _indices.find(std::string_view(name));
        return it == _indices.end() ? -1 : it->second;
    }

private:
    // The views point at the names the skeleton data owns.
    std::unordered_map<std::string_view, int> _indices;
};

// One read: the data being built and the first error met.
struct JsonReader {
    spSkeletonJson* self;
    spSkeletonData* data;
    bool failed = false;
    // Both maps hold list positions. These stay valid through the read because bones and slots are
    // appended and not removed or reordered.
    NameIndex boneIndices;
    NameIndex slotIndices;
    // Held by reference because the JSON tree was charged to the same budget before the reader
    // existed. A copy would also hide a refusal from the caller's object.
    mosaic::LoadBudget& budget;

    // Weighs `count` records of `each` bytes before they are made; past the
    // file's budget the load is refused (the budget said so in its line).
    bool weigh(const char* what, size_t count, size_t each) {
        // Call this before allocating, and return false at once when it does: the refusal is kept
        // in the budget, where readAnimations looks for it through refused().
        if (budget.take(what, count, each)) return true;
        fail("past the content budget: ", what);
        // Marks the message as already reported, since the budget wrote its own line about the
        // refusal.
        self->errorSaid = 1;
        return false;
    }

    // Out of memory refuses the whole load, whatever it was making.
    bool outOfMemory(const char* what) {
        // Set besides the ordinary failure so that readAnimations can tell lack of memory from a
        // malformed animation, which it would drop and read past.
        outOfRoom = true;
        return fail("Out of memory for: ", what);
    }
    bool outOfRoom = false;

    // Finds bones read so far. While readBones is still running this means the bones earlier in
    // the file.
    spBoneData* findBone(const char* name) const {
        const int index = boneIndices.find(name);
        return index < 0 ? nullptr : data->bones[index];
    }

    // Records the message and returns false in every case, so a bool reader can write "return
    // fail(...)". Functions that return a pointer call it and then return null themselves.
    bool fail(const char* message, const char* value) {
        setJsonError(self, message, value);
        failed = true;
        return false;
    }

    // A required member of the given type (-1: any type).
    Json* require(Json* map, const char* key, int type) {
        // A member of the wrong type is reported just like an absent one. Null means the error is
        // already recorded, so the caller only has to return.
        Json* item = Json_getItem(map, key);
        if (!item || (type >= 0 && item->type != type)) {
            fail("Missing required key: ", key);
            return nullptr;
        }
        return item;
    }

    const char* requireText(Json* map, const char* key) {
        Json* item = require(map, key, Json_String);
        return item ? item->valueString : nullptr;
    }

    // Like requireText, but the message also says which object the key belongs to and what it
    // should hold.
    const char* skeletonText(Json* skeleton, const char* key, const char* what) {
        Json* item = Json_getItem(skeleton, key);
        if (item && item->type == Json_String) return item->valueString;
        // The string must outlive the call to fail, which formats it into its own buffer; the
        // c_str pointer is not kept after that.
        const std::string where =
            std::string(key) + " (a string in the \"skeleton\" object: " + what + ")";
        fail("Missing required key: ", where.c_str());
        return nullptr;
    }

    // For lengths and positions, which follow the loader's scale; the default is scaled as well.
    // With a scale of 0.5 an absent "width" that defaults to 32 becomes 16. Angles, scale factors
    // and texture coordinates must not go through here.
    float scaled(Json* map, const char* key, float defaultValue) {
        return Json_getFloat(map, key, defaultValue) * self->scale;
    }

    // The array is full whenever its count is a power of two, and then
    // doubles: a file of n records costs about 2n copies, not n * n / 2 (a
    // realloc that cannot grow in place copies everything). False when it
    // cannot grow (the item is not listed).
    template <typename T>
    static bool append(T*** array, int* count, T* item) {
        const size_t n = size_t(*count);
        // No capacity is stored: it follows from the count. Counts 0, 1, 2 and 4 grow the array to
        // 1, 2, 4 and 8 entries, and count 3 has room left. An array passed here must therefore be
        // grown by this function alone. If an entry is removed and the count falls back to 4, the
        // next append asks for 8 again, which does no harm.
        if ((n & (n - 1)) == 0) {
            T** grown = growArray(*array, n == 0 ? 1 : 2 * n);
            if (!grown) return false;
            *array = grown;
        }
        (*array)[(*count)++] = item;
        return true;
    }

    // Lists a record just made (null: out of memory); false when it could
    // not be made or listed (an unlisted record is disposed).
    template <typename T>
    bool list(T*** array, int* count, T* item, void (*dispose)(T*), const char* what) {
        // Creation and listing are checked together so that callers can pass the result of a
        // create call straight in. Once this returns true the data owns the record, and the caller
        // must not dispose it on a later failure.
        if (!item) return outOfMemory(what);
        if (append(array, count, item)) return true;
        dispose(item);
        return outOfMemory(what);
    }

    // --- setup data --------------------------------------------------------

    bool readSkeleton(Json* root) {
        // The whole section is optional, but when it is present both "hash" and "skeletal" must be
        // strings.
        Json* skeleton = Json_getItem(root, "skeleton");
        if (!skeleton) return true;
        // An exporter writes both; the refusal says where a hand-made file
        // puts them.
        const char* hash = skeletonText(skeleton, "hash", "the file's hash, any string");
        if (!hash) return false;
        const char* version = skeletonText(
            skeleton, "skeletal", "the runtime version the file was exported for, as \"2.1.27\"");
        if (!version) return false;
        // Copied because the strings belong to the JSON tree, which is disposed before the data is
        // handed to the caller.
        data->hash = copyText(hash);
        data->version = copyText(version);
        if (!data->hash || !data->version) return outOfMemory("the skeleton's name");
        // Width and height are stored as the file gives them, without the loader's scale that bone
        // lengths and positions get.
        data->width = Json_getFloat(skeleton, "width", 0);
        data->height = Json_getFloat(skeleton, "height", 0);
        return true;
    }

    // Reads the one section that must be present. Bones are resolved in file order, so a parent
    // has to stand before its children: a "hand" with parent "arm" is refused if "arm" comes
    // later.
    bool readBones(Json* root) {
        Json* bones = require(root, "bones", Json_Array);
        if (!bones) return false;
        // The array's size is known from the tree, so the whole list is charged before the first
        // bone is allocated.
        if (!weigh("bones", size_t(bones->size), kBoneBytes)) return false;
        for (Json* map = bones->child; map; map = map->next) {
            const char* name = requireText(map, "name");
            if (!name) return false;
            spBoneData* parent = nullptr;
            // A parent key that is present must resolve. Leaving the key out is how a root bone is
            // written, and several roots are accepted.
            if (Json* parentItem = Json_getItem(map, "parent")) {
                const char* parentName = parentItem->valueString;
                parent = findBone(parentName);
                if (!parent) return fail("Parent bone not found: ", parentName);
            }
            spBoneData* bone = spBoneData_create(name, parent);
            // The bone is listed before its fields are set, so a later failure in any section
            // finds it in the data and frees it there.
            if (!list(&data->bones, &data->bonesCount, bone, spBoneData_dispose, "bones"))
                return false;
            bone->length = scaled(map, "length", 0);
            bone->x = scaled(map, "x", 0);
            bone->y = scaled(map, "y", 0);
            bone->rotation = Json_getFloat(map, "rotation", 0);
            bone->scaleX = Json_getFloat(map, "scaleX", 1);
            bone->scaleY = Json_getFloat(map, "scaleY", 1);
            bone->inheritScale = Json_getInt(map, "inheritScale", 1);
            bone->inheritRotation = Json_getInt(map, "inheritRotation", 1);
            // Flips are on or off: they are combined with exclusive or.
            bone->flipX = Json_getInt(map, "flipX", 0) != 0;
            bone->flipY = Json_getInt(map, "flipY", 0) != 0;
            // Added after the bone is listed, so its position is the count less one. It also means
            // that a bone cannot find itself as its parent. A second bone of the same name is
            // still listed, but lookups keep returning the first.
            boneIndices.add(bone->name, data->bonesCount - 1);
        }
        return true;
    }

    // Reads the optional IK constraints, which refer to bones by name and so need readBones to
    // have finished.
    bool readIk(Json* root) {
        Json* ik = Json_getItem(root, "ik");
        if (!ik) return true;
        if (!weigh("IK constraints", size_t(ik->size), kIkBytes)) return false;
        for (Json* map = ik->child; map; map = map->next) {
            const char* name = requireText(map, "name");
            if (!name) return false;
            Json* boneNames = require(map, "bones", Json_Array);
            if (!boneNames) return false;
            // The code below takes the first and the last bone of the list, so an empty list has
            // to be refused here.
            if (boneNames->size < 1) return fail("IK constraint has no bones: ", name);
            if (!weigh("IK constraint bones", size_t(boneNames->size), kPointer)) return false;
            const char* targetName = requireText(map, "target");
            if (!targetName) return false;
            spIkConstraintData* constraint = spIkConstraintData_create(name);
            if (!list(&data->ikConstraints, &data->ikConstraintsCount, constraint,
                      spIkConstraintData_dispose, "IK constraints"))
                return false;
            // Sized for every name in the list, while bonesCount rises as names are resolved. If a
            // name is not found the count covers just the entries already filled.
            constraint->bones = allocZeroed<spBoneData*>(boneNames->size);
            if (!constraint->bones) return outOfMemory("IK constraint bones");
            for (Json* boneName = boneNames->child; boneName; boneName = boneName->next) {
                spBoneData* bone = findBone(boneName->valueString);
                if (!bone) return fail("IK bone not found: ", boneName->valueString);
                constraint->bones[constraint->bonesCount++] = bone;
            }
            // Two-bone IK bends a parent and a child of it: the second bone
            // must hang below the first.
            if (constraint->bonesCount == 2) {
                // The search starts at the parent of the second bone, so naming the same bone
                // twice is refused. Any depth is accepted: for a chain hip, knee, foot the pair
                // hip and foot passes, because the walk from foot reaches hip by way of knee.
                const spBoneData* ancestor = constraint->bones[1]->parent;
                while (ancestor && ancestor != constraint->bones[0]) ancestor = ancestor->parent;
                if (!ancestor) return fail("IK bones are not a parent and child: ", name);
            }
            // The update cache walks each chain from its last bone up to its first.
            size_t chainBones = 0;
            const spBoneData* first = constraint->bones[0];
            // Counts both ends. For the pair hip and foot with knee between them this gives 3
            // bones, charged as 3 * 48 = 144 bytes; a constraint with one bone gives 1. If the
            // first bone is not above the last, which is not checked for three bones or more, the
            // walk ends at the root.
            for (const spBoneData* chain = constraint->bones[constraint->bonesCount - 1]; chain;
                 chain = chain->parent) {
                ++chainBones;
                if (chain == first) break;
            }
            if (!weigh("IK chain bones", chainBones, kIkChainBoneBytes)) return false;
            constraint->target = findBone(targetName);
            if (!constraint->target) return fail("Target bone not found: ", targetName);
            // Reduces the flag to a sign: any nonzero value or an absent key gives 1, zero gives
            // -1.
            constraint->bendDirection = Json_getInt(map, "bendPositive", 1) ? 1 : -1;
            constraint->mix = Json_getFloat(map, "mix", 1);
        }
        return true;
    }

    // Reads the optional slots. Their order in the file becomes their index, which skins,
    // timelines and draw-order keys use from then on.
    bool readSlots(Json* root) {
        Json* slots = Json_getItem(root, "slots");
        if (!slots) return true;
        if (!weigh("slots", size_t(slots->size), kSlotBytes)) return false;
        for (Json* map = slots->child; map; map = map->next) {
            const char* name = requireText(map, "name");
            if (!name) return false;
            const char* boneName = requireText(map, "bone");
            if (!boneName) return false;
            spBoneData* bone = findBone(boneName);
            if (!bone) return fail("Slot bone not found: ", boneName);
            spSlotData* slot = spSlotData_create(name, bone);
            if (!list(&data->slots, &data->slotsCount, slot, spSlotData_dispose, "slots"))
                return false;
            // Taken after listing, so the first slot gets index 0. It must agree with the value
            // added to slotIndices on the next line, since both name the same entry of
            // data->slots.
            slot->index = data->slotsCount - 1;
            slotIndices.add(slot->name, data->slotsCount - 1);
            readColor(map, &slot->r, &slot->g, &slot->b, &slot->a);
            if (Json* attachment = Json_getItem(map, "attachment"))
                if (!spSlotData_setAttachmentName(slot, attachment->valueString))
                    return outOfMemory("slots");
            // An absent or unknown blend name is not an error; the slot keeps the mode it was
            // created with.
            const char* blend = Json_getString(map, "blend", nullptr);
            if (blend) {
                if (std::strcmp(blend, "additive") == 0)
                    slot->blendMode = SP_BLEND_MODE_ADDITIVE;
                else if (std::strcmp(blend, "multiply") == 0)
                    slot->blendMode = SP_BLEND_MODE_MULTIPLY;
                else if (std::strcmp(blend, "screen") == 0)
                    slot->blendMode = SP_BLEND_MODE_SCREEN;
            }
        }
        return true;
    }

    // A float array member, each element times scale; null when out of
    // memory (said).
    float* readFloats(Json* array, float scale) {
        // The tree's size sets the length and the loop writes one value per child, so the caller
        // can use array->size as the count. The caller owns the result and should store it in its
        // attachment at once, so that it is freed on a later failure.
        float* values = allocZeroed<float>(array->size);
        if (!values) {
            outOfMemory("attachment values");
            return nullptr;
        }
        int i = 0;
        for (Json* value = array->child; value; value = value->next) values[i++] = value->valueFloat * scale;
        return values;
    }

    // The same as readFloats for whole numbers, without a scale. It checks no range, so index
    // lists need a check afterwards, as in readTriangles.
    int* readInts(Json* array) {
        int* values = allocZeroed<int>(array->size);
        if (!values) {
            outOfMemory("attachment values");
            return nullptr;
        }
        int i = 0;
        for (Json* value = array->child; value; value = value->next) values[i++] = value->valueInt;
        return values;
    }

    // Triangles: whole triangles, every index one of the vertices.
    bool readTriangles(Json* map, const char* name, int vertexCount, int** triangles, int* count) {
        // Stores the array and its count in the mesh through the two out parameters before
        // checking them, so a refused list is still owned by the mesh. For 4 vertices the indices
        // 0 to 3 pass, and a list of 7 indices is refused because 7 % 3 is 1.
        Json* array = require(map, "triangles", Json_Array);
        if (!array) return false;
        *triangles = readInts(array);
        if (!*triangles) return false;
        *count = array->size;
        if (array->size % 3 != 0) return fail("Triangles are not whole in: ", name);
        for (int i = 0; i < array->size; ++i)
            if ((*triangles)[i] < 0 || (*triangles)[i] >= vertexCount)
                return fail("Triangle index out of range in: ", name);
        return true;
    }

    // What both mesh kinds read after their geometry.
    template <typename Mesh>
    bool readMeshLooks(Mesh* mesh, Json* map) {
        // Works on either mesh struct through fields of the same name. Colour keeps its defaults
        // when absent, and edges are optional.
        readColor(map, &mesh->r, &mesh->g, &mesh->b, &mesh->a);
        mesh->hullLength = Json_getInt(map, "hull", 0);
        mesh->width = scaled(map, "width", 32);
        mesh->height = scaled(map, "height", 32);
        if (Json* edges = Json_getItem(map, "edges")) {
            mesh->edges = readInts(edges);
            if (!mesh->edges) return false;
            // Set after the array exists, so the count is not raised for a null pointer when
            // memory runs out.
            mesh->edgesCount = edges->size;
        }
        return true;
    }

    // Fills a mesh whose vertices are plain x, y pairs. The checks on sizes come before the
    // allocations they govern, and each array is stored in the mesh as soon as it is made, so any
    // return of false leaves a mesh that can be disposed.
    bool readMesh(spMeshAttachment* mesh, Json* map, const char* name) {
        Json* vertices = require(map, "vertices", Json_Array);
        if (!vertices) return false;
        if (vertices->size % 2 != 0) return fail("Odd vertex coordinate count in: ", name);
        // The size counts coordinates, two for each vertex. Exactly 65536 vertices pass, since
        // their highest index is 65535.
        if (vertices->size / 2 > maxAttachmentVertices)
            return fail("Mesh has more vertices than 16-bit indices address: ", name);
        if (!weigh("mesh vertices", size_t(vertices->size / 2), 8 * sizeof(float))) return false;
        // Only weighs the list if it is there; readTriangles below is what reports a missing or
        // mistyped one.
        if (Json* triangles = Json_getItem(map, "triangles"))
            if (!weigh("mesh triangle indices", size_t(triangles->size), sizeof(int))) return false;
        mesh->vertices = readFloats(vertices, self->scale);
        if (!mesh->vertices) return false;
        // This count is in floats, not vertices: a quad stores 8. readFfdTimelines relies on that
        // when it sizes its deform keys.
        mesh->verticesCount = vertices->size;
        if (!readTriangles(map, name, vertices->size / 2, &mesh->triangles, &mesh->trianglesCount)) return false;
        Json* uvs = require(map, "uvs", Json_Array);
        if (!uvs) return false;
        // One u, v pair for each x, y pair, so the two arrays must be equally long.
        if (uvs->size != vertices->size) return fail("Texture coordinates do not match the vertices in: ", name);
        // The factor 1 keeps texture coordinates out of the loader's scale.
        mesh->regionUVs = readFloats(uvs, 1);
        if (!mesh->regionUVs) return false;
        // Called once the vertices and regionUVs are both in place. False is taken to mean that
        // memory ran out.
        if (!spMeshAttachment_updateUVs(mesh)) return outOfMemory("attachment values");
        return readMeshLooks(mesh, map);
    }

    // Reads a mesh whose vertices are each given as a bone count followed by four numbers for
    // every influence: bone index, x, y and weight. The values are checked and split into two
    // lists, one of counts and bone indices and one of positions and weights. The bone indices are
    // positions in data->bones, so the bones must have been read.
    bool readSkinnedMesh(spSkinnedMeshAttachment* mesh, Json* map, const char* name) {
        Json* uvs = require(map, "uvs", Json_Array);
        if (!uvs) return false;
        if (uvs->size % 2 != 0) return fail("Odd texture coordinate count in: ", name);
        // The vertex count is taken from the texture coordinates here, because the weighted list
        // has entries of varying length and does not show it until it has been walked.
        if (uvs->size / 2 > maxAttachmentVertices)
            return fail("Mesh has more vertices than 16-bit indices address: ", name);
        Json* vertices = require(map, "vertices", Json_Array);
        if (!vertices) return false;
        if (!weigh("skinned mesh values", size_t(vertices->size), 3 * sizeof(float))) return false;
        if (!weigh("mesh vertices", size_t(uvs->size / 2), 6 * sizeof(float))) return false;
        if (Json* triangles = Json_getItem(map, "triangles"))
            if (!weigh("mesh triangle indices", size_t(triangles->size), sizeof(int))) return false;
        // Copied into a vector because the walk below reads by index and looks ahead, which the
        // linked children of the tree do not allow.
        std::vector<float> values;
        values.reserve(size_t(vertices->size));
        for (Json* value = vertices->child; value; value = value->next) values.push_back(value->valueFloat);
        // Walk the weighted layout once to check it against the bones and
        // the texture coordinates before anything reads it.
        std::vector<int> bones;
        std::vector<float> weights;
        int vertexCount = 0;
        // With scale 0.5 the values 2, 0, 10, 20, 0.25, 3, 5, 6, 0.75 are one vertex with two
        // influences. They give bones 2, 0, 3 and weights 5, 10, 0.25, 2.5, 3, 0.75, and
        // vertexCount becomes 1, so exactly two texture coordinates must exist. The loop has no
        // step of its own: the reads of the count and of the influences move i.
        for (size_t i = 0; i < values.size();) {
            const float countValue = values[i++];
            const int influences = mosaic::saturatingCast<int>(countValue);
            // Refuses a count that is fractional, not a number or negative, and one that claims
            // more influences than the remaining values hold. After this test the reads up to
            // values[i + 3] stay inside the vector. A count of 0 passes and makes a vertex with no
            // bones.
            if (countValue != float(influences) || influences < 0 || values.size() - i < size_t(influences) * 4)
                return fail("Invalid weighted vertices in: ", name);
            bones.push_back(influences);
            for (int k = 0; k < influences; ++k, i += 4) {
                const int bone = mosaic::saturatingCast<int>(values[i]);
                // The index arrives as a float, so 1.5 is refused instead of being cut to 1, and
                // the range test keeps later lookups inside data->bones.
                if (values[i] != float(bone) || bone < 0 || bone >= data->bonesCount)
                    return fail("Skinned mesh bone index out of range in: ", name);
                bones.push_back(bone);
                // Position follows the loader's scale; the weight, third of the three, is a share
                // and is stored unchanged.
                weights.push_back(values[i + 1] * self->scale);
                weights.push_back(values[i + 2] * self->scale);
                weights.push_back(values[i + 3]);
            }
            ++vertexCount;
        }
        // Each vertex has one u, v pair. Checking here, before the final arrays are made, ties the
        // walked vertex count to the texture coordinates that the triangles index as well.
        if (vertexCount * 2 != uvs->size) return fail("Texture coordinates do not match the vertices in: ", name);
        // The exact lengths are known after the walk, so the scratch lists are copied into arrays
        // that the mesh owns. The bone list is longer than the number of influences, as it also
        // holds one count per vertex.
        mesh->bones = allocZeroed<int>(int(bones.size()));
        mesh->weights = allocZeroed<float>(int(weights.size()));
        if (!mesh->bones || !mesh->weights) return outOfMemory("skinned mesh values");
        mesh->bonesCount = int(bones.size());
        std::memcpy(mesh->bones, bones.data(), sizeof(int) * bones.size());
        mesh->weightsCount = int(weights.size());
        std::memcpy(mesh->weights, weights.data(), sizeof(float) * weights.size());
        if (!readTriangles(map, name, vertexCount, &mesh->triangles, &mesh->trianglesCount))
            return false;
        mesh->regionUVs = readFloats(uvs, 1);
        if (!mesh->regionUVs) return false;
        mesh->uvsCount = uvs->size;
        if (!spSkinnedMeshAttachment_updateUVs(mesh)) return outOfMemory("attachment values");
        return readMeshLooks(mesh, map);
    }

    // Fills the attachment by its kind; false (error recorded) when the entry is malformed.
    bool fillAttachment(spAttachment* attachment, Json* map, const char* path) {
        const char* name = attachment->name;
        // The casts below rely on the type field matching the struct that was allocated, and on
        // the common attachment part standing first in each struct. A type without a case falls
        // through to success and is left as it was created.
        switch (attachment->type) {
        case SP_ATTACHMENT_REGION: {
            auto* region = reinterpret_cast<spRegionAttachment*>(attachment);
            region->path = copyText(path);
            // Tells a failed copy from a null path, which has nothing to copy.
            if (!copied(path, region->path)) return outOfMemory("attachments");
            region->x = scaled(map, "x", 0);
            region->y = scaled(map, "y", 0);
            region->scaleX = Json_getFloat(map, "scaleX", 1);
            region->scaleY = Json_getFloat(map, "scaleY", 1);
            region->rotation = Json_getFloat(map, "rotation", 0);
            region->width = scaled(map, "width", 32);
            region->height = scaled(map, "height", 32);
            readColor(map, &region->r, &region->g, &region->b, &region->a);
            // Has to follow the assignments above, because it works from the region's own fields.
            spRegionAttachment_updateOffset(region);
            return true;
        }
        case SP_ATTACHMENT_BOUNDING_BOX: {
            auto* box = reinterpret_cast<spBoundingBoxAttachment*>(attachment);
            Json* vertices = require(map, "vertices", Json_Array);
            if (!vertices) return false;
            if (vertices->size % 2 != 0) return fail("Odd vertex coordinate count in: ", name);
            // Box corners are positions and follow the loader's scale; verticesCount is again a
            // number of floats, two for each corner.
            box->vertices = readFloats(vertices, self->scale);
            if (!box->vertices) return false;
            box->verticesCount = vertices->size;
            return true;
        }
        case SP_ATTACHMENT_MESH: {
            auto* mesh = reinterpret_cast<spMeshAttachment*>(attachment);
            mesh->path = copyText(path);
            if (!copied(path, mesh->path)) return outOfMemory("attachments");
            return readMesh(mesh, map, name);
        }
        case SP_ATTACHMENT_SKINNED_MESH: {
            auto* mesh = reinterpret_cast<spSkinnedMeshAttachment*>(attachment);
            mesh->path = copyText(path);
            if (!copied(path, mesh->path)) return outOfMemory("attachments");
            return readSkinnedMesh(mesh, map, name);
        }
        }
        return true;
    }

    // Walks three nested objects: skin name, slot name, then entry name with the attachment's
    // description. Slots must have been read, as each slot name is turned into an index.
    bool readSkins(Json* root) {
        Json* skins = Json_getItem(root, "skins");
        if (!skins) return true;
        for (Json* skinMap = skins->child; skinMap; skinMap = skinMap->next) {
            if (!skinMap->name) continue;
            spSkin* skin = spSkin_create(skinMap->name);
            if (!list(&data->skins, &data->skinsCount, skin, spSkin_dispose, "skins")) return false;
            // The default skin is an entry of the same list and not a separate object, so it is
            // one record with two pointers to it.
            if (std::strcmp(skinMap->name, "default") == 0) data->defaultSkin = skin;
            for (Json* slotMap = skinMap->child; slotMap; slotMap = slotMap->next) {
                if (!slotMap->name) continue;
                // An entry of no slot could never be shown, and its index
                // would reach outside the skeleton's slots.
                const int slotIndex = slotIndices.find(slotMap->name);
                if (slotIndex < 0) return fail("Skin slot not found: ", slotMap->name);
                if (!weigh("attachments", size_t(slotMap->size), kAttachmentBytes)) return false;
                for (Json* entry = slotMap->child; entry; entry = entry->next) {
                    if (!entry->name) continue;
                    // Each name falls back on the one before it. An entry "head" with no further
                    // keys is loaded with name and path "head"; with "name" set to "head2" and no
                    // path, both become "head2".
                    const char* name = Json_getString(entry, "name", entry->name);
                    if (!name) return fail("Missing required key: ", "name");
                    const char* path = Json_getString(entry, "path", name);
                    if (!path) return fail("Missing required key: ", "path");
                    // An entry without a type is a region. An unknown type refuses the file rather
                    // than being skipped.
                    const char* typeName = Json_getString(entry, "type", "region");
                    spAttachmentType type;
                    if (!typeName)
                        return fail("Unknown attachment type: ", "");
                    else if (std::strcmp(typeName, "region") == 0)
                        type = SP_ATTACHMENT_REGION;
                    else if (std::strcmp(typeName, "boundingbox") == 0)
                        type = SP_ATTACHMENT_BOUNDING_BOX;
                    else if (std::strcmp(typeName, "mesh") == 0)
                        type = SP_ATTACHMENT_MESH;
                    else if (std::strcmp(typeName, "skinnedmesh") == 0)
                        type = SP_ATTACHMENT_SKINNED_MESH;
                    else
                        return fail("Unknown attachment type: ", typeName);
                    spAttachmentLoader* loader = self->attachmentLoader;
                    spAttachment* attachment = spAttachmentLoader_newAttachment(loader, skin, type, name, path);
                    // A null result has three meanings, tested in this order: the loader ran out
                    // of memory, it recorded an error, or it declined without one. In the last
                    // case the entry is left out of the skin and reading goes on.
                    if (!attachment) {
                        if (loader->outOfMemory) return outOfMemory("attachments");
                        if (loader->error1) return fail(loader->error1, loader->error2);
                        continue;
                    }
                    // The skin owns the attachment from here, also when its entry fails.
                    if (!spSkin_addAttachment(skin, slotIndex, entry->name, attachment))
                        return outOfMemory("attachments");
                    if (!fillAttachment(attachment, entry, path)) return false;
                }
            }
        }
        return true;
    }

    // Reads the optional event definitions. Their values serve as defaults for event keys, so this
    // has to run before the animations.
    bool readEvents(Json* root) {
        Json* events = Json_getItem(root, "events");
        if (!events) return true;
        for (Json* map = events->child; map; map = map->next) {
            if (!map->name) continue;
            spEventData* event = spEventData_create(map->name);
            if (!list(&data->events, &data->eventsCount, event, spEventData_dispose, "events"))
                return false;
            // Absent numbers become 0 and an absent string stays null.
            event->intValue = Json_getInt(map, "int", 0);
            event->floatValue = Json_getFloat(map, "float", 0);
            const char* text = Json_getString(map, "string", nullptr);
            // Assigned before it is checked: the event is already listed, so whatever was stored
            // is released with the data.
            event->stringValue = copyText(text);
            if (!copied(text, event->stringValue)) return outOfMemory("events");
        }
        return true;
    }

    // --- animations --------------------------------------------------------

    struct AnimationBuild {
        spAnimation* animation;
        // Room in animation->timelines, counted in pointers. It starts as the estimate that the
        // animation was created with and is raised by add.
        int capacity;
        // The animation owns the timeline from here, also when a frame fails;
        // false (the timeline disposed) when the list cannot grow.
        bool add(spTimeline* timeline) {
            if (animation->timelinesCount == capacity) {
                // The added 1 lets a capacity of 0 grow, giving 0, 1, 3, 7 and so on. Doubling
                // alone would stay at 0 for an animation whose estimate was empty.
                const int grownCapacity = capacity * 2 + 1;
                spTimeline** grown = growArray(animation->timelines, size_t(grownCapacity));
                if (!grown) {
                    // The timeline is gone when add returns false, so the caller must not touch it
                    // and only has to report the failure.
                    spTimeline_dispose(timeline);
                    return false;
                }
                animation->timelines = grown;
                capacity = grownCapacity;
            }
            animation->timelines[animation->timelinesCount++] = timeline;
            return true;
        }
        void extend(float lastFrameTime) {
            // Called with the time of a timeline's last key, so the duration becomes the largest
            // of those. Earlier keys are not looked at.
            if (lastFrameTime > animation->duration) animation->duration = lastFrameTime;
        }
    };

    // A frame list: an array; empty lists make no timeline.
    // Weighs its keys at `keyBytes` each.
    Json* frameList(Json* item, bool* ok, size_t keyBytes = kCurveKeyBytes,
                    const char* what = "timeline keys") {
        *ok = true;
        // Null alone is ambiguous, so callers test ok first: false is a failure to pass on, and
        // true with null is an empty list to skip.
        if (item->type != Json_Array) {
            *ok = fail("Timeline frames are not an array: ", item->name);
            return nullptr;
        }
        if (!weigh(what, size_t(item->size), keyBytes)) {
            *ok = false;
            return nullptr;
        }
        return item->size > 0 ? item : nullptr;
    }

    // Estimates how many timelines an animation will make, to size its list in one go. Two slots
    // with two timelines and one timeline give 3, and a draw order makes it 4. Empty lists are
    // counted though they make no timeline, so the figure is a starting capacity and not the final
    // count.
    static int countTimelines(Json* animationMap) {
        int count = 0;
        auto countMembers = [](Json* map) {
            int n = 0;
            // Sums the sizes of the members and not their number: for slots and bones each
            // member's size is its number of timelines.
            for (Json* item = map ? map->child : nullptr; item; item = item->next) n += item->size;
            return n;
        };
        count += countMembers(Json_getItem(animationMap, "slots"));
        count += countMembers(Json_getItem(animationMap, "bones"));
        if (Json* ik = Json_getItem(animationMap, "ik")) count += ik->size;
        // Deform timelines lie one level deeper, under skin and then slot, so the same count is
        // made for each skin.
        if (Json* ffd = Json_getItem(animationMap, "ffd"))
            for (Json* skin = ffd->child; skin; skin = skin->next) count += countMembers(skin);
        if (Json_getItem(animationMap, "drawOrder")) ++count;
        if (Json_getItem(animationMap, "events")) ++count;
        return count;
    }

    // Reads the colour and attachment timelines of each slot; a null map has nothing to read and
    // succeeds. A timeline is created for the exact number of keys, given its target, handed to
    // the build and then filled, so a bad key leaves it owned by the animation.
    bool readSlotTimelines(AnimationBuild& build, Json* slotsMap) {
        for (Json* slotMap = slotsMap ? slotsMap->child : nullptr; slotMap; slotMap = slotMap->next) {
            const int slotIndex = slotIndices.find(slotMap->name);
            if (slotIndex < 0) return fail("Slot not found: ", slotMap->name);
            for (Json* timelineMap = slotMap->child; timelineMap; timelineMap = timelineMap->next) {
                const char* type = timelineMap->name ? timelineMap->name : "";
                bool ok;
                if (std::strcmp(type, "color") == 0) {
                    Json* frames = frameList(timelineMap, &ok);
                    if (!ok) return false;
                    if (!frames) continue;
                    spColorTimeline* timeline = spColorTimeline_create(frames->size);
                    if (!timeline) return outOfMemory("timeline keys");
                    timeline->slotIndex = slotIndex;
                    if (!build.add(&timeline->super.super)) return outOfMemory("timelines");
                    int i = 0;
                    for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
                        const char* color = requireText(frame, "color");
                        if (!color) return false;
                        // Each key is written at its own i, in file order, and the list is not
                        // sorted by time here.
                        spColorTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0), colorChannel(color, 0),
                                                 colorChannel(color, 1), colorChannel(color, 2),
                                                 colorChannel(color, 3));
                        readCurve(&timeline->super, i, frame);
                    }
                    // A colour key takes five floats, its time and four channels, so the last
                    // key's time is five from the end. With 3 keys that is index 10 of 15. The
                    // other timelines step back by their own key width.
                    build.extend(timeline->frames[timeline->framesCount - 5]);
                } else if (std::strcmp(type, "attachment") == 0) {
                    Json* frames = frameList(timelineMap, &ok);
                    if (!ok) return false;
                    if (!frames) continue;
                    spAttachmentTimeline* timeline = spAttachmentTimeline_create(frames->size);
                    if (!timeline) return outOfMemory("timeline keys");
                    timeline->slotIndex = slotIndex;
                    if (!build.add(&timeline->super)) return outOfMemory("timelines");
                    int i = 0;
                    for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
                        // Any type is accepted, but the key must be there. A name that is not a
                        // string, such as null, is stored as a null attachment name.
                        Json* name = require(frame, "name", -1);
                        if (!name) return false;
                        if (!spAttachmentTimeline_setFrame(
                                timeline, i, Json_getFloat(frame, "time", 0),
                                name->type == Json_String ? name->valueString : nullptr))
                            return outOfMemory("timeline keys");
                    }
                    // Attachment keys keep the names apart from the times, so frames holds one
                    // float per key.
                    build.extend(timeline->frames[timeline->framesCount - 1]);
                } else {
                    return fail("Invalid timeline type for a slot: ", type);
                }
            }
        }
        return true;
    }

    // Reads the rotate, translate, scale and flip timelines of each bone. It follows the same
    // steps as readSlotTimelines.
    bool readBoneTimelines(AnimationBuild& build, Json* bonesMap) {
        for (Json* boneMap = bonesMap ? bonesMap->child : nullptr; boneMap; boneMap = boneMap->next) {
            const int boneIndex = boneIndices.find(boneMap->name);
            if (boneIndex < 0) return fail("Bone not found: ", boneMap->name);
            for (Json* timelineMap = boneMap->child; timelineMap; timelineMap = timelineMap->next) {
                const char* type = timelineMap->name ? timelineMap->name : "";
                const bool rotate = std::strcmp(type, "rotate") == 0;
                const bool translate = std::strcmp(type, "translate") == 0;
                const bool scale = std::strcmp(type, "scale") == 0;
                const bool flipX = std::strcmp(type, "flipX") == 0;
                const bool flipY = std::strcmp(type, "flipY") == 0;
                // Tested before the frames are looked at, so an unknown type is an error even when
                // its list is empty.
                if (!rotate && !translate && !scale && !flipX && !flipY)
                    return fail("Invalid timeline type for a bone: ", type);
                bool ok;
                Json* frames = frameList(timelineMap, &ok);
                if (!ok) return false;
                if (!frames) continue;
                if (rotate) {
                    spRotateTimeline* timeline = spRotateTimeline_create(frames->size);
                    if (!timeline) return outOfMemory("timeline keys");
                    timeline->boneIndex = boneIndex;
                    if (!build.add(&timeline->super.super)) return outOfMemory("timelines");
                    int i = 0;
                    for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
                        spRotateTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0),
                                                  Json_getFloat(frame, "angle", 0));
                        readCurve(&timeline->super, i, frame);
                    }
                    build.extend(timeline->frames[timeline->framesCount - 2]);
                } else if (translate || scale) {
                    // Translate and scale timelines share one struct and one setter and differ in
                    // the create call and the factor.
                    spBaseTimeline* timeline =
                        scale ? spScaleTimeline_create(frames->size) : spTranslateTimeline_create(frames->size);
                    if (!timeline) return outOfMemory("timeline keys");
                    // Translation is a distance and follows the loader's scale, while a scale key
                    // is a ratio. At a loader scale of 0.5 a translate x of 20 is stored as 10 and
                    // a scale x of 2 stays 2.
                    const float factor = scale ? 1 : self->scale;
                    timeline->boneIndex = boneIndex;
                    if (!build.add(&timeline->super.super)) return outOfMemory("timelines");
                    int i = 0;
                    for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
                        spTranslateTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0),
                                                     Json_getFloat(frame, "x", 0) * factor,
                                                     Json_getFloat(frame, "y", 0) * factor);
                        readCurve(&timeline->super, i, frame);
                    }
                    build.extend(timeline->frames[timeline->framesCount - 3]);
                } else {
                    // The second argument tells the two axes apart, and the key's value is read
                    // from "x" or "y" to match.
                    spFlipTimeline* timeline = spFlipTimeline_create(frames->size, flipX ? 1 : 0);
                    if (!timeline) return outOfMemory("timeline keys");
                    timeline->boneIndex = boneIndex;
                    if (!build.add(&timeline->super)) return outOfMemory("timelines");
                    int i = 0;
                    for (Json* frame = frames->child; frame; frame = frame->next, ++i)
                        spFlipTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0),
                                                Json_getInt(frame, flipX ? "x" : "y", 0) != 0);
                    build.extend(timeline->frames[timeline->framesCount - 2]);
                }
            }
        }
        return true;
    }

    // Reads one timeline per constraint, with the frame list directly under the constraint's name.
    bool readIkTimelines(AnimationBuild& build, Json* ikMap) {
        for (Json* constraintMap = ikMap ? ikMap->child : nullptr; constraintMap; constraintMap = constraintMap->next) {
            // A timeline on no constraint would move some other one, or
            // reach past an empty list.
            spIkConstraintData* constraint = spSkeletonData_findIkConstraint(data, constraintMap->name);
            if (!constraint) return fail("IK constraint not found: ", constraintMap->name);
            bool ok;
            Json* frames = frameList(constraintMap, &ok);
            if (!ok) return false;
            if (!frames) continue;
            spIkConstraintTimeline* timeline = spIkConstraintTimeline_create(frames->size);
            if (!timeline) return outOfMemory("timeline keys");
            // The timeline stores a position, but the lookup returns a record, so the position is
            // recovered by comparing pointers.
            for (int i = 0; i < data->ikConstraintsCount; ++i)
                if (data->ikConstraints[i] == constraint) timeline->ikConstraintIndex = i;
            if (!build.add(&timeline->super.super)) return outOfMemory("timelines");
            int i = 0;
            for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
                spIkConstraintTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0),
                                                Json_getFloat(frame, "mix", 0),
                                                Json_getInt(frame, "bendPositive", 1) ? 1 : -1);
                readCurve(&timeline->super, i, frame);
            }
            build.extend(timeline->frames[timeline->framesCount - 3]);
        }
        return true;
    }

    // Reads the deform timelines, found under skin, slot and attachment entry. Plain meshes get
    // keys with full vertex positions; skinned meshes get keys with the differences alone. Skins
    // must have been read, with their attachments filled, since the key length comes from the
    // attachment.
    bool readFfdTimelines(AnimationBuild& build, Json* ffdMap) {
        for (Json* skinMap = ffdMap ? ffdMap->child : nullptr; skinMap; skinMap = skinMap->next) {
            spSkin* skin = spSkeletonData_findSkin(data, skinMap->name);
            if (!skin) return fail("Skin not found: ", skinMap->name);
            for (Json* slotMap = skinMap->child; slotMap; slotMap = slotMap->next) {
                const int slotIndex = slotIndices.find(slotMap->name);
                if (slotIndex < 0) return fail("Slot not found: ", slotMap->name);
                for (Json* timelineMap = slotMap->child; timelineMap; timelineMap = timelineMap->next) {
                    const char* entryName = timelineMap->name ? timelineMap->name : "";
                    spAttachment* attachment = spSkin_getAttachment(skin, slotIndex, entryName);
                    if (!attachment) return fail("Attachment not found: ", entryName);
                    const spMeshAttachment* mesh = attachment->type == SP_ATTACHMENT_MESH
                                                       ? reinterpret_cast<spMeshAttachment*>(attachment)
                                                       : nullptr;
                    // Counts floats, not vertices. A plain mesh gives its coordinate count. A
                    // skinned mesh has three weights values for each influence and is deformed in
                    // x and y for each, so 12 values are 4 influences and give 8. Other
                    // attachments keep 0.
                    int vertexCount = 0;
                    if (mesh)
                        vertexCount = mesh->verticesCount;
                    else if (attachment->type == SP_ATTACHMENT_SKINNED_MESH)
                        vertexCount = reinterpret_cast<spSkinnedMeshAttachment*>(attachment)->weightsCount / 3 * 2;
                    // Each deform key keeps a copy of every vertex.
                    bool ok;
                    Json* frames = frameList(timelineMap, &ok,
                                             kCurveKeyBytes + sizeof(float) * size_t(vertexCount),
                                             "deform keys");
                    if (!ok) return false;
                    if (!frames) continue;
                    spFFDTimeline* timeline = spFFDTimeline_create(frames->size, vertexCount);
                    if (!timeline) return outOfMemory("deform keys");
                    timeline->slotIndex = slotIndex;
                    timeline->attachment = attachment;
                    if (!build.add(&timeline->super.super)) return outOfMemory("timelines");
                    // One scratch list serves all keys of the timeline, which is why it is cleared
                    // at the start of each key. Otherwise values outside the new key's range would
                    // carry over from the key before.
                    std::vector<float> vertices(static_cast<size_t>(vertexCount));
                    int i = 0;
                    for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
                        std::fill(vertices.begin(), vertices.end(), 0.0f);
                        Json* values = Json_getItem(frame, "vertices");
                        if (!values) {
                            // A key without values stands for the undeformed shape. For a plain
                            // mesh that is the setup vertices, for a skinned mesh the zeros just
                            // filled in.
                            if (mesh) std::memcpy(vertices.data(), mesh->vertices, sizeof(float) * size_t(vertexCount));
                        } else {
                            // The keyed values must lie within the attachment's vertices.
                            const int offset = Json_getInt(frame, "offset", 0);
                            // The offset is checked first, so vertexCount - offset cannot be
                            // negative and no sum can overflow. With 8 floats and offset 4, up to
                            // 4 values fit; an offset of 8 is accepted with an empty list.
                            if (values->type != Json_Array || offset < 0 || offset > vertexCount ||
                                values->size > vertexCount - offset)
                                return fail("Deformation does not fit the vertices of: ", entryName);
                            int v = offset;
                            for (Json* value = values->child; value; value = value->next, ++v)
                                vertices[size_t(v)] = self->scale == 1 ? value->valueFloat
                                                                       : value->valueFloat * self->scale;
                            // The file stores differences from the setup vertices. Adding those
                            // vertices turns them into positions, also for the floats outside the
                            // keyed range, which then equal the setup shape.
                            if (mesh)
                                for (int k = 0; k < vertexCount; ++k) vertices[size_t(k)] += mesh->vertices[k];
                        }
                        if (!spFFDTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0),
                                                    vertexCount ? vertices.data() : nullptr))
                            return outOfMemory("deform keys");
                        readCurve(&timeline->super, i, frame);
                    }
                    build.extend(timeline->frames[timeline->framesCount - 1]);
                }
            }
        }
        return true;
    }

    // Reads the draw-order keys. A key lists only the slots that move, and the full order is
    // rebuilt from them: position in the drawing list to slot index.
    bool readDrawOrderTimeline(AnimationBuild& build, Json* drawOrderMap) {
        if (!drawOrderMap) return true;
        // Each draw-order key keeps a table of every slot.
        const int slotCount = data->slotsCount;
        bool ok;
        Json* frames = frameList(drawOrderMap, &ok, kKeyBytes + sizeof(int) * size_t(slotCount),
                                 "draw-order keys");
        if (!ok) return false;
        if (!frames) return true;
        spDrawOrderTimeline* timeline = spDrawOrderTimeline_create(frames->size, slotCount);
        if (!timeline) return outOfMemory("draw-order keys");
        if (!build.add(&timeline->super)) return outOfMemory("timelines");
        // Sized to the slot count and reused for each key. unchanged needs no clearing, as
        // unchangedIndex restarts at 0 and marks the part in use.
        std::vector<int> drawOrder(static_cast<size_t>(slotCount));
        std::vector<int> unchanged(static_cast<size_t>(slotCount));
        int i = 0;
        for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
            Json* offsets = Json_getItem(frame, "offsets");
            if (!offsets) {
                spDrawOrderTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0), nullptr);
                continue;
            }
            // The value -1 marks a draw position as free. Slot indices start at 0, so it cannot be
            // mistaken for one.
            std::fill(drawOrder.begin(), drawOrder.end(), -1);
            // originalIndex is the next slot not yet dealt with, and unchangedIndex the number of
            // slots collected so far that do not move.
            int originalIndex = 0, unchangedIndex = 0;
            for (Json* offsetMap = offsets->child; offsetMap; offsetMap = offsetMap->next) {
                const char* slotName = Json_getString(offsetMap, "slot", nullptr);
                const int slotIndex = slotIndices.find(slotName);
                if (slotIndex < 0) return fail("Slot not found: ", slotName);
                // Offsets come in increasing slot order and each moves its
                // slot to a free draw position inside the list.
                const long position = long(slotIndex) + Json_getInt(offsetMap, "offset", 0);
                // A slot behind originalIndex is a repeat or out of order. It must be refused
                // before the loop below, which counts up until it meets slotIndex and would run
                // past the end of unchanged.
                if (slotIndex < originalIndex || position < 0 || position >= slotCount ||
                    drawOrder[size_t(position)] != -1)
                    return fail("Invalid draw order offset for slot: ", slotName);
                while (originalIndex != slotIndex) unchanged[size_t(unchangedIndex++)] = originalIndex++;
                drawOrder[size_t(position)] = originalIndex++;
            }
            while (originalIndex < slotCount) unchanged[size_t(unchangedIndex++)] = originalIndex++;
            // Fills the free positions from the back with the unmoved slots, which keeps their
            // order. With 4 slots and slot 0 moved by 2, drawOrder starts as -1, -1, 0, -1 and
            // unchanged as 1, 2, 3, and the result is 1, 2, 0, 3. Each moved slot took one
            // distinct position, so free positions and unmoved slots are equal in number and
            // unchangedIndex ends at 0.
            for (int ii = slotCount - 1; ii >= 0; --ii)
                if (drawOrder[size_t(ii)] == -1) drawOrder[size_t(ii)] = unchanged[size_t(--unchangedIndex)];
            if (!spDrawOrderTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0),
                                              drawOrder.data()))
                return outOfMemory("draw-order keys");
        }
        build.extend(timeline->frames[timeline->framesCount - 1]);
        return true;
    }

    // Reads the event keys. Each key gets its own spEvent, which points to a definition read by
    // readEvents and may override its values.
    bool readEventTimeline(AnimationBuild& build, Json* eventsMap) {
        if (!eventsMap) return true;
        bool ok;
        Json* frames = frameList(eventsMap, &ok, kKeyBytes + sizeof(spEvent) + 16, "event keys");
        if (!ok) return false;
        if (!frames) return true;
        spEventTimeline* timeline = spEventTimeline_create(frames->size);
        if (!timeline) return outOfMemory("timeline keys");
        if (!build.add(&timeline->super)) return outOfMemory("timelines");
        int i = 0;
        for (Json* frame = frames->child; frame; frame = frame->next, ++i) {
            const char* name = Json_getString(frame, "name", nullptr);
            spEventData* eventData = spSkeletonData_findEvent(data, name);
            if (!eventData) return fail("Event not found: ", name);
            spEvent* event = spEvent_create(eventData);
            if (!event) return outOfMemory("event keys");
            // A key without its own value takes the one from the event's definition.
            event->intValue = Json_getInt(frame, "int", eventData->intValue);
            event->floatValue = Json_getFloat(frame, "float", eventData->floatValue);
            const char* text = Json_getString(frame, "string", eventData->stringValue);
            event->stringValue = copyText(text);
            // The timeline owns the event from here.
            spEventTimeline_setFrame(timeline, i, Json_getFloat(frame, "time", 0), event);
            if (!copied(text, event->stringValue)) return outOfMemory("event keys");
        }
        build.extend(timeline->frames[timeline->framesCount - 1]);
        return true;
    }

    // Lists the animation first and fills it afterwards. The readers run in turn, and the first to
    // return false ends the animation; the rest are not run.
    bool readAnimation(Json* animationMap) {
        const int capacity = countTimelines(animationMap);
        spAnimation* animation = spAnimation_create(animationMap->name, capacity);
        if (!list(&data->animations, &data->animationsCount, animation, spAnimation_dispose,
                  "animations"))
            return false;
        // AnimationBuild appends at timelinesCount, so it must start at 0 while the capacity keeps
        // the room that was allocated.
        animation->timelinesCount = 0;
        AnimationBuild build{animation, capacity};
        return readSlotTimelines(build, Json_getItem(animationMap, "slots")) &&
               readBoneTimelines(build, Json_getItem(animationMap, "bones")) &&
               readIkTimelines(build, Json_getItem(animationMap, "ik")) &&
               readFfdTimelines(build, Json_getItem(animationMap, "ffd")) &&
               readDrawOrderTimeline(build, Json_getItem(animationMap, "drawOrder")) &&
               readEventTimeline(build, Json_getItem(animationMap, "events"));
    }

    // False when the content budget refused the file.
    bool readAnimations(Json* root) {
        Json* animations = Json_getItem(root, "animations");
        for (Json* map = animations ? animations->child : nullptr; map; map = map->next) {
            if (!map->name) continue;
            // The outcome of a dropped animation is not passed on, but its message stays in
            // self->error. A caller can therefore receive valid data together with an error text.
            if (readAnimation(map)) continue;
            // Neither of these concerns just one animation, so they refuse the file instead of
            // being skipped.
            if (budget.refused() || outOfRoom) return false;
            // The failed animation leaves the data; reading goes on with the next one.
            failed = false;
            // The failed animation is the last one listed: if it could not be listed at all,
            // outOfRoom was set and the function has already returned. Lowering the count first
            // takes it out of the data, so the data does not free it a second time.
            spAnimation_dispose(data->animations[--data->animationsCount]);
            data->animations[data->animationsCount] = nullptr;
        }
        return true;
    }
};

}  // namespace

// Returns a loader with scale 1 and an atlas loader that it owns, or null when memory runs out.
// The scale may be changed before reading; it is applied while the data is read and not
// afterwards.
spSkeletonJson* spSkeletonJson_create(spAtlas* atlas) {
    spSkeletonJson* self = allocZeroed<spSkeletonJson>();
    if (!self) return nullptr;
    spAtlasAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas);
    if (!loader) {
        // Released with free rather than delete, in line with how dispose releases it.
        std::free(self);
        return nullptr;
    }
    self->scale = 1;
    self->attachmentLoader = &loader->super;
    self->ownsLoader = 1;
    return self;
}

// Accepts null. The attachment loader is disposed only when this object made it, as ownsLoader
// records. The error text is freed here too, so a caller must not keep a pointer to it.
void spSkeletonJson_dispose(spSkeletonJson* self) {
    if (!self) return;
    if (self->ownsLoader) spAttachmentLoader_dispose(self->attachmentLoader);
    freeText(self->error);
    std::free(self);
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* self, const char* path) {
    int length = 0;
    // The block frees the text when the function returns, so nothing in the returned data may
    // point into it.
    mosaic::MallocedBlock<char> json(spReadFile(path, &length));
    if (!json) {
        setJsonError(self, "Unable to read skeleton file: ", path);
        return nullptr;
    }
    return spSkeletonJson_readSkeletonDataNamed(self, json.get(), path);
}

spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* self, const char* json) {
    return spSkeletonJson_readSkeletonDataNamed(self, json, "skeleton data");
}

spSkeletonData* spSkeletonJson_readSkeletonDataNamed(spSkeletonJson* self, const char* json,
                                                     const char* file) {
    // Clears the result of the previous read, so an error found afterwards belongs to this one.
    // Error pointers fetched earlier are invalid from here.
    freeText(self->error);
    self->error = nullptr;
    self->errorSaid = 0;
    // The tree the text makes is weighed against the file's budget with the
    // records read from it: a file of unused numbers holds its tree as a
    // file of records holds them.
    mosaic::LoadBudget budget(file ? file : "skeleton data");
    Json* root = parseJsonWeighed(json, budget);
    if (!root) {
        // A null tree has three causes, and the order of the tests matters: a budget refusal and
        // lack of memory are named as such, and only what remains is reported as invalid JSON.
        if (budget.refused()) {
            setJsonError(self, "past the content budget: ", "the JSON tree");
            self->errorSaid = 1;
        } else if (Json_failedForRoom()) {
            setJsonError(self, "Out of memory for: ", "the JSON tree");
        } else {
            const char* where = Json_getError();
            setJsonError(self, "Invalid skeleton JSON: ", where ? where : "");
        }
        return nullptr;
    }
    spSkeletonData* data = spSkeletonData_create();
    if (!data) {
        setJsonError(self, "Out of memory for: ", "the skeleton data");
        Json_dispose(root);
        return nullptr;
    }
    bool ok = false;
    // The reader's own maps and scratch lists throw when out of memory.
    try {
        // The reader lives inside the try block, so its name maps are gone before the tree and the
        // data they refer to are disposed. The empty braces start the two maps; outOfRoom keeps
        // its default.
        JsonReader reader{self, data, false, {}, {}, budget};
        // The chain stops at the first section that fails. The order is part of the contract: each
        // section looks up names that the ones before it have recorded.
        ok = reader.readSkeleton(root) && reader.readBones(root) && reader.readIk(root) &&
             reader.readSlots(root) && reader.readSkins(root) && reader.readEvents(root) &&
             reader.readAnimations(root);
    } catch (const std::bad_alloc&) {
        // Reached when a map, vector or string cannot grow. This refuses the whole file even from
        // within an animation, because the exception passes by the recovery in readAnimations.
        setJsonError(self, "Out of memory for: ", "the skeleton's records");
        ok = false;
    }
    // Disposed on success and failure alike, after the last use of any string from it.
    Json_dispose(root);
    if (ok) return data;
    // Frees every record listed so far, including one that is only partly filled.
    spSkeletonData_dispose(data);
    return nullptr;
}
