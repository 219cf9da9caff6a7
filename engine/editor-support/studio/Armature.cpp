/*
 * Builds a skeleton of bones from loaded records, then updates, measures and draws it. init()
 * finds the records by name, charges their cost, makes the bones, poses them on the first
 * movement's first frame and measures the result. Each bone is held in _boneDic by name and is a
 * direct child node of the armature, while the skeleton's own tree runs through the links between
 * bones, with its roots in _topBoneList. update() advances the animation and then the roots;
 * draw() goes through the child nodes. Code that changes the tree must also clear _chainDepths,
 * which caches bone depths.
 */
#include "engine/editor-support/studio/Armature.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "engine/editor-support/studio/ArmatureAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/Bone.h"
#include "engine/editor-support/studio/Tween.h"
#include "engine/editor-support/studio/ColliderDetector.h"
#include "engine/editor-support/studio/DecorativeDisplay.h"
#include "engine/editor-support/studio/DisplayManager.h"
#include "engine/editor-support/studio/Skin.h"
#include "engine/foundation/AffineTransform.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/DrawingPrimitives.h"

namespace mosaic {
namespace studio {

namespace {

// The bones whose displays can show a picture: a bone whose only displays
// are pictures no loaded sprite sheet has makes no skin, and holds its
// record, tween and transform alone.
size_t bonesShowingAPicture(const ArmatureData& armature) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    size_t shown = 0;
    for (const auto& entry : armature.boneDataDic) {
        bool shows = false;
        for (DisplayData* display : entry.second->displayDataList) {
            if (display->displayType != SPRITE) {
                shows = true;
                break;
            }
            // The extension is cut at the last dot and replaced: "arm.v2.psd" is looked up as
            // "arm.v2.png", and a plain "arm" as "arm.png".
            const std::string& name = display->displayName;
            const size_t dot = name.find_last_of('.');
            const std::string frame =
                (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
            if (frames && frames->getSpriteFrameByName(frame)) {
                shows = true;
                break;
            }
        }
        // Adds 1 or 0; a bone counts once however many of its displays can be shown.
        shown += shows;
    }
    return shown;
}

}  // namespace

namespace armature_detail {

const char* const kNewArmatureName = "new_armature";

}  // namespace armature_detail

Armature* Armature::create() {
    auto* armature = new (std::nothrow) Armature();
    return initAutoreleased(armature, [](Armature& a) { return a.init(); });
}

// An instance that memory runs out for while its bones are made is refused
// with the account's line (and goes), as one past the account's limit is.
Armature* Armature::create(const std::string& name) {
    auto* armature = new (std::nothrow) Armature();
    return initAutoreleased(armature, [&name](Armature& a) {
        return refusedIfOutOfMemory("armature '" + name + "'", "an instance",
                                    [&] { return a.init(name); });
    });
}

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    auto* armature = new (std::nothrow) Armature();
    return initAutoreleased(armature, [&name, parentBone](Armature& a) {
        return refusedIfOutOfMemory("armature '" + name + "'", "an instance",
                                    [&] { return a.init(name, parentBone); });
    });
}

namespace {

// Particle displays hang on the armature without being its children: when
// the bone leaves the armature, or the armature goes, they must no longer
// point at it.
void armatureDetachParticleDisplays(Armature* armature, Bone* bone) {
    DisplayManager* displays = bone ? bone->getDisplayManager() : nullptr;
    if (!displays) return;
    for (DecorativeDisplay* deco : displays->getDecorativeDisplayList()) {
        Node* node = deco ? deco->getDisplay() : nullptr;
        // Only a parent pointer to this armature is cleared; a display that has since gone to
        // another parent keeps it.
        if (node && node->getParent() == armature) node->setParent(nullptr);
    }
}

}  // namespace

Armature::~Armature() {
    // Must come before _boneDic is cleared, since the displays are reached through the bones it
    // holds.
    for (const auto& entry : _boneDic) armatureDetachParticleDisplays(this, entry.second);
    _boneDic.clear();
    _topBoneList.clear();
    if (_animation) _animation->release();
    _animation = nullptr;
    safeRelease(_armatureData);
}

bool Armature::init() { return init(""); }

bool Armature::init(const std::string& name, Bone* parentBone) {
    // Stored before the bones are made, so it is already in place when addBone() hands them this
    // armature. No reference is taken here.
    _parentBone = parentBone;
    return init(name);
}

// Drops all earlier state first, so it can run again on the same armature. It returns false
// without a data manager, when a named armature lacks either record, or when the charge is
// refused. An empty name makes a blank armature.
bool Armature::init(const std::string& name) {
    removeAllChildren();

    if (_animation) _animation->release();
    // The reference from new belongs to this armature and is released by the destructor or by the
    // next init().
    _animation = new ArmatureAnimation();
    _animation->init(this);

    _boneDic.clear();
    _topBoneList.clear();
    // The keys are bone pointers, which mean nothing once the old bones are gone.
    _chainDepths.clear();
    _chainCut = ChainCut();
    _contentCharge.reset();
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setName(name);

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (!manager) return false;

    if (!name.empty()) {
        AnimationData* animationData = manager->getAnimationData(name);
        ArmatureData* armatureData = manager->getArmatureData(name);
        // Both records are needed: the bones and their movements.
        if (!animationData || !armatureData) return false;
        // Past the room of all loaded content the instance is refused whole
        // (the account says so once): one kept without its bones would let a
        // loop of them run on until the process has no memory left.
        const size_t bones = armatureData->boneDataDic.size();
        // With 10 bones of which 7 can show something, the charge is one instance, 7 full bones
        // and 3 bare ones.
        const size_t shown = bonesShowingAPicture(*armatureData);
        if (!_contentCharge.charge(ContentCosts::kArmatureInstanceBytes +
                                       shown * ContentCosts::kArmatureBoneBytes +
                                       (bones - shown) * ContentCosts::kArmatureBareBoneBytes,
                                   "armature '" + name + "'",
                                   (std::to_string(bones) + " bones of an instance").c_str()))
            return false;
        _animation->setAnimationData(animationData);
        setRetained(_armatureData, armatureData);

        MovementData* firstMovement =
            animationData->movementNames.empty() ? nullptr : animationData->getMovement(animationData->movementNames[0]);
        // While this is set, createBone() holds back its report, so a build with many bones past
        // the depth limit logs one line and not one per bone.
        _buildingBones = true;
        for (const std::string& boneName : armatureData->boneDataDic.keys()) {
            // The order of the names does not matter: createBone() makes missing ancestors itself
            // and returns a bone that an earlier pass already made.
            Bone* bone = createBone(boneName);
            if (!bone || !firstMovement) continue;
            MovementBoneData* track = firstMovement->getMovementBoneData(boneName);
            if (!track || track->frameList.empty()) continue;
            FrameData* frame = track->getFrameData(0);
            // The first key frame becomes the bone's tween state, so that update() below places
            // the bones in the opening pose. Bones without a track keep the state createBone()
            // gave them.
            bone->getTweenData()->copy(frame);
            bone->changeDisplayWithIndex(frame->displayIndex, false);
        }
        _buildingBones = false;
        reportChainCut();
        // The displays have to be placed before updateOffsetPoint() can measure them.
        update(0.0f);
        updateOffsetPoint();
    } else {
        if (!_contentCharge.charge(ContentCosts::kArmatureInstanceBytes, "an armature",
                                   "an empty instance"))
            return false;
        // The blank records are registered with the manager under this shared name, so that an
        // unnamed armature has armature and animation data like a named one.
        setName(armature_detail::kNewArmatureName);
        ArmatureData* armatureData = ArmatureData::create();
        armatureData->name = armature_detail::kNewArmatureName;
        AnimationData* animationData = AnimationData::create();
        animationData->name = armature_detail::kNewArmatureName;
        manager->addArmatureData(armature_detail::kNewArmatureName, armatureData);
        manager->addAnimationData(armature_detail::kNewArmatureName, animationData);
        setRetained(_armatureData, armatureData);
        _animation->setAnimationData(animationData);
    }

    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// Counts the bone itself, so a top bone has depth 1 and null gives 0. The walk ends at the first
// cached ancestor: two steps below a bone cached at depth 5 gives 2 + 5 = 7. Stopping just past
// the limit also bounds the walk.
int Armature::chainDepth(const Bone* bone) const {
    int steps = 0;
    for (const Bone* b = bone; b; b = b->getParentBone()) {
        auto known = _chainDepths.find(b);
        if (known != _chainDepths.end()) return steps + known->second;
        // Only how far past the limit matters, not by how much.
        if (++steps > kMaxBoneChainDepth) return steps;
    }
    return steps;
}

// Returns the bone of that name, making it and its missing ancestors if needed, or null when the
// armature has no record for it. If making a bone fails midway, the ancestors already made stay in
// the armature.
Bone* Armature::createBone(const std::string& boneName) {
    if (Bone* existing = getBone(boneName)) return existing;
    BoneData* boneData = _armatureData ? _armatureData->getBoneData(boneName) : nullptr;
    if (!boneData) return nullptr;

    // The bones to make, the asked one first, up to the first ancestor that
    // exists: walked in a loop, so a long chain costs no stack.
    std::vector<BoneData*> chain{boneData};
    std::unordered_set<std::string> inChain{boneName};
    Bone* parent = nullptr;
    for (;;) {
        const std::string& parentName = chain.back()->parentName;
        if (parentName.empty()) break;
        // An existing ancestor ends the walk and becomes the parent of the last bone in the chain.
        // In the other exits parent is null.
        if ((parent = getBone(parentName))) break;
        BoneData* parentData = _armatureData->getBoneData(parentName);
        // A missing parent, or one already in the chain (a loop), leaves the
        // last bone a top bone.
        if (!parentData || !inChain.insert(parentName).second) break;
        chain.push_back(parentData);
    }

    Bone* bone = nullptr;
    // Goes from the topmost ancestor down, so each parent exists before its child. For a hand
    // under an arm under a body, the chain holds hand, arm, body, and the body is made first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        BoneData* data = *it;
        int depth = parent ? chainDepth(parent) + 1 : 1;
        if (depth > kMaxBoneChainDepth) {
            // Only the first bone past the limit is recorded by name and depth; later ones are
            // just counted.
            if (_chainCut.count++ == 0) {
                _chainCut.firstBone = data->name;
                _chainCut.firstDepth = depth;
            }
            // Climbs until the bone fits. If its parent is already at the limit, one step up makes
            // the bone a sibling of that parent, at the limit itself. The next bone in the chain
            // then climbs in the same way, so an overlong chain ends up fanned out under one
            // ancestor.
            while (parent && depth > kMaxBoneChainDepth) {
                parent = parent->getParentBone();
                --depth;
            }
        }
        bone = Bone::create(data->name);
        if (!bone) return nullptr;
        addBone(bone, parent ? parent->getName() : "");
        bone->setBoneData(data);
        // The bone starts at display index -1; init() then applies the index of the first key
        // frame, if there is one.
        bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
        // Cached at once, so the next bone of the chain finds its parent's depth in one lookup.
        _chainDepths[bone] = depth;
        parent = bone;
    }
    if (!_buildingBones) reportChainCut();
    return bone;
}

// Does nothing when no bone was cut. The first bone is named and left out of the count: 4 cut
// bones are logged as the named one and "3 more". The record is then reset, so the next report
// starts from zero.
void Armature::reportChainCut() {
    if (_chainCut.count == 0) return;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    const std::string file = manager ? manager->configFileOfArmature(getName()) : "";
    log("Armature \"%s\" (%s): bone \"%s\" would be %d bones deep, past the limit of %d; it and %d more bones "
        "past the limit hang at that depth",
        getName().c_str(), file.empty() ? "no file" : file.c_str(), _chainCut.firstBone.c_str(),
        _chainCut.firstDepth, kMaxBoneChainDepth, _chainCut.count - 1);
    _chainCut = ChainCut();
}

void Armature::addBone(Bone* bone, const std::string& parentName) {
    // A bone whose init never ran (no tween, no displays) cannot be played.
    if (!bone || !bone->getTween() || !bone->getDisplayManager()) return;
    // A parent name that is not in the armature gives null, and the bone becomes a top bone.
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    if (parent)
        parent->addChildBone(bone);
    else
        _topBoneList.pushBack(bone);
    bone->setArmature(this);
    _boneDic.insert(bone->getName(), bone);
    // Bones of any depth become direct children of the armature, which is why draw() and
    // getBoundingBox() need no recursion.
    addChild(bone);
}

Bone* Armature::getBone(const std::string& name) const { return _boneDic.at(name); }

void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone) return;
    Bone* parent = parentName.empty() ? nullptr : _boneDic.at(parentName);
    // A bone under one of its own descendants would make the tree a loop.
    for (const Bone* ancestor = parent; ancestor; ancestor = ancestor->getParentBone()) {
        if (ancestor != bone) continue;
        log("Armature \"%s\": bone \"%s\" cannot move under its own descendant \"%s\"", getName().c_str(),
            bone->getName().c_str(), parentName.c_str());
        return;
    }
    // The whole subtree moves with the bone, so the depths of its descendants are out of date too.
    _chainDepths.clear();
    // Keeps the bone alive while its old parent lets go of it.
    bone->retain();
    if (Bone* oldParent = bone->getParentBone()) oldParent->detachChildBone(bone);
    bone->release();
    if (parentName.empty()) return;
    if (parent && parent != bone) {
        parent->addChildBone(bone);
        // update() starts from this list, so a bone left in it would be updated on its own as well
        // as through its new parent.
        _topBoneList.eraseObject(bone);
    } else if (_topBoneList.getIndex(bone) < 0) {
        _topBoneList.pushBack(bone);
    }
}

void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone) return;
    // The containers below drop their references one by one; this one keeps the bone valid until
    // the last use of it.
    bone->retain();
    armatureDetachParticleDisplays(this, bone);
    bone->setArmature(nullptr);
    bone->removeFromParent(recursion);
    _topBoneList.eraseObject(bone);
    _boneDic.erase(bone->getName());
    // Descendants may change depth, and a later bone could be allocated at the removed one's
    // address and pick up its cached depth.
    _chainDepths.clear();
    removeChild(bone, true);
    bone->release();
}

// Searches in reverse drawing order, so where bones overlap the one drawn last is found first.
// Children that are not bones are skipped, and null means no hit.
Bone* Armature::getBoneAtPoint(float x, float y) const {
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* bone = dynamic_cast<Bone*>(*it);
        if (bone && bone->getDisplayManager()->containPoint(x, y)) return bone;
    }
    return nullptr;
}

void Armature::setParentBone(Bone* parentBone) {
    _parentBone = parentBone;
    // Handing each bone the same armature again lets it take up the new parent bone.
    for (const auto& entry : _boneDic) entry.second->setArmature(this);
}

// Shifts the anchor by the offset between the content box and the armature's origin. With a size
// of 100 by 50, an offset of (30, 10) and an anchor of (0.5, 0.5), the anchor in points is (20,
// 15), while the unshifted one kept beside it is (50, 25).
void Armature::setAnchorPoint(const Vec2& point) {
    if (point.equals(_anchorPoint)) return;
    _anchorPoint = point;
    _anchorPointInPoints.set(_contentSize.width * point.x - _offsetPoint.x,
                             _contentSize.height * point.y - _offsetPoint.y);
    _realAnchorPointInPoints.set(_contentSize.width * point.x, _contentSize.height * point.y);
    markTransformDirty();
}

const Mat4& Armature::getNodeToParentTransform() const {
    // Noted before the call below, which rebuilds the matrix and clears _transformDirty; update()
    // resets this flag.
    if (_transformDirty) _armatureTransformDirty = true;
    return Node::getNodeToParentTransform();
}

// Sets the anchor so that the armature's own origin stays the pivot. A box at (-30, -10) of 100 by
// 50 gives the offset (30, 10) and the anchor (0.3, 0.2), which setAnchorPoint() turns into (0, 0)
// in points. A box without width or height would divide by zero, so the anchor is then left alone.
void Armature::updateOffsetPoint() {
    const Rect rect = getBoundingBox();
    setContentSize(rect.size);
    _offsetPoint.set(-rect.origin.x, -rect.origin.y);
    if (rect.size.width != 0.0f && rect.size.height != 0.0f)
        setAnchorPoint(Vec2(_offsetPoint.x / rect.size.width, _offsetPoint.y / rect.size.height));
}

void Armature::setAnimation(ArmatureAnimation* animation) {
    if (animation == _animation) return;
    setRetained(_animation, animation);
    // The tweens keep their own pointer to the animation, so replacing it here alone would leave
    // them on the old one.
    for (const auto& entry : _boneDic)
        if (Tween* tween = entry.second->getTween()) tween->setAnimation(animation);
}

void Armature::update(float dt) {
    // The bones tweened, in the scene's frame load.
    FrameLoad::current().addWork(FrameLoad::Kind::Armatures,
                                 _boneDic.size() * ContentCosts::kArmatureBoneWork);
    // Held through a listener that lets go of it, and however the update ends.
    ScopedRetain held(this);
    // The animation goes first, so that the bones are placed from this frame's tween state and not
    // the last one's.
    if (_animation) _animation->update(dt);
    // A copy, so a change to _topBoneList during a bone's update does not upset the loop.
    const std::vector<Bone*> topBones(_topBoneList.begin(), _topBoneList.end());
    for (Bone* bone : topBones) bone->update(dt);
    // Cleared last, so the flag stays up while the bones update.
    _armatureTransformDirty = false;
}

void Armature::onEnter() {
    // When the script reports the event as handled, the native part is skipped, including the
    // scheduling of update().
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    if (_scriptType == kScriptTypeJavascript && ScriptEngineManager::sendNodeEventToJSExtended(this, kNodeOnExit))
        return;
    Node::onExit();
    unscheduleUpdate();
}

void Armature::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A quad a bone's display and the work of placing it, in the scene's
    // frame load.
    FrameLoad& load = FrameLoad::current();
    load.addVertices(FrameLoad::Kind::Armatures, _children.size() * ContentCosts::kQuadVertices);
    load.addWork(FrameLoad::Kind::Armatures, _children.size() * ContentCosts::kDrawnQuadWork);
    for (Node* child : _children) {
        auto* bone = dynamic_cast<Bone*>(child);
        // Ordinary nodes added to the armature are drawn among the bones in child order.
        if (!bone) {
            child->visit(renderer, transform, flags);
            continue;
        }
        Node* node = bone->getDisplayRenderNode();
        if (!node) continue;
        switch (bone->getDisplayRenderNodeType()) {
        case SPRITE: {
            auto* skin = dynamic_cast<Skin*>(node);
            if (!skin) {
                node->visit(renderer, transform, flags);
                break;
            }
            // The skin has to take its bone's current transform before it is drawn.
            skin->updateTransform();
            const BlendFunc& boneBlend = bone->getBlendFunc();
            // A bone's own blend mode wins when it differs from the default. Otherwise the
            // armature's mode is used, except that a default mode with a texture whose alpha is
            // not premultiplied switches to the non-premultiplied mode, as its colours would come
            // out too bright.
            if (boneBlend != BlendFunc::ALPHA_PREMULTIPLIED) {
                skin->setBlendFunc(boneBlend);
            } else if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED && skin->getTexture() &&
                       !skin->getTexture()->hasPremultipliedAlpha()) {
                skin->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
            } else {
                skin->setBlendFunc(_blendFunc);
            }
            skin->draw(renderer, transform, flags);
            break;
        }
        case ARMATURE:
            // A nested armature is drawn directly with the transform given here, bypassing its
            // visit() and the matrix handling there.
            if (dynamic_cast<Armature*>(node))
                node->draw(renderer, transform, flags);
            else
                node->visit(renderer, transform, flags);
            break;
        default: node->visit(renderer, transform, flags); break;
        }
    }
}

void Armature::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // This refreshes _modelViewTransform, so it runs before the camera check and before the matrix
    // is pushed.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisibleToVisitingCamera()) return;
    Director* director = Director::getInstance();
    director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // Settles the order of the bones; draw() then goes through them in that order, and they are
    // not visited as child nodes in their own right.
    sortAllChildren();
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// Joins the boxes of the bones' displays and returns the result in the parent's space. Boxes at
// (10, 10) sized 20 by 20 and at (40, 0) sized 10 by 10 join to (10, 0) sized 40 by 30.
Rect Armature::getBoundingBox() const {
    bool first = true;
    Rect box(0.0f, 0.0f, 0.0f, 0.0f);
    for (Node* child : _children) {
        auto* bone = dynamic_cast<Bone*>(child);
        if (!bone) continue;
        const Rect r = bone->getDisplayManager()->getBoundingBox();
        // An all-zero box means there is nothing to measure; joining it would stretch the result
        // to the origin. For the same reason the first real box is taken whole and not joined with
        // the zero box above.
        if (r.equals(Rect(0.0f, 0.0f, 0.0f, 0.0f))) continue;
        if (first) {
            box = r;
            first = false;
            continue;
        }
        const float minX = std::min(box.getMinX(), r.getMinX());
        const float minY = std::min(box.getMinY(), r.getMinY());
        const float maxX = std::max(box.getMaxX(), r.getMaxX());
        const float maxY = std::max(box.getMaxY(), r.getMaxY());
        box.setRect(minX, minY, maxX - minX, maxY - minY);
    }
    return RectApplyTransform(box, getNodeToParentTransform());
}

// Outlines the collider bodies from their calculated vertices, closing each polygon. Bones without
// a detector and bodies without vertices are passed over.
void Armature::drawContour() {
    for (const auto& entry : _boneDic) {
        ColliderDetector* detector = entry.second->getColliderDetector();
        if (!detector) continue;
        for (ColliderBody* body : detector->getColliderBodyList()) {
            const std::vector<Vec2>& points = body->getCalculatedVertexList();
            if (points.empty()) continue;
            primitives::drawPolyOutline(points.data(), static_cast<unsigned int>(points.size()), true);
        }
    }
}

}  // namespace studio
}  // namespace mosaic
