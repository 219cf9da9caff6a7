/*
 * Feeds damaged, oversized and odd model files to the bundle loader and expects a plain failure,
 * not a crash or a huge allocation. The byte reader is tested first, since the binary format
 * depends on it to report short input. Whole files then come from the model writer, cut at many
 * offsets, or are assembled record by record with false counts. Loading and reading are separate
 * steps: load() may accept a file whose records fail later, when they are requested. The last part
 * reads small stored models and checks their exact content.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/BundleReader.h"
#include "tests/3d/ModelBundleWriter.h"
#include "tests/3d/ModelFixtures.h"

namespace bundle3d_hostile_test {

using namespace mosaic;

// The directory is created on each call, so a caller can write at once. Tests in one process share
// the path, and the process id keeps parallel runs apart.
std::string hostileDir() {
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/bundle3d-hostile-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

// Loads the bytes and runs every request; true when all succeeded.
struct Outcome {
    // These stay false unless the request was made and succeeded, so a failed load reads as
    // failure throughout.
    bool loaded = false;
    bool meshes = false;
    bool materials = false;
    bool skin = false;
    bool lastAnimation = false;
};

// Writes the bytes to a file whose extension selects the binary or JSON reader, then makes each
// kind of request once. The result of loadNodes() is not recorded, because a binary bundle reports
// true even when its nodes could not be read.
Outcome readAll(const std::string& bytes, const char* ext, const std::string& lastAnimation) {
    const std::string path = hostileDir() + "model" + ext;
    model_bundle_writer::writeFile(path, bytes);
    Outcome out;
    Bundle3D* bundle = Bundle3D::createBundle();
    out.loaded = bundle->load(path);
    if (out.loaded) {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        SkinData skin;
        Animation3DData animation;
        out.meshes = bundle->loadMeshDatas(meshes);
        out.materials = bundle->loadMaterials(materials);
        bundle->loadNodes(nodes);
        out.skin = bundle->loadSkinData("", &skin);
        out.lastAnimation = bundle->loadAnimationData(lastAnimation, &animation);
        // Whatever was read must be drawable without reading past a vertex array.
        for (const MeshData* mesh : meshes.meshes) EXPECT_TRUE(Bundle3D::isMeshDataSound(*mesh));
    }
    Bundle3D::destroyBundle(bundle);
    return out;
}

class Bundle3DHostileTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(hostileDir()); }
};

// --- the byte reader ---

TEST(BundleReaderTest, PartialElementIsNotRead) {
    // One whole little-endian uint32 with the value 1, then three bytes that are too few for a
    // second.
    char bytes[7] = {1, 0, 0, 0, 9, 9, 9};
    BundleReader reader;
    reader.init(bytes, sizeof(bytes));
    uint32_t value = 0;
    EXPECT_EQ(reader.read(&value, 4, 1), 1);
    EXPECT_EQ(value, 1u);
    value = 0xABCD;
    // Three bytes left: no whole uint32, nothing usable as a count.
    EXPECT_EQ(reader.read(&value, 4, 1), 0);
    // The failed read also uses up the remainder, so later reads find the end and do not pick up
    // stray bytes.
    EXPECT_TRUE(reader.eof());
    EXPECT_EQ(reader.read(&value, 4, 1), 0);
}

TEST(BundleReaderTest, WholeElementsOfALongerRequest) {
    char bytes[10] = {};
    BundleReader reader;
    reader.init(bytes, sizeof(bytes));
    uint16_t values[8];
    // read() returns whole elements, not bytes: 16 bytes are asked for, 10 are there, and 10 / 2 =
    // 5 are delivered.
    EXPECT_EQ(reader.read(values, 2, 8), 5);
    EXPECT_EQ(reader.tell(), 10);
}

TEST(BundleReaderTest, SeekOriginsAndOutsideTheBuffer) {
    char bytes[8] = {5, 0, 0, 0, 'a', 'b', 'c', 'd'};
    BundleReader reader;
    EXPECT_FALSE(reader.seek(0, 0)) << "no buffer";
    reader.init(bytes, sizeof(bytes));
    // The origins follow fseek: 0 is the start, 1 the current position, 2 the end. Four back from
    // the end of 8 bytes is 4, and one further is 5. Other origins are refused.
    EXPECT_TRUE(reader.seek(-4, 2));
    EXPECT_EQ(reader.tell(), 4);
    EXPECT_TRUE(reader.seek(1, 1));
    EXPECT_EQ(reader.tell(), 5);
    EXPECT_FALSE(reader.seek(0, 3));
    // Seeking before the start is accepted, so a true result does not mean the position is
    // readable. The reads that follow have to catch it.
    EXPECT_TRUE(reader.seek(-100, 1));
    uint8_t b = 0;
    EXPECT_EQ(reader.read(&b, 1, 1), 0) << "a position before the start reads nothing";
    EXPECT_EQ(reader.remaining(), 0);
}

TEST(BundleReaderTest, StringLongerThanTheRestIsEmpty) {
    // A string is a 32-bit length followed by its characters. The length says 5 but 4 bytes
    // remain, so the result is empty and not a shortened text.
    char bytes[8] = {5, 0, 0, 0, 'a', 'b', 'c', 'd'};
    BundleReader reader;
    reader.init(bytes, sizeof(bytes));
    EXPECT_EQ(reader.readString(), "");
    bytes[0] = 4;
    // Calling init() again puts the reader back at the start, so the same buffer can be read with
    // the corrected length.
    reader.init(bytes, sizeof(bytes));
    EXPECT_EQ(reader.readString(), "abcd");
}

// --- whole files ---

TEST_F(Bundle3DHostileTest, EveryTruncationOfABinaryBundleFails) {
    auto model = model_fixtures::skinnedCube();
    for (int minor : {2, 5, 7}) {
        model_bundle_writer::ModelRecords records = model->records;
        // The early layouts only ever read the first animation record.
        if (minor == 2) records.animations.resize(1);
        // An empty name asks for the first animation, which is the only one left in the 0.2 file.
        const std::string last = minor == 2 ? "" : "run";
        const std::string full = model_bundle_writer::writeC3b(records, 0, minor);
        // The complete file has to read to the end. Without this check the loop below would also
        // pass for a file that was wrong from the start.
        ASSERT_TRUE(readAll(full, ".c3b", last).lastAnimation) << minor;
        // Every offset of the newest layout; the older ones share most
        // readers, so every third offset covers their own fields.
        const std::size_t step = minor == 7 ? 1 : 3;
        for (std::size_t cut = 0; cut < full.size(); cut += step) {
            const Outcome out = readAll(full.substr(0, cut), ".c3b", last);
            // The last animation is the file's last record: any cut damages it.
            EXPECT_FALSE(out.loaded && out.lastAnimation) << "version 0." << minor << " cut at " << cut;
        }
    }
}

TEST_F(Bundle3DHostileTest, EveryTruncationOfAJsonBundleFails) {
    auto model = model_fixtures::skinnedCube();
    for (const char* version : {"1.2", "0.7"}) {
        const std::string full = model_bundle_writer::writeC3t(model->records, version);
        ASSERT_TRUE(readAll(full, ".c3t", "run").loaded);
        // Stricter than the binary test: JSON is parsed as a whole, so a text missing its closing
        // brackets must already fail in load().
        for (std::size_t cut = 0; cut < full.size(); cut += 3)
            EXPECT_FALSE(readAll(full.substr(0, cut), ".c3t", "run").loaded) << version << " cut at " << cut;
    }
}

struct BadHeaderCase {
    const char* name;
    // A std::string and not a C string, because the headers contain zero bytes.
    std::string bytes;
};

void PrintTo(const BadHeaderCase& c, std::ostream* os) { *os << c.name; }

class Bundle3DBadHeaderTest : public ::testing::TestWithParam<BadHeaderCase> {
protected:
    void TearDown() override { std::filesystem::remove_all(hostileDir()); }
};

TEST_P(Bundle3DBadHeaderTest, LoadFails) {
    const std::string path = hostileDir() + "bad.c3b";
    model_bundle_writer::writeFile(path, GetParam().bytes);
    Bundle3D* bundle = Bundle3D::createBundle();
    EXPECT_FALSE(bundle->load(path));
    // A failed load leaves the bundle without a path, and requests on it answer false.
    EXPECT_EQ(bundle->getPath(), "");
    MeshDatas meshes;
    EXPECT_FALSE(bundle->loadMeshDatas(meshes));
    Bundle3D::destroyBundle(bundle);
}

// Ten bytes: four of magic, major version 0, minor version 7 and the 32-bit reference count. The
// magic is appended with its length because its last byte is zero and would end a C string. The
// argument must therefore have four readable bytes.
std::string header(const char* magic, uint32_t refs) {
    model_bundle_writer::ByteWriter w;
    w.bytes.append(magic, 4);
    w.u8(0);
    w.u8(7);
    w.u32(refs);
    return w.bytes;
}

// The short count keeps 8 of the 10 header bytes, which leaves two of the four that make up the
// count. The empty id comes from twelve zero bytes, which read as an id of length 0 followed by a
// zero type and offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bundle3DBadHeaderTest,
    mosaic_params::Values(BadHeaderCase{"Empty", ""}, BadHeaderCase{"WrongMagic", header("C3T\0", 0)},
                      BadHeaderCase{"NoVersion", std::string("C3B\0", 4)},
                      BadHeaderCase{"ShortReferenceCount", header("C3B\0", 0).substr(0, 8)},
                      // 0xFFFFFFFF references in a few bytes: refused before any table is made.
                      BadHeaderCase{"HugeReferenceCount", header("C3B\0", 0xFFFFFFFFu) + std::string(64, 'x')},
                      BadHeaderCase{"EmptyReferenceId", header("C3B\0", 1) + std::string(12, '\0')}));

TEST_F(Bundle3DHostileTest, NoReferencesLoadsButOnlyNodesAnswer) {
    const std::string path = hostileDir() + "empty.c3b";
    std::string bytes = header("C3B\0", 0);
    // Byte 5 is the minor version, after four bytes of magic and the major version, which turns
    // the file into version 0.5.
    bytes[5] = 5;
    model_bundle_writer::writeFile(path, bytes);
    Bundle3D* bundle = Bundle3D::createBundle();
    ASSERT_TRUE(bundle->load(path));
    EXPECT_EQ(bundle->getVersion(), "0.5");
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    SkinData skin;
    Animation3DData animation;
    EXPECT_FALSE(bundle->loadMeshDatas(meshes));
    EXPECT_FALSE(bundle->loadMaterials(materials));
    EXPECT_FALSE(bundle->loadSkinData("", &skin));
    EXPECT_FALSE(bundle->loadAnimationData("", &animation));
    // A file without node records counts as having no nodes, so this answers true with empty lists
    // while the other requests report failure.
    EXPECT_TRUE(bundle->loadNodes(nodes));
    EXPECT_TRUE(nodes.nodes.empty());
    EXPECT_TRUE(nodes.skeleton.empty());
    Bundle3D::destroyBundle(bundle);
}

// One entry of the reference table together with the bytes it points to. Nothing checks that the
// type fits the body, so a test can build any mismatch it needs.
struct HandRecord {
    std::string id;
    uint32_t type;
    std::string body;
};

// A ".c3b" file of the given minor version (major 0) with records built by hand.
std::string bundleOf(int minor, const std::vector<HandRecord>& records) {
    // The bodies start after the 10-byte header and the whole table. An entry takes 4 bytes of id
    // length, the id, 4 bytes of type and 4 of offset. With the single record "meshes" that is 10
    // + 4 + 6 + 8 = 28.
    std::size_t offset = 4 + 2 + 4;
    for (const HandRecord& r : records) offset += 4 + r.id.size() + 8;
    model_bundle_writer::ByteWriter file;
    file.bytes = header("C3B\0", static_cast<uint32_t>(records.size()));
    file.bytes[5] = static_cast<char>(minor);
    for (const HandRecord& r : records) {
        file.str(r.id);
        file.u32(r.type);
        // Each offset is the end of the body before it, so the bodies must be appended below in
        // the same order as the table entries.
        file.u32(static_cast<uint32_t>(offset));
        offset += r.body.size();
    }
    for (const HandRecord& r : records) file.bytes += r.body;
    return file.bytes;
}

// One ".c3b" 0.7 file with a single mesh record built by hand.
std::string meshFile(const std::function<void(model_bundle_writer::ByteWriter&)>& body) {
    model_bundle_writer::ByteWriter record;
    body(record);
    return bundleOf(7, {{"meshes", 34, record.bytes}});
}

// The counts written into the record and the data that follows are separate arguments, so a record
// can claim more than it holds. Just one attribute and one part are written whatever partCount
// says.
void meshRecord(model_bundle_writer::ByteWriter& w, uint32_t components, uint32_t floats, uint32_t floatsWritten,
                uint32_t partCount, uint32_t indexCount, std::vector<uint16_t> indices) {
    w.u32(1);  // one mesh
    w.u32(1);  // one attribute
    w.u32(components);
    w.str("GL_FLOAT");
    w.str("VERTEX_ATTRIB_POSITION");
    w.u32(floats);
    for (uint32_t i = 0; i < floatsWritten; ++i) w.f32(float(i));
    w.u32(partCount);
    w.str("part");
    w.u32(indexCount);
    // Low byte first, as the format stores 16-bit numbers.
    for (uint16_t i : indices) w.u8(i & 0xFF), w.u8(i >> 8);
    for (int i = 0; i < 6; ++i) w.f32(0);
}

// Arguments for meshRecord() with the expected outcome. floats is the count the file claims and
// floatsWritten the number that really follows; indexCount and indices are related in the same
// way.
struct BadMeshCase {
    const char* name;
    uint32_t components;
    uint32_t floats;
    uint32_t floatsWritten;
    uint32_t partCount;
    uint32_t indexCount;
    std::vector<uint16_t> indices;
    bool loads;
};

void PrintTo(const BadMeshCase& c, std::ostream* os) { *os << c.name; }

class Bundle3DBadMeshTest : public ::testing::TestWithParam<BadMeshCase> {
protected:
    void TearDown() override { std::filesystem::remove_all(hostileDir()); }
};

TEST_P(Bundle3DBadMeshTest, MeshesLoadOnlyWhenSound) {
    const BadMeshCase& c = GetParam();
    const std::string bytes = meshFile([&c](model_bundle_writer::ByteWriter& w) {
        meshRecord(w, c.components, c.floats, c.floatsWritten, c.partCount, c.indexCount, c.indices);
    });
    const Outcome out = readAll(bytes, ".c3b", "");
    // The header and table are intact in all these files, so load() must succeed and a refusal has
    // to come from reading the mesh.
    ASSERT_TRUE(out.loaded);
    EXPECT_EQ(out.meshes, c.loads);
}

// Nine floats at three per vertex make three vertices, so the valid indices are 0 to 2. Ten floats
// leave one over and are refused. Eight floats at two per vertex divide evenly, but two components
// are too few for a position.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bundle3DBadMeshTest,
    mosaic_params::Values(
        BadMeshCase{"Sound", 3, 9, 9, 1, 3, {0, 1, 2}, true},
        // Three vertices: index 3 would read past the array.
        BadMeshCase{"IndexPastTheVertices", 3, 9, 9, 1, 3, {0, 1, 3}, false},
        BadMeshCase{"StrideZero", 0, 9, 9, 1, 3, {0, 0, 0}, false},
        BadMeshCase{"PartialVertex", 3, 10, 10, 1, 3, {0, 1, 2}, false},
        BadMeshCase{"StrideBelowAPosition", 2, 8, 8, 1, 3, {0, 1, 2}, false},
        BadMeshCase{"HugeComponentCount", 0xFFFFFFFFu, 9, 9, 1, 3, {0, 1, 2}, false},
        BadMeshCase{"HugeVertexCount", 3, 0xFFFFFFFFu, 9, 1, 3, {0, 1, 2}, false},
        BadMeshCase{"HugePartCount", 3, 9, 9, 0xFFFFFFFFu, 3, {0, 1, 2}, false},
        BadMeshCase{"HugeIndexCount", 3, 9, 9, 1, 0xFFFFFFFFu, {0, 1, 2}, false}));

TEST_F(Bundle3DHostileTest, HugeCountsInOtherRecordsFail) {
    // Skin with 0xFFFFFFFF bones, animation with 0xFFFFFFFF tracks, nodes with
    // 0xFFFFFFFF roots: each request fails at once instead of allocating.
    model_bundle_writer::ByteWriter skin;
    skin.str("skin");
    skin.mat(Mat4::IDENTITY);
    skin.u32(0xFFFFFFFFu);
    model_bundle_writer::ByteWriter animation;
    animation.str("a");
    animation.f32(1);
    animation.u32(0xFFFFFFFFu);
    model_bundle_writer::ByteWriter nodes;
    nodes.u32(0xFFFFFFFFu);
    const std::string bytes = bundleOf(7, {{"skin", 36, skin.bytes}, {"aanimation", 3, animation.bytes},
                                            {"node", 2, nodes.bytes}});
    const std::string path = hostileDir() + "counts.c3b";
    model_bundle_writer::writeFile(path, bytes);
    Bundle3D* bundle = Bundle3D::createBundle();
    // load() accepts the file because the reference table is sound. The counts are met when the
    // records are requested.
    ASSERT_TRUE(bundle->load(path));
    SkinData skinData;
    Animation3DData animationData;
    NodeDatas nodeDatas;
    EXPECT_FALSE(bundle->loadSkinData("", &skinData));
    EXPECT_FALSE(bundle->loadAnimationData("a", &animationData));
    // Nodes differ from the skin and animation: the unreadable record gives true and an empty
    // list, so a caller has to look at the list.
    EXPECT_TRUE(bundle->loadNodes(nodeDatas));
    EXPECT_TRUE(nodeDatas.nodes.empty());
    Bundle3D::destroyBundle(bundle);
}

TEST_F(Bundle3DHostileTest, SkinCutBeforeItsLinkCountFails) {
    model_bundle_writer::ByteWriter skin;
    skin.str("skin");
    skin.mat(Mat4::IDENTITY);
    skin.u32(1);
    skin.str("root");
    skin.mat(Mat4::IDENTITY);
    // The bone list is followed by the root bone and its matrix. The link count should come next,
    // but the record ends here.
    skin.str("root");
    skin.mat(Mat4::IDENTITY);
    // Without the count the reader cannot tell a skin with no links from one that was cut off, so
    // it must refuse.
    EXPECT_FALSE(readAll(bundleOf(7, {{"skin", 36, skin.bytes}}), ".c3b", "").skin);
    // With the count present (no links) the same skin reads.
    skin.u32(0);
    EXPECT_TRUE(readAll(bundleOf(7, {{"skin", 36, skin.bytes}}), ".c3b", "").skin);
}

TEST_F(Bundle3DHostileTest, BoneNamedOnlyAsAParentGetsTheIdentity) {
    // root (skin bone) has the link "root" -> parent "hips"; "hips" never
    // gets a link of its own.
    model_bundle_writer::ByteWriter skin;
    skin.str("skin");
    skin.mat(Mat4::IDENTITY);
    skin.u32(1);
    skin.str("root");
    skin.mat(Mat4::IDENTITY);
    skin.str("root");
    skin.mat(model_fixtures::translation(1, 0, 0));
    // One link: "arm" below "hips", moved 4 along y.
    skin.u32(1);
    skin.str("arm");
    skin.str("hips");
    skin.mat(model_fixtures::translation(0, 4, 0));
    // Version 0.2: the nodes come from the skin.
    const std::string bytes = bundleOf(2, {{"skin", 36, skin.bytes}});
    const std::string path = hostileDir() + "parent.c3b";
    model_bundle_writer::writeFile(path, bytes);
    Bundle3D* bundle = Bundle3D::createBundle();
    ASSERT_TRUE(bundle->load(path));
    SkinData data;
    ASSERT_TRUE(bundle->loadSkinData("", &data));
    EXPECT_EQ(data.nodeBones, (std::vector<std::string>{"arm", "hips"}));
    // Names and poses are parallel lists, so a bone without a matrix of its own still needs an
    // entry. Otherwise later poses would belong to the wrong bones.
    ASSERT_EQ(data.nodeBonePoses.size(), data.nodeBones.size());
    EXPECT_FLOAT_EQ(data.nodeBonePoses[0].m[13], 4.0f);
    // "hips" is known just as a parent and gets the identity, whose y translation is 0. The 4
    // belongs to "arm".
    EXPECT_FLOAT_EQ(data.nodeBonePoses[1].m[13], 0.0f);
    NodeDatas nodes;
    EXPECT_TRUE(bundle->loadNodes(nodes));
    ASSERT_EQ(nodes.skeleton.size(), 1u);
    EXPECT_EQ(nodes.skeleton[0]->id, "root");
    Bundle3D::destroyBundle(bundle);
}

TEST_F(Bundle3DHostileTest, DeeplyNestedNodesFailWithoutExhaustingTheStack) {
    model_bundle_writer::ByteWriter nodes;
    // One root, then 20000 nodes that each announce a single child. A reader that recursed without
    // a limit would use one stack frame or more per level.
    nodes.u32(1);
    for (int i = 0; i < 20000; ++i) {
        nodes.str("n");
        nodes.u8(0);
        nodes.mat(Mat4::IDENTITY);
        nodes.u32(0);
        nodes.u32(1);
    }
    const std::string bytes = bundleOf(7, {{"nodes", 2, nodes.bytes}});
    const std::string path = hostileDir() + "deep.c3b";
    model_bundle_writer::writeFile(path, bytes);
    Bundle3D* bundle = Bundle3D::createBundle();
    ASSERT_TRUE(bundle->load(path));
    NodeDatas data;
    // As with the oversized count, a binary bundle answers true and shows the failure through the
    // empty list.
    EXPECT_TRUE(bundle->loadNodes(data));
    EXPECT_TRUE(data.nodes.empty());
    Bundle3D::destroyBundle(bundle);

    std::string json = "{\"version\":\"0.7\",\"nodes\":[";
    // Unlike the binary record, this text is closed properly, so it is valid JSON and depth is its
    // one peculiarity.
    for (int i = 0; i < 20000; ++i) json += "{\"id\":\"n\",\"transform\":[],\"children\":[";
    for (int i = 0; i < 20000; ++i) json += "]}";
    json += "]}";
    const std::string jsonPath = hostileDir() + "deep.c3t";
    model_bundle_writer::writeFile(jsonPath, json);
    bundle = Bundle3D::createBundle();
    // Parsing must cope with the depth as well. The refusal comes afterwards from loadNodes(),
    // which answers false for JSON.
    ASSERT_TRUE(bundle->load(jsonPath));
    EXPECT_FALSE(bundle->loadNodes(data));
    EXPECT_TRUE(data.nodes.empty());
    Bundle3D::destroyBundle(bundle);
}

TEST(Bundle3DExtensionTest, ExtensionSelectsTheForm) {
    const std::string dir = hostileDir();
    auto model = model_fixtures::staticTwoMaterials();
    const std::string bytes = model_bundle_writer::writeC3b(model->records, 0, 7);
    for (const char* name : {"upper.C3B", "plain.c3b"}) model_bundle_writer::writeFile(dir + name, bytes);
    // The same valid bytes under another extension: the refusal below can come from the name
    // alone.
    model_bundle_writer::writeFile(dir + "other.c3bx", bytes);
    Bundle3D* bundle = Bundle3D::createBundle();
    // One bundle is loaded repeatedly, so a new load() has to work after an earlier success. The
    // case of the extension does not matter, but it must match to the end.
    EXPECT_TRUE(bundle->load(dir + "upper.C3B"));
    EXPECT_TRUE(bundle->load(dir + "plain.c3b"));
    EXPECT_FALSE(bundle->load(dir + "other.c3bx"));
    EXPECT_FALSE(bundle->load(""));
    EXPECT_FALSE(bundle->load(dir + "missing.c3b"));
    Bundle3D::destroyBundle(bundle);
    // There is no fixture in this test, so it removes its own directory.
    std::filesystem::remove_all(dir);
}

}  // namespace bundle3d_hostile_test

namespace bundle3d_seed_fixture_test {

using namespace mosaic;

class Bundle3DSeedFixtureTest : public ::testing::TestWithParam<const char*> {};

// The committed seed models are what the fuzz harnesses start from: each
// must read as the one-triangle model it is.
TEST_P(Bundle3DSeedFixtureTest, SeedReadsAsOneTriangle) {
    // These files belong to the source fixtures and are only read, so nothing is cleaned up
    // afterwards.
    const std::string path = std::string(MOSAIC_FIXTURES_DIR) + "/3d/models/" + GetParam();
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    if (std::string(GetParam()).find(".obj") != std::string::npos) {
        // The OBJ form needs no bundle object: a static call fills the three lists at once. Skins
        // and animations are not part of it, so this branch ends early.
        ASSERT_TRUE(Bundle3D::loadObj(meshes, materials, nodes, path));
        // The quad is triangulated: two triangles.
        ASSERT_EQ(meshes.meshes.size(), 1u);
        EXPECT_EQ(meshes.meshes[0]->partIndices.at(0).size(), 6u);
        // The texture name comes back with the directory of the model in front of it, not as a
        // bare file name.
        EXPECT_EQ(materials.materials.at(0).textures.at(0).fileName, std::string(MOSAIC_FIXTURES_DIR) + "/3d/models/red.png");
        return;
    }
    Bundle3D* bundle = Bundle3D::createBundle();
    ASSERT_TRUE(bundle->load(path));
    ASSERT_TRUE(bundle->loadMeshDatas(meshes));
    ASSERT_EQ(meshes.meshes.size(), 1u);
    // Both bundle forms go through the checks from here on, so the binary and the JSON file must
    // describe exactly the same model.
    EXPECT_EQ(meshes.meshes[0]->partIndices.at(0), (MeshData::IndexArray{0, 1, 2}));
    EXPECT_EQ(meshes.meshes[0]->partBoxes.at(0).max, Vec3(1, 1, 0));
    ASSERT_TRUE(bundle->loadMaterials(materials));
    EXPECT_EQ(materials.materials.at(0).textures.at(0).wrapS, static_cast<GLenum>(GL_REPEAT));
    ASSERT_TRUE(bundle->loadNodes(nodes));
    ASSERT_EQ(nodes.nodes.size(), 1u);
    EXPECT_EQ(nodes.nodes[0]->parts.at(0)->bones, (std::vector<std::string>{"n"}));
    SkinData skin;
    ASSERT_TRUE(bundle->loadSkinData("", &skin));
    EXPECT_EQ(skin.nodeBones, (std::vector<std::string>{"leaf"}));
    Animation3DData animation;
    ASSERT_TRUE(bundle->loadAnimationData("a", &animation));
    // operator[] creates an empty list for an unknown bone, so a missing track shows as size 0.
    // The size has to be asserted before the second key is read.
    ASSERT_EQ(animation.translationKeys["n"].size(), 2u);
    EXPECT_EQ(animation.translationKeys["n"][1].value, Vec3(1, 2, 3));
    EXPECT_EQ(animation.rotationKeys["n"].size(), 1u);
    Bundle3D::destroyBundle(bundle);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Bundle3DSeedFixtureTest, mosaic_params::Values("triangle.c3b", "triangle.c3t", "quad.obj"));

}  // namespace bundle3d_seed_fixture_test
