/*
 * Publishes cc.MotionStreak and cc.NodeGrid to scripts, each through its own register function
 * that fills in one class on the BindingContext it receives. Both name Node as their parent, so
 * the general scene-graph methods come down the prototype chain and only the additions are bound
 * here. Plain member pointers serve where one function fits; lambdas fix an exact signature, and
 * overloads groups several argument forms under one script name.
 */
#include "engine/scripting/js-bindings/auto/MotionStreakBindings.h"

#include <string>

#include "engine/actions/GridBase.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Geometry.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_MotionStreak_register(BindingContext& ctx) {
    // The texture form first: the fifth argument decides (null or a bound
    // texture; anything else is a path). A fade that sizes no point buffer
    // is refused by the streak (false, null).
    ctx.cls<MotionStreak>("cc", "MotionStreak")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("reset", &MotionStreak::reset)
        .method("setTexture", [](MotionStreak& s, Texture2D* texture) { s.setTexture(texture); })
        .method("getTexture", [](MotionStreak& s) { return s.getTexture(); })
        .method("tintWithColor", &MotionStreak::tintWithColor)
        .method("setBlendFunc", [](MotionStreak& s, const BlendFunc& f) { s.setBlendFunc(f); })
        .method("setStartingPositionInitialized", &MotionStreak::setStartingPositionInitialized)
        .method("getBlendFunc", [](MotionStreak& s) { return s.getBlendFunc(); })
        .method("isStartingPositionInitialized", &MotionStreak::isStartingPositionInitialized)
        .method("isFastMode", &MotionStreak::isFastMode)
        .method("getStroke", &MotionStreak::getStroke)
        .method("initWithFade",
                overloads(
                    [](MotionStreak& s, float fade, float minSeg, float stroke, const Color3B& color, Texture2D* t) {
                        // The pointer goes on untested, so a null fifth argument reaches the
                        // streak as a null texture.
                        return s.initWithFade(fade, minSeg, stroke, color, t);
                    },
                    [](MotionStreak& s, float fade, float minSeg, float stroke, const Color3B& color,
                       const std::string& path) { return s.initWithFade(fade, minSeg, stroke, color, path); }))
        .method("setFastMode", &MotionStreak::setFastMode)
        .method("setStroke", &MotionStreak::setStroke)
        .staticMethod("create",
                      overloads(
                          [](float fade, float minSeg, float stroke, const Color3B& color, Texture2D* t) {
                              return MotionStreak::create(fade, minSeg, stroke, color, t);
                          },
                          [](float fade, float minSeg, float stroke, const Color3B& color, const std::string& path) {
                              // A string as fifth argument lands here: create(0.5, 1, 20, color,
                              // "a.png") runs this form, while the same call with null in place of
                              // the path runs the one above.
                              return MotionStreak::create(fade, minSeg, stroke, color, path);
                          }));
}

void js_mosaic_NodeGrid_register(BindingContext& ctx) {
    // The create forms differ in argument count alone: none calls create(), one Rect calls
    // create(r). The getGrid lambda takes a non-const NodeGrid, which settles the choice should
    // the engine class offer both a const and a non-const getter.
    ctx.cls<NodeGrid>("cc", "NodeGrid")
        .parent<Node>()
        .constructor()
        .method("setTarget", &NodeGrid::setTarget)
        .method("getGrid", overloads([](NodeGrid& n) { return n.getGrid(); }))
        .method("getGridRect", &NodeGrid::getGridRect)
        .staticMethod("create",
                      overloads([] { return NodeGrid::create(); }, [](const Rect& r) { return NodeGrid::create(r); }));
}

}  // namespace mosaic
