// seeds: fixtures/3d/models
// Feeds arbitrary bytes to the ".c3t" bundle reader and every request it answers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/3d/Bundle3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/mosaic-c3t-fuzz-" + std::to_string(::getpid()) + ".c3t";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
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
