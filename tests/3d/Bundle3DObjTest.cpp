/*
 * Writes OBJ, material and JSON model text to scratch folders and checks what Bundle3D makes of
 * it. The loadObj tests follow shapes into meshes and nodes, faces into parts grouped by material,
 * and materials into numbered ids. The getTrianglesList tests compare its flat list of corners
 * with corners worked out separately from the same text or by hand. Limits are tested as well:
 * short paths, missing files, bad indices and shapes too large for 16-bit indices.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/3d/Bundle3D.h"

namespace bundle3d_obj_test {

using namespace mosaic;

// Two shapes: "first" uses materials 1 and 0 and has a face without
// material before any usemtl; "second" uses material 0 only, without normals.
const char* const kTwoShapes = R"(mtllib two.mtl
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 -3
v 2 0 -3
v 2 5 -3
vt 0 0
vt 1 0
vt 1 1
vn 0 0 1
o first
f 1/1/1 2/2/1 3/3/1
usemtl blue
f 1/1/1 3/3/1 4/1/1
usemtl red
f 2/2/1 3/3/1 4/3/1
o second
usemtl red
f 5 6 7
)";

// Ids follow the order in this text, so red is 0 and blue is 1, although the first shape uses blue
// before red.
const char* const kMaterials = R"(newmtl red
Kd 1 0 0
map_Kd red.png
newmtl blue
Kd 0 0 1
)";

class Bundle3DObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/obj-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the full path for handing to the loader. The temporary stream closes the file before
    // the return, so its content is complete by then.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir + name) << text;
        return dir + name;
    }
    std::string dir;
};

TEST_F(Bundle3DObjTest, ShapesPartsAndMaterials) {
    // The OBJ text names its material file without a folder, so both files must sit in the same
    // directory before loadObj runs.
    write("two.mtl", kMaterials);
    const std::string path = write("two.obj", kTwoShapes);
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, path));

    ASSERT_EQ(materials.materials.size(), 2u);
    EXPECT_EQ(materials.materials[0].id, "0");
    EXPECT_EQ(materials.materials[0].textures[0].fileName, dir + "red.png");
    // The material text sets no wrap mode; clamp to edge is what the loader fills in.
    EXPECT_EQ(materials.materials[0].textures[0].wrapS, static_cast<GLenum>(GL_CLAMP_TO_EDGE));
    // No diffuse map: an empty name, no folder prefix.
    EXPECT_EQ(materials.materials[1].textures[0].fileName, "");

    ASSERT_EQ(meshes.meshes.size(), 2u);
    ASSERT_EQ(nodes.nodes.size(), 2u);
    EXPECT_TRUE(nodes.skeleton.empty());
    EXPECT_EQ(nodes.nodes[0]->id, "first");
    EXPECT_EQ(nodes.nodes[1]->id, "second");

    const MeshData& first = *meshes.meshes[0];
    ASSERT_EQ(first.attributes.size(), 3u);
    EXPECT_EQ(first.attributes[1].attributeSlot, 6);
    EXPECT_EQ(first.attributes[2].attributeSlot, 2);
    // Position, normal and texture coordinate take 3 + 3 + 2 floats, and 8 floats of 4 bytes give
    // 32.
    EXPECT_EQ(first.getPerVertexSize(), 32);
    // Groups in ascending material id: -1 first, then red (0), then blue (1).
    EXPECT_EQ(first.partIds, (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_EQ(nodes.nodes[0]->parts.size(), 3u);
    // Faces without a material get an empty material id, not "-1".
    EXPECT_EQ(nodes.nodes[0]->parts[0]->materialId, "");
    EXPECT_EQ(nodes.nodes[0]->parts[1]->materialId, "0");
    EXPECT_EQ(nodes.nodes[0]->parts[2]->materialId, "1");
    // Part ids and material ids are numbered separately: the blue group is part "2" but material
    // "1".
    EXPECT_EQ(nodes.nodes[0]->parts[2]->meshPartId, "2");
    for (const auto& part : first.partIndices) EXPECT_EQ(part.size(), 3u);
    EXPECT_TRUE(Bundle3D::isMeshDataSound(first));

    // The counter goes on across shapes; positions only: a 12-byte stride.
    const MeshData& second = *meshes.meshes[1];
    EXPECT_EQ(second.partIds, (std::vector<std::string>{"3"}));
    EXPECT_EQ(nodes.nodes[1]->parts[0]->materialId, "0");
    EXPECT_EQ(second.getPerVertexSize(), 12);
    ASSERT_EQ(second.partBoxes.size(), 1u);
    // OBJ indices count through the whole file, so "f 5 6 7" means the last three positions. The
    // box covers just those; including the first shape's vertices would raise the maximum z to 0.
    EXPECT_EQ(second.partBoxes[0].min, Vec3(0, 0, -3));
    EXPECT_EQ(second.partBoxes[0].max, Vec3(2, 5, -3));
}

// The corners of every face, computed from the text alone.
std::vector<Vec3> cornersOf(const std::string& text) {
    // Deliberately simple parser to compare against: it expects triangles, positive indices and
    // each position listed before the faces that use it.
    std::vector<Vec3> positions;
    std::vector<Vec3> corners;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // The whole tag is compared, so vt and vn lines are not taken for positions.
        if (tag == "v") {
            Vec3 v;
            words >> v.x >> v.y >> v.z;
            positions.push_back(v);
        } else if (tag == "f") {
            // std::stoi stops at the first slash, so "2/2/1" gives 2, and subtracting 1 turns the
            // one-based OBJ index into a vector index.
            std::string corner;
            while (words >> corner) corners.push_back(positions[std::stoi(corner) - 1]);
        }
    }
    return corners;
}

// The text has four triangles, so both lists should hold 12 points. The order differs: the first
// shape lists blue before red, while the loader puts material 0 before material 1.
TEST_F(Bundle3DObjTest, TrianglesListHoldsEveryCorner) {
    write("two.mtl", kMaterials);
    const std::string path = write("two.obj", kTwoShapes);
    std::vector<Vec3> expected = cornersOf(kTwoShapes);
    std::vector<Vec3> actual = Bundle3D::getTrianglesList(path);
    ASSERT_EQ(actual.size(), expected.size());
    // Grouping by material reorders faces within a shape: compare as sets of
    // triangles.
    auto key = [](const std::vector<Vec3>& points, std::size_t t) {
        // The corners stay in their order within the key, so a triangle with reversed winding
        // counts as different.
        std::ostringstream os;
        for (std::size_t k = 0; k < 3; ++k) os << points[t * 3 + k].x << ',' << points[t * 3 + k].y << ',' << points[t * 3 + k].z << ';';
        return os.str();
    };
    // A multiset keeps duplicates, so a triangle returned twice cannot hide one that is missing.
    std::multiset<std::string> a;
    std::multiset<std::string> b;
    // One bound serves both lists because their sizes were asserted equal above.
    for (std::size_t t = 0; t < actual.size() / 3; ++t) a.insert(key(actual, t)), b.insert(key(expected, t));
    EXPECT_EQ(a, b);
}

TEST_F(Bundle3DObjTest, ShortPathsAndMissingFilesGiveNoTriangles) {
    // The path is nothing but the four-character extension, which yields an empty list.
    EXPECT_TRUE(Bundle3D::getTrianglesList(".obj").empty());
    EXPECT_TRUE(Bundle3D::getTrianglesList(dir + "missing.obj").empty());
    // A five-character name is read: run from the scratch folder.
    write("a.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is changed so the path can be just
    // "a.obj", and it is restored before the check so that later tests see the old one.
    std::filesystem::current_path(dir);
    const std::size_t count = Bundle3D::getTrianglesList("a.obj").size();
    std::filesystem::current_path(before);
    EXPECT_EQ(count, 3u);
}

// The file has two positions and a face that asks for the ninth. Loading must fail without leaving
// a mesh in the output.
TEST_F(Bundle3DObjTest, ObjWithIndicesPastItsVerticesFails) {
    const std::string path = write("bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n");
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    EXPECT_FALSE(Bundle3D::loadObj(meshes, materials, nodes, path));
    EXPECT_TRUE(meshes.meshes.empty());
}

TEST_F(Bundle3DObjTest, ShapeAboveSixteenBitIndicesFails) {
    // 65537 distinct vertices in one shape would wrap the 16-bit indices.
    std::string text;
    // 21846 triangles use 65538 vertices, while a 16-bit index ends at 65535.
    const int triangles = 21846;
    // Each vertex gets its own x value, so merging equal vertices cannot bring the count below the
    // limit.
    for (int i = 0; i < triangles * 3; ++i) text += "v " + std::to_string(i) + " 0 0\n";
    for (int t = 0; t < triangles; ++t)
        text += "f " + std::to_string(t * 3 + 1) + " " + std::to_string(t * 3 + 2) + " " + std::to_string(t * 3 + 3) + "\n";
    const std::string path = write("big.obj", text);
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    EXPECT_FALSE(Bundle3D::loadObj(meshes, materials, nodes, path));
    EXPECT_TRUE(meshes.meshes.empty());
    // One triangle fewer fits.
    const std::size_t cut = text.rfind("f ");
    // Cutting at the last "f " removes the final face but keeps its three positions in the file.
    // The remaining 21845 triangles use 65535 vertices, with indices 0 to 65534.
    const std::string smaller = write("smaller.obj", text.substr(0, cut));
    EXPECT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, smaller));
    ASSERT_EQ(meshes.meshes.size(), 1u);
    // Exactly 65535 vertices of three floats are expected, so the three positions no face uses
    // must not be stored.
    EXPECT_EQ(meshes.meshes[0]->vertices.size(), std::size_t(65535) * 3);
}

TEST(Bundle3DTrianglesTest, BinaryModelPartsGiveTheirCorners) {
    // Parts of 3 and 6 indices: 9 points.
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/tri-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    std::string json = R"({"version":"0.7","meshes":[{"attributes":[{"size":3,"type":"GL_FLOAT","attribute":"VERTEX_ATTRIB_POSITION"}],
      "vertices":[0,0,0, 1,0,0, 0,1,0, 0,0,1],
      "parts":[{"id":"a","indices":[0,1,2]},{"id":"b","indices":[0,2,3,3,2,1]}]}]})";
    std::ofstream(dir + "m.c3t") << json;
    // The same call accepts a JSON model, here with four vertices shared by two parts.
    const std::vector<Vec3> points = Bundle3D::getTrianglesList(dir + "m.c3t");
    ASSERT_EQ(points.size(), 9u);
    // Part a fills points 0 to 2 and part b points 3 to 8. Point 4 is b's second index, 2, giving
    // (0,1,0); point 5 is vertex 3, and point 8 is vertex 1.
    EXPECT_EQ(points[4], Vec3(0, 1, 0));
    EXPECT_EQ(points[5], Vec3(0, 0, 1));
    EXPECT_EQ(points[8], Vec3(1, 0, 0));
    std::filesystem::remove_all(dir);
}

}  // namespace bundle3d_obj_test
