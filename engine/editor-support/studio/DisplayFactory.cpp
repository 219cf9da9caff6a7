/*
 * Builds the node that shows a bone's display record and keeps it in step with the bone. Adding a
 * display copies the caller's record into a new one, stores that in the DecorativeDisplay and then
 * runs the matching create step, which reads the record back from there; the record must therefore
 * be stored before the node is built. Sprites may also receive a collider made from their
 * texture's contours. Updating places or advances the current node by its type, then moves the
 * collider if the bone has changed.
 */
#include "engine/editor-support/studio/DisplayFactory.h"

#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/ColliderDetector.h"
#include "engine/editor-support/studio/DecorativeDisplay.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/Skin.h"
#include "engine/editor-support/studio/TransformHelp.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/foundation/AffineTransform.h"

namespace mosaic {
namespace studio {

namespace display_factory {

// From this data version on, a sprite takes its skin transform from its own display record; below
// it, from the bone data.
constexpr float kCombinedDataVersion = 0.3f;

// Cuts at the last dot only: "hand.v2.png" gives "hand.v2". A name without a dot is returned
// whole.
std::string withoutExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace display_factory

// Dispatches on the type in the record. A null record, NONE or an unknown type leaves decoDisplay
// as it was.
void DisplayFactory::addDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData) {
    if (!displayData) return;
    switch (displayData->displayType) {
    case SPRITE: addSpriteDisplay(bone, decoDisplay, displayData); break;
    case ARMATURE: addArmatureDisplay(bone, decoDisplay, displayData); break;
    case PARTICLE: addParticleDisplay(bone, decoDisplay, displayData); break;
    default: break;
    }
}

// Builds the node again from the record decoDisplay already holds, without copying it.
void DisplayFactory::createDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    DisplayData* data = decoDisplay->getDisplayData();
    if (!data) return;
    switch (data->displayType) {
    case SPRITE: createSpriteDisplay(bone, decoDisplay); break;
    case ARMATURE: createArmatureDisplay(bone, decoDisplay); break;
    case PARTICLE: createParticleDisplay(bone, decoDisplay); break;
    default: break;
    }
}

void DisplayFactory::updateDisplay(Bone* bone, float dt, bool dirty) {
    Node* display = bone->getDisplayRenderNode();
    if (!display) return;

    // A record's type names what the node should be; a node of another
    // class (handed in by a caller) is placed like any other node.
    DisplayType type = bone->getDisplayRenderNodeType();
    // The static_casts in the cases below depend on this test. Particles need none, because their
    // update uses only what every Node offers.
    if ((type == SPRITE && !dynamic_cast<Skin*>(display)) ||
        (type == ARMATURE && !dynamic_cast<Armature*>(display)))
        type = NONE;
    switch (type) {
    case SPRITE:
        // A sprite depends on nothing but the bone's transform, so an unchanged bone needs no
        // work. Particles and nested armatures advance with dt and are updated even when dirty is
        // false.
        if (dirty) static_cast<Skin*>(display)->updateArmatureTransform();
        break;
    case PARTICLE: updateParticleDisplay(bone, display, dt); break;
    case ARMATURE: updateArmatureDisplay(bone, display, dt); break;
    default: {
        const Mat4 transform = bone->getNodeToArmatureTransform();
        display->setAdditionalTransform(&transform);
        // Leaves before the collider step: a node placed this way does not move a detector.
        return;
    }
    }

    if (!dirty) return;
    DecorativeDisplay* decoDisplay = bone->getDisplayManager()->getCurrentDecorativeDisplay();
    ColliderDetector* detector = decoDisplay ? decoDisplay->getColliderDetector() : nullptr;
    if (!detector) return;
    Mat4 displayTransform = display->getNodeToParentTransform();
    // Moves the matrix origin to the node's anchor point. The anchor is mapped with the original
    // translation, so this has to happen before m[12] and m[13] are overwritten. For a pure
    // translation by (100, 50) and an anchor at (10, 5), the new origin is (110, 55).
    const Vec2 anchor = PointApplyTransform(display->getAnchorPointInPoints(), displayTransform);
    displayTransform.m[12] = anchor.x;
    displayTransform.m[13] = anchor.y;
    const Mat4 armatureTransform =
        bone->getArmature() ? bone->getArmature()->getNodeToParentTransform() : Mat4::IDENTITY;
    // The detector gets the display's transform combined with that of the armature node, or with
    // identity when the bone has no armature.
    detector->updateTransform(TransformConcat(armatureTransform, displayTransform));
}

void DisplayFactory::addSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData) {
    SpriteDisplayData* data = SpriteDisplayData::create();
    // Works on a copy, so later changes to the caller's record do not reach this display. The skin
    // transform comes along only if the source is a sprite record.
    data->copy(displayData);
    decoDisplay->setDisplayData(data);
    createSpriteDisplay(bone, decoDisplay);
}

// Expects decoDisplay to hold a SpriteDisplayData already; the cast is not checked.
void DisplayFactory::createSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    auto* displayData = static_cast<SpriteDisplayData*>(decoDisplay->getDisplayData());
    const std::string textureName = display_factory::withoutExtension(displayData->displayName);
    if (!textureName.empty()) {
        // A display whose image is in no loaded sprite sheet is named with
        // its armature and bone (the skin's own lookup then stays quiet).
        Armature* owner = bone ? bone->getArmature() : nullptr;
        const std::string user = "the display of armature \"" + (owner ? owner->getName() : std::string()) +
                                 "\", bone \"" + (bone ? bone->getName() : std::string()) + "\"";
        SpriteFrameCache::getInstance()->spriteFrameForUse(textureName + ".png", user);
    }
    // Frames are looked up with a ".png" ending whatever the record says: "hand.psd" and "hand"
    // both ask for "hand.png". An empty name gives a skin without a frame.
    Skin* skin = textureName.empty() ? Skin::create() : Skin::createWithSpriteFrameName(textureName + ".png");
    decoDisplay->setDisplay(skin);
    // The null has already been stored, so a failed skin also removes the node shown before.
    if (!skin) return;

    skin->setBone(bone);
    initSpriteDisplay(bone, decoDisplay, displayData->displayName.c_str(), skin);

    Armature* armature = bone->getArmature();
    if (!armature) return;
    ArmatureData* armatureData = armature->getArmatureData();
    // ArmatureData starts at version 0.1, so data whose version was never set takes the bone data
    // branch.
    if (armatureData && armatureData->dataVersion >= display_factory::kCombinedDataVersion)
        skin->setSkinData(displayData->skinData);
    else
        skin->setSkinData(*bone->getBoneData());
}

// Applies what the texture record knows: its pivot becomes the skin's anchor, and its contours, if
// it has any, become a collider. Without a texture record or contours, the detector held by
// decoDisplay stays as it was.
void DisplayFactory::initSpriteDisplay(Bone* bone, DecorativeDisplay* decoDisplay, const char* displayName,
                                       Skin* skin) {
    const std::string textureName = display_factory::withoutExtension(displayName ? displayName : "");
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    TextureData* textureData = manager ? manager->getTextureData(textureName) : nullptr;
    if (!textureData) return;
    skin->setAnchorPoint(Vec2(textureData->pivotX, textureData->pivotY));
    if (textureData->contourDataList.empty()) return;
    // The detector is filled before decoDisplay takes its reference to it.
    ColliderDetector* detector = ColliderDetector::create(bone);
    if (!detector) return;
    detector->addContourDataList(textureData->contourDataList);
    decoDisplay->setColliderDetector(detector);
}

void DisplayFactory::addArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData) {
    ArmatureDisplayData* data = ArmatureDisplayData::create();
    data->copy(displayData);
    decoDisplay->setDisplayData(data);
    createArmatureDisplay(bone, decoDisplay);
}

void DisplayFactory::createArmatureDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    DisplayData* displayData = decoDisplay->getDisplayData();
    // An armature cannot show itself (directly or further down): that would
    // build without end.
    for (Bone* outer = bone; outer; outer = outer->getArmature() ? outer->getArmature()->getParentBone() : nullptr) {
        // Climbs from the bone's armature through each parent bone. If "arm" shows "hand", a bone
        // inside "hand" that asks for "arm" matches at the second step, and the function returns
        // without changing the display.
        if (outer->getArmature() && outer->getArmature()->getName() == displayData->displayName) return;
    }
    decoDisplay->setDisplay(Armature::create(displayData->displayName, bone));
}

// Needs display to be an Armature, which updateDisplay() has tested. Children are sorted before
// the nested armature is advanced.
void DisplayFactory::updateArmatureDisplay(Bone* bone, Node* display, float dt) {
    auto* armature = static_cast<Armature*>(display);
    armature->sortAllChildren();
    armature->update(dt);
}

void DisplayFactory::addParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay, DisplayData* displayData) {
    ParticleDisplayData* data = ParticleDisplayData::create();
    data->copy(displayData);
    decoDisplay->setDisplayData(data);
    createParticleDisplay(bone, decoDisplay);
}

void DisplayFactory::createParticleDisplay(Bone* bone, DecorativeDisplay* decoDisplay) {
    DisplayData* data = decoDisplay->getDisplayData();
    ParticleSystemQuad* system = ParticleSystemQuad::create(data ? data->displayName : std::string());
    if (!system) {
        // Drops the former node, so a failed particle file does not leave an outdated display
        // behind.
        decoDisplay->setDisplay(nullptr);
        return;
    }
    system->removeFromParentAndCleanup(true);
    // Drawn in the armature's space, without being one of its children.
    if (Armature* armature = bone ? bone->getArmature() : nullptr) system->setParent(armature);
    decoDisplay->setDisplay(system);
}

void DisplayFactory::updateParticleDisplay(Bone* bone, Node* display, float dt) {
    // A scratch record on the stack: it must not be retained or autoreleased.
    BaseData node;
    // Splits the bone's matrix into separate values; position and scale are the ones handed to the
    // particle node.
    TransformHelp::matrixToNode(bone->getNodeToArmatureTransform(), node);
    display->setPosition(node.x, node.y);
    display->setScaleX(node.scaleX);
    display->setScaleY(node.scaleY);
    // The system is not among the armature's children, so its time is advanced here, after it has
    // been placed.
    display->update(dt);
}

}  // namespace studio
}  // namespace mosaic
