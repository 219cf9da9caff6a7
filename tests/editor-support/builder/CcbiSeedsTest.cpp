// The documents that seed the reader's fuzz harness (tests/fixtures/builder)
// are this writer's output and read back as node trees. With the variable
// MOSAIC_WRITE_BUILDER_SEEDS set, the case writes them instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BuilderTestSupport.h"

namespace mosaic {
namespace ccbi_seeds_test {

using ccbi_test::CcbiWriter;
using ccbi_test::Document;
using ccbi_test::NodeRecord;
namespace value = ccbi_test::value;

// The order matters: SeedsReadAsNodeTrees takes the self-embedding document from the back of this
// list, so a new seed goes in before it. Each record is copied into its parent when children is
// assigned, so a node must be filled in completely before that line.
std::vector<std::pair<std::string, Document>> seedDocuments() {
    std::vector<std::pair<std::string, Document>> seeds;

    // Static properties only: no sequences, and jsControlled stays false, so no node writes a
    // controller name.
    Document tree;
    tree.root.className = "CCLayer";
    tree.root.properties = {{0, "position", value::position(10, 20, 1)},
                            {1, "contentSize", value::size(50, 50, 1)},
                            {4, "scale", value::scale(1.5f, 1.5f, 1)},
                            {9, "isTouchEnabled", value::boolean(true)}};
    NodeRecord color;
    color.className = "CCLayerColor";
    // Opacity goes out as one raw byte, 128 as 0x80. The blend function has no helper in the value
    // namespace, so its two unsigned numbers are written by a lambda of its own.
    color.properties = {{13, "color", value::color(10, 20, 30)}, {12, "opacity", value::byte(128)},
                        {16, "blendFunc", [](CcbiWriter& w) { w.u(1); w.u(771); }}};
    NodeRecord label;
    label.className = "CCLabelTTF";
    label.properties = {{18, "string", value::text("Tessaro")}, {19, "fontName", value::text("DejaVu Sans")},
                        {26, "fontSize", value::scaledFloat(24, 1)}, {20, "horizontalAlignment", value::integer(1)},
                        {1, "dimensions", value::size(200, 40, 0)}};
    NodeRecord particles;
    particles.className = "CCParticleSystemQuad";
    // The start colour is eight floats, and 0.5 has a one-byte form, so the loop adds eight bytes
    // in all.
    particles.properties = {{20, "emitterMode", value::integer(0)}, {8, "life", value::pair(1, 0.5f)},
                            {14, "startColor", [](CcbiWriter& w) { for (int i = 0; i < 8; ++i) w.flt(0.5f); }},
                            {6, "totalParticles", value::integer(50)}, {11, "texture", value::text("")}};
    NodeRecord button;
    button.className = "CCControlButton";
    button.properties = {{24, "title|1", value::text("Play")}, {25, "ccControl", value::controlCallback("onPlay", 2, 32)},
                         {15, "flip", [](CcbiWriter& w) { w.boolean(true); w.boolean(false); }}};
    NodeRecord scroll;
    scroll.className = "CCScrollView";
    scroll.properties = {{1, "contentSize", value::size(100, 100, 0)}, {9, "bounces", value::boolean(false)},
                         {20, "direction", value::integer(1)}};
    tree.root.children = {color, label, particles, button, scroll};
    seeds.emplace_back("tree.ccbi", tree);

    Document timeline;
    // This makes every node write a controller name, the sprite its default one as well as the
    // root's "Main".
    timeline.jsControlled = true;
    timeline.root.controllerName = "Main";
    // The second sequence has id 1 and also chains to id 1, that is, to itself, while the first
    // chains on to it.
    timeline.sequences = {{2.0f, "intro", 0, 1, {{0.5f, "onHit", 2}, {1.0f, "onDone", 1}}, {{0.25f, "hit.wav"}}},
                          {1.0f, "idle", 1, 1, {}, {}}};
    timeline.autoPlayId = 0;
    NodeRecord sprite;
    sprite.className = "CCSprite";
    // Any member type but 0 makes the writer put the member name in; with 0 the name would be
    // dropped.
    sprite.memberType = 1;
    sprite.memberName = "hero";
    sprite.properties = {{10, "displayFrame", value::frame("", "")}, {5, "rotation", value::number(10)}};
    // Tracks for both sequence ids, 0 and 1. Of the easings used here only the 2 of the first
    // position key lies in 2 to 7, so its 1.5 is written; the options of easings 0, 1, 9 and 13
    // are left out of the file.
    sprite.sequences = {
        {0,
         {{"position", 0, {{0.0f, 2, 1.5f, value::pair(0, 0)}, {1.0f, 9, 0.0f, value::pair(100, 50)}}},
          {"rotation", 5, {{0.0f, 0, 0.0f, value::number(350)}, {1.0f, 1, 0.0f, value::number(10)}}},
          {"visible", 9, {{0.5f, 1, 0.0f, value::boolean(false)}}},
          {"color", 13, {{0.0f, 1, 0.0f, value::color(255, 0, 0)}, {2.0f, 13, 0.0f, value::color(0, 0, 255)}}},
          {"displayFrame", 10, {{1.0f, 1, 0.0f, value::frame("sheet.plist", "a.png")}}}}},
        {1, {{"scale", 4, {{0.0f, 1, 0.0f, value::pair(2, 2)}}}}}};
    timeline.root.children = {sprite};
    seeds.emplace_back("timeline.ccbi", timeline);

    Document embedding;
    NodeRecord placeholder;
    placeholder.className = "CCBFile";
    placeholder.properties = {{23, "ccbFile", value::text("doc.ccb")}};
    // Extra properties are counted apart from the regular ones but follow them directly in the
    // file.
    placeholder.extraProperties = {{27, "skew", value::pair(1, 2)}};
    embedding.root.children = {placeholder};
    embedding.root.extraProperties = {{27, "skew", value::pair(0, 0)}};
    seeds.emplace_back("embeds-itself.ccbi", embedding);
    return seeds;
}

using SeedsTest = ccbi_test::BuilderTest;

// Interning order and the defaults of the record structs are part of the bytes, so changing either
// in CcbiWriter.h changes these documents too.
TEST_F(SeedsTest, CommittedSeedsAreTheWritersDocuments) {
    ccbi_test::expectCommittedDocuments(std::string(MOSAIC_FIXTURES_DIR) + "/builder/", seedDocuments());
}

// The folder must be without doc.ccbi during the loop and have it afterwards: the same last seed
// is expected to read in the first state and to be refused in the second.
TEST_F(SeedsTest, SeedsReadAsNodeTrees) {
    const std::string scratch = ccbi_test::scratchFolder("seeds");
    for (const auto& seed : seedDocuments()) {
        SCOPED_TRACE(seed.first);
        builder::CCBReader* reader = newReader();
        reader->setCCBRootPath(scratch.c_str());
        std::string logged;
        Node* root = readLogged(reader, seed.second.bytes(), logged);
        // No doc.ccbi lies beside them yet: the self-embedding seed keeps an
        // empty placeholder and reads.
        EXPECT_NE(root, nullptr) << logged;
    }
    // As the fuzz harness has it: the document is doc.ccbi in the root path.
    const std::string bytes = seedDocuments().back().second.bytes();
    ccbi_test::writeFile(scratch + "doc.ccbi", bytes);
    builder::CCBReader* reader = newReader();
    reader->setCCBRootPath(scratch.c_str());
    ::testing::internal::CaptureStdout();
    // A check that does not return on failure, so the capture begun above is always ended by the
    // next line.
    EXPECT_EQ(reader->readNodeGraphFromFile((scratch + "doc.ccbi").c_str()), nullptr);
    const std::string logged = ::testing::internal::GetCapturedStdout();
    // A null root could have other causes; the message shows that the self-embedding was the one.
    EXPECT_NE(logged.find("embeds itself"), std::string::npos) << logged;
}

}  // namespace ccbi_seeds_test
}  // namespace mosaic
