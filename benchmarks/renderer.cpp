// Quads per second through the Renderer into a headless GL context: one
// texture (one batch chain), four alternating textures (a draw per quad),
// both through the vertex-array-object and the plain path, and the speed-up
// of batched over unbatched submission.
#include <benchmark/benchmark.h>

#include "engine/platform/GLCalls.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Types.h"
#include "engine/platform/linux/EGLRenderer.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"

namespace {

// Both cases here follow the same order: get the shared GL objects, choose the vertex array path
// through the configuration, then make a scene and a Renderer and time whole frames. The GL
// objects are made once and serve every run, while the scene and the Renderer are new for each.
// The count is tied to the scene's grid of 100 columns: more than 10000 quads would add rows above
// the top of clip space.
constexpr int rendererBenchQuads = 10000;

// A failed setup leaves the later fields null, so callers test both `context` and `state` before
// drawing; a null `state` also covers a program that did not build.
struct RendererBenchGL {
    std::unique_ptr<mosaic::EGLRenderer> context;
    mosaic::GLProgram* program = nullptr;
    mosaic::GLProgramState* state = nullptr;
    GLuint textures[4] = {0, 0, 0, 0};
};

// Runs its setup on the first call and hands out the same object after that, a failed one
// included, so setup is not tried again. The object is never deleted, so its context stays alive
// until the process ends.
RendererBenchGL* rendererBenchGL() {
    static RendererBenchGL* gl = [] {
        auto* made = new RendererBenchGL();
        mosaic::SurfaceFormat format;
        format.redBits = format.greenBits = format.blueBits = format.alphaBits = 8;
        format.depthBits = 24;
        format.stencilBits = 8;
        made->context = mosaic::EGLRenderer::createHeadless(format, 256, 256);
        if (!made->context || !made->context->makeCurrent()) return made;
        glViewport(0, 0, 256, 256);
        // Called only for its effect of making the Director, once the context is current.
        mosaic::Director::getInstance();
        // Positions pass through unchanged, so the quads must already be in clip space.
        // CC_Texture0 is not declared in this source; the shader relies on GLProgram to supply it.
        made->program = mosaic::GLProgram::createWithByteArrays(
            "attribute vec4 a_position;\nattribute vec4 a_color;\nattribute vec2 a_texCoord;\n"
            "varying vec4 v_color;\nvarying vec2 v_texCoord;\n"
            "void main() { gl_Position = a_position; v_color = a_color; v_texCoord = a_texCoord; }\n",
            "varying vec4 v_color;\nvarying vec2 v_texCoord;\n"
            "void main() { gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_color; }\n");
        if (!made->program) return made;
        // The program and its state are retained with no matching release, so they outlast any
        // pool clearing between runs.
        made->program->retain();
        made->state = mosaic::GLProgramState::create(made->program);
        made->state->retain();
        glGenTextures(4, made->textures);
        for (int i = 0; i < 4; ++i) {
            // Bound through the state cache rather than with glBindTexture, so the cache knows
            // what is bound.
            mosaic::GL::bindTexture2D(made->textures[i]);
            // One texel each, with red at 0, 60, 120 and 180, so the textures differ in content
            // too.
            const unsigned char pixel[4] = {static_cast<unsigned char>(60 * i), 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return made;
    }();
    return gl;
}

// The probed configuration, with vertex array objects hidden when unwanted.
bool rendererBenchConfigure(bool withVAO) {
    mosaic::Configuration* configuration = mosaic::Configuration::getInstance();
    configuration->gatherGPUInfo();
    mosaic::Configuration::GPUInfo info;
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    // glGetString answers null where the context has no single extension string; the list then
    // stays empty.
    info.hasExtensions = extensions != nullptr;
    if (extensions) info.extensions = reinterpret_cast<const char*>(extensions);
    if (!withVAO) {
        const std::string hidden = "vertex_array_object";
        // Renames every occurrence, whatever its vendor prefix: GL_OES_vertex_array_object becomes
        // GL_OES_no_vertex_arrays. The new text does not contain the searched one, so the loop
        // ends.
        for (size_t at = info.extensions.find(hidden); at != std::string::npos; at = info.extensions.find(hidden))
            info.extensions.replace(at, hidden.size(), "no_vertex_arrays");
    }
    configuration->applyGPUInfo(info);
    // The last run may have drawn by the other path, so state cached from it is dropped.
    mosaic::GL::invalidateStateCache();
    // False when the configuration did not end up on the path asked for, as when vertex array
    // objects are wanted and the driver has none.
    return configuration->supportsShareableVAO() == withVAO;
}

// One frame's worth of quads on a 100 x 100 grid of small squares.
struct RendererBenchScene {
    std::vector<mosaic::V3F_C4B_T2F_Quad> quads;
    std::vector<mosaic::QuadCommand> commands;

    RendererBenchScene() : quads(rendererBenchQuads), commands(rendererBenchQuads) {
        const mosaic::Color4B white(255, 255, 255, 255);
        for (int i = 0; i < rendererBenchQuads; ++i) {
            // Steps of 0.02 over 100 columns span -1 to 1, and sides of 0.015 leave gaps. Quad 250
            // is column 50, row 2: its lower left corner is at (0, -0.96).
            const float x0 = -1.0f + 0.02f * static_cast<float>(i % 100);
            const float y0 = -1.0f + 0.02f * static_cast<float>(i / 100);
            const float x1 = x0 + 0.015f;
            const float y1 = y0 + 0.015f;
            mosaic::V3F_C4B_T2F_Quad& q = quads[static_cast<size_t>(i)];
            q.tl = {mosaic::Vec3(x0, y1, 0.0f), white, mosaic::Tex2F(0.0f, 1.0f)};
            q.bl = {mosaic::Vec3(x0, y0, 0.0f), white, mosaic::Tex2F(0.0f, 0.0f)};
            q.tr = {mosaic::Vec3(x1, y1, 0.0f), white, mosaic::Tex2F(1.0f, 1.0f)};
            q.br = {mosaic::Vec3(x1, y0, 0.0f), white, mosaic::Tex2F(1.0f, 0.0f)};
        }
    }

    // Re-initialises and submits every command, as nodes do each frame, and
    // draws the frame.
    void frame(mosaic::Renderer& renderer, RendererBenchGL& gl, int textureCount, bool skipBatching) {
        for (int i = 0; i < rendererBenchQuads; ++i) {
            mosaic::QuadCommand& command = commands[static_cast<size_t>(i)];
            // With one texture all the commands share a material; with four the textures run 0, 1,
            // 2, 3, 0, so no two neighbours match and none can merge. The command is given the
            // address of its quad, so `quads` must not be resized while commands are in use.
            command.init(0.0f, gl.textures[i % textureCount], gl.state, mosaic::BlendFunc::ALPHA_PREMULTIPLIED,
                         &quads[static_cast<size_t>(i)], 1, mosaic::Mat4::IDENTITY, 0);
            command.setSkipBatching(skipBatching);
            renderer.addCommand(&command);
        }
        renderer.render();
        // Waits for GL to finish, so a frame's time includes its drawing and none of it spills
        // into the next.
        glFinish();
    }
};

// Arguments: texture count (1 or 4), vertex array objects (1) or not (0).
void BM_RendererQuads(benchmark::State& state) {
    RendererBenchGL* gl = rendererBenchGL();
    if (!gl->context || !gl->state) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const int textureCount = static_cast<int>(state.range(0));
    const bool withVAO = state.range(1) != 0;
    // Done before the Renderer is made and set up, so that it starts with the wanted path already
    // in the configuration.
    if (!rendererBenchConfigure(withVAO)) {
        state.SkipWithError("the driver has no vertex array objects");
        return;
    }
    auto scene = std::make_unique<RendererBenchScene>();
    // Declared after the scene and so destroyed before it: the Renderer never outlives the
    // commands it was handed.
    auto renderer = std::make_unique<mosaic::Renderer>();
    renderer->initGLView();
    int64_t draws = 0;
    for (auto _ : state) {
        // Cleared each frame, so `draws` ends as the count of the last frame and not a running
        // total.
        renderer->clearDrawStats();
        scene->frame(*renderer, *gl, textureCount, false);
        draws = renderer->getDrawnBatches();
    }
    state.SetItemsProcessed(state.iterations() * rendererBenchQuads);
    state.counters["draws_per_frame"] = static_cast<double>(draws);
    state.counters["quads_per_second"] =
        benchmark::Counter(static_cast<double>(rendererBenchQuads), benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel(std::string(withVAO ? "vao" : "no-vao") + ", " + std::to_string(textureCount) + " texture(s)");
}
BENCHMARK(BM_RendererQuads)
    ->ArgNames({"textures", "vao"})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->Args({4, 0})
    ->Unit(benchmark::kMillisecond);

// Batched (one material, merged) against unbatched (the same quads, each
// drawn alone) submission of one frame; the counter is the speed-up.
void BM_RendererBatchedOverUnbatched(benchmark::State& state) {
    RendererBenchGL* gl = rendererBenchGL();
    if (!gl->context || !gl->state) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const bool withVAO = state.range(0) != 0;
    if (!rendererBenchConfigure(withVAO)) {
        state.SkipWithError("the driver has no vertex array objects");
        return;
    }
    auto scene = std::make_unique<RendererBenchScene>();
    auto renderer = std::make_unique<mosaic::Renderer>();
    renderer->initGLView();
    double batchedSeconds = 0.0;
    double unbatchedSeconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Both ways are timed within one iteration, so a slow spell of the machine tends to touch
        // both. The glFinish that ends the first frame keeps its drawing out of the second span.
        scene->frame(*renderer, *gl, 1, false);
        auto middle = std::chrono::steady_clock::now();
        scene->frame(*renderer, *gl, 1, true);
        auto end = std::chrono::steady_clock::now();
        batchedSeconds += std::chrono::duration<double>(middle - start).count();
        unbatchedSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["batched_ms"] = 1e3 * batchedSeconds / static_cast<double>(state.iterations());
    state.counters["unbatched_ms"] = 1e3 * unbatchedSeconds / static_cast<double>(state.iterations());
    // Above 1 when batching wins: 2 s batched against 10 s unbatched gives 5. A zero batched time
    // answers 0 instead of dividing by it.
    state.counters["batched_speedup"] = batchedSeconds > 0.0 ? unbatchedSeconds / batchedSeconds : 0.0;
    state.SetLabel(withVAO ? "vao" : "no-vao");
}
BENCHMARK(BM_RendererBatchedOverUnbatched)->ArgNames({"vao"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
