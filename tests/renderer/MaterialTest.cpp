/*
 * Checks how a material text file turns into techniques and passes, and how the result behaves
 * when bound, hashed or cloned. Most tests write a material to a folder of their own process, load
 * it through the fixture and inspect the objects, the driver's uniforms and texture parameters, or
 * the recorded GL calls. The fixture creates the GL context before the shared render state and
 * drops it after the caches, because the objects in them own GL names. Tests that read GL directly
 * also bypass the state cache and have to invalidate it.
 */
#include "engine/renderer/Material.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Mat4.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Pass.h"
#include "engine/renderer/Technique.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/GLCallRecorder.h"
#include "support/HeadlessGLContext.h"
#include "support/PythonTool.h"

namespace mosaic {
namespace material_test {

using testing::GLCallRecorder;

// Each uniform contributes to an output. A linker may drop unused uniforms, and
// glGetUniformLocation would then return -1 for them.
const char* const kMaterialTestVertex = R"(
attribute vec4 a_position;
uniform vec4 u_tint;
uniform float u_scale;
uniform mat4 u_matrix;
uniform vec4 u_auto;
varying vec4 v_color;
void main() {
    v_color = u_tint + u_auto;
    gl_Position = u_matrix * a_position * u_scale;
}
)";

// The sampler is read in main for the same reason: it has to survive linking to get a texture
// unit. The precision line is needed on GL ES, where fragment shaders have no default float
// precision.
const char* const kMaterialTestFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
uniform sampler2D u_sampler;
void main() {
    gl_FragColor = v_color * texture2D(u_sampler, vec2(0.5, 0.5));
}
)";

// One folder per process: CTest runs the tests of this file side by side,
// and each rewrites the same shader and image files in SetUp.
std::string materialTestDir() {
    // The path ends in a slash, so callers append a bare file name.
    std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/material-" + std::to_string(getpid()) + "/";
    // Runs on every call; with -p an existing folder is no error. The quotes keep a path with
    // spaces in one piece.
    std::system(("mkdir -p '" + dir + "'").c_str());
    return dir;
}

// Writes the text under the given name, replacing a file already there, and returns its full path.
std::string materialTestWrite(const std::string& name, const std::string& text) {
    const std::string path = materialTestDir() + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anyone opens the path.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A 4x4 opaque white PNG made by the stdlib (zlib + struct).
std::string materialTestPng() {
    const std::string path = materialTestDir() + "white4.png";
    // Each row is a filter byte 0 followed by 16 bytes of 0xff, which is four RGBA pixels of 8
    // bits per channel. Four rows make 68 bytes before compression. The CRC of a chunk covers its
    // type and data but not its length field.
    const std::string script =
        "import zlib,struct,sys\n"
        "def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)\n"
        "raw=b''.join(b'\\x00'+b'\\xff'*16 for _ in range(4))\n"
        "png=b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',4,4,8,6,0,0,0))"
        "+chunk(b'IDAT',zlib.compress(raw))+chunk(b'IEND',b'')\n"
        "open(sys.argv[1],'wb').write(png)\n";
    const std::string scriptPath = materialTestWrite("png.py", script);
    // The script takes the output path as its first argument. The same path is returned and later
    // serves as the key for finding the texture in the cache.
    std::system((test_python::shell() + " '" + scriptPath + "' '" + path + "'").c_str());
    return path;
}

// Owns the context and the two shader files that the material texts refer to. A failed context
// does not stop SetUp; tests that need GL check _gl->ok() themselves, and the others run without
// it.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Texture sizes are checked against the driver's limits.
        _gl = std::make_unique<testing::HeadlessGLContext>();
        // The limits can only be read from a working context.
        if (_gl->ok()) Configuration::getInstance()->gatherGPUInfo();
        RenderState::initialize();
        GL::invalidateStateCache();
        _vsh = materialTestWrite("m.vsh", kMaterialTestVertex);
        _fsh = materialTestWrite("m.fsh", kMaterialTestFragment);
    }
    void TearDown() override {
        // Clean-up runs from users to what they use: pooled objects such as materials first, then
        // textures, program states and programs. The context goes last, because deleting GL
        // objects needs it to be current.
        PoolManager::getInstance()->getCurrentPool()->clear();
        if (TextureCache* cache = Director::getInstance()->getTextureCache()) cache->removeAllTextures();
        // Program states refer to programs, so their cache is emptied before the program cache.
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        GL::invalidateStateCache();
        RenderState::finalize();
        _gl.reset();
    }

    // Builds the shader block of a pass. The extra lines land inside the braces after the two
    // paths, so they can hold uniforms or a sampler; they must end with a newline, or the closing
    // brace would join the last of them.
    std::string shaderBlock(const std::string& extra = "") const {
        return "            shader {\n"
               "                vertexShader = " + _vsh + "\n"
               "                fragmentShader = " + _fsh + "\n" + extra +
               "            }\n";
    }

    // Writes the text to a file first, so that the tests go through the same file reading and
    // parsing as a real material. Gives null when the material cannot be created.
    Material* load(const std::string& name, const std::string& text) {
        return Material::createWithFilename(materialTestWrite(name, text));
    }

    // A material of one pass whose shader has the sampler u_sampler with
    // these lines (and the test picture as its path).
    Material* loadWithSampler(const std::string& name, const std::string& png, const std::string& samplerLines) {
        return load(name, "material s {\n"
                          "    technique t {\n"
                          "        pass {\n" +
                              shaderBlock("                sampler u_sampler {\n"
                                          "                    path = " + png + "\n" + samplerLines +
                                          "                }\n") +
                          "        }\n"
                          "    }\n"
                          "}\n");
    }

    // A parameter of the texture as GL holds it.
    static GLint textureParameter(Texture2D* texture, GLenum name) {
        // Binds straight through GL, because glGetTexParameteriv reads the texture bound to the
        // active unit. The state cache does not learn of this bind, so a test that uses this
        // helper calls GL::invalidateStateCache() when done.
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    // Held by pointer so that SetUp can create the context and TearDown can destroy it at a chosen
    // moment, after the caches.
    std::unique_ptr<testing::HeadlessGLContext> _gl;
    // Full paths of the shader files, written in SetUp and put into the material texts by
    // shaderBlock.
    std::string _vsh;
    std::string _fsh;
};

TEST_F(MaterialTest, MissingFileGivesNull) {
    // A missing file is told apart from one without blocks: the former gives null, the latter an
    // empty material.
    EXPECT_EQ(Material::createWithFilename(materialTestDir() + "does-not-exist.material"), nullptr);
}

TEST_F(MaterialTest, TechniquesAreReadInOrderAndTheFirstIsCurrent) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    // The techniques have one and two passes, so the pass count also shows that each pass went to
    // the right technique.
    Material* material = load("box.material",
                              "material box {\n"
                              "    technique lit {\n"
                              "        pass {\n" + shaderBlock() +
                              "        }\n"
                              "    }\n"
                              "    technique unlit {\n"
                              "        pass {\n" + shaderBlock() +
                              "        }\n"
                              "        pass {\n" + shaderBlock() +
                              "        }\n"
                              "    }\n"
                              "}\n");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getName(), "box");
    ASSERT_EQ(material->getTechniqueCount(), 2);
    ASSERT_NE(material->getTechnique(), nullptr);
    EXPECT_EQ(material->getTechnique()->getName(), "lit");
    EXPECT_EQ(material->getTechniqueByIndex(1)->getName(), "unlit");
    // Index 2 is one past the end of the two techniques and gives null, as does an unknown name
    // below.
    EXPECT_EQ(material->getTechniqueByIndex(2), nullptr);
    EXPECT_EQ(material->getTechniqueByName("unlit")->getPassCount(), 2);
    EXPECT_EQ(material->getTechniqueByName("none"), nullptr);

    Pass* pass = material->getTechnique()->getPassByIndex(0);
    ASSERT_NE(pass, nullptr);
    ASSERT_NE(pass->getGLProgramState(), nullptr);
    // The parent links lead from pass to technique to material.
    EXPECT_EQ(pass->getParent(), material->getTechnique());
    EXPECT_EQ(material->getTechnique()->getParent(), material);

    material->setTechnique("unlit");
    EXPECT_EQ(material->getTechnique()->getName(), "unlit");
    // An unknown name leaves the current technique as it was instead of clearing it.
    material->setTechnique("missing");
    EXPECT_EQ(material->getTechnique()->getName(), "unlit");
    material->setTechnique("lit");
    EXPECT_EQ(material->getTechnique()->getName(), "lit");
}

TEST_F(MaterialTest, AnUnknownBlockBeforeTheShaderEndsThePass) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    // The block named extra stands ahead of a valid shader block. Reading of the pass stops there,
    // so the shader is never reached.
    Material* material = load("early.material",
                              "material early {\n"
                              "    technique t {\n"
                              "        pass {\n"
                              "            extra {\n"
                              "                a = 1\n"
                              "            }\n" + shaderBlock() +
                              "        }\n"
                              "    }\n"
                              "}\n");
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->getTechniqueCount(), 1);
    // The pass itself is still created and added; it merely has no program state. Code that walks
    // the passes must expect null here.
    ASSERT_EQ(material->getTechnique()->getPassCount(), 1);
    EXPECT_EQ(material->getTechnique()->getPassByIndex(0)->getGLProgramState(), nullptr);
}

TEST_F(MaterialTest, ShaderPropertiesBecomeUniformsByTheirValueType) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    // The form of the value decides the uniform's type: four numbers make a vec4, one a float,
    // sixteen a matrix. Text that is no number is taken as the name of an automatic binding.
    Material* material = load("uniforms.material",
                              "material u {\n"
                              "    technique t {\n"
                              "        pass {\n" +
                                  shaderBlock("                u_tint = 1,0,0,1\n"
                                              "                u_scale = 2\n"
                                              "                u_matrix = 1,0,0,0,0,1,0,0,0,0,1,0,5,6,7,1\n"
                                              "                u_auto = SCENE_AMBIENT_COLOR\n") +
                              "        }\n"
                              "    }\n"
                              "}\n");
    ASSERT_NE(material, nullptr);
    GLProgramState* state = material->getTechnique()->getPassByIndex(0)->getGLProgramState();
    ASSERT_NE(state, nullptr);
    const auto& autos = state->getAutoBindings();
    // The automatic value is kept by name under the uniform it feeds, instead of being sent as a
    // number.
    ASSERT_EQ(autos.count("u_auto"), 1u);
    EXPECT_EQ(autos.at("u_auto"), "SCENE_AMBIENT_COLOR");

    // The program has to be current before the uniforms are applied, because glUniform calls write
    // to the current program.
    state->applyGLProgram(Mat4::IDENTITY);
    state->applyUniforms();
    const GLuint program = state->getGLProgram()->getProgram();
    // One buffer serves all three queries. Each overwrites only as many floats as its uniform has
    // (4, 1 and 16), so only those entries are checked.
    GLfloat v[16] = {0};
    glGetUniformfv(program, glGetUniformLocation(program, "u_tint"), v);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_EQ(v[3], 1.0f);
    glGetUniformfv(program, glGetUniformLocation(program, "u_scale"), v);
    EXPECT_EQ(v[0], 2.0f);
    glGetUniformfv(program, glGetUniformLocation(program, "u_matrix"), v);
    // GL returns matrices column by column, so entries 12 to 14 are the translation. They match
    // the 13th to 15th numbers in the file, 5, 6 and 7, which shows that the values are passed on
    // without transposing.
    EXPECT_EQ(v[12], 5.0f);
    EXPECT_EQ(v[13], 6.0f);
    EXPECT_EQ(v[14], 7.0f);
}

TEST_F(MaterialTest, MipmappedSamplerDefaultsToLinearMipmapNearest) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    const std::string png = materialTestPng();
    // Neither minFilter nor wrapT is given, so their defaults are what is tested. TRUE in capitals
    // and repeat in small letters are both accepted.
    Material* material = loadWithSampler("sampler.material", png,
                                         "                    mipmap = TRUE\n"
                                         "                    wrapS = repeat\n"
                                         "                    magFilter = nearest\n");
    ASSERT_NE(material, nullptr);
    GLProgramState* state = material->getTechnique()->getPassByIndex(0)->getGLProgramState();
    ASSERT_NE(state, nullptr);
    // A unit of 0 or more means that the program has the sampler and a texture was assigned to it.
    EXPECT_GE(state->getTextureUnit("u_sampler"), 0);
    // The picture's path, as written in the material, is the key in the texture cache.
    Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(png);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasMipmaps());
    // With mipmaps on, the default minifying filter has to be one that uses them; without them the
    // default is GL_LINEAR, as the next test shows.
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    // The helper bound textures behind the cache's back, so what the cache remembers may no longer
    // hold.
    GL::invalidateStateCache();
}

TEST_F(MaterialTest, UnknownSamplerNamesFallBackToValidFilters) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    const std::string png = materialTestPng();
    // Neither BLURRY nor MIRRORED is a known name. Loading goes on and uses the defaults.
    Material* material = loadWithSampler("sampler2.material", png,
                                         "                    minFilter = BLURRY\n"
                                         "                    wrapT = MIRRORED\n");
    ASSERT_NE(material, nullptr);
    Texture2D* texture = Director::getInstance()->getTextureCache()->getTextureForKey(png);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    // An unknown name must not reach glTexParameter as a made-up value, which would raise
    // GL_INVALID_ENUM and show up here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GL::invalidateStateCache();
}

TEST_F(MaterialTest, TechniqueRenderStateBelongsToTheMaterial) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    // The render state is placed at two levels, inside a technique and inside a pass, and
    // depthFunc is given twice, to show which block receives each value and which duplicate wins.
    Material* material = load("rs.material",
                              "material rs {\n"
                              "    technique a {\n"
                              "        renderState {\n"
                              "            cullFace = true\n"
                              "            depthFunc = LEQUAL\n"
                              "            depthFunc = ALWAYS\n"
                              "        }\n"
                              "        pass {\n"
                              "            renderState {\n"
                              "                depthWrite = true\n"
                              "            }\n"
                              "        }\n"
                              "    }\n"
                              "    technique b {\n"
                              "    }\n"
                              "}\n");
    ASSERT_NE(material, nullptr);
    // The technique's renderState ends up in the material's block, so it holds for the whole
    // material and not only for technique a.
    RenderState::StateBlock* block = material->getStateBlock();
    EXPECT_TRUE(block->getCullFace());
    EXPECT_EQ(block->getDepthFunction(), static_cast<GLenum>(GL_LEQUAL)) << "the first value of a name counts";
    // No bits set means that the technique's own block overrides nothing.
    EXPECT_EQ(material->getTechniqueByName("a")->getStateBlock()->getBits(), 0);
    EXPECT_EQ(material->getTechniqueByName("b")->getStateBlock()->getBits(), 0);
    Pass* pass = material->getTechnique()->getPassByIndex(0);
    // A pass, unlike a technique, keeps its render state in its own block. Values set higher up
    // are not copied into it, so cullFace stays false here.
    EXPECT_TRUE(pass->getStateBlock()->getDepthWrite());
    EXPECT_FALSE(pass->getStateBlock()->getCullFace());
}

TEST_F(MaterialTest, PassBindAppliesTheChainAndUnbindRestores) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    // Cull face is set on the material and depth write on the pass, so seeing both in GL proves
    // that bind combines the levels.
    Material* material = load("bind.material",
                              "material bind {\n"
                              "    renderState {\n"
                              "        cullFace = true\n"
                              "    }\n"
                              "    technique t {\n"
                              "        pass {\n"
                              "            renderState {\n"
                              "                depthWrite = true\n"
                              "            }\n" + shaderBlock() +
                              "        }\n"
                              "    }\n"
                              "}\n");
    ASSERT_NE(material, nullptr);
    Pass* pass = material->getTechnique()->getPassByIndex(0);
    ASSERT_NE(pass->getGLProgramState(), nullptr);

    // Loading made the program current already; start from an unknown cache.
    GL::invalidateStateCache();
    GLCallRecorder rec;
    pass->bind(Mat4::IDENTITY);
    EXPECT_EQ(rec.count("glUseProgram"), 1u) << rec.dump();
    auto enables = rec.named("glEnable");
    // Exactly one enable: states that no block mentions must cause no calls.
    ASSERT_EQ(enables.size(), 1u) << rec.dump();
    EXPECT_EQ(enables[0].args[0], GL_CULL_FACE);
    auto depthMasks = rec.named("glDepthMask");
    ASSERT_EQ(depthMasks.size(), 1u) << rec.dump();
    EXPECT_EQ(depthMasks[0].args[0], GL_TRUE);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    rec.clear();
    // Leaving the pass must undo both changes, so that the next draw does not inherit them.
    pass->unbind();
    auto disables = rec.named("glDisable");
    ASSERT_EQ(disables.size(), 1u) << rec.dump();
    EXPECT_EQ(disables[0].args[0], GL_CULL_FACE);
    depthMasks = rec.named("glDepthMask");
    ASSERT_EQ(depthMasks.size(), 1u) << rec.dump();
    // The depth mask returns to the render state's default, which is off, and not to GL's own
    // initial value, which is on.
    EXPECT_EQ(depthMasks[0].args[0], GL_FALSE);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // The default block tracks what differs from the defaults; zero bits mean that nothing of the
    // pass is left in it.
    EXPECT_EQ(RenderState::StateBlock::_defaultState->getBits(), 0);
}

TEST_F(MaterialTest, PassHashCombinesProgramTextureAndBlock) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    // Built from the strings in memory, so neither shader files nor the material parser take part.
    GLProgram* program = GLProgram::createWithByteArrays(kMaterialTestVertex, kMaterialTestFragment);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    // Wraps a ready program state in a material with one technique of one pass, and the pass uses
    // that same state object, not a copy.
    Material* material = Material::createWithGLStateProgram(state);
    ASSERT_NE(material, nullptr);
    ASSERT_EQ(material->getTechniqueCount(), 1);
    Pass* pass = material->getTechnique()->getPassByIndex(0);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->getGLProgramState(), state);
    // The parts are joined by XOR, so their order does not matter. For a program numbered 3, 3 ^
    // 0xFFFFFFFF is 0xFFFFFFFC, and XOR with 0x12345678 gives 0xEDCBA984.
    EXPECT_EQ(pass->getHash(), program->getProgram() ^ 0xFFFFFFFFu ^ 0x12345678u);
}

TEST_F(MaterialTest, CloneCopiesTechniquesAndPicksTheFirstOfTheCurrentName) {
    if (!_gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << _gl->error();
    Material* material = load("clone.material",
                              "material c {\n"
                              "    renderState {\n"
                              "        depthTest = false\n"
                              "    }\n"
                              "    technique x {\n"
                              "        pass {\n" + shaderBlock() +
                              "        }\n"
                              "    }\n"
                              "    technique y {\n"
                              "    }\n"
                              "}\n");
    ASSERT_NE(material, nullptr);
    material->setTechnique("y");
    // The current technique is y at index 1. Renaming it gives two techniques called x, with the
    // second one current.
    Technique* second = material->getTechnique();
    second->setName("x");  // the current one is now the second "x"

    Material* copy = material->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getTechniqueCount(), 2);
    // The clone finds its current technique by name and takes the first match. It therefore points
    // to index 0 although the source points to index 1, so duplicate names can change the
    // selection.
    EXPECT_EQ(copy->getTechnique(), copy->getTechniqueByIndex(0));
    EXPECT_NE(copy->getTechniqueByIndex(0), material->getTechniqueByIndex(0));
    // Copied techniques must point to the copy; a link back to the source would tie them to the
    // wrong material.
    EXPECT_EQ(copy->getTechniqueByIndex(0)->getParent(), copy);
    EXPECT_EQ(copy->getName(), "") << "the material's own name is not copied";
    EXPECT_FALSE(copy->getStateBlock()->getDepthTest());
    // The values are equal but the block is a separate object, so changing one material's render
    // state leaves the other alone.
    EXPECT_NE(copy->getStateBlock(), material->getStateBlock());

    Pass* original = material->getTechniqueByIndex(0)->getPassByIndex(0);
    Pass* cloned = copy->getTechniqueByIndex(0)->getPassByIndex(0);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getParent(), copy->getTechniqueByIndex(0));
    ASSERT_NE(cloned->getGLProgramState(), nullptr);
    // Each clone gets its own program state, while the linked program underneath is shared and not
    // built again.
    EXPECT_NE(cloned->getGLProgramState(), original->getGLProgramState());
    EXPECT_EQ(cloned->getGLProgramState()->getGLProgram(), original->getGLProgramState()->getGLProgram());
}

TEST_F(MaterialTest, FileWithoutBlocksGivesAnEmptyMaterial) {
    // The text holds only a comment line. No GL check is needed, as there is no shader or texture
    // to load.
    Material* material = load("empty.material", "// nothing here\n");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getTechniqueCount(), 0);
    // With no technique there is no current one either, so a non-null material does not guarantee
    // a usable technique.
    EXPECT_EQ(material->getTechnique(), nullptr);
}

}  // namespace material_test
}  // namespace mosaic
