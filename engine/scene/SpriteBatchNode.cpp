/*
 * Keeps three things in step: the node tree, the raw list _descendants and the quads in the
 * texture atlas. Adding a child checks it, links it into the tree and appends its quads at the end
 * of the atlas, which leaves the order marked dirty. The next visit sorts the children, renumbers
 * the sprites depth first and swaps quads until the atlas order is the drawing order, and then
 * draw queues one command for the whole atlas. Removal goes the other way, atlas before tree,
 * because the list holds no references of its own. Tile-style callers can bypass this and place
 * quads by index themselves.
 */
#include "engine/scene/SpriteBatchNode.h"

#include <algorithm>
#include <new>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace mosaic {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileImage, ssize_t capacity) {
    return initAutoreleased(new (std::nothrow) SpriteBatchNode(),
                            [&](SpriteBatchNode& batchNode) { return batchNode.initWithFile(fileImage, capacity); });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return initAutoreleased(new (std::nothrow) SpriteBatchNode(),
                            [&](SpriteBatchNode& batchNode) { return batchNode.initWithTexture(texture, capacity); });
}

SpriteBatchNode::SpriteBatchNode() {}

SpriteBatchNode::~SpriteBatchNode() {
    // Sprites kept alive elsewhere must not point at this node or its atlas.
    for (Sprite* sprite : _descendants) {
        if (sprite && sprite->getBatchNode() == this) sprite->setBatchNode(nullptr);
    }
    _descendants.clear();
    safeRelease(_textureAtlas);
}

bool SpriteBatchNode::init() {
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture) return false;
    texture->autorelease();
    // The capacity of 0 is replaced by DEFAULT_CAPACITY inside initWithTexture.
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithFile(const std::string& fileImage, ssize_t capacity) {
    Director* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    Texture2D* texture = cache ? cache->addImage(fileImage) : nullptr;
    // A missing director, texture cache or image arrives here as a null texture, which
    // initWithTexture turns into false.
    return initWithTexture(texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (texture == nullptr) return false;
    _blendFunc = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (capacity <= 0) capacity = DEFAULT_CAPACITY;

    TextureAtlas* atlas = new (std::nothrow) TextureAtlas();
    if (!atlas) return false;
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    // The old atlas goes only after the new one is fully set up, so a failed second initialisation
    // still leaves the node with a working atlas.
    safeRelease(_textureAtlas);
    _textureAtlas = atlas;

    // Has to follow the assignment of _textureAtlas, because the texture is read back through the
    // atlas. It also sets the opacity flag, which the blend function chosen above does not cover.
    refreshBlendFunc();
    _children.reserve(static_cast<std::size_t>(capacity));
    _descendants.reserve(static_cast<std::size_t>(capacity));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

Texture2D* SpriteBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    refreshBlendFunc();
}

// Derives the blend function and the opacity flag from the texture's alpha form; no texture counts
// as not premultiplied. This overwrites a value given to setBlendFunc, so a custom blend function
// has to be set again after setTexture.
void SpriteBatchNode::refreshBlendFunc() {
    Texture2D* texture = getTexture();
    if (texture && texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

// Swaps the atlas alone. The blend function, _descendants and the sprites' atlas indices stay as
// they were, so the quads in the new atlas have to match those indices.
void SpriteBatchNode::setTextureAtlas(TextureAtlas* textureAtlas) { setRetained(_textureAtlas, textureAtlas); }

std::string SpriteBatchNode::getDescription() const {
    return StringUtils::format("<SpriteBatchNode | tag = %d>", _nodeTag);
}

// ---------------------------------------------------------------- children

Sprite* SpriteBatchNode::batchableSprite(Node* child) const {
    // The cast of a null child is null as well, so null is refused by the same branch as a node of
    // another type.
    Sprite* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: only Sprite children are supported");
        return nullptr;
    }
    Texture2D* own = getTexture();
    Texture2D* theirs = sprite->getTexture();
    // Textures are compared by name rather than by pointer, so two Texture2D objects with the same
    // name pass. If either side has no texture yet, the check is skipped.
    if (own && theirs && own->getName() != theirs->getName()) {
        log("SpriteBatchNode: a child sprite must use the batch node's texture");
        return nullptr;
    }
    return sprite;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    // The check comes before the tree or the atlas is touched, so a refused child changes nothing
    // here.
    Sprite* sprite = batchableSprite(child);
    if (!sprite) return;
    Node::addChild(child, zOrder, tag);
    appendChild(sprite);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    Sprite* sprite = batchableSprite(child);
    if (!sprite) return;
    Node::addChild(child, zOrder, name);
    appendChild(sprite);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (!child || !_children.contains(child)) return;
    // The quad goes while the child is still linked. Node::removeChild may drop the last
    // reference, and the atlas code would then work on a destroyed sprite.
    if (Sprite* sprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeChildAtIndex(ssize_t index, bool doCleanup) {
    if (index < 0 || static_cast<std::size_t>(index) >= _children.size()) return;
    // Going through removeChild keeps the atlas and _descendants in step with the tree.
    removeChild(_children.at(static_cast<std::size_t>(index)), doCleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // The sprites are detached before the tree lets go of them: _descendants holds plain pointers,
    // which may dangle once the children are released.
    for (Sprite* sprite : _descendants) {
        if (sprite) sprite->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

void SpriteBatchNode::reorderChild(Node* child, int zOrder) {
    if (!child || !_children.contains(child)) return;
    if (zOrder == child->getLocalZOrder()) return;
    Node::reorderChild(child, zOrder);
}

// Passing false cancels a pending sort as well, so atlas indices set by hand survive the next
// visit.
void SpriteBatchNode::reorderBatch(bool reorder) { _reorderChildDirty = reorder; }

void SpriteBatchNode::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // The stable sort keeps children that compare equal in their present relative order, so
    // sprites of equal rank don't change places between frames.
    std::stable_sort(_children.begin(), _children.end(), nodeOrderLess);
    if (!_children.empty()) {
        // The children sort their own lists first, because the renumbering below walks those lists
        // in the order it finds them.
        for (Node* child : _children) child->sortAllChildren();
        // One counter runs through all the subtrees, so the second child's numbers start where the
        // first child's subtree ended.
        ssize_t index = 0;
        for (Node* child : _children) {
            if (Sprite* sprite = dynamic_cast<Sprite*>(child)) updateAtlasIndexOf(sprite, &index);
        }
    }
    _reorderChildDirty = false;
}

// Numbers a sprite and its subtree depth first: child sprites with negative z, then the sprite,
// then the rest. With *curIndex at 5 and children A (z -1) and B (z 2), A gets 5, the sprite 6 and
// B 7, and *curIndex ends at 8. The children must already be sorted by z.
void SpriteBatchNode::updateAtlasIndexOf(Sprite* sprite, ssize_t* curIndex) {
    auto assign = [this, sprite, curIndex]() {
        // The old index is read before it is overwritten, since swapQuads needs both positions.
        const ssize_t oldIndex = sprite->getAtlasIndex();
        sprite->setAtlasIndex(*curIndex);
        if (oldIndex != *curIndex) swapQuads(oldIndex, *curIndex);
        ++*curIndex;
    };

    const Vector<Node*>& children = sprite->getChildren();
    if (children.empty()) {
        assign();
        return;
    }
    // True as long as the sprite has no number of its own; it makes sure the sprite is numbered
    // exactly once.
    bool needNewIndex = true;
    if (children.front()->getLocalZOrder() >= 0) {
        assign();
        needNewIndex = false;
    }
    for (Node* child : children) {
        Sprite* childSprite = dynamic_cast<Sprite*>(child);
        if (!childSprite) continue;
        if (needNewIndex && childSprite->getLocalZOrder() >= 0) {
            assign();
            needNewIndex = false;
        }
        updateAtlasIndexOf(childSprite, curIndex);
    }
    // Reached with the flag still set when no child sprite had a z of 0 or more: the sprite then
    // comes after all of them.
    if (needNewIndex) assign();
}

// Exchanges two atlas positions. When a sprite moves from 3 to 1, quads 3 and 1 change places and
// the sprite that was at 1 is told it is now at 3; the renumbering walk gives it its final place
// later. The caller has already set the moving sprite's own index.
void SpriteBatchNode::swapQuads(ssize_t oldIndex, ssize_t newIndex) {
    const ssize_t count = static_cast<ssize_t>(_descendants.size());
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count || !_textureAtlas) return;
    // Checked apart from the descendants' count, because addSpriteWithoutQuad can make the list
    // longer than the row of quads.
    if (oldIndex < _textureAtlas->getTotalQuads() && newIndex < _textureAtlas->getTotalQuads()) {
        V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
        std::swap(quads[oldIndex], quads[newIndex]);
    }
    // Must precede the swap of the list entries: afterwards this position holds the moving sprite,
    // not the displaced one.
    _descendants[static_cast<std::size_t>(newIndex)]->setAtlasIndex(oldIndex);
    std::swap(_descendants[static_cast<std::size_t>(oldIndex)], _descendants[static_cast<std::size_t>(newIndex)]);
}

void SpriteBatchNode::increaseAtlasCapacity() {
    if (!_textureAtlas) return;
    // Multiplying before dividing keeps the integer result from being cut too early: 29 gives 30 *
    // 4 / 3 = 40. The added 1 lets even a capacity of 0 grow, to 1.
    const ssize_t quantity = (_textureAtlas->getCapacity() + 1) * 4 / 3;
    if (!_textureAtlas->resizeCapacity(quantity)) log("SpriteBatchNode: the atlas could not grow to %ld quads", long(quantity));
}

void SpriteBatchNode::appendChild(Sprite* sprite) {
    if (!sprite || !_textureAtlas) return;
    // The end of the atlas is just a provisional place. The dirty flag makes the next visit move
    // the quads into z order.
    _reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    // Growth comes before the insertion, which needs a free slot.
    if (_textureAtlas->getTotalQuads() == _textureAtlas->getCapacity()) increaseAtlasCapacity();

    _descendants.push_back(sprite);
    const ssize_t index = static_cast<ssize_t>(_descendants.size()) - 1;
    sprite->setAtlasIndex(index);
    V3F_C4B_T2F_Quad quad = sprite->getQuad();
    _textureAtlas->insertQuad(&quad, index);

    // Children follow their parent here whatever their z; sortAllChildren later moves those with
    // negative z ahead of it.
    for (Node* child : sprite->getChildren()) {
        if (Sprite* childSprite = dynamic_cast<Sprite*>(child)) appendChild(childSprite);
    }
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite) {
    if (!sprite) return;
    auto it = std::find(_descendants.begin(), _descendants.end(), sprite);
    // Only a quad this node put in for the sprite is taken out.
    if ((it != _descendants.end() || sprite->getBatchNode() == this) && _textureAtlas) {
        _textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    }
    if (sprite->getBatchNode() == this) sprite->setBatchNode(nullptr);

    if (it != _descendants.end()) {
        // Closes the gap in the numbering: when index 2 of five goes, 3 and 4 become 2 and 3. The
        // loop runs before the erase, which would invalidate the iterator. A sprite placed by
        // insertQuadFromSprite isn't in the list, so nothing is renumbered for it.
        for (auto later = it + 1; later != _descendants.end(); ++later) {
            (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
        }
        _descendants.erase(it);
    }
    for (Node* child : sprite->getChildren()) {
        if (Sprite* childSprite = dynamic_cast<Sprite*>(child)) removeSpriteFromAtlas(childSprite);
    }
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, ssize_t index) {
    if (!sprite || !_textureAtlas || index < 0) return;
    // Grows until the index fits and one slot is free. For index 50 a capacity of 29 becomes 40
    // and then 54.
    while (index >= _textureAtlas->getCapacity() || _textureAtlas->getCapacity() == _textureAtlas->getTotalQuads()) {
        const ssize_t before = _textureAtlas->getCapacity();
        increaseAtlasCapacity();
        // A refused resize would otherwise spin forever.
        if (_textureAtlas->getCapacity() == before) return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    V3F_C4B_T2F_Quad quad = sprite->getQuad();
    _textureAtlas->insertQuad(&quad, index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* child, int z, int tag) {
    if (!child) return this;
    child->setAtlasIndex(z);
    // Finds the first entry whose index is z or higher, so the list stays sorted by atlas index; a
    // newcomer goes ahead of an entry with the same index.
    auto it = std::find_if(_descendants.begin(), _descendants.end(),
                           [z](const Sprite* sprite) { return sprite->getAtlasIndex() >= z; });
    _descendants.insert(it, child);
    // Calls the base class directly, since this class's addChild would append a quad.
    Node::addChild(child, z, tag);
    // Drops a pending sort, which would replace the index given by the caller.
    reorderBatch(false);
    return this;
}

// ---------------------------------------------------------------- atlas indices

ssize_t SpriteBatchNode::rebuildIndexInOrder(Node* parent, ssize_t index) {
    if (!parent) return index;
    // Returns the next free number after the subtree. Scanning the children twice, negative z
    // first, works even if they aren't sorted. Just the sprites' indices are set; quads and
    // _descendants don't move.
    for (Node* child : parent->getChildren()) {
        if (child && child->getLocalZOrder() < 0) index = rebuildIndexInOrder(child, index);
    }
    // The batch node has no quad, so it takes no number: with children at z -1 and 0 and a start
    // of 0, they get 0 and 1 and the result is 2.
    if (parent != static_cast<Node*>(this)) {
        if (Sprite* sprite = dynamic_cast<Sprite*>(parent)) sprite->setAtlasIndex(index);
        ++index;
    }
    for (Node* child : parent->getChildren()) {
        if (child && child->getLocalZOrder() >= 0) index = rebuildIndexInOrder(child, index);
    }
    return index;
}

// Follows the last child down from level to level and returns the index of the sprite where the
// walk ends. A sprite without children returns its own index.
ssize_t SpriteBatchNode::highestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    Sprite* current = sprite;
    while (!current->getChildren().empty()) {
        Sprite* last = dynamic_cast<Sprite*>(current->getChildren().back());
        if (!last) break;
        current = last;
    }
    return current->getAtlasIndex();
}

ssize_t SpriteBatchNode::lowestAtlasIndexInChild(Sprite* sprite) {
    if (!sprite) return 0;
    Sprite* current = sprite;
    while (!current->getChildren().empty()) {
        Sprite* first = dynamic_cast<Sprite*>(current->getChildren().front());
        if (!first) break;
        current = first;
    }
    return current->getAtlasIndex();
}

// Works out the atlas slot from the previous sibling or the parent. The sprite must already be
// linked to its parent, because its place among the siblings decides.
ssize_t SpriteBatchNode::atlasIndexForChild(Sprite* sprite, int z) {
    if (!sprite || !sprite->getParent()) return 0;
    Node* parent = sprite->getParent();
    const Vector<Node*>& siblings = parent->getChildren();
    const long k = siblings.getIndex(sprite);
    Sprite* prev = k >= 1 ? dynamic_cast<Sprite*>(siblings.at(static_cast<std::size_t>(k - 1))) : nullptr;

    if (parent == static_cast<Node*>(this)) {
        if (k <= 0 || !prev) return 0;
        return highestAtlasIndexInChild(prev) + 1;
    }
    Sprite* parentSprite = dynamic_cast<Sprite*>(parent);
    if (!parentSprite) return 0;
    // The first child of a sprite sits right beside its parent. With the parent at 4, a child with
    // negative z takes 4, the parent's own slot, and another takes 5.
    if (k <= 0 || !prev) return z < 0 ? parentSprite->getAtlasIndex() : parentSprite->getAtlasIndex() + 1;
    // Both siblings lie on the same side of the parent, so the new one follows the previous one's
    // whole subtree.
    if ((prev->getLocalZOrder() < 0 && z < 0) || (prev->getLocalZOrder() >= 0 && z >= 0)) {
        return highestAtlasIndexInChild(prev) + 1;
    }
    // The two lie on different sides of the parent: among sorted siblings the previous one is
    // behind it, so this sprite is the first in front.
    return parentSprite->getAtlasIndex() + 1;
}

// ---------------------------------------------------------------- drawing

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Must come before draw, since the quads are drawn in atlas order. The children aren't visited
    // one by one; their quads go out with this node's command.
    sortAllChildren();
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisibleToVisitingCamera()) return;

    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    draw(renderer, _modelViewTransform, flags);
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0 || !renderer) return;
    // The children get no visit of their own, so this is where they can bring their transforms up
    // to date before the atlas is queued.
    for (Node* child : _children) child->updateTransform();
    GLProgramState* state = getGLProgramState();
    _batchCommand.init(_globalZOrder, state ? state->getGLProgram() : nullptr, _blendFunc, _textureAtlas, transform,
                       flags);
    // The renderer is handed a pointer, which is why the command is a member and not a local
    // variable.
    renderer->addCommand(&_batchCommand);
}

}  // namespace mosaic
