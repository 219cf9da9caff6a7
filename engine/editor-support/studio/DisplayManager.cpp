/*
 * Keeps the list of display entries a bone can show and holds the node of the one on show.
 * DisplayFactory fills the entries made from data records, while a node handed in directly gets a
 * record made to match its class. Changes by index or name lead to setCurrentDecorativeDisplay,
 * which switches the collider, the child armature link and the node reference together. The index,
 * the current entry and the render node are separate state, so code that edits the list has to
 * keep them in step.
 */
#include "engine/editor-support/studio/DisplayManager.h"

#include <new>

#include "engine/actions/ParticleSystemQuad.h"
#include "engine/editor-support/studio/Armature.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/DisplayFactory.h"
#include "engine/editor-support/studio/Skin.h"
#include "engine/editor-support/studio/TransformHelp.h"
#include "engine/scene/Sprite.h"

namespace mosaic {
namespace studio {

DisplayManager* DisplayManager::create(Bone* bone) {
    auto* manager = new (std::nothrow) DisplayManager();
    return initAutoreleased(manager, [bone](DisplayManager& m) { return m.init(bone); });
}

DisplayManager::~DisplayManager() {
    // The entry and the list can go first: the manager's own reference keeps the render node alive
    // until it has been taken off its parent.
    safeRelease(_currentDecoDisplay);
    _decoDisplayList.clear();
    if (_displayRenderNode) {
        _displayRenderNode->removeFromParentAndCleanup(true);
        // Exactly the one reference this manager holds.
        Node::dropShown(_displayRenderNode);
    }
}

bool DisplayManager::init(Bone* bone) {
    // The bone is stored first because initDisplayList passes it on to DisplayFactory. A null bone
    // is accepted and gives an empty list.
    _bone = bone;
    initDisplayList(bone ? bone->getBoneData() : nullptr);
    return true;
}

void DisplayManager::initDisplayList(BoneData* boneData) {
    // The shown entry goes with the list it belongs to.
    if (_currentDecoDisplay || _displayRenderNode) setCurrentDecorativeDisplay(nullptr);
    // Nothing is on show after a rebuild until an entry is chosen again.
    _displayIndex = -1;
    _decoDisplayList.clear();
    if (!boneData) return;
    for (DisplayData* displayData : boneData->displayDataList) {
        DecorativeDisplay* decoDisplay = DecorativeDisplay::create();
        // A bone without one of its displays would be half made: the making
        // (an armature's, a script's call) refuses it whole.
        if (!decoDisplay) throw std::bad_alloc();
        // createDisplay takes no record argument, so the entry has to carry the record by then.
        // Entries are appended in record order, so list index n belongs to record n.
        decoDisplay->setDisplayData(displayData);
        DisplayFactory::createDisplay(_bone, decoDisplay);
        _decoDisplayList.pushBack(decoDisplay);
    }
}

// A new entry lands at the end whatever index was asked for: index 7 on a list of two gives the
// entry at index 2. A negative index appends as well.
DecorativeDisplay* DisplayManager::entryForIndex(int index) {
    if (index >= 0 && static_cast<size_t>(index) < _decoDisplayList.size())
        return _decoDisplayList.at(static_cast<size_t>(index));
    DecorativeDisplay* decoDisplay = DecorativeDisplay::create();
    if (!decoDisplay) throw std::bad_alloc();
    _decoDisplayList.pushBack(decoDisplay);
    return decoDisplay;
}

// Changing an entry does not touch the node on show, so the shown entry has to be shown again. The
// index is set to -1 first because changeDisplayWithIndex returns early on an unchanged index.
// Passing false also clears the force flag.
void DisplayManager::reshowIfCurrent(int index) {
    if (index != _displayIndex) return;
    _displayIndex = -1;
    changeDisplayWithIndex(index, false);
}

void DisplayManager::addDisplay(DisplayData* displayData, int index) {
    DecorativeDisplay* decoDisplay = entryForIndex(index);
    DisplayFactory::addDisplay(_bone, decoDisplay, displayData);
    reshowIfCurrent(index);
}

// Wraps a ready-made node in an entry. A null node matches none of the casts below and gets a
// plain DisplayData.
void DisplayManager::addDisplay(Node* display, int index) {
    // Refused before it is listed or tied to the bone (see
    // setCurrentDecorativeDisplay).
    if (_bone && display && !_bone->mayShow(display, "DisplayManager::addDisplay")) return;
    DecorativeDisplay* decoDisplay = entryForIndex(index);
    DisplayData* displayData = nullptr;
    if (Skin* skin = dynamic_cast<Skin*>(display)) {
        skin->setBone(_bone);
        SpriteDisplayData* spriteData = SpriteDisplayData::create();
        displayData = spriteData;
        DisplayFactory::initSpriteDisplay(_bone, decoDisplay, skin->getDisplayName().c_str(), skin);

        // Skin data from the entry's own sprite record, else from the nearest
        // earlier sprite entry, else the defaults.
        const BaseData* skinData = nullptr;
        // The pointer leads into a record an entry holds, so the values are copied before
        // setDisplayData below gives this entry its new record.
        if (auto* own = dynamic_cast<SpriteDisplayData*>(decoDisplay->getDisplayData())) {
            skinData = &own->skinData;
        } else {
            // An appended entry is the last one, so the search starts at size - 2: with four
            // entries it looks at 2, 1 and 0. The signed counter lets a list of one start at -1
            // and skip the loop, where an unsigned one would wrap round.
            for (long i = long(_decoDisplayList.size()) - 2; i >= 0; --i) {
                auto* earlier = dynamic_cast<SpriteDisplayData*>(_decoDisplayList.at(size_t(i))->getDisplayData());
                if (earlier) {
                    skinData = &earlier->skinData;
                    break;
                }
            }
        }
        BaseData defaults;
        spriteData->skinData.copy(skinData ? skinData : &defaults);
    } else if (dynamic_cast<Armature*>(display)) {
        auto* armature = static_cast<Armature*>(display);
        ArmatureDisplayData* armatureData = ArmatureDisplayData::create();
        // Naming the record after the armature lets changeDisplayWithName find this entry.
        armatureData->displayName = armature->getName();
        armature->setParentBone(_bone);
        displayData = armatureData;
    } else if (auto* system = dynamic_cast<ParticleSystemQuad*>(display)) {
        displayData = ParticleDisplayData::create();
        // The system leaves its old parent before it is given the armature as its parent.
        system->removeFromParentAndCleanup(true);
        if (Armature* armature = _bone ? _bone->getArmature() : nullptr) system->setParent(armature);
    } else {
        // Any other node: shown as it is.
        displayData = DisplayData::create();
    }
    // If this entry is on show, the old node stays valid in _displayRenderNode through the
    // manager's own reference until the reshow below.
    decoDisplay->setDisplay(display);
    decoDisplay->setDisplayData(displayData);
    reshowIfCurrent(index);
}

void DisplayManager::removeDisplay(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _decoDisplayList.size()) return;
    // The shown entry is taken down before it is erased, which switches off its collider and drops
    // the render node.
    if (index == _displayIndex) {
        setCurrentDecorativeDisplay(nullptr);
        _displayIndex = -1;
    }
    // With index 3 shown and entry 1 erased, the index becomes 2 and still names the same entry.
    _decoDisplayList.erase(static_cast<size_t>(index));
    // The entries after it move down by one.
    if (_displayIndex > index) --_displayIndex;
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    // Stored before the early returns, so a call with an unchanged index still updates the flag.
    _forceChangeDisplay = force;
    // An index past the list (from a file frame or a script) hides, as -1.
    if (index >= 0 && static_cast<size_t>(index) >= _decoDisplayList.size()) index = -1;
    if (index < 0) index = -1;
    if (_displayIndex == index) return;
    // Kept so that a refusal can be undone. setCurrentDecorativeDisplay returns nothing, so a
    // refusal is recognised by the current entry not being the requested one.
    const int before = _displayIndex;
    _displayIndex = index;

    if (index < 0) {
        if (_displayRenderNode) {
            _displayRenderNode->removeFromParentAndCleanup(true);
            setCurrentDecorativeDisplay(nullptr);
        }
        return;
    }
    DecorativeDisplay* entry = _decoDisplayList.at(static_cast<size_t>(index));
    setCurrentDecorativeDisplay(entry);
    // A display refused as one that draws its bone leaves the one shown.
    if (_currentDecoDisplay != entry) _displayIndex = before;
}

// The first entry with the name wins, and entries without a record are passed over. An unknown
// name changes nothing, not even the force flag.
void DisplayManager::changeDisplayWithName(const std::string& name, bool force) {
    for (size_t i = 0; i < _decoDisplayList.size(); ++i) {
        DisplayData* data = _decoDisplayList.at(i)->getDisplayData();
        if (data && data->displayName == name) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
}

void DisplayManager::setCurrentDecorativeDisplay(DecorativeDisplay* decoDisplay) {
    // The armature draws the shown entry's node in its bone's place: a node
    // that draws the bone would be drawn inside itself for ever.
    Node* shown = decoDisplay ? decoDisplay->getDisplay() : nullptr;
    // The node already on show is not asked about again. A refusal returns before any state has
    // changed.
    if (_bone && shown && shown != _displayRenderNode &&
        !_bone->mayShow(shown, "DisplayManager: the display"))
        return;
    // The old collider is switched off while the member still points at its entry; after the swap
    // the same expression reaches the new one.
    if (_currentDecoDisplay && _currentDecoDisplay->getColliderDetector())
        _currentDecoDisplay->getColliderDetector()->setActive(false);
    // Retained: a script may show an entry that is in no list.
    setRetained(_currentDecoDisplay, decoDisplay);
    if (_currentDecoDisplay && _currentDecoDisplay->getColliderDetector())
        _currentDecoDisplay->getColliderDetector()->setActive(true);

    Node* displayRenderNode = _currentDecoDisplay ? _currentDecoDisplay->getDisplay() : nullptr;
    if (_displayRenderNode) {
        // This link is cleared before the new node is set up. Done later, it would wipe the link
        // to a newly shown armature.
        if (_bone && dynamic_cast<Armature*>(_displayRenderNode)) _bone->setChildArmature(nullptr);
        _displayRenderNode->removeFromParentAndCleanup(true);
        Node::dropShown(_displayRenderNode);
    }

    _displayRenderNode = displayRenderNode;
    if (_displayRenderNode) {
        // This count and the retain below are undone by dropShown at the next switch or in the
        // destructor.
        Node::countShown(_displayRenderNode, true);
        if (_bone) _bone->setShowsOtherTrees();
        // A manager made without a bone (a script's `new`) has no bone to
        // attach a child armature to or take colours from.
        if (auto* armature = dynamic_cast<Armature*>(_displayRenderNode)) {
            if (_bone) {
                _bone->setChildArmature(armature);
                armature->setParentBone(_bone);
            }
        } else if (auto* system = dynamic_cast<ParticleSystemQuad*>(_displayRenderNode)) {
            system->resetSystem();
        }
        if (_bone) {
            _displayRenderNode->setColor(_bone->getDisplayedColor());
            _displayRenderNode->setOpacity(_bone->getDisplayedOpacity());
        }
        _displayRenderNode->retain();
        // The flag outlives the node: after setVisible(false), the next display shown starts
        // hidden too.
        _displayRenderNode->setVisible(_visible);
        DisplayData* data = _currentDecoDisplay->getDisplayData();
        _displayType = data ? static_cast<DisplayType>(data->displayType) : NONE;
    } else {
        _displayType = NONE;
    }
}

DecorativeDisplay* DisplayManager::getDecorativeDisplayByIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _decoDisplayList.size()) return nullptr;
    return _decoDisplayList.at(static_cast<size_t>(index));
}

void DisplayManager::setVisible(bool visible) {
    // With nothing on show the call is ignored and _visible keeps its value, so hiding in advance
    // has no effect.
    if (!_displayRenderNode) return;
    _visible = visible;
    _displayRenderNode->setVisible(visible);
}

Size DisplayManager::getContentSize() const {
    return _displayRenderNode ? _displayRenderNode->getContentSize() : Size(0.0f, 0.0f);
}

Rect DisplayManager::getBoundingBox() const {
    return _displayRenderNode ? _displayRenderNode->getBoundingBox() : Rect(0.0f, 0.0f, 0.0f, 0.0f);
}

Vec2 DisplayManager::getAnchorPoint() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPoint() : Vec2(0.0f, 0.0f);
}

Vec2 DisplayManager::getAnchorPointInPoints() const {
    return _displayRenderNode ? _displayRenderNode->getAnchorPointInPoints() : Vec2(0.0f, 0.0f);
}

bool DisplayManager::containPoint(const Vec2& point) {
    // Hit tests apply to sprite displays; other types answer false.
    if (!_visible || _displayIndex < 0 || !_currentDecoDisplay) return false;
    DisplayData* data = _currentDecoDisplay->getDisplayData();
    if (!data || data->displayType != SPRITE || !_currentDecoDisplay->getDisplay()) return false;
    Node* display = _currentDecoDisplay->getDisplay();
    // A child with tag 0 is tested in place of the display itself when there is one.
    Node* target = display->getChildByTag(0);
    if (!target) target = display;
    Vec2 outPoint;
    return isSpriteContainPoint(dynamic_cast<Sprite*>(target), point, outPoint);
}

bool DisplayManager::containPoint(float x, float y) { return containPoint(Vec2(x, y)); }

}  // namespace studio
}  // namespace mosaic
