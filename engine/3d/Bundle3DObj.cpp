/*
 * Fills the mesh, material and node lists from an OBJ model and its material libraries.
 * loadObjShapes does the parsing; its result is converted here, materials first, then one mesh and
 * one node per shape. Strings tie the lists together: a material's id is its index, a mesh part's
 * id comes from a running counter, and a node's parts name both. The lists are reset before
 * parsing, so a failed load does not leave a previous model in them.
 */
#include <map>
#include <string>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/ObjLoaderAdapter.h"
#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"

namespace mosaic {

bool Bundle3D::loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas,
                       const std::string& fullPath, const char* mtl_basepath) {
    meshdatas.resetData();
    materialdatas.resetData();
    nodedatas.resetData();

    // Without a folder given, the libraries are found from the model's file.
    const std::string materialFolder = mtl_basepath != nullptr ? mtl_basepath : std::string();
    std::vector<ObjShape> shapes;
    std::vector<ObjMaterial> materials;
    const std::string problem = loadObjShapes(fullPath, materialFolder, shapes, materials);
    if (!problem.empty()) {
        log("Bundle3D: the model %s is not loaded: %s", fullPath.c_str(), problem.c_str());
        return false;
    }

    FileUtils* files = FileUtils::getInstance();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        NMaterialData material;
        // The faces carry the same index in materialIds, so a part with material 2 refers to the
        // entry with id "2".
        material.id = std::to_string(i);
        NTextureData texture;
        // A texture is the library's neighbour (a folder given: the model's).
        const std::string& library = materials[i].libraryFile;
        const std::string referrer = materialFolder.empty() ? library : fullPath;
        texture.fileName = materials[i].diffuseTexname.empty() || !files
                               ? std::string()
                               : files->fullPathForReference(materials[i].diffuseTexname, referrer);
        texture.usage = NTextureData::Usage::DIFFUSE;
        texture.wrapS = GL_CLAMP_TO_EDGE;
        texture.wrapT = GL_CLAMP_TO_EDGE;
        material.textures.push_back(texture);
        materialdatas.materials.push_back(material);
    }

    int partCounter = 0;
    for (const ObjShape& shape : shapes) {
        auto* mesh = new MeshData();
        const bool hasNormals = !shape.normals.empty();
        const bool hasTexcoords = !shape.texcoords.empty();
        // The fields are component count, GL type, attribute slot and byte size. Their order must
        // match the interleaving below: with all three present a vertex is 3 + 3 + 2 = 8 floats,
        // 32 bytes.
        if (!shape.positions.empty()) mesh->attributes.push_back(MeshVertexAttrib{3, GL_FLOAT, 0, 12});
        if (hasNormals) mesh->attributes.push_back(MeshVertexAttrib{3, GL_FLOAT, 6, 12});
        if (hasTexcoords) mesh->attributes.push_back(MeshVertexAttrib{2, GL_FLOAT, 2, 8});
        const std::size_t vertexCount = shape.positions.size() / 3;
        for (std::size_t v = 0; v < vertexCount; ++v) {
            mesh->vertices.insert(mesh->vertices.end(), shape.positions.begin() + v * 3,
                                  shape.positions.begin() + v * 3 + 3);
            if (hasNormals)
                mesh->vertices.insert(mesh->vertices.end(), shape.normals.begin() + v * 3,
                                      shape.normals.begin() + v * 3 + 3);
            if (hasTexcoords)
                mesh->vertices.insert(mesh->vertices.end(), shape.texcoords.begin() + v * 2,
                                      shape.texcoords.begin() + v * 2 + 2);
        }
        // Gathers the triangles by material, as a part has just one. Face materials 1, -1, 1 give
        // two parts: -1 with face 1, then 1 with faces 0 and 2, since the map is sorted by id.
        std::map<int, MeshData::IndexArray> groups;
        for (std::size_t f = 0; f < shape.materialIds.size(); ++f) {
            MeshData::IndexArray& list = groups[shape.materialIds[f]];
            for (std::size_t k = 0; k < 3; ++k) list.push_back(static_cast<unsigned short>(shape.indices[f * 3 + k]));
        }
        auto* node = new NodeData();
        node->id = shape.name;
        for (auto& group : groups) {
            // The box is measured before the move below takes the indices out of the group.
            mesh->partBoxes.push_back(calculateAABB(mesh->vertices, mesh->getPerVertexSize(), group.second));
            mesh->partIndices.push_back(std::move(group.second));
            // The counter does not restart per shape, so part ids stay unique across the model's
            // meshes.
            const std::string partId = std::to_string(partCounter++);
            mesh->partIds.push_back(partId);
            auto* part = new ModelData();
            part->meshPartId = partId;
            part->materialId = group.first == -1 ? std::string() : std::to_string(group.first);
            node->parts.push_back(part);
        }
        nodedatas.nodes.push_back(node);
        meshdatas.meshes.push_back(mesh);
    }
    return true;
}

}  // namespace mosaic
