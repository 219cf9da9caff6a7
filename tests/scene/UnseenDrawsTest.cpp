// The renderer leaves out draws no pixel shows: every frame drawn with the
// saving is the frame drawn without it, pixel for pixel, over seeded scenes
// of layers, gradients, sprites, clipping nodes, render textures, custom
// draws and sky boxes; and the draws it must leave out are left out.

#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "3d/CubeFaceFixtures.h"
#include "engine/3d/Skybox.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "scene/SpriteTestSupport.h"
#include "scene/StencilViewFormat.h"
#include "support/SceneRenderHarness.h"

namespace mosaic {
namespace unseen_draws_test {

using testing::SceneRenderHarness;

constexpr int kSide = 64;

// Seeds that once drew a frame unlike the one drawn without the saving.
// (97: a clipping node's stencil held a sky box, which drew through the
// stencil's alpha-test program, nearer than the far plane. 1667: a stencil
// tested the alpha of the texture a covered sprite would have left bound.)
const std::vector<uint32_t> kFixtureSeeds = {97, 1667};
constexpr uint32_t kGeneratedSeeds = 200;

class UnseenDrawsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MOSAIC_REQUIRE_SCENE_GL(harness);
        GLint stencilBits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        if (stencilBits < 8) GTEST_SKIP() << "the headless view has no 8-bit stencil buffer";
        faces = files.six("face", 4);
        for (const std::string& face : faces) ASSERT_FALSE(face.empty());
    }

    void TearDown() override {
        if (!harness.ok()) return;
        harness.director()->setDepthTest(false);
        harness.director()->setProjection(Director::Projection::DEFAULT);
        if (Renderer* renderer = harness.director()->getRenderer())
            renderer->setLeavesOutUnseenDraws(true);
    }

    Renderer* renderer() { return harness.director()->getRenderer(); }

    // Two frames without the saving, then two with it (a render texture
    // shows what it drew the frame before): the last frames must agree. The
    // draws the saving left out in its last frame.
    int64_t leftOutInAgreeingFrames(Scene* scene) {
        harness.run(scene, 1);
        renderer()->setLeavesOutUnseenDraws(false);
        harness.step(2);
        const std::vector<uint8_t> everyDraw = harness.pixels();
        renderer()->setLeavesOutUnseenDraws(true);
        harness.step(1);
        const int64_t before = renderer()->getLeftOutDraws();
        harness.step(1);
        const int64_t leftOut = renderer()->getLeftOutDraws() - before;
        EXPECT_EQ(firstDifference(everyDraw, harness.pixels()), "");
        return leftOut;
    }

    static std::string firstDifference(const std::vector<uint8_t>& expected,
                                       const std::vector<uint8_t>& seen) {
        if (expected.size() != seen.size() || expected.size() != size_t(kSide * kSide * 4))
            return "frame sizes differ";
        for (size_t at = 0; at < expected.size(); at += 4) {
            for (size_t c = 0; c < 4; ++c) {
                if (expected[at + c] == seen[at + c]) continue;
                std::ostringstream out;
                using testing::operator<<;
                const size_t pixel = at / 4;
                out << "pixel (" << pixel % kSide << ", " << kSide - 1 - pixel / kSide
                    << " from the bottom): drawn "
                    << testing::Rgba{seen[at], seen[at + 1], seen[at + 2], seen[at + 3]}
                    << ", every draw made "
                    << testing::Rgba{expected[at], expected[at + 1], expected[at + 2],
                                     expected[at + 3]};
                return out.str();
            }
        }
        return "";
    }

public:
    Skybox* sky(const Color3B& tint) {
        Skybox* skybox = Skybox::create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
        if (skybox) skybox->setColor(tint);
        return skybox;
    }

protected:
    testing::StencilViewFormat format;

public:
    SceneRenderHarness harness{kSide, kSide};

protected:
    testing::CubeFaceFiles files{"unseen-draws"};
    std::array<std::string, 6> faces;
};

const BlendFunc kBlends[] = {
    BlendFunc::DISABLE,      BlendFunc::ALPHA_PREMULTIPLIED,    BlendFunc::ALPHA_NON_PREMULTIPLIED,
    BlendFunc::ADDITIVE,     {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}, {GL_ONE, GL_ONE},
    {GL_DST_COLOR, GL_ZERO}, {GL_ONE_MINUS_SRC_ALPHA, GL_ONE},
};

// Makes a scene from a seed: mostly what the saving works on (view-sized
// layers, transparent and opaque), and what may stand between them.
class SceneMaker {
public:
    SceneMaker(uint32_t seed, std::function<Skybox*(const Color3B&)> sky)
        : _rng(seed), _sky(std::move(sky)) {}

    // Sometimes with the depth test on for 2D.
    bool depthTest() { return chance(15); }

    Scene* scene() {
        Scene* scene = Scene::create();
        fill(scene, 0, 3 + pick(8));
        return scene;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    bool chance(int percent) { return pick(100) < percent; }
    // Alphas at and near the bounds the rules test.
    uint8_t level() {
        static const uint8_t levels[] = {0, 0, 1, 128, 254, 255, 255, 255};
        return levels[pick(8)];
    }
    Color4B colour() {
        return Color4B(uint8_t(pick(256)), uint8_t(pick(256)), uint8_t(pick(256)), level());
    }
    Color4B colourOrBlack() { return chance(30) ? Color4B(0, 0, 0, level()) : colour(); }

    // A view-sized rectangle, one a pixel short of it, or a smaller one.
    void place(LayerColor* layer) {
        const int shape = pick(4);
        if (shape == 1) {
            layer->setContentSize(Size(kSide - (chance(50) ? 1.0f : 0.0f), kSide - 1.0f));
            layer->setPosition(float(pick(2)), float(pick(2)));
        } else if (shape == 2) {
            layer->setContentSize(Size(float(8 + pick(56)), float(8 + pick(56))));
            layer->setPosition(float(pick(kSide)) - 16.0f, float(pick(kSide)) - 16.0f);
        } else if (shape == 3) {
            // Turned: wholly over the view only when scaled enough.
            layer->ignoreAnchorPointForPosition(false);
            layer->setAnchorPoint(Vec2(0.5f, 0.5f));
            layer->setPosition(kSide / 2.0f, kSide / 2.0f);
            layer->setRotation(float(pick(90)));
            layer->setScale(chance(50) ? 1.5f : 1.0f);
        }
    }

    void style(Node* node, BlendProtocol* blend) {
        if (chance(25)) node->setOpacity(level());
        if (blend && chance(30)) blend->setBlendFunc(kBlends[pick(8)]);
        if (chance(15)) node->setGlobalZOrder(float(pick(3) - 1));
    }

    Node* make(int depth) {
        switch (pick(depth < 2 ? 11 : 7)) {
            case 0:
            case 1: {
                LayerColor* layer = LayerColor::create(colourOrBlack());
                place(layer);
                style(layer, layer);
                return layer;
            }
            case 2: {
                const Color4B start = colourOrBlack();
                const Color4B end = colourOrBlack();
                const Vec2 along(float(pick(3) - 1), float(pick(3) - 1));
                LayerGradient* gradient = LayerGradient::create(start, end, along);
                place(gradient);
                style(gradient, gradient);
                return gradient;
            }
            case 3: {
                const Color4B c = colour();
                Texture2D* texture = testing::spriteTestSolidTexture(
                    "unseen-" + std::to_string(c.r) + "-" + std::to_string(c.a), 4, 4,
                    testing::SpriteTestRgba{c.r, c.g, c.b, c.a});
                Sprite* sprite = Sprite::createWithTexture(texture);
                sprite->setScale(float(1 + pick(20)));
                sprite->setPosition(float(pick(kSide)), float(pick(kSide)));
                style(sprite, sprite);
                return sprite;
            }
            case 4: {
                DrawNode* draw = DrawNode::create();
                const Color4B c = colour();
                draw->drawSolidRect(
                    Vec2(float(pick(kSide)), float(pick(kSide))),
                    Vec2(float(pick(kSide)), float(pick(kSide))),
                    Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
                return draw;
            }
            case 5: {
                // A run of sky boxes, each tinted its own way.
                Node* skies = Node::create();
                for (int i = 1 + pick(3); i > 0; --i) {
                    if (Skybox* skybox = _sky(
                            Color3B(uint8_t(pick(256)), uint8_t(pick(256)), uint8_t(pick(256)))))
                        skies->addChild(skybox);
                }
                return skies;
            }
            case 6: {
                Node* group = Node::create();
                group->setCascadeOpacityEnabled(chance(50));
                group->setOpacity(level());
                fill(group, depth + 1, 1 + pick(3));
                return group;
            }
            case 7:
            case 8: {
                // The stencil is sometimes a layer that draws no colour.
                Node* stencil = nullptr;
                if (chance(50)) {
                    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, level()));
                    place(layer);
                    stencil = layer;
                } else {
                    stencil = make(depth + 1);
                }
                ClippingNode* clip = ClippingNode::create(stencil);
                clip->setInverted(chance(50));
                if (chance(30)) clip->setAlphaThreshold(0.5f);
                fill(clip, depth + 1, 1 + pick(3));
                return clip;
            }
            case 9: {
                ui::Layout* layout = ui::Layout::create();
                layout->setClippingEnabled(true);
                layout->setClippingType(ui::Layout::ClippingType::SCISSOR);
                layout->setContentSize(Size(float(8 + pick(56)), float(8 + pick(56))));
                fill(layout, depth + 1, 1 + pick(3));
                return layout;
            }
            default: {
                RenderTexture* target = RenderTexture::create(32, 32);
                target->setAutoDraw(true);
                target->setClearFlags(GL_COLOR_BUFFER_BIT);
                const Color4B c = colour();
                target->setClearColor(
                    Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
                target->setPosition(float(pick(kSide)), float(pick(kSide)));
                fill(target, depth + 1, 1 + pick(3));
                return target;
            }
        }
    }

    void fill(Node* parent, int depth, int count) {
        for (int i = 0; i < count; ++i) {
            if (Node* child = make(depth)) parent->addChild(child);
        }
    }

    std::mt19937 _rng;
    std::function<Skybox*(const Color3B&)> _sky;
};

TEST_F(UnseenDrawsTest, SeededScenesDrawTheSameFrameWithAndWithoutTheSaving) {
    std::vector<uint32_t> seeds = kFixtureSeeds;
    for (uint32_t seed = 1; seed <= kGeneratedSeeds; ++seed) seeds.push_back(seed);
    int64_t leftOut = 0;
    int scenesWithSavings = 0;
    for (uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (a failing seed belongs in kFixtureSeeds)");
        SceneMaker maker(seed, [this](const Color3B& tint) { return sky(tint); });
        harness.director()->setDepthTest(maker.depthTest());
        const int64_t left = leftOutInAgreeingFrames(maker.scene());
        leftOut += left;
        scenesWithSavings += left > 0 ? 1 : 0;
        if (HasFailure()) break;
    }
    // The scenes must reach the saving, or their agreement shows nothing.
    EXPECT_GT(scenesWithSavings, int(seeds.size()) / 4) << leftOut << " draws left out in all";
}

// One scene a rule decides, and the draws that must be left out of its
// frame: no more, no fewer.
struct UnseenDrawsCase {
    const char* name;
    std::function<void(UnseenDrawsTest&, Scene*)> build;
    int64_t leftOut;
};

void PrintTo(const UnseenDrawsCase& c, std::ostream* out) {
    *out << c.name;
}

class UnseenDrawsCases : public UnseenDrawsTest,
                         public ::testing::WithParamInterface<UnseenDrawsCase> {};

TEST_P(UnseenDrawsCases, LeavesOutWhatNoPixelShowsAndDrawsTheRest) {
    Scene* scene = Scene::create();
    GetParam().build(*this, scene);
    EXPECT_EQ(leftOutInAgreeingFrames(scene), GetParam().leftOut);
}

Sprite* unseenDrawsRedSquare() {
    Texture2D* texture = testing::spriteTestSolidTexture("unseen-red", 4, 4, testing::kSpriteRed);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setScale(4.0f);
    sprite->setPosition(20.0f, 20.0f);
    return sprite;
}

// Makes GL calls where it is drawn, as a script's own GL calls may: state
// the renderer did not set.
class GLCallNode : public Node {
public:
    static GLCallNode* create(std::function<void()> calls) {
        return initAutoreleased(new (std::nothrow) GLCallNode(), [&calls](GLCallNode& node) {
            node._calls = std::move(calls);
            return node.init();
        });
    }
    void draw(Renderer* renderer, const Mat4&, uint32_t) override {
        _command.init(_globalZOrder);
        _command.func = _calls;
        renderer->addCommand(&_command);
    }

private:
    std::function<void()> _calls;
    CustomCommand _command;
};

GLCallNode* unseenDrawsBlendEquation(GLenum equation) {
    return GLCallNode::create([equation] { glBlendEquation(equation); });
}

GLCallNode* unseenDrawsBlending(bool on) {
    return GLCallNode::create([on] { on ? glEnable(GL_BLEND) : glDisable(GL_BLEND); });
}

LayerColor* unseenDrawsLayer(const Color4B& colour) {
    return LayerColor::create(colour);
}

void addTransparentLayers(Scene* scene, int count) {
    for (int i = 0; i < count; ++i) scene->addChild(unseenDrawsLayer(Color4B(255, 0, 0, 0)));
}

// A transparent layer before GL calls that change the pass and one after
// them (over a red square), then the calls that put the pass back.
void addLayersAcrossAChange(Scene* scene, Node* change, Node* back) {
    scene->addChild(unseenDrawsRedSquare());
    addTransparentLayers(scene, 1);
    scene->addChild(change);
    addTransparentLayers(scene, 1);
    scene->addChild(back);
}

const Color4B kOpaqueBlue(0, 0, 255, 255);

// A red square, then the container holding another under a view-sized
// opaque layer.
void addCoverInside(Scene* scene, Node* container) {
    scene->addChild(unseenDrawsRedSquare());
    container->addChild(unseenDrawsRedSquare());
    container->addChild(unseenDrawsLayer(kOpaqueBlue));
    scene->addChild(container);
}

// Blending turned off behind the cache's back after a layer of the default
// blend; then an adding draw, covered, whose blend function turns blending
// on again for the translucent layer after the cover.
void addCoveredAddingDraw(Scene* scene, Node* adding) {
    addTransparentLayers(scene, 1);
    scene->addChild(unseenDrawsBlending(false));
    scene->addChild(adding);
    scene->addChild(unseenDrawsLayer(kOpaqueBlue));
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 128), 32.0f, 32.0f));
    scene->addChild(unseenDrawsBlending(true));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnseenDrawsCases,
    mosaic_params::Values(
        UnseenDrawsCase{"transparentLayersOfTheDefaultBlend",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            addTransparentLayers(scene, 5);
                        },
                        5},
        // Premultiplied, a colour of alpha 0 still adds its colour.
        UnseenDrawsCase{"premultipliedColourOfAlphaZeroAdds",
                        [](UnseenDrawsTest&, Scene* scene) {
                            LayerColor* layer = unseenDrawsLayer(Color4B(0, 255, 0, 0));
                            layer->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
                            scene->addChild(layer);
                            LayerColor* black = unseenDrawsLayer(Color4B(0, 0, 0, 0));
                            black->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
                            scene->addChild(black);
                        },
                        1},
        // Blending off, alpha 0 replaces.
        UnseenDrawsCase{"transparentLayerWithBlendingOff",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            LayerColor* layer = unseenDrawsLayer(Color4B(0, 0, 0, 0));
                            layer->setBlendFunc(BlendFunc::DISABLE);
                            scene->addChild(layer);
                            // Blending comes on again for the next layer.
                            LayerColor* clear =
                                LayerColor::create(Color4B(0, 0, 0, 0), 32.0f, 32.0f);
                            scene->addChild(clear);
                        },
                        1},
        // Subtracting, a layer of alpha 0 clears what it covers.
        UnseenDrawsCase{"aTransparentLayerUnderASubtractingBlend",
                        [](UnseenDrawsTest&, Scene* scene) {
                            addLayersAcrossAChange(scene,
                                                   unseenDrawsBlendEquation(GL_FUNC_SUBTRACT),
                                                   unseenDrawsBlendEquation(GL_FUNC_ADD));
                        },
                        1},
        // Blending turned off where the blend function was already the
        // layer's: a layer of alpha 0 then writes its colour.
        UnseenDrawsCase{"aTransparentLayerWithBlendingTurnedOff",
                        [](UnseenDrawsTest&, Scene* scene) {
                            addLayersAcrossAChange(scene, unseenDrawsBlending(false),
                                                   unseenDrawsBlending(true));
                        },
                        1},
        // A covered draw's blend function still reaches the draws after
        // the cover, as blending that was turned off behind the cache's back
        // is turned on again by the covered sprite's function.
        UnseenDrawsCase{"aCoveredSpriteLeavesItsBlendFunction",
                        [](UnseenDrawsTest&, Scene* scene) {
                            Sprite* adding = unseenDrawsRedSquare();
                            adding->setBlendFunc(BlendFunc::ADDITIVE);
                            addCoveredAddingDraw(scene, adding);
                        },
                        2},
        UnseenDrawsCase{"aCoveredLayerLeavesItsBlendFunction",
                        [](UnseenDrawsTest&, Scene* scene) {
                            LayerColor* adding =
                                LayerColor::create(Color4B(255, 0, 0, 255), 16.0f, 16.0f);
                            adding->setBlendFunc(BlendFunc::ADDITIVE);
                            addCoveredAddingDraw(scene, adding);
                        },
                        2},
        // A layer of alpha 0 that writes depth hides what is drawn farther
        // after it.
        UnseenDrawsCase{"aTransparentLayerThatWritesDepth",
                        [](UnseenDrawsTest& test, Scene* scene) {
                            test.harness.director()->setDepthTest(true);
                            LayerColor* nearer = unseenDrawsLayer(Color4B(0, 0, 0, 0));
                            nearer->setPositionZ(1.0f);
                            scene->addChild(nearer);
                            scene->addChild(unseenDrawsRedSquare());
                        },
                        0},
        // The depth test without depth writes: the cover, farther than the
        // depth buffer holds, is not drawn; the sprite nearer is.
        UnseenDrawsCase{"aCoverTheDepthTestHoldsBack",
                        [](UnseenDrawsTest& test, Scene* scene) {
                            test.harness.director()->setProjection(Director::Projection::_2D);
                            scene->addChild(GLCallNode::create([] {
                                glDepthMask(GL_TRUE);
                                glClearDepthf(0.5f);
                                glClear(GL_DEPTH_BUFFER_BIT);
                                glClearDepthf(1.0f);
                                glDepthMask(GL_FALSE);
                                glEnable(GL_DEPTH_TEST);
                                glDepthFunc(GL_LESS);
                            }));
                            Sprite* nearer = unseenDrawsRedSquare();
                            nearer->setPositionZ(512.0f);
                            scene->addChild(nearer);
                            LayerColor* farther = unseenDrawsLayer(kOpaqueBlue);
                            farther->setPositionZ(-512.0f);
                            scene->addChild(farther);
                            scene->addChild(GLCallNode::create([] {
                                glDisable(GL_DEPTH_TEST);
                                glDepthFunc(GL_LEQUAL);
                            }));
                        },
                        0},
        // What the pass was before a clipping node set its stencil up says
        // nothing of the pass inside it.
        UnseenDrawsCase{"aStencilOfAlphaZeroAfterATransparentLayer",
                        [](UnseenDrawsTest&, Scene* scene) {
                            addTransparentLayers(scene, 1);
                            ClippingNode* clip = ClippingNode::create(
                                LayerColor::create(Color4B(0, 0, 0, 0), 32.0f, 32.0f));
                            clip->addChild(unseenDrawsRedSquare());
                            scene->addChild(clip);
                        },
                        1},
        UnseenDrawsCase{"opacityZeroHidesAnOpaqueLayer",
                        [](UnseenDrawsTest&, Scene* scene) {
                            LayerColor* layer = unseenDrawsLayer(kOpaqueBlue);
                            layer->setOpacity(0);
                            scene->addChild(layer);
                        },
                        1},
        UnseenDrawsCase{"anOpaqueViewSizedLayerCoversTheDrawsBefore",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            scene->addChild(unseenDrawsLayer(Color4B(0, 255, 0, 128)));
                            scene->addChild(LayerGradient::create());
                            scene->addChild(unseenDrawsLayer(kOpaqueBlue));
                            scene->addChild(unseenDrawsRedSquare());
                        },
                        3},
        UnseenDrawsCase{"aCoverOnePixelShortCoversNothing",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            scene->addChild(LayerColor::create(kOpaqueBlue, kSide, kSide - 1));
                        },
                        0},
        UnseenDrawsCase{"aCoverOfAlpha254CoversNothing",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            scene->addChild(unseenDrawsLayer(Color4B(0, 0, 255, 254)));
                        },
                        0},
        UnseenDrawsCase{"aGradientToTransparentCoversNothing",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            scene->addChild(
                                LayerGradient::create(kOpaqueBlue, Color4B(0, 0, 255, 0)));
                        },
                        0},
        UnseenDrawsCase{"anAddingCoverCoversNothing",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            LayerColor* layer = unseenDrawsLayer(kOpaqueBlue);
                            layer->setBlendFunc(BlendFunc::ADDITIVE);
                            scene->addChild(layer);
                        },
                        0},
        UnseenDrawsCase{"aTurnedCoverCoversWhenItHoldsTheView",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            LayerColor* layer = unseenDrawsLayer(kOpaqueBlue);
                            layer->ignoreAnchorPointForPosition(false);
                            layer->setPosition(kSide / 2.0f, kSide / 2.0f);
                            layer->setRotation(45.0f);
                            layer->setScale(1.5f);
                            scene->addChild(layer);
                            LayerColor* short_ = unseenDrawsLayer(kOpaqueBlue);
                            short_->ignoreAnchorPointForPosition(false);
                            short_->setPosition(kSide / 2.0f, kSide / 2.0f);
                            short_->setRotation(45.0f);
                            scene->addChild(short_);
                        },
                        1},
        UnseenDrawsCase{"aCustomDrawBetweenStopsTheCover",
                        [](UnseenDrawsTest&, Scene* scene) {
                            scene->addChild(unseenDrawsRedSquare());
                            DrawNode* draw = DrawNode::create();
                            draw->drawSolidRect(Vec2(0, 0), Vec2(8, 8), Color4F(0, 1, 0, 1));
                            scene->addChild(draw);
                            scene->addChild(unseenDrawsLayer(kOpaqueBlue));
                        },
                        0},
        // Inside a clipping node the stencil test holds the cover to the
        // stencil; a layer of alpha 0 as the stencil still marks it.
        UnseenDrawsCase{"clippingKeepsItsStencilAndContent",
                        [](UnseenDrawsTest&, Scene* scene) {
                            addCoverInside(scene, ClippingNode::create(LayerColor::create(
                                                      Color4B(0, 0, 0, 0), 32.0f, 32.0f)));
                        },
                        0},
        // A render texture's own pass: its cover (the view's size, which
        // its viewport maps onto the texture) hides what it drew before, not
        // what the frame drew before it.
        UnseenDrawsCase{"aRenderTexturesCoverStaysInItsPass",
                        [](UnseenDrawsTest&, Scene* scene) {
                            RenderTexture* target = RenderTexture::create(32, 32);
                            target->setAutoDraw(true);
                            target->setClearFlags(GL_COLOR_BUFFER_BIT);
                            addCoverInside(scene, target);
                        },
                        1},
        // A scissor clips the cover and what it covers alike.
        UnseenDrawsCase{"aScissorClipsTheCoverAndTheCovered",
                        [](UnseenDrawsTest&, Scene* scene) {
                            ui::Layout* layout = ui::Layout::create();
                            layout->setClippingEnabled(true);
                            layout->setClippingType(ui::Layout::ClippingType::SCISSOR);
                            layout->setContentSize(Size(32.0f, 32.0f));
                            addCoverInside(scene, layout);
                        },
                        1},
        // With the depth test on, the cover is drawn only where it is
        // nearest: a nearer sprite shows through it.
        UnseenDrawsCase{"depthTestedDrawsAreNotCovered",
                        [](UnseenDrawsTest& test, Scene* scene) {
                            test.harness.director()->setDepthTest(true);
                            Sprite* nearer = unseenDrawsRedSquare();
                            nearer->setPositionZ(1.0f);
                            scene->addChild(nearer);
                            scene->addChild(unseenDrawsLayer(kOpaqueBlue));
                        },
                        0},
        // A program of its own may draw anything.
        UnseenDrawsCase{"aLayerOfItsOwnProgramIsDrawn",
                        [](UnseenDrawsTest&, Scene* scene) {
                            GLProgram* red = GLProgram::createWithByteArrays(
                                "attribute vec4 a_position;\n"
                                "void main() { gl_Position = CC_PMatrix * a_position; }\n",
                                "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
                            ASSERT_NE(red, nullptr);
                            LayerColor* layer = unseenDrawsLayer(Color4B(0, 0, 0, 0));
                            layer->setGLProgram(red);
                            scene->addChild(layer);
                        },
                        0},
        UnseenDrawsCase{"aSkyBoxTheNextOneDrawsOver",
                        [](UnseenDrawsTest& test, Scene* scene) {
                            scene->addChild(test.sky(Color3B(255, 0, 0)));
                            scene->addChild(test.sky(Color3B(0, 255, 0)));
                            scene->addChild(test.sky(Color3B(0, 0, 255)));
                        },
                        2},
        UnseenDrawsCase{"skyBoxesWithADrawBetween",
                        [](UnseenDrawsTest& test, Scene* scene) {
                            const float orders[] = {-3.0f, -2.0f, -1.0f};
                            Node* between[] = {test.sky(Color3B(255, 0, 0)), unseenDrawsRedSquare(),
                                               test.sky(Color3B(0, 255, 0))};
                            for (int i = 0; i < 3; ++i) {
                                between[i]->setGlobalZOrder(orders[i]);
                                scene->addChild(between[i]);
                            }
                        },
                        0},
        // A sky box given another program draws what that program draws.
        UnseenDrawsCase{
            "aSkyBoxOfAnotherProgram",
            [](UnseenDrawsTest& test, Scene* scene) {
                GLProgram* nearer = GLProgram::createWithByteArrays(
                    "attribute vec4 a_position;\n"
                    "void main() { gl_Position = vec4(a_position.xy * 0.5, 0.0, 1.0); }\n",
                    "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
                ASSERT_NE(nearer, nullptr);
                Skybox* other = test.sky(Color3B(0, 255, 0));
                other->setGLProgram(nearer);
                scene->addChild(other);
                scene->addChild(test.sky(Color3B(0, 0, 255)));
            },
            0},
        UnseenDrawsCase{"aSkyBoxBeforeAnotherDraw",
                        [](UnseenDrawsTest& test, Scene* scene) {
                            Node* sky = test.sky(Color3B(0, 255, 0));
                            sky->setGlobalZOrder(-2.0f);
                            scene->addChild(sky);
                            Sprite* square = unseenDrawsRedSquare();
                            square->setGlobalZOrder(-1.0f);
                            scene->addChild(square);
                        },
                        0}));

}  // namespace unseen_draws_test
}  // namespace mosaic
