#pragma once
// Feeds arbitrary bytes to a 3D bundle reader, through a file of the given
// extension (the reader picks its form by it), and makes every request a
// loaded bundle answers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/3d/Bundle3D.h"
#include "tests/fuzz/FuzzSupport.h"

inline int fuzzBundle3D(const uint8_t* data, size_t size, const char* extension) {
    const std::string path = fuzz_support::writeScratch(std::string("input") + extension, data, size);
    mosaic::Bundle3D* bundle = mosaic::Bundle3D::createBundle();
    if (bundle->load(path)) {
        mosaic::MeshDatas meshes;
        mosaic::MaterialDatas materials;
        mosaic::NodeDatas nodes;
        mosaic::SkinData skin;
        mosaic::Animation3DData animation;
        bundle->loadMeshDatas(meshes);
        bundle->loadMaterials(materials);
        bundle->loadNodes(nodes);
        bundle->loadSkinData("", &skin);
        bundle->loadAnimationData("", &animation);
        bundle->loadAnimationData("a", &animation);
    }
    mosaic::Bundle3D::destroyBundle(bundle);
    return 0;
}
