/*
 * Loads cube maps from image files through TextureCube and judges them by what GL itself reports:
 * texels read back from each face, sampling parameters, bindings and the error flag. The fixture
 * supplies a small scene harness and a file writer. Tests have six face files written, pass their
 * paths to create in face order, then compare the texture with the expected colours. Two
 * parameterised suites extend this, one over pixel layouts that must load and one over single
 * spoilt faces that must give null. The remaining tests cover parameter changes, reloading from
 * the same paths and the end of the texture's life. Cubes belong to the autorelease pool, which is
 * emptied after each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "3d/CubeFaceFixtures.h"
#include "engine/3d/TextureCube.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/renderer/GLStateCache.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace texture_cube_test {

using testing::CubeFaceFiles;
using testing::cubeFaceColours;
using testing::Rgba;
using testing::SceneRenderHarness;

// The texel at (x, y) of one face, read through a frame buffer the face is
// attached to (GL ES has no texture read-back).
Rgba textureCubeTestReadFace(GLuint cube, int face, int x = 0, int y = 0) {
    // The frame buffer bound on entry is saved here and bound again before returning, so a read in
    // the middle of a test does not redirect later drawing.
    GLint oldFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // The six face targets are consecutive GL enums in the order +X, -X, +Y, -Y, +Z, -Z, so face 3
    // selects -Y. The index must stay within 0 to 5.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cube, 0);
    // Stays all zero when the face cannot be attached. The failure is then recorded with
    // ADD_FAILURE, because the fatal gtest macros cannot be used in a function that returns a
    // value.
    Rgba out{0, 0, 0, 0};
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    } else {
        ADD_FAILURE() << "face " << face << " cannot be attached for reading";
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    glDeleteFramebuffers(1, &fbo);
    return out;
}

// The four sampling parameters of a cube map, read with the binding of
// unit 0 put back afterwards so the state cache stays truthful.
std::array<GLint, 4> textureCubeTestParams(GLuint cube) {
    // The cube map binding query answers for the active unit, so that unit is noted first and unit
    // 0 selected before the old binding is read.
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    GLint old = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &old);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    // Filled as min filter, mag filter, wrap S, wrap T, the order in which the tests write both
    // their expected arrays and their TexParams.
    std::array<GLint, 4> p{0, 0, 0, 0};
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, &p[0]);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, &p[1]);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, &p[2]);
    glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, &p[3]);
    // Must come before the active unit is put back, or the old cube would be bound to the wrong
    // unit.
    glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(old));
    glActiveTexture(static_cast<GLenum>(active));
    return p;
}

::testing::AssertionResult textureCubeTestNear(const Rgba& got, const Color4B& want, int tolerance) {
    // Both sides are compared as int, so a difference may go below zero before abs. The tolerance
    // is inclusive and applies per channel: with 8, a 247 against 255 passes and a 246 fails.
    const int w[4] = {want.r, want.g, want.b, want.a};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(int(got[i]) - w[i]) > tolerance)
            return ::testing::AssertionFailure() << "got rgba(" << int(got[0]) << ", " << int(got[1]) << ", "
                                                 << int(got[2]) << ", " << int(got[3]) << "), want rgba(" << w[0] << ", " << w[1] << ", "
                                                 << w[2] << ", " << w[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

// The index in the array is the face index. The result may be null, and callers do not own it: the
// pool holds the reference unless they retain.
TextureCube* textureCubeTestCreate(const std::array<std::string, 6>& p) {
    return TextureCube::create(p[0], p[1], p[2], p[3], p[4], p[5]);
}

class TextureCubeTest : public ::testing::Test {
protected:
    void SetUp() override { MOSAIC_REQUIRE_SCENE_GL(harness); }
    // Runs before the fixture's members are destroyed, so cubes released here delete their GL
    // textures while the harness still exists.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    SceneRenderHarness harness{16, 16};
    CubeFaceFiles files{"texture-cube"};
};

TEST_F(TextureCubeTest, SixRgbaPngsGiveEachFaceItsImageInFaceOrder) {
    const std::array<std::string, 6> paths = files.six("rgba", 8);
    TextureCube* cube = textureCubeTestCreate(paths);
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->getName(), 0u);
    EXPECT_EQ(glIsTexture(cube->getName()), GL_TRUE);
    for (int face = 0; face < 6; ++face) {
        EXPECT_TRUE(textureCubeTestNear(textureCubeTestReadFace(cube->getName(), face), cubeFaceColours()[face], 0))
            << "face " << face;
        // The corner opposite (0, 0) of an 8 by 8 face. Checking both ends shows that the image
        // fills the face and not just its first texels.
        EXPECT_TRUE(textureCubeTestNear(textureCubeTestReadFace(cube->getName(), face, 7, 7),
                                        cubeFaceColours()[face], 0))
            << "far corner of face " << face;
    }
    // These are the sampling parameters a new cube starts with; later tests rely on them to tell
    // an untouched cube from a changed one.
    EXPECT_EQ(textureCubeTestParams(cube->getName()),
              (std::array<GLint, 4>{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}));
    // The paths are kept in face order because reloadTexture takes no arguments and has to find
    // the files again by itself.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cube->getImagePaths()[i], paths[i]);
    // Only the name of the base texture is used.
    EXPECT_EQ(cube->getPixelsWide(), 0);
    EXPECT_EQ(cube->getPixelsHigh(), 0);
    // Building the cube leaves no cube map bound on unit 0.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    // Starts at -1 so that a query which writes nothing cannot pass for "nothing bound".
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    glActiveTexture(static_cast<GLenum>(active));
    EXPECT_EQ(bound, 0);
    // GL holds an error until it is asked for, so this one check covers the calls made earlier in
    // the test, the read-back helpers included.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Faces of other pixel layouts: each must come out with its own colour,
// which a face uploaded with the wrong bytes per pixel or row alignment
// would not.
struct TextureCubeFormatCase {
    const char* name;
    int size;
    // Largest allowed difference per channel: 0 where the file format is lossless, more for JPEG.
    int tolerance;
    // Writes face i (its colour is cubeFaceColours()[i]); returns its path
    // and the colour it should read back as.
    std::string (*write)(CubeFaceFiles&, int i, int size, Color4B* expected);
};

// gtest finds this by argument-dependent lookup and prints the case name on failure; without it
// the struct would be dumped as raw bytes.
void PrintTo(const TextureCubeFormatCase& c, std::ostream* out) { *out << c.name; }

class TextureCubeFormat : public TextureCubeTest, public ::testing::WithParamInterface<TextureCubeFormatCase> {};

TEST_P(TextureCubeFormat, EveryFaceReadsBackItsColour) {
    const TextureCubeFormatCase& c = GetParam();
    std::array<std::string, 6> paths;
    std::array<Color4B, 6> expected;
    for (int i = 0; i < 6; ++i) {
        // The writers are lambdas without captures, as a plain function pointer requires, so the
        // fixture's file writer is handed in as an argument.
        paths[i] = c.write(files, i, c.size, &expected[i]);
        ASSERT_FALSE(paths[i].empty()) << "could not write face " << i;
    }
    ASSERT_TRUE(files.flush());
    // GL's own row alignment, which tightly packed 3-byte rows do not meet.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    TextureCube* cube = textureCubeTestCreate(paths);
    ASSERT_NE(cube, nullptr);
    for (int face = 0; face < 6; ++face) {
        // Row misalignment adds up towards the last row. At size 5 a packed row is 15 bytes, but
        // alignment 4 would step 16, putting row 4 at byte 64 instead of 60, while texel (0, 0)
        // would still look right.
        const int last = c.size - 1;
        EXPECT_TRUE(textureCubeTestNear(textureCubeTestReadFace(cube->getName(), face, 0, 0), expected[face],
                                        c.tolerance))
            << "face " << face;
        EXPECT_TRUE(textureCubeTestNear(textureCubeTestReadFace(cube->getName(), face, last, last), expected[face],
                                        c.tolerance))
            << "last texel of face " << face;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The case name becomes part of the test name, so it must be unique within the suite and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TextureCube, TextureCubeFormat,
    mosaic_params::Values(
        TextureCubeFormatCase{"rgbPng", 8, 0,
                              [](CubeFaceFiles& f, int i, int size, Color4B* want) {
                                  *want = cubeFaceColours()[i];
                                  // The expected colour is set first because the same value is
                                  // then passed on as the colour to write.
                                  return f.solid("rgb" + std::to_string(i) + ".png", size, size, *want, false);
                              }},
        // 5 pixels of 3 bytes: rows that are not 4-byte aligned.
        TextureCubeFormatCase{"oddWidthRgbPng", 5, 0,
                              [](CubeFaceFiles& f, int i, int size, Color4B* want) {
                                  *want = cubeFaceColours()[i];
                                  // With no alpha stored, GL reads alpha back as 255, so the
                                  // comparison depends on the face colours being opaque.
                                  return f.solid("odd" + std::to_string(i) + ".png", size, size, *want, false);
                              }},
        TextureCubeFormatCase{"jpeg", 16, 8,
                              [](CubeFaceFiles& f, int i, int size, Color4B* want) {
                                  *want = cubeFaceColours()[i];
                                  // JPEG is lossy, so even a single-colour image may come back
                                  // slightly off; the tolerance of 8 allows for that.
                                  return f.solid("jpeg" + std::to_string(i) + ".jpg", size, size, *want, false);
                              }},
        TextureCubeFormatCase{"greyPng", 6, 0,
                              [](CubeFaceFiles& f, int i, int size, Color4B* want) {
                                  // Gives 20, 60, 100, 140, 180 and 220: six different values that
                                  // fit a byte, so swapped faces would be noticed.
                                  const int grey = 20 + 40 * i;
                                  *want = Color4B(grey, grey, grey, 255);
                                  return f.greyPng("grey" + std::to_string(i) + ".png", size, size, 0, {grey});
                              }},
        TextureCubeFormatCase{"greyAlphaPng", 6, 0,
                              [](CubeFaceFiles& f, int i, int size, Color4B* want) {
                                  const int grey = 20 + 40 * i;
                                  *want = Color4B(grey, grey, grey, 255);
                                  // Two samples per pixel, grey then alpha. Full alpha makes the
                                  // expected colour the same as for plain grey, while reading one
                                  // byte per pixel would mix grey with 255.
                                  return f.greyPng("ga" + std::to_string(i) + ".png", size, size, 4, {grey, 255});
                              }}),
    [](const ::testing::TestParamInfo<TextureCubeFormatCase>& info) { return std::string(info.param.name); });

// Faces that cannot make a complete cube map: no texture at all.
struct TextureCubeRefusalCase {
    const char* name;
    int face;  // which face is spoilt
    // Returns the path to put in place of the good one, which may be empty or name a file that
    // does not exist.
    std::string (*write)(CubeFaceFiles&);
};

void PrintTo(const TextureCubeRefusalCase& c, std::ostream* out) { *out << c.name; }

class TextureCubeRefusal : public TextureCubeTest, public ::testing::WithParamInterface<TextureCubeRefusalCase> {};

TEST_P(TextureCubeRefusal, GivesNoTexture) {
    const TextureCubeRefusalCase& c = GetParam();
    // Five faces stay good 8 by 8 images, so a null result can only come from the one replaced
    // below.
    std::array<std::string, 6> paths = files.six("good", 8);
    paths[c.face] = c.write(files);
    ASSERT_TRUE(files.flush());
    EXPECT_EQ(textureCubeTestCreate(paths), nullptr);
    // Refusing a face must also leave no GL error behind for later code to trip over.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    TextureCube, TextureCubeRefusal,
    mosaic_params::Values(
        TextureCubeRefusalCase{"missingFirstFace", 0,
                               [](CubeFaceFiles& f) { return f.dir() + "nowhere.png"; }},
        TextureCubeRefusalCase{"missingLastFace", 5,
                               [](CubeFaceFiles& f) { return f.dir() + "nowhere.png"; }},
        TextureCubeRefusalCase{"emptyPath", 2, [](CubeFaceFiles&) { return std::string(); }},
        TextureCubeRefusalCase{"notAnImage", 3,
                               [](CubeFaceFiles& f) { return f.text("junk.png", "this is not a picture"); }},
        TextureCubeRefusalCase{"truncatedPng", 1,
                               [](CubeFaceFiles& f) {
                                   // The length is given because the data contains zero bytes;
                                   // without it the string would end after the 8-byte signature.
                                   // The 16 bytes are signature, chunk length and chunk type, and
                                   // the header data itself is absent.
                                   return f.text("cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
                               }},
        TextureCubeRefusalCase{"nonSquareFace", 4,
                               [](CubeFaceFiles& f) {
                                   // The width equals that of the good faces and only the height
                                   // differs, so comparing widths alone would let this through.
                                   return f.solid("wide.png", 8, 4, Color4B(1, 2, 3, 255));
                               }},
        TextureCubeRefusalCase{"faceOfAnotherSize", 5,
                               [](CubeFaceFiles& f) {
                                   // Square, and so acceptable by itself; it fails only against
                                   // the 8 by 8 size of the other five.
                                   return f.solid("big.png", 16, 16, Color4B(1, 2, 3, 255));
                               }},
        TextureCubeRefusalCase{"sixteenBitFace", 2, [](CubeFaceFiles& f) { return f.tga16("packed.tga", 8, 8); }}),
    [](const ::testing::TestParamInfo<TextureCubeRefusalCase>& info) { return std::string(info.param.name); });

TEST_F(TextureCubeTest, SetTexParametersChangesSamplingOnlyAndUnbinds) {
    TextureCube* cube = textureCubeTestCreate(files.six("params", 4));
    ASSERT_NE(cube, nullptr);
    // All four values differ from the starting ones, so a parameter that was not applied would
    // show.
    cube->setTexParameters(Texture2D::TexParams{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    EXPECT_EQ(textureCubeTestParams(cube->getName()),
              (std::array<GLint, 4>{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT}));
    // Min differs from mag and S from T, so a mix-up within either pair would be caught.
    cube->setTexParameters(Texture2D::TexParams{GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT});
    EXPECT_EQ(textureCubeTestParams(cube->getName()),
              (std::array<GLint, 4>{GL_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT}));
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(textureCubeTestNear(textureCubeTestReadFace(cube->getName(), face), cubeFaceColours()[face], 0));
    glActiveTexture(GL_TEXTURE0);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The state cache believes the cube is still bound on unit 0 while another
// unit is active: the parameters must still land on this cube, not on
// whatever the active unit holds.
TEST_F(TextureCubeTest, SetTexParametersReachesTheCubeWhateverUnitIsActive) {
    TextureCube* cube = textureCubeTestCreate(files.six("mine", 4));
    TextureCube* other = textureCubeTestCreate(files.six("other", 4));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(other, nullptr);
    GL::bindTextureN(0, cube->getName(), GL_TEXTURE_CUBE_MAP);
    // Leaves unit 4 active with the other cube on it, while unit 0 keeps the cube about to be
    // changed.
    GL::bindTextureN(4, other->getName(), GL_TEXTURE_CUBE_MAP);
    cube->setTexParameters(Texture2D::TexParams{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT});
    EXPECT_EQ(textureCubeTestParams(cube->getName()),
              (std::array<GLint, 4>{GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT}));
    // The other cube must still have its starting parameters; a change applied through the active
    // unit would show up here.
    EXPECT_EQ(textureCubeTestParams(other->getName()),
              (std::array<GLint, 4>{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}));
    // Clears unit 4 through the state cache, so that cache and GL agree once the cubes are gone.
    GL::bindTextureN(4, 0, GL_TEXTURE_CUBE_MAP);
}

TEST_F(TextureCubeTest, ReloadRereadsTheSamePathsInFaceOrder) {
    // The loop below rebuilds these file names as prefix, index and ".png", and its ASSERT_EQ
    // proves that it overwrites the very files the cube was loaded from.
    const std::array<std::string, 6> paths = files.six("reload", 4);
    TextureCube* cube = textureCubeTestCreate(paths);
    ASSERT_NE(cube, nullptr);
    const GLuint before = cube->getName();
    // New contents under the same names, in reverse colour order.
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(files.solid("reload" + std::to_string(i) + ".png", 4, 4, cubeFaceColours()[5 - i]), paths[i]);
    ASSERT_TRUE(cube->reloadTexture());
    EXPECT_NE(cube->getName(), 0u);
    // Face i now expects colour 5 - i, so face 0 shows colour 5. No index from 0 to 5 maps to
    // itself, so stale contents on any face would fail.
    for (int face = 0; face < 6; ++face)
        EXPECT_TRUE(
            textureCubeTestNear(textureCubeTestReadFace(cube->getName(), face), cubeFaceColours()[5 - face], 0))
            << "face " << face;
    // After a real context loss the old name died with the context; here it
    // is still alive and is the test's to delete.
    if (before != cube->getName()) GL::deleteTexture(before);
}

TEST_F(TextureCubeTest, FailedReloadKeepsTheWorkingCube) {
    const std::array<std::string, 6> paths = files.six("keep", 4);
    TextureCube* cube = textureCubeTestCreate(paths);
    ASSERT_NE(cube, nullptr);
    const GLuint name = cube->getName();
    // Face 3 lies in the middle, so files before and after it can still be read when the reload
    // fails.
    ASSERT_EQ(std::remove(paths[3].c_str()), 0);
    EXPECT_FALSE(cube->reloadTexture());
    EXPECT_EQ(cube->getName(), name);
    // An unchanged name is not enough: the texture behind it must also still hold its old image,
    // here on the very face whose file is gone.
    EXPECT_TRUE(textureCubeTestNear(textureCubeTestReadFace(name, 3), cubeFaceColours()[3], 0));
}

TEST_F(TextureCubeTest, ReleasingTheCubeDeletesItsGLTexture) {
    TextureCube* cube = textureCubeTestCreate(files.six("gone", 4));
    ASSERT_NE(cube, nullptr);
    // Copied out because the cube must not be touched after the release below.
    const GLuint name = cube->getName();
    // Takes a second reference, so clearing the pool drops the pool's own and leaves this one as
    // the last. The texture must survive the clear and go with the release.
    cube->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(glIsTexture(name), GL_TRUE);
    cube->release();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

}  // namespace texture_cube_test
}  // namespace mosaic
