/*
 * Tests the cache of built-in shader programs: its keys, when each program is compiled, who holds
 * references, and what happens on a reload, a change of the light maxima or the end of the
 * director. Most tests use the shared ShadersGLTest fixture and take programs from the cache
 * singleton by key. They compare object pointers with GL program names, because a recompile is
 * meant to change the GL program while the GLProgram object stays the same. Two key tables at the
 * top drive the loops, one with every built-in and one with those that depend on the lights.
 */
#include "engine/renderer/GLProgramCache.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "renderer/RendererTestSupport.h"
#include "renderer/ShadersTestSupport.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace gl_program_cache_test {

using testing::ShadersGLTest;

// Every built-in key, in no type order: the two particle keys stand here the other way round from
// their type numbers. Comparisons with it therefore go through a set or a lookup by key.
const char* const glProgramCacheTestKeys[] = {
    "ShaderPositionTextureColor",
    "ShaderPositionTextureColor_noMVP",
    "ShaderPositionTextureColorAlphaTest",
    "ShaderPositionTextureColorAlphaTest_NoMV",
    "ShaderPositionColor",
    "ShaderPositionColorTexAsPointsize",
    "ShaderPositionColor_noMVP",
    "ShaderPositionTexture",
    "ShaderPositionTexture_uColor",
    "ShaderPositionTextureA8Color",
    "ShaderPosition_uColor",
    "ShaderPositionLengthTextureColor",
    "ShaderLabelDFNormal",
    "ShaderLabelDFGlow",
    "ShaderUIGrayScale",
    "ShaderLabelNormal",
    "ShaderLabelOutline",
    "Shader3DPosition",
    "Shader3DPositionTexture",
    "Shader3DSkinPositionTexture",
    "Shader3DPositionNormal",
    "Shader3DPositionNormalTexture",
    "Shader3DSkinPositionNormalTexture",
    "Shader3DPositionBumpedNormalTexture",
    "Shader3DSkinPositionBumpedNormalTexture",
    "Shader3DParticleColor",
    "Shader3DParticleTexture",
    "Shader3DSkybox",
    "Shader3DTerrain",
    "ShaderCameraClear",
    "Shader3DSkinPosition",
    "Shader3DSkinPositionNormal",
};

// The programs whose source depends on the light maxima. The list is explicit because the word
// Normal in a key does not decide it: ShaderLabelNormal is not among them.
const char* const glProgramCacheTestLitKeys[] = {
    "Shader3DPositionNormal",
    "Shader3DPositionNormalTexture",
    "Shader3DSkinPositionNormalTexture",
    "Shader3DPositionBumpedNormalTexture",
    "Shader3DSkinPositionBumpedNormalTexture",
    "Shader3DSkinPositionNormal",
};

// key is a std::string, so the comparison is by content and not by pointer.
bool glProgramCacheTestIsLitKey(const std::string& key) {
    for (const char* lit : glProgramCacheTestLitKeys)
        if (key == lit) return true;
    return false;
}

TEST(GLProgramCacheKeysTest, TypesNameTheThirtyTwoKeys) {
    std::set<std::string> keys;
    for (int type = 0; type < GLProgramCache::kShaderType_MAX; ++type) {
        // Must stop the test on null, because building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(GLProgramCache::getBuiltInKey(type), nullptr) << type;
        keys.insert(GLProgramCache::getBuiltInKey(type));
    }
    // Index 32 must give null and every index below kShaderType_MAX must not, so there are at most
    // 32 types. A set of 32 names then leaves no room for two types sharing a key.
    EXPECT_EQ(keys, std::set<std::string>(std::begin(glProgramCacheTestKeys), std::end(glProgramCacheTestKeys)));
    // The particle programs are types 25 (texture) and 26 (colour).
    EXPECT_STREQ(GLProgramCache::getBuiltInKey(25), "Shader3DParticleTexture");
    EXPECT_STREQ(GLProgramCache::getBuiltInKey(26), "Shader3DParticleColor");
    EXPECT_EQ(GLProgramCache::getBuiltInKey(-1), nullptr);
    EXPECT_EQ(GLProgramCache::getBuiltInKey(32), nullptr);
}

// ---------------------------------------------------------------------------
// Every built-in compiles and links on this GL with several light maxima.

struct GLProgramCacheLights {
    int directional;
    int point;
    int spot;
};

// Adds the parameter through WithParamInterface because ShadersGLTest already brings the gtest
// base class; TestWithParam would bring a second one.
class GLProgramCacheBuiltInsTest : public ShadersGLTest,
                                   public ::testing::WithParamInterface<GLProgramCacheLights> {};

TEST_P(GLProgramCacheBuiltInsTest, AllThirtyTwoCompileAndLink) {
    const GLProgramCacheLights lights = GetParam();
    // Has to come before the macros are built and the programs compiled, since both depend on the
    // maxima.
    testing::shadersTestLoadLightMaxima(lights.directional, lights.point, lights.spot);

    auto* cache = new GLProgramCache();  // not loaded: only the compiler is used
    const std::string macros = cache->getShaderMacrosForLight();
    // The newlines at both ends of each definition keep every #define on a line of its own,
    // whatever text it is joined to.
    EXPECT_EQ(macros, "\n#define MAX_DIRECTIONAL_LIGHT_NUM " + std::to_string(lights.directional) +
                          " \n\n#define MAX_POINT_LIGHT_NUM " + std::to_string(lights.point) +
                          " \n\n#define MAX_SPOT_LIGHT_NUM " + std::to_string(lights.spot) + " \n");

    for (int type = 0; type < GLProgramCache::kShaderType_MAX; ++type) {
        const std::string key = GLProgramCache::getBuiltInKey(type);
        // Each type gets a new object, released at the end of the pass, so no GL state carries
        // over from one built-in to the next.
        auto* program = new GLProgram();
        EXPECT_TRUE(cache->loadDefaultGLProgram(program, type)) << key;
        EXPECT_TRUE(testing::shadersTestIsLinked(program->getProgram())) << key;

        if (glProgramCacheTestIsLitKey(key)) {
            // Code for a light kind exists only when its maximum is above 0.
            const struct {
                const char* uniform;
                int count;
            } kinds[] = {{"u_DirLightSourceColor", lights.directional},
                         {"u_PointLightSourceColor", lights.point},
                         {"u_SpotLightSourceColor", lights.spot}};
            // With maxima 2, 0 and 3 the directional array must have size 2, the point uniform
            // must be missing and the spot array must have size 3.
            for (const auto& kind : kinds) {
                Uniform* uniform = program->getUniform(kind.uniform);
                if (kind.count == 0) {
                    EXPECT_EQ(uniform, nullptr) << key << " " << kind.uniform;
                } else {
                    ASSERT_NE(uniform, nullptr) << key << " " << kind.uniform;
                    EXPECT_EQ(uniform->size, kind.count) << key << " " << kind.uniform;
                }
            }
            // With no light at all the shader has no use for the normal, and the linker drops an
            // attribute that is not used. u_color takes part in the result either way, so it must
            // remain.
            const bool anyLight = lights.directional + lights.point + lights.spot > 0;
            EXPECT_EQ(program->getVertexAttrib("a_normal") != nullptr, anyLight) << key;
            EXPECT_NE(program->getUniform("u_color"), nullptr) << key;
        }
        program->release();
    }
    // A null program and a type one past the last are both refused with false.
    EXPECT_FALSE(cache->loadDefaultGLProgram(nullptr, 0));
    auto* unused = new GLProgram();
    EXPECT_FALSE(cache->loadDefaultGLProgram(unused, GLProgramCache::kShaderType_MAX));
    EXPECT_EQ(unused->getProgram(), 0u);  // an unknown type does nothing at all
    unused->release();
    cache->release();
}

INSTANTIATE_TEST_SUITE_P(LightMaxima, GLProgramCacheBuiltInsTest,
                         mosaic_params::Values(GLProgramCacheLights{0, 0, 0}, GLProgramCacheLights{1, 1, 1},
                                           GLProgramCacheLights{4, 4, 4}, GLProgramCacheLights{2, 0, 3}),
                         [](const ::testing::TestParamInfo<GLProgramCacheLights>& info) {
                             // Maxima 2, 0 and 3 give dir2_point0_spot3. gtest allows only
                             // letters, digits and underscores in these names.
                             return "dir" + std::to_string(info.param.directional) + "_point" +
                                    std::to_string(info.param.point) + "_spot" + std::to_string(info.param.spot);
                         });

// ---------------------------------------------------------------------------

TEST_F(ShadersGLTest, GetInstanceHoldsThirtyTwoDistinctLinkedPrograms) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->size(), 32u);
    std::set<GLProgram*> programs;
    std::set<GLuint> names;
    for (const char* key : glProgramCacheTestKeys) {
        GLProgram* program = cache->getGLProgram(key);
        ASSERT_NE(program, nullptr) << key;
        EXPECT_TRUE(testing::shadersTestIsLinked(program->getProgram())) << key;
        // The cache is the sole holder: getGLProgram hands out a borrowed pointer and adds no
        // reference, so a caller that keeps it must retain it.
        EXPECT_EQ(program->getReferenceCount(), 1u) << key;
        programs.insert(program);
        names.insert(program->getProgram());
    }
    // Objects and GL names are counted separately, because distinct objects could still share one
    // GL program.
    EXPECT_EQ(programs.size(), 32u);
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(cache->getGLProgram("NoSuchProgram"), nullptr);
    EXPECT_EQ(GLProgramCache::getInstance(), cache);

    // The two particle programs differ in their fragment shaders: only the
    // textured one samples.
    GLProgram* color = cache->getGLProgram("Shader3DParticleColor");
    GLProgram* texture = cache->getGLProgram("Shader3DParticleTexture");
    // -1 is GL's answer for a uniform that is not active in the program, which here means the
    // shader does not sample.
    EXPECT_EQ(color->getBuiltInUniformLocation(GLProgram::UNIFORM_SAMPLER0), -1);
    EXPECT_NE(texture->getBuiltInUniformLocation(GLProgram::UNIFORM_SAMPLER0), -1);
    EXPECT_TRUE(color->usesP());
    EXPECT_FALSE(color->usesMVP());

    // A second load keeps the cached objects.
    cache->loadDefaultGLPrograms();
    EXPECT_EQ(cache->size(), 32u);
    // The same pointer and a count of 1 show that the second load neither replaced the entry nor
    // retained it again.
    EXPECT_EQ(cache->getGLProgram("Shader3DParticleColor"), color);
    EXPECT_EQ(color->getReferenceCount(), 1u);
}

// 2D vertex data reaches a program only through the engine's fixed
// attribute indices, bound before linking; the 3D mesh attributes are
// looked up by name. An attribute under any other name reads whatever
// array happens to be enabled at the index the linker gave it.
TEST_F(ShadersGLTest, EveryActiveAttributeIsOneTheEngineFeeds) {
    // The index each name must have in every program that uses it. Vertex arrays are set up by
    // index before a draw, so a program that differed would read another attribute's data.
    const std::map<std::string, GLint> fixed = {{"a_position", 0},  {"a_color", 1},     {"a_texCoord", 2},
                                                {"a_texCoord1", 3}, {"a_texCoord2", 4}, {"a_texCoord3", 5},
                                                {"a_normal", 6}};
    // The mesh attributes that may land at any index, because their location is asked for by name.
    const std::set<std::string> byName = {"a_blendWeight", "a_blendIndex", "a_tangent", "a_binormal"};
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (const char* key : glProgramCacheTestKeys) {
        GLProgram* program = cache->getGLProgram(key);
        ASSERT_NE(program, nullptr) << key;
        for (const auto& entry : program->getVertexAttribs()) {
            const auto found = fixed.find(entry.first);
            // A name without a fixed index has no location to compare, so it only has to be one of
            // the known mesh attributes.
            if (found == fixed.end()) {
                EXPECT_EQ(byName.count(entry.first), 1u) << key << " declares the unknown attribute " << entry.first;
                continue;
            }
            EXPECT_EQ(program->getAttribLocation(entry.first), found->second) << key << " " << entry.first;
        }
    }
    // The antialiased line program takes its texture coordinate like every other.
    GLProgram* lines = cache->getGLProgram("ShaderPositionLengthTextureColor");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getAttribLocation("a_texCoord"), static_cast<GLint>(GLProgram::VERTEX_ATTRIB_TEX_COORD));
}

TEST_F(ShadersGLTest, AddGLProgramKeepsOneReference) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    // Both start with a count of 1, the test's own reference. Storing one in the cache makes it 2.
    auto* first = new GLProgram();
    auto* second = new GLProgram();

    cache->addGLProgram(first, "custom");
    EXPECT_EQ(first->getReferenceCount(), 2u);
    cache->addGLProgram(first, "custom");  // the same pointer changes nothing
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(cache->getGLProgram("custom"), first);

    // Replacing an entry moves the cache's reference: first falls from 2 to 1 and second rises
    // from 1 to 2.
    cache->addGLProgram(second, "custom");
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    EXPECT_EQ(cache->getGLProgram("custom"), second);

    // Storing null lets go of second but keeps the key, so the size is the 32 built-ins plus one.
    cache->addGLProgram(nullptr, "custom");
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getGLProgram("custom"), nullptr);
    EXPECT_EQ(cache->size(), 33u);  // a null entry

    // The cache's last reference may be the only one.
    cache->addGLProgram(first, "custom");
    // first went from 1 to 2 when it was stored again, and this drops the test's share, leaving
    // the cache as its one holder.
    first->release();
    EXPECT_EQ(first->getReferenceCount(), 1u);
    // Releasing the old entry before retaining the new one would destroy the object here, since
    // both are the same pointer with a count of 1.
    cache->addGLProgram(first, "custom");
    EXPECT_EQ(cache->getGLProgram("custom"), first);
    // The cache let go of second earlier, so this is its last reference. first is left for the
    // cache to release.
    second->release();
}

TEST_F(ShadersGLTest, ConfigFileLoadedRecompilesOnlyTheLitPrograms) {
    // The cache learns of new light maxima through a dispatcher event, so the dispatcher has to be
    // enabled for the listener to run.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    testing::shadersTestLoadLightMaxima(1, 1, 1);
    GLProgramCache* cache = GLProgramCache::getInstance();

    std::map<std::string, GLuint> before;
    // Asking for each program also compiles it, so every built-in has a GL name to compare after
    // the change.
    for (const char* key : glProgramCacheTestKeys) before[key] = cache->getGLProgram(key)->getProgram();
    GLProgram* lit = cache->getGLProgram("Shader3DPositionNormal");
    // Makes sure the uniform exists to begin with; otherwise its absence later would prove
    // nothing.
    ASSERT_NE(glGetUniformLocation(lit->getProgram(), "u_PointLightSourceColor"), -1);
    Uniform* pointColor = lit->getUniform("u_PointLightSourceColor");
    ASSERT_NE(pointColor, nullptr);
    // The state is tied to the uniform while it still exists, so that the end of the test can use
    // it when the uniform is gone.
    GLProgramState* state = GLProgramState::create(lit);
    state->setUniformVec3v("u_PointLightSourceColor", 1, nullptr);

    // Only the point maximum changes, from 1 to 0, so a lit program must lose its point uniform
    // and keep its spot uniform.
    testing::shadersTestLoadLightMaxima(1, 0, 1);

    for (const char* key : glProgramCacheTestKeys) {
        GLProgram* program = cache->getGLProgram(key);
        EXPECT_TRUE(testing::shadersTestIsLinked(program->getProgram())) << key;
        if (glProgramCacheTestIsLitKey(key)) {
            EXPECT_EQ(glGetUniformLocation(program->getProgram(), "u_PointLightSourceColor"), -1) << key;
            EXPECT_NE(glGetUniformLocation(program->getProgram(), "u_SpotLightSourceColor"), -1) << key;
        } else {
            EXPECT_EQ(program->getProgram(), before[key]) << key << " was recompiled";
        }
    }
    // The same object, so every holder of the pointer sees the new program;
    // the old GL program was deleted, not leaked.
    EXPECT_EQ(cache->getGLProgram("Shader3DPositionNormal"), lit);
    // GL may give the name of a deleted program to a new one, so glIsProgram alone cannot show a
    // leak. If a lit program's old name was 21 and some cached program now has 21, that name is
    // passed over; a name no cached program uses must be gone.
    bool oldLitProgramsGone = true;
    for (const char* key : glProgramCacheTestLitKeys) {
        const GLuint old = before[key];
        bool reused = false;
        for (const char* other : glProgramCacheTestKeys) reused |= cache->getGLProgram(other)->getProgram() == old;
        if (!reused && glIsProgram(old)) oldLitProgramsGone = false;
    }
    EXPECT_TRUE(oldLitProgramsGone);

    // The record of a uniform the new program lacks stays where it was but
    // names no location, so nothing is sent to whatever now sits there.
    EXPECT_EQ(lit->getUniform("u_PointLightSourceColor"), pointColor);
    EXPECT_EQ(pointColor->location, -1);
    const Vec3 white(1, 1, 1);
    // GL ignores a uniform call for location -1 without raising an error, so setting and applying
    // the value must leave glGetError clean.
    state->setUniformVec3v("u_PointLightSourceColor", 1, &white);
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShadersGLTest, DestroyedCacheLeavesNoListenerBehind) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(true);
    // Called for its effect: creating the cache registers the listener.
    GLProgramCache::getInstance();
    EXPECT_TRUE(dispatcher->hasEventListener("config_file_loaded"));
    GLProgramCache::destroyInstance();
    // peekInstance looks without creating. getInstance would build a new cache here, and a new
    // listener with it.
    EXPECT_EQ(GLProgramCache::peekInstance(), nullptr);
    EXPECT_FALSE(dispatcher->hasEventListener("config_file_loaded"));
    // Nothing calls into the destroyed cache (the sanitizer build would see it).
    dispatcher->dispatchCustomEvent("config_file_loaded");

    // After the director's reset removed every listener, destroying is harmless.
    GLProgramCache::getInstance();
    // Reverses the usual order: the listener disappears first, and the cache must then cope with
    // removing one that is no longer there.
    dispatcher->removeAllEventListeners();
    GLProgramCache::destroyInstance();
}

// A start-up compiles only what it draws with: every built-in is stored at
// once, and each is compiled the first time it is asked for.
TEST_F(ShadersGLTest, BuiltInsCompileWhenFirstAskedFor) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    EXPECT_EQ(cache->size(), 32u);
    // The keys are all stored, yet no program has been compiled, so the size and this count start
    // out equal.
    EXPECT_EQ(cache->getUncompiledBuiltInCount(), 32u);

    GLProgram* sprite = cache->getGLProgram("ShaderPositionTextureColor_noMVP");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(testing::shadersTestIsLinked(sprite->getProgram()));
    // One request compiles one program, taking the count from 32 to 31.
    EXPECT_EQ(cache->getUncompiledBuiltInCount(), 31u);
    const GLuint name = sprite->getProgram();
    // A second request must not compile again; an unchanged GL name on the same object shows it.
    EXPECT_EQ(cache->getGLProgram("ShaderPositionTextureColor_noMVP"), sprite);
    EXPECT_EQ(sprite->getProgram(), name);

    // A lost context recompiles what was compiled and leaves the rest for
    // their first use.
    cache->reloadDefaultGLPrograms();
    EXPECT_EQ(cache->getUncompiledBuiltInCount(), 31u);
    EXPECT_TRUE(testing::shadersTestIsLinked(sprite->getProgram()));

    // A program stored over a built-in never compiled replaces it for good.
    auto* own = GLProgram::createWithByteArrays(testing::rendererTestVertexShader(),
                                                testing::rendererTestFragmentShader());
    ASSERT_NE(own, nullptr);
    const GLuint ownName = own->getProgram();
    cache->addGLProgram(own, "ShaderPositionColor");
    // Falls from 31 to 30 because the built-in that was replaced no longer waits for its first
    // use.
    EXPECT_EQ(cache->getUncompiledBuiltInCount(), 30u);
    EXPECT_EQ(cache->getGLProgram("ShaderPositionColor"), own);
    // If the key were still marked as uncompiled, the request above would have compiled the
    // built-in into the test's own program and changed its name.
    EXPECT_EQ(own->getProgram(), ownName);
}

// A lit program first compiled after the light counts changed takes them.
TEST_F(ShadersGLTest, LitBuiltInCompiledLateTakesTheCurrentLightCounts) {
    // Both changes of the maxima happen before the lit program is first asked for, so the second
    // one finds it stored but not compiled. The counts must be read at compile time and not when
    // the cache is created.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    testing::shadersTestLoadLightMaxima(1, 1, 1);
    GLProgramCache* cache = GLProgramCache::getInstance();
    testing::shadersTestLoadLightMaxima(1, 0, 1);
    GLProgram* lit = cache->getGLProgram("Shader3DPositionNormal");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(glGetUniformLocation(lit->getProgram(), "u_PointLightSourceColor"), -1);
    EXPECT_NE(glGetUniformLocation(lit->getProgram(), "u_SpotLightSourceColor"), -1);
}

TEST_F(ShadersGLTest, ReloadRecompilesEveryBuiltInInPlace) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    std::map<std::string, GLProgram*> objects;
    // Compiles everything first, because a reload leaves programs that were never asked for as
    // they are.
    for (const char* key : glProgramCacheTestKeys) objects[key] = cache->getGLProgram(key);

    cache->reloadDefaultGLPrograms();

    for (const char* key : glProgramCacheTestKeys) {
        GLProgram* program = cache->getGLProgram(key);
        // Callers hold plain pointers to these objects, so a reload has to renew the GL program
        // inside each one and not put a new object in its place.
        EXPECT_EQ(program, objects[key]) << key;
        EXPECT_TRUE(testing::shadersTestIsLinked(program->getProgram())) << key;
        // The built-ins were looked up again in the new GL program.
        for (int index : {GLProgram::UNIFORM_P_MATRIX, GLProgram::UNIFORM_MV_MATRIX, GLProgram::UNIFORM_MVP_MATRIX,
                          GLProgram::UNIFORM_SAMPLER0}) {
            // Pairs each built-in index with the name the shaders use for it, so the stored
            // location can be compared with a fresh query.
            const char* name = index == GLProgram::UNIFORM_P_MATRIX    ? "CC_PMatrix"
                               : index == GLProgram::UNIFORM_MV_MATRIX ? "CC_MVMatrix"
                               : index == GLProgram::UNIFORM_MVP_MATRIX ? "CC_MVPMatrix"
                                                                        : "CC_Texture0";
            // Both sides are -1 when a program lacks the uniform, so the comparison holds for
            // every program and still catches a location left over from before the reload.
            EXPECT_EQ(program->getBuiltInUniformLocation(index), glGetUniformLocation(program->getProgram(), name))
                << key << " " << name;
        }
    }
}

// What a person sees: a lit program lights a surface facing the light.
TEST_F(ShadersGLTest, LitProgramLightsTheSurfaceFacingTheLight) {
    // One directional light and no others, so a single term decides the colour.
    testing::shadersTestLoadLightMaxima(1, 0, 0);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("Shader3DPositionNormal");
    ASSERT_NE(program, nullptr);
    Director* director = Director::getInstance();
    // With projection and model view both identity, the quad's corners are already clip
    // coordinates and it fills the viewport.
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);

    program->use();
    program->setUniformsForBuiltins(Mat4::IDENTITY);
    glUniform4f(program->getUniformLocation("u_color"), 1, 1, 1, 1);
    glUniform3f(program->getUniformLocation("u_AmbientLightSourceColor"), 0, 0, 0);
    // Three different components show that each channel carries its own value. Ambient is black,
    // so any light seen comes from this source.
    glUniform3f(program->getUniformLocation("u_DirLightSourceColor"), 1.0f, 0.5f, 0.0f);
    // The light travels towards negative z, so a normal of (0, 0, 1) points straight back at it
    // and receives the full colour.
    glUniform3f(program->getUniformLocation("u_DirLightSourceDirection"), 0, 0, -1);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLfloat quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION);
    // With no buffer bound, the pointer below is read as an address in client memory; with one
    // bound it would be taken as an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, 0, quad);
    // No array is enabled for the normal, so GL uses this one constant value for all four
    // vertices.
    glVertexAttrib3f(GLProgram::VERTEX_ATTRIB_NORMAL, 0, 0, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const std::vector<unsigned char> rgba = gl->pixel(32, 32);
    EXPECT_EQ(rgba[0], 255);
    // 0.5 of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_NEAR(rgba[1], 128, 1);
    EXPECT_EQ(rgba[2], 0);

    // Turned away from the light it shows only the (black) ambient colour.
    glVertexAttrib3f(GLProgram::VERTEX_ATTRIB_NORMAL, 0, 0, -1);
    // There is no clear in between, so the pixel turns black only because this draw writes over
    // the lit quad.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_EQ(gl->pixel(32, 32)[0], 0);
}

}  // namespace gl_program_cache_test
}  // namespace mosaic

namespace mosaic {
namespace gl_program_cache_test {

// Ending the director resets it, and the reset takes the program caches with
// it: the next director compiles its programs in a context of its own.
TEST(GLProgramCacheDirectorTest, EndingTheDirectorDestroysTheProgramCaches) {
    // Declared outside the block because both are checked after the harness has been destroyed.
    GLProgram* kept = nullptr;
    unsigned held = 0;
    {
        testing::SceneRenderHarness harness(8, 8);
        MOSAIC_REQUIRE_SCENE_GL(harness);
        harness.run(Scene::create(), 1);
        kept = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        ASSERT_NE(kept, nullptr);
        // Keeps the object alive once the caches have let go, so that its count can still be read.
        kept->retain();
        // Asking for the state makes the state cache hold one for this program, and that state
        // holds a reference to it.
        ASSERT_NE(GLProgramStateCache::getInstance()->getGLProgramState(kept), nullptr);
        // Taken after all the holders are in place. With the cache, the state and the test as
        // holders it is 3, and 1 must be left after the director ends.
        held = kept->getReferenceCount();
    }
    // The end of the block destroyed the harness and with it the director. peekInstance is used so
    // that the check does not create a new cache.
    EXPECT_EQ(GLProgramCache::peekInstance(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), held - 2) << "the program cache and its state let go of it";
    EXPECT_EQ(GLProgramStateCache::getInstance()->size(), 0u) << "a fresh state cache after the reset";
    // The size check above created a new state cache, which is removed here so that it does not
    // last into the next test.
    GLProgramStateCache::destroyInstance();
    kept->release();
}

}  // namespace gl_program_cache_test
}  // namespace mosaic
