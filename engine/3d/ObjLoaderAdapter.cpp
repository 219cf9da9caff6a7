/*
 * Turns a Wavefront file into shapes with one index per corner, where tinyobjloader delivers
 * separate position, normal and texture coordinate indices. The model and its material libraries
 * are both read into memory through readThroughTheDoor, and ReferencedMaterials records a library
 * path for each material as the loader calls it. Each shape then goes through two passes: the
 * first checks the indices and finds which attributes occur, the second builds the vertices.
 */
#include "engine/3d/ObjLoaderAdapter.h"

#include <tiny_obj_loader.h>

#include <cstdlib>
#include <sstream>
#include <map>
#include <tuple>

#include "engine/platform/FileUtils.h"

namespace mosaic {

namespace {

// 16-bit indices reach this many vertices.
constexpr std::size_t kMaxShapeVertices = 65536;

// True when the index names a whole element of width floats. With 10 floats and width 3 there are
// 3 elements, so 0 to 2 pass, while 3 and the loader's -1 for an absent index fail.
bool inRange(int index, std::size_t count, int width) {
    return index >= 0 && static_cast<std::size_t>(index) < count / static_cast<std::size_t>(width);
}

// The whole file through the files' door (a regular file within the
// account), as a stream for tinyobjloader; false when it is refused.
bool readThroughTheDoor(const std::string& path, std::istringstream* stream) {
    size_t size = 0;
    unsigned char* bytes = path.empty() ? nullptr : FileUtils::readRegularFile(path, false, &size);
    if (bytes == nullptr) return false;
    // The size is passed on, so zero bytes inside the file do not cut the text short. The string
    // holds its own copy, which lets the buffer be freed right after.
    stream->str(std::string(reinterpret_cast<const char*>(bytes), size));
    std::free(bytes);
    return true;
}

// Finds each material library the model names by the reference rule, from
// the model's file or from the folder the caller gave, reads it through the
// files' door, and remembers which library each material came from.
class ReferencedMaterials : public tinyobj::MaterialReader {
public:
    ReferencedMaterials(std::string objFile, std::string folder)
        : _objFile(std::move(objFile)), _folder(std::move(folder)) {
        if (!_folder.empty() && _folder.back() != '/') _folder += '/';
    }

    // Called by tinyobjloader for a library named in the model. Returning false does not stop the
    // load: the model still comes through, without that library's materials.
    bool operator()(const std::string& library, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* matMap, std::string* warn,
                    std::string* err) override {
        FileUtils* files = FileUtils::getInstance();
        const std::string& referrer = _folder.empty() ? _objFile : _folder;
        const std::string path = files ? files->fullPathForReference(library, referrer) : library;
        std::istringstream in;
        // A library found nowhere comes back as the name it was looked for by.
        if (!files || !files->isAbsolutePath(path) || !readThroughTheDoor(path, &in)) {
            if (warn) *warn += "material library " + library + " not read\n";
            return false;
        }
        tinyobj::LoadMtl(matMap, materials, &in, warn, err);
        // LoadMtl appends to the list, so resizing fills in this path for the new entries only. If
        // a first library brings 2 materials and a second 3, entries 0 and 1 keep the first path
        // and 2 to 4 get the second.
        libraries.resize(materials->size(), path);
        return true;
    }

    std::vector<std::string> libraries;  // per material

private:
    std::string _objFile;
    std::string _folder;
};

}  // namespace

// Both output lists are emptied first. An index or size error found in a later shape leaves the
// materials and the earlier shapes in them, so the returned text alone tells success.
std::string loadObjShapes(const std::string& path, const std::string& materialFolder, std::vector<ObjShape>& shapes,
                          std::vector<ObjMaterial>& materials) {
    shapes.clear();
    materials.clear();
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> loaded;
    std::vector<tinyobj::material_t> loadedMaterials;
    std::string warning;
    std::string error;
    ReferencedMaterials referenced(path, materialFolder);
    std::istringstream in;
    // The last two arguments ask for faces split into triangles, which the grouping by three below
    // relies on, and for no default vertex colours.
    const bool ok = readThroughTheDoor(path, &in) &&
                    tinyobj::LoadObj(&attrib, &loaded, &loadedMaterials, &warning, &error, &in,
                                     &referenced, true, false);
    if (!ok && error.empty()) error = "cannot read " + path;
    if (!error.empty()) return error;

    // Makes the list exactly as long as the materials, so the index in the loop stays in bounds;
    // an entry without a recorded library gets materialFolder.
    referenced.libraries.resize(loadedMaterials.size(), materialFolder);
    for (size_t i = 0; i < loadedMaterials.size(); ++i) {
        const tinyobj::material_t& m = loadedMaterials[i];
        materials.push_back(ObjMaterial{m.name, m.diffuse_texname, referenced.libraries[i]});
    }

    for (const tinyobj::shape_t& source : loaded) {
        ObjShape shape;
        shape.name = source.name;
        bool hasNormals = false;
        bool hasTexcoords = false;
        // This pass must finish before a vertex is built. If only the last corner has a normal,
        // the first vertex still needs a placeholder, or the normals would no longer line up with
        // the positions.
        for (const tinyobj::index_t& corner : source.mesh.indices) {
            if (!inRange(corner.vertex_index, attrib.vertices.size(), 3)) return "vertex index out of range in " + path;
            if (corner.normal_index >= 0) {
                if (!inRange(corner.normal_index, attrib.normals.size(), 3)) return "normal index out of range in " + path;
                hasNormals = true;
            }
            if (corner.texcoord_index >= 0) {
                if (!inRange(corner.texcoord_index, attrib.texcoords.size(), 2))
                    return "texture coordinate index out of range in " + path;
                hasTexcoords = true;
            }
        }
        // Maps each index triple to its vertex number within this shape. A quad split into corners
        // 0, 1, 2 and 0, 2, 3 gives six indices but four vertices.
        std::map<std::tuple<int, int, int>, unsigned int> vertexOf;
        for (const tinyobj::index_t& corner : source.mesh.indices) {
            const auto key = std::make_tuple(corner.vertex_index, corner.normal_index, corner.texcoord_index);
            auto found = vertexOf.find(key);
            if (found == vertexOf.end()) {
                if (vertexOf.size() >= kMaxShapeVertices)
                    return "shape \"" + source.name + "\" of " + path +
                           " has more than 65,535 vertices, what a mesh's 16-bit indices reach";
                const std::size_t v = static_cast<std::size_t>(corner.vertex_index) * 3;
                shape.positions.insert(shape.positions.end(), {attrib.vertices[v], attrib.vertices[v + 1],
                                                               attrib.vertices[v + 2]});
                if (hasNormals) {
                    // For a corner without a normal this product is meaningless, so it is used
                    // only after the sign check. The texture coordinates below work the same way.
                    const std::size_t n = static_cast<std::size_t>(corner.normal_index) * 3;
                    if (corner.normal_index >= 0)
                        shape.normals.insert(shape.normals.end(),
                                             {attrib.normals[n], attrib.normals[n + 1], attrib.normals[n + 2]});
                    else
                        shape.normals.insert(shape.normals.end(), {0.0f, 0.0f, 0.0f});
                }
                if (hasTexcoords) {
                    const std::size_t t = static_cast<std::size_t>(corner.texcoord_index) * 2;
                    if (corner.texcoord_index >= 0)
                        shape.texcoords.insert(shape.texcoords.end(), {attrib.texcoords[t], attrib.texcoords[t + 1]});
                    else
                        shape.texcoords.insert(shape.texcoords.end(), {0.0f, 0.0f});
                }
                // The map's size before the insertion is the new vertex's number: 0 for the first,
                // then counting up in step with the position array.
                found = vertexOf.emplace(key, static_cast<unsigned int>(vertexOf.size())).first;
            }
            shape.indices.push_back(found->second);
        }
        const std::size_t triangles = shape.indices.size() / 3;
        // Drops indices that do not complete a triangle: 8 indices give 2 triangles and keep 6.
        shape.indices.resize(triangles * 3);
        for (std::size_t f = 0; f < triangles; ++f) {
            // A triangle with no material entry, or with one outside the list, gets -1, so a
            // caller needs to test only for that value before indexing.
            int id = f < source.mesh.material_ids.size() ? source.mesh.material_ids[f] : -1;
            if (id < -1 || id >= static_cast<int>(materials.size())) id = -1;
            shape.materialIds.push_back(id);
        }
        shapes.push_back(std::move(shape));
    }
    return std::string();
}

}  // namespace mosaic
