/*
 * Builds each model in plain code and hands it out as a FixtureModel, which joins the owning
 * pointers with the records the writer takes. A builder first fills meshes and nodes, then points
 * the records at them, and last moves the owners into the result, which leaves the addresses
 * unchanged. Names tie the pieces together: a node part finds its mesh part and its material by
 * id, so a renamed id must change in both places.
 */
#pragma once

// Two small models as records: a skinned cube with two animations and a
// static mesh with two parts and two materials. The bundle tests write them
// in every layout version and read them back.

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Bundle3DData.h"
#include "tests/3d/ModelBundleWriter.h"

namespace model_fixtures {

// Elements 12 to 14 hold the translation, as in OpenGL's column-major matrices; the others keep
// their default values.
inline mosaic::Mat4 translation(float x, float y, float z) {
    mosaic::Mat4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Sets the first three diagonal elements and leaves element 15 alone, so this scales evenly
// without changing w.
inline mosaic::Mat4 scaled(float s) {
    mosaic::Mat4 m;
    m.m[0] = m.m[5] = m.m[10] = s;
    return m;
}

// Owns everything the writer's records point at.
struct FixtureModel {
    std::vector<std::unique_ptr<mosaic::MeshData>> meshes;
    std::vector<std::unique_ptr<mosaic::NodeData>> roots;
    // Copying this copies pointers to meshes and nodes, so a copy is usable only while the
    // FixtureModel lives.
    model_bundle_writer::ModelRecords records;
};

// The last field is the size in bytes, four per float: three components give 12.
inline mosaic::MeshVertexAttrib attrib(int count, int slot) {
    return mosaic::MeshVertexAttrib{count, GL_FLOAT, slot, count * 4};
}

inline std::unique_ptr<FixtureModel> skinnedCube() {
    auto model = std::make_unique<FixtureModel>();
    auto mesh = std::make_unique<mosaic::MeshData>();
    // The sizes add up to 3 + 3 + 2 + 4 + 4 = 16 floats, and each vertex below must supply exactly
    // that many in this order.
    mesh->attributes = {attrib(3, 0), attrib(3, 6), attrib(2, 2), attrib(4, 7), attrib(4, 8)};
    // The three low bits of i choose the corner: i = 6 sets bits 1 and 2 and gives (-1, 2, 0.5).
    // Bit 1 also picks the main bone, so upper corners put weight 0.75 on bone index 1 and 0.25 on
    // index 0, and lower corners the reverse.
    for (int i = 0; i < 8; ++i) {
        const float x = (i & 1) ? 1.0f : -1.0f;
        const float y = (i & 2) ? 2.0f : -2.0f;
        const float z = (i & 4) ? 0.5f : -0.5f;
        const float bone = (i & 2) ? 1.0f : 0.0f;
        mesh->vertices.insert(mesh->vertices.end(), {x, y, z, x, 0, z, float(i & 1), float((i >> 1) & 1), 0.75f,
                                                     0.25f, 0, 0, bone, 1.0f - bone, 0, 0});
    }
    // Counter-clockwise seen from outside on every face.
    mesh->partIndices.push_back({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
    mesh->partIds = {"cube_part"};
    // Computed from the mesh, so the vertices and the index list must be complete by now.
    mesh->partBoxes = {mosaic::Bundle3D::calculateAABB(mesh->vertices, mesh->getPerVertexSize(), mesh->partIndices[0])};

    mosaic::NMaterialData material;
    material.id = "cube_mat";
    mosaic::NTextureData texture;
    texture.id = "cube_tex";
    texture.fileName = "cube.png";
    texture.usage = mosaic::NTextureData::Usage::DIFFUSE;
    // The two wrap modes differ, so a reader or writer that swaps them gives a visible mismatch.
    texture.wrapS = GL_REPEAT;
    texture.wrapT = GL_CLAMP_TO_EDGE;
    material.textures.push_back(texture);

    auto skeleton = std::make_unique<mosaic::NodeData>();
    skeleton->id = "root";
    skeleton->transform = translation(0, 1, 0);
    // The chain is root, bone1, tip, with each transform relative to its parent. Just the top node
    // goes into roots; the others are reached through the children lists.
    auto* bone1 = new mosaic::NodeData();
    bone1->id = "bone1";
    bone1->transform = translation(0, 2, 0);
    auto* tip = new mosaic::NodeData();
    tip->id = "tip";
    tip->transform = translation(0, 0.5f, 0);
    bone1->children.push_back(tip);
    skeleton->children.push_back(bone1);

    auto cube = std::make_unique<mosaic::NodeData>();
    cube->id = "cube";
    cube->transform = translation(5, 0, 0);
    auto* part = new mosaic::ModelData();
    part->meshPartId = "cube_part";
    part->materialId = "cube_mat";
    part->bones = {"root", "bone1"};
    // These undo the summed heights of the chain: root stands at 1, bone1 at 1 + 2 = 3, hence -1
    // and -3.
    part->inverseBindPoses = {translation(0, -1, 0), translation(0, -3, 0)};
    cube->parts.push_back(part);

    model->records.meshes = {mesh.get()};
    model->records.materials = {material};
    model->records.roots = {{skeleton.get(), true}, {cube.get(), false}};

    mosaic::SkinData& skin = model->records.skin;
    // Bone indices follow from these lists: root is 0, bone1 is 1, and tip, the first node bone,
    // is 2 + 0 = 2. The childrenOf entries below use these numbers, so adding a skin bone shifts
    // tip's index.
    skin.skinBones = {"root", "bone1"};
    skin.inverseBindPoses = part->inverseBindPoses;
    skin.skinBonePoses = {skeleton->transform, bone1->transform};
    skin.nodeBones = {"tip"};
    skin.nodeBonePoses = {tip->transform};
    skin.childrenOf[0] = {1};
    skin.childrenOf[1] = {2};
    skin.rootBone = 0;

    mosaic::Animation3DData walk;
    walk.duration = 2.0f;
    for (float t : {0.0f, 1.0f}) {
        walk.translationKeys["root"].emplace_back(t, mosaic::Vec3(0, t * 3, 0));
        // At t = 1 this is a quarter turn about z; at t = 0 w has to be 1 to keep the quaternion
        // at unit length.
        walk.rotationKeys["root"].emplace_back(t, mosaic::Quaternion(0, 0, t * 0.70710678f, t > 0 ? 0.70710678f : 1));
        walk.scaleKeys["root"].emplace_back(t, mosaic::Vec3(1, 1 + t, 1));
    }
    // One key more than root has, so the key count differs between bones. All three channels share
    // their times, so mergedKeys returns complete keys: two for root, three for bone1.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        walk.translationKeys["bone1"].emplace_back(t, mosaic::Vec3(t, 0, 0));
        walk.rotationKeys["bone1"].emplace_back(t, mosaic::Quaternion(0, 0, 0, 1));
        walk.scaleKeys["bone1"].emplace_back(t, mosaic::Vec3(1, 1, 1));
    }
    mosaic::Animation3DData run;
    run.duration = 1.0f;
    for (float t : {0.0f, 1.0f}) {
        run.translationKeys["root"].emplace_back(t, mosaic::Vec3(t * 10, 0, 0));
        run.rotationKeys["root"].emplace_back(t, mosaic::Quaternion(0, 0, 0, 1));
        run.scaleKeys["root"].emplace_back(t, mosaic::Vec3(2, 2, 2));
    }
    model->records.animations = {{"walk", walk}, {"run", run}};

    // The local pointers are null after these moves, so anything read through them must come
    // earlier.
    model->meshes.push_back(std::move(mesh));
    model->roots.push_back(std::move(skeleton));
    model->roots.push_back(std::move(cube));
    return model;
}

// Has neither skin nor animations, so the writers skip the skin and write empty animation lists
// where the layout has one.
inline std::unique_ptr<FixtureModel> staticTwoMaterials() {
    auto model = std::make_unique<FixtureModel>();
    auto mesh = std::make_unique<mosaic::MeshData>();
    mesh->attributes = {attrib(3, 0), attrib(2, 2)};
    // Each row is a position and a texture coordinate, five floats to match the two attributes
    // above.
    const float quad[][5] = {{0, 0, 0, 0, 0}, {4, 0, 0, 1, 0}, {4, 3, 0, 1, 1}, {0, 3, 0, 0, 1},
                             {0, 0, -2, 0, 0}, {-6, 0, -2, 1, 0}, {-6, 1, -2, 1, 1}, {0, 1, -2, 0, 1}};
    for (const auto& v : quad) mesh->vertices.insert(mesh->vertices.end(), v, v + 5);
    // Both parts index the one shared vertex array, so the second starts at 4, not 0. The old
    // layouts write just the first list, though all eight vertices.
    mesh->partIndices = {{0, 1, 2, 0, 2, 3}, {4, 5, 6, 4, 6, 7}};
    mesh->partIds = {"p0", "p1"};
    // One box per part, in part order: the first spans (0, 0, 0) to (4, 3, 0), the second (-6, 0,
    // -2) to (0, 1, -2).
    for (const auto& list : mesh->partIndices)
        mesh->partBoxes.push_back(mosaic::Bundle3D::calculateAABB(mesh->vertices, mesh->getPerVertexSize(), list));

    std::vector<mosaic::NMaterialData> materials(2);
    materials[0].id = "m0";
    materials[1].id = "m1";
    const char* names[] = {"wood.png", "stone.png"};
    for (int i = 0; i < 2; ++i) {
        mosaic::NTextureData t;
        t.id = std::string("t") + std::to_string(i);
        t.fileName = names[i];
        // Different usages let a mix-up of the two materials show.
        t.usage = i == 0 ? mosaic::NTextureData::Usage::DIFFUSE : mosaic::NTextureData::Usage::NORMAL;
        t.wrapS = GL_REPEAT;
        t.wrapT = GL_REPEAT;
        materials[i].textures.push_back(t);
    }
    auto node = std::make_unique<mosaic::NodeData>();
    node->id = "static";
    node->transform = scaled(2.0f);
    for (int i = 0; i < 2; ++i) {
        auto* part = new mosaic::ModelData();
        // Pairs mesh part i with material i, reading the ids from their source so that they cannot
        // drift apart.
        part->meshPartId = mesh->partIds[i];
        part->materialId = materials[i].id;
        node->parts.push_back(part);
    }
    model->records.meshes = {mesh.get()};
    model->records.materials = materials;
    model->records.roots = {{node.get(), false}};
    model->meshes.push_back(std::move(mesh));
    model->roots.push_back(std::move(node));
    return model;
}

}  // namespace model_fixtures
