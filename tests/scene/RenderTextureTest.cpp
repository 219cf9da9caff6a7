/*
 * Checks how a RenderTexture sizes itself, what drawing leaves in its pixels and what its saves
 * put on disk, using a 64 x 64 headless GL harness. Many cases share one painted scene: a painter
 * node refills the texture on each visit with a red square over blue, and the texture's own sprite
 * then shows it on screen. Expected colours follow from that picture and are read from the screen,
 * from newImage, or from a written PNG decoded by python3. A save takes effect in a later harness
 * step, so a test steps before it looks at the file or callback. The fixture redirects the shared
 * writable path and later restores it.
 */
#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"
#include <GLES2/gl2ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scene/SpriteTestSupport.h"
#include "support/SceneRenderHarness.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace render_texture_test {

using testing::Rgba;
using testing::SceneRenderHarness;

// The channels are only 0 or 255, so the tests can compare pixels exactly, with no tolerance.
const Rgba kRtRed{255, 0, 0, 255};
const Rgba kRtBlue{0, 0, 255, 255};
const Rgba kRtBlack{0, 0, 0, 255};

// Draws the sprite into the render texture on every visit, over a blue clear.
class RenderTexturePainter : public Node {
public:
    static RenderTexturePainter* create(RenderTexture* target, Node* content) {
        auto* painter = new RenderTexturePainter();
        // The target is not retained, so it must live as long as the painter is visited;
        // paintedScene puts both in the same scene.
        painter->_target = target;
        painter->_content = content;
        // The content is never added as a child, so this reference is the painter's own hold on
        // it, given back in the destructor.
        content->retain();
        painter->autorelease();
        return painter;
    }
    ~RenderTexturePainter() override { safeRelease(_content); }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        (void)parentTransform;
        (void)parentFlags;
        _target->beginWithClear(0.0f, 0.0f, 1.0f, 1.0f);
        // The identity transform makes the content's position a position in the texture, wherever
        // the painter or its parents stand in the scene.
        _content->visit(renderer, Mat4::IDENTITY, Node::FLAG_TRANSFORM_DIRTY);
        _target->end();
    }

private:
    RenderTexture* _target = nullptr;
    Node* _content = nullptr;
};

// The pixels of a PNG file as python3 (zlib and struct only) decodes them.
struct RenderTexturePng {
    int width = 0;
    int height = 0;
    // PNG colour type: 2 is RGB and 6 is RGBA; -1 means no header has been read.
    int colourType = -1;
    // One entry for each requested point, in the order asked, with three or four channel values.
    std::vector<std::vector<int>> probes;
};

// Walks the chunks (12 bytes of length, type and checksum around each body), joins and inflates
// the IDAT data, then undoes the row filters, because filtered bytes are differences and not
// colours. Prints width, height and colour type, then one line for each probe. It expects 8-bit
// RGB or RGBA: another colour type raises a KeyError, and so a non-zero exit.
const char* const kRenderTexturePngReader = R"PY(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
if data[:8] != b'\x89PNG\r\n\x1a\n':
    print('notpng'); sys.exit(0)
pos, idat = 8, b''
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    pos += 12 + length
    if kind == b'IHDR':
        w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
raw = zlib.decompress(idat)
bpp = {2: 3, 6: 4}[ctype]
stride = w * bpp
rows, prev, i = [], bytearray(stride), 0
for y in range(h):
    f = raw[i]
    line = bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
    rows.append(line)
    prev = line
print(w, h, ctype)
for arg in sys.argv[2:]:
    x, y = map(int, arg.split(','))
    print(' '.join(str(v) for v in rows[y][x * bpp:(x + 1) * bpp]))
)PY";

// Probes are (x, y) with y counted from the top row of the file.
bool renderTextureReadPng(const std::string& dir, const std::string& path,
                          const std::vector<std::pair<int, int>>& probes, RenderTexturePng* out) {
    const std::string script = dir + "read_png.py";
    {
        // The inner block closes the stream, so the script is flushed to disk before python opens
        // it.
        std::ofstream file(script);
        file << kRenderTexturePngReader;
    }
    std::string command = test_python::shell() + " '" + script + "' '" + path + "'";
    // Probes {6, 3} and {20, 20} add " 6,3 20,20" to the command.
    for (const auto& p : probes) command += " " + std::to_string(p.first) + "," + std::to_string(p.second);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    // A missing file or a decoding error makes python exit non-zero. A file without the PNG
    // signature exits with 0 after printing "notpng", which then fails to parse as a width below.
    if (pclose(pipe) != 0) return false;
    std::istringstream in(text);
    if (!(in >> out->width >> out->height >> out->colourType)) return false;
    const int channels = out->colourType == 6 ? 4 : 3;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        std::vector<int> px(static_cast<std::size_t>(channels));
        for (int& v : px) in >> v;
        out->probes.push_back(px);
    }
    // A stream stays failed after its first bad extraction, so this one check covers the values of
    // all the probes.
    return static_cast<bool>(in);
}

// Any successful stat counts, so a directory is reported as existing too.
bool renderTextureFileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<unsigned char> renderTextureFileHead(const std::string& path, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes(count, 0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // Cut to what was really read: a file that cannot be opened gives an empty vector and a short
    // one gives fewer than `count` bytes, so callers check the size before indexing.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<SceneRenderHarness>(64, 64);
        if (!harness->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised names contain slashes, which would ask for nested directories.
        // "Flip/RenderTextureReadBack" becomes "Flip_RenderTextureReadBack", a single path
        // component.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id and test name keep runs in parallel apart. The trailing slash matters,
        // since tests form paths as dir + "shot.png".
        dir = std::string(MOSAIC_TEST_TMP_DIR) + "/render-texture-" + std::to_string(getpid()) + "-" + name + "/";
        // mkdir makes one level at a time, so the parent comes first. The results are ignored
        // because either directory may already exist.
        mkdir(MOSAIC_TEST_TMP_DIR, 0755);
        mkdir(dir.c_str(), 0755);
        savedWritablePath = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(dir);
    }

    void TearDown() override {
        // Restores the path only under the condition in which SetUp saved one; otherwise
        // savedWritablePath is still empty.
        if (harness && harness->ok()) FileUtils::getInstance()->setWritablePath(savedWritablePath);
        harness.reset();
    }

    // 8 x 8 red sprite covering x 4..11, y 24..31 of a 32 x 32 texture.
    Sprite* redSquare() {
        Texture2D* texture = testing::spriteTestSolidTexture("rt-red-8", 8, 8, testing::kSpriteRed);
        Sprite* sprite = Sprite::createWithTexture(texture);
        // This is the sprite's centre: 8 - 4 = 4 and 28 - 4 = 24 give the lower corner. The square
        // lies off centre, so a picture turned upside down would show it at y 0..7 and fail the
        // tests.
        sprite->setPosition(8.0f, 28.0f);
        return sprite;
    }

    // A 32 x 32 render texture shown centred at (32, 32) (screen 16..47),
    // painted every frame with the red square over blue.
    RenderTexture* paintedScene() {
        RenderTexture* rt = RenderTexture::create(32, 32);
        if (!rt) return nullptr;
        rt->setPosition(32.0f, 32.0f);
        Scene* scene = Scene::create();
        // Order -1 sorts the painter before the render texture, so the texture is filled before it
        // is shown in the same frame.
        scene->addChild(RenderTexturePainter::create(rt, redSquare()), -1);
        scene->addChild(rt);
        harness->run(scene);
        // The caller gets a borrowed pointer, valid while the scene holds the node, and must not
        // release it.
        return rt;
    }

    std::unique_ptr<SceneRenderHarness> harness;
    std::string dir;
    std::string savedWritablePath;
};

// ---------------------------------------------------------------- sizes

TEST_F(RenderTextureTest, SizesFollowThePointsAndTheScale) {
    RenderTexture* rt = RenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    Sprite* sprite = rt->getSprite();
    ASSERT_NE(sprite, nullptr);
    Texture2D* texture = sprite->getTexture();
    EXPECT_EQ(texture->getPixelsWide(), 100);  // this GPU draws into any size
    EXPECT_EQ(texture->getPixelsHigh(), 50);
    EXPECT_EQ(rt->getContentSizeInPixels(), Size(100, 50));
    EXPECT_EQ(rt->getFullViewport(), Rect(0, 0, 100, 50));
    EXPECT_EQ(sprite->getContentSize(), Size(100, 50));
    EXPECT_EQ(sprite->getParent(), rt) << "the sprite is the node's child";
    // GL keeps the rendered rows bottom first, so the sprite is flipped to show the picture
    // upright.
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(rt->getPixelFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_NE(rt->getFrameBufferName(), 0u);
    // create makes a depth buffer only when given a depth format, as the refusal test below does.
    EXPECT_EQ(rt->getDepthRenderBufferName(), 0u);
    EXPECT_FALSE(rt->isAutoDraw());
    EXPECT_EQ(rt->getClearFlags(), 0u);

    harness->director()->setContentScaleFactor(2.0f);
    RenderTexture* retina = RenderTexture::create(100, 50);
    // Set back before the ASSERT, which would return from the test and leave the director at scale
    // 2. The pixel sizes below are also read at scale 1, so they must be those fixed at creation:
    // 100 x 2 = 200 and 50 x 2 = 100.
    harness->director()->setContentScaleFactor(1.0f);
    ASSERT_NE(retina, nullptr);
    EXPECT_EQ(retina->getSprite()->getTexture()->getPixelsWide(), 200);
    EXPECT_EQ(retina->getSprite()->getTexture()->getPixelsHigh(), 100);
    EXPECT_EQ(retina->getContentSizeInPixels(), Size(200, 100));
    EXPECT_EQ(retina->getFullViewport(), Rect(0, 0, 200, 100));
    EXPECT_EQ(retina->getSprite()->getContentSize(), Size(100, 50)) << "shown as 100 x 50 points";
}

struct RenderTextureSizeCase {
    int w, h;
    // True when the GPU takes textures of any size, so that no rounding is needed.
    bool npot;
    Size texture;
};

// textureSizeFor is static and works on plain numbers, so these cases need no GL harness.
class RenderTextureSizes : public ::testing::TestWithParam<RenderTextureSizeCase> {};

TEST_P(RenderTextureSizes, PowerOfTwoOnlyWhereTheGpuNeedsIt) {
    const RenderTextureSizeCase& c = GetParam();
    EXPECT_EQ(RenderTexture::textureSizeFor(c.w, c.h, c.npot), c.texture);
}

// Without npot each side is rounded up on its own: 200 x 100 becomes 256 x 128, and 64 x 257 keeps
// its 64 but grows to 512 the other way. A side of 1 is already a power of two.
INSTANTIATE_TEST_SUITE_P(Cases, RenderTextureSizes,
                         mosaic_params::Values(RenderTextureSizeCase{200, 100, false, Size(256, 128)},
                                           RenderTextureSizeCase{200, 100, true, Size(200, 100)},
                                           RenderTextureSizeCase{1, 1, false, Size(1, 1)},
                                           RenderTextureSizeCase{64, 257, false, Size(64, 512)},
                                           RenderTextureSizeCase{3, 5, true, Size(3, 5)}));

TEST_F(RenderTextureTest, UnusableSizesAndIncompleteFrameBuffersAreRefused) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    // A colour format on the depth attachment leaves the frame buffer incomplete.
    EXPECT_EQ(RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, GL_RGBA4), nullptr);
    // Starts at -1 so that a query that writes nothing cannot pass for frame buffer 0.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "the previous frame buffer is bound again";
    // GL can hold several error flags, so they are read until none is left; errors from the
    // refused creation then cannot be blamed on the next one.
    while (glGetError() != GL_NO_ERROR) {
    }

    RenderTexture* withDepth = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(withDepth, nullptr);
    EXPECT_NE(withDepth->getDepthRenderBufferName(), 0u);
}

// ---------------------------------------------------------------- drawing

TEST_F(RenderTextureTest, DrawsWhatIsVisitedBetweenBeginAndEndAndShowsItUpright) {
    RenderTexture* rt = paintedScene();
    ASSERT_NE(rt, nullptr);
    // Texture (4..11, 24..31) lands on screen at (20..27, 40..47).
    EXPECT_EQ(harness->pixel(20, 40), kRtRed);
    EXPECT_EQ(harness->pixel(27, 47), kRtRed);
    EXPECT_EQ(harness->pixel(28, 44), kRtBlue);
    EXPECT_EQ(harness->pixel(24, 36), kRtBlue);
    EXPECT_EQ(harness->pixel(40, 20), kRtBlue);
    EXPECT_EQ(harness->pixel(16, 16), kRtBlue);
    EXPECT_EQ(harness->pixel(47, 47), kRtBlue);
    // Columns 15 and 48 lie just outside the sprite's 16..47, so they keep the screen's own black.
    EXPECT_EQ(harness->pixel(15, 32), kRtBlack);
    EXPECT_EQ(harness->pixel(48, 32), kRtBlack);
    EXPECT_EQ(harness->pixel(8, 28), kRtBlack) << "the square itself is not drawn on screen";
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "the screen's frame buffer is bound again after the frame";
}

class RenderTextureReadBack : public RenderTextureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RenderTextureReadBack, RowOrderFollowsTheFlipFlag) {
    const bool flip = GetParam();
    RenderTexture* rt = paintedScene();
    ASSERT_NE(rt, nullptr);
    // The caller owns the returned image, hence the release at the end.
    Image* image = rt->newImage(flip);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 32);
    ASSERT_EQ(image->getHeight(), 32);
    ASSERT_NE(image->getData(), nullptr);
    auto at = [image](int x, int row) {
        // Rows are packed with four bytes a pixel: column 6 of row 28 starts at (28 * 32 + 6) * 4
        // = 3608.
        const unsigned char* p = image->getData() + (static_cast<std::size_t>(row) * 32 + static_cast<std::size_t>(x)) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Texture y 24..31 from the bottom is rows 0..7 from the top.
    const int redRow = flip ? 3 : 28;
    const int blueRow = flip ? 28 : 3;
    EXPECT_EQ(at(6, redRow), kRtRed);
    EXPECT_EQ(at(6, blueRow), kRtBlue);
    EXPECT_EQ(at(20, redRow), kRtBlue);
    image->release();
}

INSTANTIATE_TEST_SUITE_P(Flip, RenderTextureReadBack, mosaic_params::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "topDown" : "asRead");
                         });

TEST_F(RenderTextureTest, AutoDrawRendersTheOtherChildrenIntoTheTextureOnly) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    rt->setAutoDraw(true);
    // The clear flags start at 0, as the size test shows, so the colour below would not be used
    // without this.
    rt->setClearFlags(GL_COLOR_BUFFER_BIT);
    rt->setClearColor(Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    rt->addChild(redSquare());  // at the node's origin, so world and texture agree
    Scene* scene = Scene::create();
    scene->addChild(rt);
    harness->run(scene);

    Image* image = rt->newImage(false);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->getData(), nullptr);
    auto at = [image](int x, int y) {
        const unsigned char* p = image->getData() + (static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Unflipped rows match texture y, so (6, 26) is inside the square at (4..11, 24..31).
    EXPECT_EQ(at(6, 26), kRtRed);
    EXPECT_EQ(at(20, 10), kRtBlue) << "cleared with the stored colour";
    image->release();
    // The node's sprite is centred on the origin (screen -16..15): the
    // square at (4..11, 24..31) shows nowhere on screen.
    EXPECT_EQ(harness->pixel(8, 28), kRtBlack);
    // Screen (8, 8) is texture (24, 24), right of the square, and shows that the sprite itself is
    // on screen.
    EXPECT_EQ(harness->pixel(8, 8), kRtBlue);
}

TEST_F(RenderTextureTest, ClearFillsTheTextureWithTheColour) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    // The node is never added to the scene, so the test needs its own reference to keep it alive
    // across the frames.
    rt->retain();
    Scene* scene = Scene::create();
    harness->run(scene, 1);
    rt->clear(0.0f, 1.0f, 0.0f, 1.0f);
    // Gives the renderer a frame in which to carry out the clear before the pixels are read.
    harness->step(1);
    Image* image = rt->newImage(true);
    ASSERT_NE(image->getData(), nullptr);
    for (int i = 0; i < 64; ++i) {
        const unsigned char* p = image->getData() + i * 4;
        ASSERT_EQ((Rgba{p[0], p[1], p[2], p[3]}), (Rgba{0, 255, 0, 255})) << "pixel " << i;
    }
    image->release();
    rt->release();
}

// The texture belongs to the frame buffer: replacing (and dropping) the
// sprite that shows it must not leave the node reading a freed texture.
TEST_F(RenderTextureTest, ReadBackSurvivesReplacingTheSprite) {
    RenderTexture* rt = paintedScene();
    ASSERT_NE(rt, nullptr);
    Sprite* original = rt->getSprite();
    rt->setSprite(Sprite::create());
    rt->removeChild(original, true);
    // Drops pending autoreleased references, so a texture held only by the old sprite would really
    // be freed before the next frame draws and reads it.
    PoolManager::getInstance()->getCurrentPool()->clear();
    harness->step(1);
    Image* image = rt->newImage(true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 32);
    ASSERT_NE(image->getData(), nullptr);
    const unsigned char* p = image->getData() + (3 * 32 + 6) * 4;
    EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), kRtRed);
    image->release();
}

// ---------------------------------------------------------------- saving

struct RenderTextureSaveCase {
    const char* name;
    const char* file;
    bool isRGBA;
    // Whether the file is expected to be a PNG; it chooses which checks run, and colourType is not
    // looked at for the others.
    bool png;
    int colourType;  // of the PNG written
};

// GoogleTest finds this by its name and prints the case name in failures instead of raw bytes.
void PrintTo(const RenderTextureSaveCase& c, std::ostream* out) { *out << c.name; }

class RenderTextureSave : public RenderTextureTest, public ::testing::WithParamInterface<RenderTextureSaveCase> {};

TEST_P(RenderTextureSave, WritesTheFileWhenTheFrameRendersAndCallsBack) {
    const RenderTextureSaveCase& c = GetParam();
    RenderTexture* rt = paintedScene();
    ASSERT_NE(rt, nullptr);
    std::vector<std::string> called;
    ASSERT_TRUE(rt->saveToFile(c.file, c.isRGBA,
                               [&called, rt](RenderTexture* node, const std::string& path) {
                                   EXPECT_EQ(node, rt);
                                   called.push_back(path);
                               }));
    const std::string path = dir + c.file;
    EXPECT_TRUE(called.empty()) << "nothing is written before the frame renders";
    harness->step(1);
    ASSERT_EQ(called, std::vector<std::string>{path}) << "the name keeps its letter case";
    EXPECT_TRUE(rt->getLastSaveSucceeded());

    if (!c.png) {
        const std::vector<unsigned char> head = renderTextureFileHead(path, 3);
        ASSERT_EQ(head.size(), 3u);
        // FF D8 is the marker that opens a JPEG stream.
        EXPECT_EQ(head[0], 0xFF);
        EXPECT_EQ(head[1], 0xD8) << "a JPEG file";
        return;
    }
    RenderTexturePng png;
    // Row 3 from the top is texture y 28, so (6, 3) is in the red square; column 20 is past its
    // last column, 11, so (20, 20) is blue.
    ASSERT_TRUE(renderTextureReadPng(dir, path, {{6, 3}, {20, 20}}, &png));
    EXPECT_EQ(png.width, 32);
    EXPECT_EQ(png.height, 32);
    EXPECT_EQ(png.colourType, c.colourType);
    const std::vector<int> red = c.colourType == 6 ? std::vector<int>{255, 0, 0, 255} : std::vector<int>{255, 0, 0};
    const std::vector<int> blue = c.colourType == 6 ? std::vector<int>{0, 0, 255, 255} : std::vector<int>{0, 0, 255};
    EXPECT_EQ(png.probes[0], red) << "top rows first, as a person sees it";
    EXPECT_EQ(png.probes[1], blue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderTextureSave,
    mosaic_params::Values(RenderTextureSaveCase{"pngWithAlpha", "Shot.PNG", true, true, 6},
                      RenderTextureSaveCase{"pngWithoutAlpha", "shot.png", false, true, 2},
                      // Not ".png": JPEG, and so without alpha even when asked for it.
                      RenderTextureSaveCase{"jpegName", "photo.jpeg", true, false, 0},
                      RenderTextureSaveCase{"jpgName", "photo.jpg", false, false, 0}),
    [](const ::testing::TestParamInfo<RenderTextureSaveCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTextureTest, FailedWriteIsReportedAndDoesNotCallBack) {
    RenderTexture* rt = paintedScene();
    ASSERT_NE(rt, nullptr);
    int calls = 0;
    // The call still returns true, because the write is only tried when the frame renders. The
    // failure then shows in getLastSaveSucceeded and in the callback that never runs.
    ASSERT_TRUE(rt->saveToFile("missing-dir/shot.png", true, [&calls](RenderTexture*, const std::string&) { ++calls; }));
    harness->step(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(rt->getLastSaveSucceeded());
    EXPECT_FALSE(renderTextureFileExists(dir + "missing-dir/shot.png"));

    EXPECT_FALSE(rt->saveToFile("", true, nullptr)) << "no name, nothing to save";
}

TEST_F(RenderTextureTest, TwoSavesInOneFrameBothUseTheSecondCall) {
    RenderTexture* rt = paintedScene();
    ASSERT_NE(rt, nullptr);
    std::vector<std::string> called;
    auto record = [&called](RenderTexture*, const std::string& path) { called.push_back(path); };
    // A separate list for the first callback, so the test can tell which of the two ran.
    std::vector<std::string> ignored;
    ASSERT_TRUE(rt->saveToFile("first.png", true, [&ignored](RenderTexture*, const std::string& p) {
        ignored.push_back(p);
    }));
    ASSERT_TRUE(rt->saveToFile("second.png", true, record));
    harness->step(1);
    EXPECT_TRUE(ignored.empty());
    // Both saves run in the step, but each uses the name and callback of the later call:
    // second.png is reported twice and first.png is never made.
    EXPECT_EQ(called, (std::vector<std::string>{dir + "second.png", dir + "second.png"}));
    EXPECT_FALSE(renderTextureFileExists(dir + "first.png"));
    EXPECT_TRUE(renderTextureFileExists(dir + "second.png"));
}

}  // namespace render_texture_test
}  // namespace mosaic
