#pragma once

#include <vector>

namespace mosaic {

class Scene;
class TransitionScene;

// One way to make a kind of transition. transitionKinds() lists every kind
// the engine has once (a kind with a mode of its own once per mode), so what
// walks all of them cannot miss one; a test holds it to the classes the
// scripts are given.
struct TransitionKind {
    // The row's name: the class's, or the class's and its mode's.
    const char* name;
    // The class as scripts reach it (cc.<className>).
    const char* className;
    TransitionScene* (*create)(float duration, Scene* scene);
    // The kind as a script's `new` without arguments makes it: no scenes.
    TransitionScene* (*makeBare)();
};

const std::vector<TransitionKind>& transitionKinds();

}  // namespace mosaic
