#pragma once

#include <string>

#include "engine/editor-support/studio/Datas.h"

namespace mosaic {
class Node;

namespace studio {

class Bone;
class DecorativeDisplay;
class Skin;

// Builds the display node of a display record and places it every frame.
class DisplayFactory {
public:
    static void addDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData);
    static void createDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateDisplay(Bone* bone, float dt, bool dirty);

    static void addSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData);
    static void createSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void initSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, const char* displayName, Skin* skin);

    static void addArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData);
    static void createArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    static void updateArmatureDisplay(Bone* bone, Node* display, float dt);

    static void addParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData);
    static void createParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay);
    // Places a particle node: the bone's position and scale, not its rotation.
    static void updateParticleDisplay(Bone* bone, Node* display, float dt);
};

}  // namespace studio
}  // namespace mosaic
