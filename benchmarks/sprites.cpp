// Whole headless frames of many sprites of one texture: self-rendering
// sprites (merged by the renderer through their material id) against the
// same sprites under a SpriteBatchNode (one atlas draw), with the moving and
// the still case (the batch node only recomputes dirty quads).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/platform/Image.h"
#include "engine/platform/linux/GLViewImpl.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

namespace {

// The static lambda runs once per process, so the benchmarks share one headless view and one
// texture. A null result is kept as well: after one failed attempt, each later benchmark is
// skipped without trying again.
mosaic::Texture2D* spritesBenchSetUp() {
    static mosaic::Texture2D* texture = [] {
        mosaic::GLViewImpl* view = mosaic::GLViewImpl::createHeadless("bench-sprites", mosaic::Size(256, 256));
        if (!view) return static_cast<mosaic::Texture2D*>(nullptr);
        mosaic::Director* director = mosaic::Director::getInstance();
        director->setOpenGLView(view);
        director->setDisplayStats(false);
        // Eight by eight pixels of four bytes each make 256 bytes, all set to the same value.
        unsigned char pixels[8 * 8 * 4];
        std::memset(pixels, 200, sizeof(pixels));
        auto* image = new mosaic::Image();
        image->initWithRawData(pixels, sizeof(pixels), 8, 8, 8, false);
        mosaic::Texture2D* made = director->getTextureCache()->addImage(image, "bench-sprite-8");
        image->release();
        return made;
    }();
    return texture;
}

// The batched flag changes only the parent node; the sprites are created, placed and turned by the
// same code in either case, so a difference in time comes from how they are drawn.
void spritesBenchFrames(benchmark::State& state, bool batched, bool moving) {
    mosaic::Texture2D* texture = spritesBenchSetUp();
    if (!texture) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    mosaic::Director* director = mosaic::Director::getInstance();
    mosaic::Scene* scene = mosaic::Scene::create();
    mosaic::Node* holder = batched ? static_cast<mosaic::Node*>(mosaic::SpriteBatchNode::createWithTexture(texture))
                                   : mosaic::Node::create();
    scene->addChild(holder);
    std::vector<mosaic::Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        mosaic::Sprite* sprite = mosaic::Sprite::createWithTexture(texture);
        // Columns are one unit apart and wrap after 250, so the sprites overlap heavily yet keep
        // their origins inside the 256 x 256 view. With 2000 sprites, number 251 sits at (1, 1)
        // and the last, 1999, at (249, 7).
        sprite->setPosition(float(i % 250), float((i / 250) % 250));
        holder->addChild(sprite);
        sprites.push_back(sprite);
    }
    // The director outlives a single call, and the benchmark library may call this function
    // several times while it settles the iteration count. Only the first call finds no running
    // scene; the others replace the scene left by the one before.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    // One frame is run before timing, which keeps the first frame of a new scene out of the
    // measured loop.
    director->mainLoop();
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            // All sprites get the same angle, which goes from 0 to 359 and starts again at frame
            // 360. These calls are inside the timed loop, so the moving rows include their cost.
            for (mosaic::Sprite* sprite : sprites) sprite->setRotation(float(frame % 360));
        }
        director->mainLoop();
        ++frame;
    }
    // kIsRate divides the total by the measured time: 2000 sprites over 100 iterations count as
    // 200,000 sprites before the division.
    state.counters["sprites_per_second"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = double(director->getRenderer()->getDrawnBatches());
    // Emptying the pool here keeps autoreleased objects from piling up between runs. The plain
    // pointers in sprites are not used after this point.
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_SpritesSelfRenderingMoving(benchmark::State& state) { spritesBenchFrames(state, false, true); }
void BM_SpritesBatchedMoving(benchmark::State& state) { spritesBenchFrames(state, true, true); }
void BM_SpritesSelfRenderingStill(benchmark::State& state) { spritesBenchFrames(state, false, false); }
void BM_SpritesBatchedStill(benchmark::State& state) { spritesBenchFrames(state, true, false); }

BENCHMARK(BM_SpritesSelfRenderingMoving)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesBatchedMoving)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesSelfRenderingStill)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesBatchedStill)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
