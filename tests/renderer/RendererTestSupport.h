#pragma once
// Shared set-up of the renderer tests: a current headless GL context, the
// configuration probed from it (optionally without vertex array objects), a
// tiny textured program that takes positions as clip coordinates, 1x1
// textures and quads in clip coordinates.

#include "engine/platform/GLCalls.h"
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace testing {

// Positions arrive already transformed by the renderer; the program draws
// them as clip coordinates so the tests need no projection.
inline const char* rendererTestVertexShader() {
    return "attribute vec4 a_position;\n"
           "attribute vec4 a_color;\n"
           "attribute vec2 a_texCoord;\n"
           "varying vec4 v_color;\n"
           "varying vec2 v_texCoord;\n"
           "void main() {\n"
           "    gl_Position = a_position;\n"
           "    v_color = a_color;\n"
           "    v_texCoord = a_texCoord;\n"
           "}\n";
}

inline const char* rendererTestFragmentShader() {
    return "varying vec4 v_color;\n"
           "varying vec2 v_texCoord;\n"
           "void main() {\n"
           "    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_color;\n"
           "}\n";
}

// A quad from (x0, y0) to (x1, y1) in clip coordinates at depth z, white
// unless a colour is given, covering the whole texture.
inline V3F_C4B_T2F_Quad rendererTestQuad(float x0, float y0, float x1, float y1, float z = 0.0f,
                                         Color4B color = Color4B(255, 255, 255, 255)) {
    V3F_C4B_T2F_Quad quad;
    quad.tl = {Vec3(x0, y1, z), color, Tex2F(0.0f, 1.0f)};
    quad.bl = {Vec3(x0, y0, z), color, Tex2F(0.0f, 0.0f)};
    quad.tr = {Vec3(x1, y1, z), color, Tex2F(1.0f, 1.0f)};
    quad.br = {Vec3(x1, y0, z), color, Tex2F(1.0f, 0.0f)};
    return quad;
}

// One triangle over the middle of the right half (the lower right half of
// the box 0.1..0.9 by -0.6..0.6), as a triangles command of its own.
struct RendererTestTriangle {
    RendererTestTriangle(GLuint texture, GLProgramState* state) {
        const V3F_C4B_T2F_Quad corners = rendererTestQuad(0.1f, -0.6f, 0.9f, 0.6f);
        vertices = {corners.bl, corners.br, corners.tr};
        command.init(0.0f, texture, state, BlendFunc::ALPHA_PREMULTIPLIED, {vertices.data(), indices.data(), 3, 3},
                     Mat4::IDENTITY, 0);
    }
    // The command points into the arrays.
    RendererTestTriangle(const RendererTestTriangle&) = delete;
    RendererTestTriangle& operator=(const RendererTestTriangle&) = delete;

    std::vector<V3F_C4B_T2F> vertices;
    std::vector<unsigned short> indices{0, 1, 2};
    TrianglesCommand command;
};

class RendererGLFixture : public ::testing::Test {
protected:
    // Whether this fixture's configuration offers vertex array objects.
    virtual bool rendererWantsVAO() const { return true; }

    void SetUp() override {
        gl = std::make_unique<HeadlessGLContext>();
        if (!gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl->error();
        Director::getInstance();
        rendererTestConfigure(rendererWantsVAO());
        GL::invalidateStateCache();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        program = GLProgram::createWithByteArrays(rendererTestVertexShader(), rendererTestFragmentShader());
        ASSERT_NE(program, nullptr);
        program->retain();
        programState = GLProgramState::getOrCreateWithGLProgram(program);
        ASSERT_NE(programState, nullptr);
        programState->retain();
    }

    void TearDown() override {
        // A case's own commands are gone by now (a fixture clears them
        // first): the renderer goes before the programs and the context.
        if (renderer) renderer->clean();
        renderer.reset();
        if (!gl || !gl->ok()) return;
        for (GLuint texture : textures) GL::deleteTexture(texture);
        textures.clear();
        safeRelease(programState);
        safeRelease(program);
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        if (Director* director = Director::peekInstance()) {
            director->end();
            director->mainLoop();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        Configuration::destroyInstance();
        GL::invalidateStateCache();
        gl.reset();
    }

    // The probed configuration, with the vertex array extension hidden
    // when the non-VAO path is wanted.
    static void rendererTestConfigure(bool withVAO) {
        Configuration* configuration = Configuration::getInstance();
        configuration->gatherGPUInfo();
        Configuration::GPUInfo info;
        const GLubyte* extensions = glGetString(GL_EXTENSIONS);
        info.hasExtensions = extensions != nullptr;
        if (extensions) info.extensions = reinterpret_cast<const char*>(extensions);
        if (!withVAO) {
            const std::string hidden = "vertex_array_object";
            for (size_t at = info.extensions.find(hidden); at != std::string::npos;
                 at = info.extensions.find(hidden)) {
                info.extensions.replace(at, hidden.size(), "no_vertex_arrays");
            }
        }
        configuration->applyGPUInfo(info);
    }

    // A 1x1 texture of one colour.
    GLuint makeTexture(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        GL::bindTexture2D(texture);
        const unsigned char pixel[4] = {r, g, b, a};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures.push_back(texture);
        return texture;
    }

    // RGBA at the centre of a pixel given in clip coordinates.
    std::vector<unsigned char> pixelAt(float clipX, float clipY) const {
        const int x = static_cast<int>((clipX + 1.0f) * 0.5f * static_cast<float>(gl->width()));
        const int y = static_cast<int>((clipY + 1.0f) * 0.5f * static_cast<float>(gl->height()));
        return gl->pixel(x, y);
    }

    // A renderer on this context, made by a case or its fixture's SetUp.
    void makeRenderer() {
        renderer = std::make_unique<Renderer>();
        renderer->initGLView();
    }

    std::unique_ptr<HeadlessGLContext> gl;
    std::unique_ptr<Renderer> renderer;
    GLProgram* program = nullptr;
    GLProgramState* programState = nullptr;
    std::vector<GLuint> textures;
};

// The fixture with its renderer made in SetUp.
class RendererFixture : public RendererGLFixture {
protected:
    void SetUp() override {
        RendererGLFixture::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        makeRenderer();
    }
};

class RendererGLFixtureNoVAO : public RendererGLFixture {
protected:
    bool rendererWantsVAO() const override { return false; }
};

inline std::vector<unsigned char> rendererTestRGBA(unsigned char r, unsigned char g, unsigned char b,
                                                   unsigned char a = 255) {
    return {r, g, b, a};
}

}  // namespace testing
}  // namespace mosaic
