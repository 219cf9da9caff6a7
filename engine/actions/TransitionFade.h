#pragma once

#include "engine/actions/TransitionScene.h"
#include "engine/foundation/Color.h"

namespace mosaic {

// Fades a window-sized colour layer in over the out scene, swaps the scenes
// while the screen is covered, and fades the layer out over the in scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene);

    void enterTransition() override;
    void onExit() override;

protected:
    TransitionFade() = default;
    Color4B _color;
};

// Captures both scenes once into pictures and fades the out scene's picture
// away over the in scene's. Neither scene is drawn directly meanwhile.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using TransitionScene::draw;
    void enterTransition() override;
    void onExit() override;

protected:
    TransitionCrossFade() = default;
};

// The tag of the layer both fades add to the transition.
constexpr int kTransitionFadeLayerTag = static_cast<int>(0xFADEFADE);

}  // namespace mosaic
