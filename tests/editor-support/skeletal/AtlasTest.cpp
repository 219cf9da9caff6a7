// The atlas text reader and the atlas-backed attachment loader. Page
// textures come from real images through the texture cache, so these run
// with a headless GL view.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "SkeletalTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace {

using mosaic::skeletal_test::readWhole;
using mosaic::skeletal_test::scratchFolder;
using mosaic::skeletal_test::writeGreyPng;
using mosaic::skeletal_test::writeWhole;

// Gives each test a scratch folder with one real 100 x 100 image, because reading an atlas also
// loads its page textures.
class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<mosaic::testing::SceneRenderHarness>(16, 16);
        MOSAIC_REQUIRE_SCENE_GL(*harness);
        // File names are appended straight to this path, so it has to end in a separator.
        dir = scratchFolder("atlas");
        // A side of 100 pixels makes texture coordinates easy to check: pixel 10 is 0.1.
        ASSERT_TRUE(writeGreyPng(dir + "page.png", 100, 100));
    }
    // Runs after the test body, so the atlases disposed there are gone before the view is.
    void TearDown() override { harness.reset(); }

    // The length is passed along with the text, and dir is where page images are looked up. The
    // caller disposes the result, which is null when the text or an image can't be read.
    spAtlas* parse(const std::string& text) {
        return spAtlas_create(text.c_str(), int(text.size()), dir.c_str(), nullptr);
    }

    std::unique_ptr<mosaic::testing::SceneRenderHarness> harness;
    std::string dir;
};

// The size line agrees with the real image. Cases that leave it out or contradict it write their
// own header.
const char* const pageHeader = "page.png\nsize: 100,100\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";

// A 10 x 20 region at the page origin. The extra text goes between size and orig, the place for
// the optional split and pad lines, and must end in a line break of its own.
std::string region(const std::string& name, const std::string& rotate = "false", const std::string& extra = "") {
    return name + "\n  rotate: " + rotate + "\n  xy: 0, 0\n  size: 10, 20\n" + extra +
           "  orig: 10, 20\n  offset: 1, 2\n  index: -1\n";
}

TEST_F(AtlasTest, ReadsPagesAndRegions) {
    // The leading blank line must be skipped and not taken for a page name.
    spAtlas* atlas = parse(std::string("\n") + pageHeader + region("a") + region("b", "true"));
    ASSERT_NE(atlas, nullptr);
    spAtlasPage* page = atlas->pages;
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->name, "page.png");
    EXPECT_EQ(page->format, SP_ATLAS_RGBA8888);
    EXPECT_EQ(page->minFilter, SP_ATLAS_LINEAR);
    EXPECT_EQ(page->magFilter, SP_ATLAS_LINEAR);
    EXPECT_EQ(page->uWrap, 0);
    EXPECT_NE(page->rendererObject, nullptr);
    EXPECT_EQ(page->width, 100);
    spAtlasRegion* a = spAtlas_findRegion(atlas, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rotate, 0);
    EXPECT_EQ(a->offsetX, 1);
    EXPECT_EQ(a->offsetY, 2);
    EXPECT_EQ(a->index, -1);
    // 10 / 100 and 20 / 100, as the region starts at the origin.
    EXPECT_FLOAT_EQ(a->uMax, 0.1f);
    EXPECT_FLOAT_EQ(a->vMax, 0.2f);
    spAtlasRegion* b = spAtlas_findRegion(atlas, "b");
    ASSERT_NE(b, nullptr);
    // Rotated 10 x 20 at the origin of a 100 x 100 page.
    EXPECT_EQ(b->rotate, 1);
    // A rotated region lies on its side in the page, so width and height swap: 20 / 100 across and
    // 10 / 100 down.
    EXPECT_FLOAT_EQ(b->uMax, 0.2f);
    EXPECT_FLOAT_EQ(b->vMax, 0.1f);
    EXPECT_EQ(spAtlas_findRegion(atlas, "c"), nullptr);
    spAtlas_dispose(atlas);
}

// One row of the table below. The name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores. The check gets an atlas that is not null and must not
// dispose it.
struct AtlasCase {
    const char* name;
    std::string text;
    std::function<void(spAtlas*)> check;
};

// Takes SetUp and the scratch page from AtlasTest and adds only GetParam.
class AtlasTableTest : public AtlasTest, public ::testing::WithParamInterface<AtlasCase> {};

TEST_P(AtlasTableTest, Reads) {
    // Keeps the body from using textures when SetUp was skipped or failed.
    if (HasFatalFailure() || IsSkipped()) return;
    const AtlasCase& c = GetParam();
    spAtlas* atlas = parse(c.text);
    ASSERT_NE(atlas, nullptr);
    // An ASSERT inside the check leaves only the check, so the atlas is still disposed below.
    c.check(atlas);
    spAtlas_dispose(atlas);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AtlasTableTest,
    mosaic_params::Values(
        AtlasCase{"no_size_line",
                  "page.png\nformat: Alpha\nfilter: Nearest,MipMap\nrepeat: x\n" + region("a"),
                  [](spAtlas* atlas) {
                      EXPECT_EQ(atlas->pages->width, 100);  // from the texture
                      EXPECT_EQ(atlas->pages->format, SP_ATLAS_ALPHA);
                      EXPECT_EQ(atlas->pages->minFilter, SP_ATLAS_NEAREST);
                      // "MipMap" begins every MipMap name; the last one wins.
                      EXPECT_EQ(atlas->pages->magFilter, SP_ATLAS_MIPMAP_LINEAR_LINEAR);
                  }},
        AtlasCase{"texture_size_replaces_the_size_line",
                  "page.png\nsize: 512,512\nformat: RGB\nfilter: Linear,Linear\nrepeat: none\n" + region("a"),
                  [](spAtlas* atlas) {
                      // The image is 100 pixels wide, and that wins over the 512 in the text.
                      EXPECT_EQ(atlas->pages->width, 100);
                      // A value matches the names it begins, looked up from the last.
                      EXPECT_EQ(atlas->pages->format, SP_ATLAS_RGBA8888);
                  }},
        AtlasCase{"unknown_format_and_filter", "page.png\nformat: Nope\nfilter: Fast,Linear\nrepeat: none\n",
                  [](spAtlas* atlas) {
                      // An unknown word gives -1 in its own field and does not make the whole
                      // atlas fail.
                      EXPECT_EQ(atlas->pages->format, -1);
                      EXPECT_EQ(atlas->pages->minFilter, -1);
                      // A header with no regions after it is still a valid atlas.
                      EXPECT_EQ(atlas->regions, nullptr);
                  }},
        AtlasCase{"empty_rotate_counts_as_rotated", std::string(pageHeader) + region("a", ""),
                  [](spAtlas* atlas) { EXPECT_EQ(atlas->regions->rotate, 1); }},
        AtlasCase{"splits_without_pads", std::string(pageHeader) + region("a", "false", "  split: 1, 2, 3, 4\n"),
                  [](spAtlas* atlas) {
                      spAtlasRegion* r = atlas->regions;
                      ASSERT_NE(r->splits, nullptr);
                      EXPECT_EQ(r->splits[3], 4);
                      // Without a pad line, the line after split is already orig. The checks below
                      // show that it is read as orig and that the lines after it stay in step.
                      EXPECT_EQ(r->pads, nullptr);
                      EXPECT_EQ(r->originalWidth, 10);
                      EXPECT_EQ(r->originalHeight, 20);
                      EXPECT_EQ(r->offsetY, 2);
                  }},
        AtlasCase{"splits_and_pads",
                  std::string(pageHeader) + region("a", "false", "  split: 1, 2, 3, 4\n  pad: 5, 6, 7, 8\n"),
                  [](spAtlas* atlas) {
                      // With both optional lines present, orig must still be found after them.
                      ASSERT_NE(atlas->regions->pads, nullptr);
                      EXPECT_EQ(atlas->regions->pads[0], 5);
                      EXPECT_EQ(atlas->regions->originalWidth, 10);
                  }},
        AtlasCase{"repeat_xy_takes_its_first_letter",
                  "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: xy\n",
                  [](spAtlas* atlas) {
                      // Only the x is used, so "xy" repeats across and clamps down, just as "x"
                      // alone would.
                      EXPECT_EQ(atlas->pages->uWrap, SP_ATLAS_REPEAT);
                      EXPECT_EQ(atlas->pages->vWrap, SP_ATLAS_CLAMPTOEDGE);
                  }},
        AtlasCase{"repeat_y", "page.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: y\n",
                  [](spAtlas* atlas) {
                      EXPECT_EQ(atlas->pages->uWrap, SP_ATLAS_CLAMPTOEDGE);
                      EXPECT_EQ(atlas->pages->vWrap, SP_ATLAS_REPEAT);
                  }},
        AtlasCase{"two_pages_and_first_region_of_a_name_wins",
                  std::string(pageHeader) + region("twin") + "\n" + pageHeader + region("twin", "true"),
                  [](spAtlas* atlas) {
                      // The blank line between the two blocks ends the first page, so the next
                      // line is read as a page name and not as another region.
                      ASSERT_NE(atlas->pages->next, nullptr);
                      spAtlasRegion* twin = spAtlas_findRegion(atlas, "twin");
                      // Both pages have a "twin", and the search returns the first in file order.
                      // The rotate value tells them apart: 0 on the first page, 1 on the second.
                      EXPECT_EQ(twin, atlas->regions);
                      EXPECT_EQ(twin->rotate, 0);
                      // Regions of all pages share one list, and each points back to its own page.
                      EXPECT_EQ(atlas->regions->next->page, atlas->pages->next);
                  }},
        AtlasCase{"windows_line_ends", "page.png\r\nformat: RGBA8888\r\nfilter: Linear,Linear\r\nrepeat: none\r\n",
                  [](spAtlas* atlas) { EXPECT_STREQ(atlas->pages->name, "page.png"); }}),
    [](const ::testing::TestParamInfo<AtlasCase>& info) { return std::string(info.param.name); });

// Each text breaks the format in one place: a missing line, a missing colon or a wrong number of
// values. The last one lacks only its index line.
TEST_F(AtlasTest, MalformedTextsGiveNull) {
    const std::string cases[] = {
        "page.png\n",                                                              // no format line
        "page.png\nformat RGBA8888\nfilter: Linear,Linear\nrepeat: none\n",       // no colon
        "page.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\n",             // one filter
        std::string(pageHeader) + "a\n  rotate: false\n  xy: 0, 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: 0\n",
        std::string(pageHeader) + "a\n  rotate: false\n  xy: 0, 0\n",             // cut after the position
        std::string(pageHeader) + "a\n  rotate: false\n  xy: 0, 0\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n"};
    for (const std::string& text : cases) {
        spAtlas* atlas = parse(text);
        EXPECT_EQ(atlas, nullptr) << text;
        // Null whenever the expectation holds, so dispose has to accept null. If a text is read
        // after all, this frees its atlas.
        spAtlas_dispose(atlas);
    }
}

// The text itself is well formed in both cases, so only the image can be the cause: first the file
// does not exist, then it exists but can't be decoded.
TEST_F(AtlasTest, APageWhoseImageCannotBeLoadedFailsTheAtlas) {
    const std::string text = "missing.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + region("a");
    EXPECT_EQ(parse(text), nullptr);
    writeWhole(dir + "broken.png", "not a png at all");
    const std::string broken = "broken.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + region("a");
    EXPECT_EQ(parse(broken), nullptr);
}

// Cuts the text at every length from 0 to the whole, so the end falls once inside each kind of
// line, the split values included.
TEST_F(AtlasTest, EveryTruncationFailsOrReadsWithoutCrashing) {
    const std::string text = std::string(pageHeader) + region("a", "false", "  split: 1, 2, 3, 4\n") + region("b");
    int refused = 0;
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        // The buffer goes on past the cut with valid text and has no terminator there, so the
        // reader must stop at the given length.
        spAtlas* atlas = spAtlas_create(text.data(), int(cut), dir.c_str(), nullptr);
        if (!atlas) ++refused;
        spAtlas_dispose(atlas);
    }
    // Which cuts are refused is left open; a cut after a complete region can still be a valid
    // atlas. The check only makes sure that some are refused.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(spAtlas_create(nullptr, 0, dir.c_str(), nullptr), nullptr);
}

TEST_F(AtlasTest, HostileAtlasFiles) {
    // Cut in the middle of a region.
    EXPECT_EQ(spAtlas_createFromFile(mosaic::skeletal_test::fixturePath("hostile/truncated.atlas").c_str(), nullptr),
              nullptr);
    // Sizes past any image are clamped, not overflowed; the page size is the texture's.
    writeWhole(dir + "arm.png", readWhole(dir + "page.png"));
    // Read as text and passed to parse, so that the page image is looked up in the scratch folder
    // and not beside the fixture.
    const std::string huge = readWhole(mosaic::skeletal_test::fixturePath("hostile/huge_size.atlas"));
    spAtlas* atlas = parse(huge);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->pages->width, 100);
    // A size that overflowed could turn the coordinate negative.
    EXPECT_GT(atlas->regions->uMax, 0);
    EXPECT_TRUE(std::isfinite(atlas->regions->vMin));
    spAtlas_dispose(atlas);
    // Binary bytes are no atlas page header.
    const std::string png = readWhole(dir + "page.png");
    // The string keeps its full length, zero bytes included, so the reader is given the whole
    // image file.
    EXPECT_EQ(parse(png), nullptr);
}

// No folder is passed here. The page image is found through the path of the atlas file, next to
// the page.png from SetUp.
TEST_F(AtlasTest, FromFileFindsPagesBesideTheAtlas) {
    writeWhole(dir + "arm.atlas", std::string(pageHeader) + region("a"));
    spAtlas* atlas = spAtlas_createFromFile((dir + "arm.atlas").c_str(), nullptr);
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->pages->rendererObject, nullptr);
    spAtlas_dispose(atlas);
    EXPECT_EQ(spAtlas_createFromFile((dir + "none.atlas").c_str(), nullptr), nullptr);
}

TEST_F(AtlasTest, LoaderBindsRegionsAndReportsWhatItCannotMake) {
    spAtlas* atlas = parse(std::string(pageHeader) + region("a", "true"));
    ASSERT_NE(atlas, nullptr);
    spAtlasAttachmentLoader* loader = spAtlasAttachmentLoader_create(atlas);
    // "quad" names the attachment and "a" is the region to look up. No region is called "quad", so
    // a lookup by the wrong one of the two would fail.
    spAttachment* attachment =
        spAttachmentLoader_newAttachment(&loader->super, nullptr, SP_ATTACHMENT_REGION, "quad", "a");
    ASSERT_NE(attachment, nullptr);
    auto* quad = reinterpret_cast<spRegionAttachment*>(attachment);
    // The quad points at the region, not at the page or its texture; the page is reached through
    // the region.
    EXPECT_EQ(quad->rendererObject, atlas->regions);
    EXPECT_EQ(quad->regionOffsetX, 1);
    EXPECT_EQ(quad->regionOriginalHeight, 20);
    EXPECT_FLOAT_EQ(quad->uvs[SP_VERTEX_X1], 0.2f);  // rotated: corner 1 at (uMax, vMax)
    spAttachment_dispose(attachment);

    attachment = spAttachmentLoader_newAttachment(&loader->super, nullptr, SP_ATTACHMENT_MESH, "m", "a");
    ASSERT_NE(attachment, nullptr);
    // A mesh carries the rotation along as a flag, while the quad above has the turn already
    // worked into its uvs.
    EXPECT_EQ(reinterpret_cast<spMeshAttachment*>(attachment)->regionRotate, 1);
    spAttachment_dispose(attachment);

    EXPECT_EQ(spAttachmentLoader_newAttachment(&loader->super, nullptr, SP_ATTACHMENT_REGION, "q", "zz"), nullptr);
    // The message comes in two parts, a fixed text and the name or number that caused it.
    EXPECT_STREQ(loader->super.error1, "Region not found: ");
    EXPECT_STREQ(loader->super.error2, "zz");
    // Region "a" exists, so the type is the only thing that can fail. 7 is outside the known types
    // and is reported as text.
    EXPECT_EQ(spAttachmentLoader_newAttachment(&loader->super, nullptr, spAttachmentType(7), "q", "a"), nullptr);
    EXPECT_STREQ(loader->super.error1, "Unknown attachment type: ");
    EXPECT_STREQ(loader->super.error2, "7");
    attachment = spAttachmentLoader_newAttachment(&loader->super, nullptr, SP_ATTACHMENT_BOUNDING_BOX, "box", "zz");
    ASSERT_NE(attachment, nullptr);  // needs no region
    // The failed calls before this one left a message, so null here shows that a new call clears
    // it.
    EXPECT_EQ(loader->super.error1, nullptr);
    spAttachment_dispose(attachment);
    // The loader was made from the atlas, so it goes first. The attachments are not its own and
    // were each disposed above.
    spAttachmentLoader_dispose(&loader->super);
    spAtlas_dispose(atlas);
}

}  // namespace
