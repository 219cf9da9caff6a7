/*
 * Draws many particle systems with one command by keeping all their quads in a single texture
 * atlas. Each child owns a run of quads that starts at its atlas index and is as long as its total
 * particle count, and the runs follow the order of the child list, which is sorted by z. Adding,
 * removing and reordering children therefore change both the list and the quads, then call
 * updateAllAtlasIndexes to renumber the runs. visit draws the batch itself and does not visit the
 * children. Without an atlas, adding does nothing, while removing and changing z still work on the
 * nodes.
 */
#include "engine/actions/ParticleBatchNode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/actions/ParticleSystem.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

ParticleBatchNode::~ParticleBatchNode() { safeRelease(_textureAtlas); }

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return initAutoreleased(new (std::nothrow) ParticleBatchNode(),
                            [&](ParticleBatchNode& node) { return node.initWithTexture(texture, capacity); });
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& imageFile, int capacity) {
    return initAutoreleased(new (std::nothrow) ParticleBatchNode(),
                            [&](ParticleBatchNode& node) { return node.initWithFile(imageFile, capacity); });
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    // A second init replaces the first atlas instead of leaking it.
    safeRelease(_textureAtlas);
    _textureAtlas = new (std::nothrow) TextureAtlas();
    if (!_textureAtlas) return false;
    _textureAtlas->initWithTexture(texture, capacity);
    // A negative capacity would turn into an enormous size_t, so it is raised to 0 first.
    _children.reserve(static_cast<size_t>(std::max(0, capacity)));
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

bool ParticleBatchNode::initWithFile(const std::string& fileImage, int capacity) {
    Texture2D* texture = _director->getTextureCache()->addImage(fileImage);
    return initWithTexture(texture, capacity);
}

Texture2D* ParticleBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (atlas == _textureAtlas) return;
    // The new atlas is retained before the old one is released, so it survives even if the old one
    // held the last reference to it.
    if (atlas) atlas->retain();
    safeRelease(_textureAtlas);
    _textureAtlas = atlas;
}

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    // Only the default premultiplied blending is switched; a blend function chosen by the caller
    // stays. Setting a premultiplied texture later does not switch it back.
    if (texture && !texture->hasPremultipliedAlpha() && _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED)
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void ParticleBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    // Done before the camera test so that the transform is brought up to date even when this
    // camera does not draw the node.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisibleToVisitingCamera()) return;
    _director->pushAndLoadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    draw(renderer, _modelViewTransform, flags);
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    // The batch code casts its children to ParticleSystem without checking, so other nodes, and
    // null, are ignored here.
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) return;
    addChildByTagOrName(system, zOrder, tag, "", true);
}

void ParticleBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) return;
    // Copy first: the name may be the child's own.
    const std::string childName = name;
    addChildByTagOrName(system, zOrder, 0, childName, false);
}

void ParticleBatchNode::addChildByTagOrName(ParticleSystem* child, int zOrder, int tag, const std::string& name,
                                            bool setTag) {
    // A child that already has a parent is refused, since it would end up in two child lists.
    if (!_textureAtlas || child->getParent() != nullptr || child == static_cast<Node*>(this)) return;
    if (!fitsNesting(child, "ParticleBatchNode::addChild")) return;
    // The atlas must hold the child's run before the child joins the list;
    // an atlas that cannot grow that far leaves the child unbatched.
    const int needed = static_cast<int>(_textureAtlas->getTotalQuads()) + std::max(0, child->getTotalParticles());
    if (needed > _textureAtlas->getCapacity() && !increaseAtlasCapacityTo(needed)) return;
    // One command has one blend function, so the first child decides it for the batch; later
    // children do not change it.
    if (_children.empty()) setBlendFunc(child->getBlendFunc());

    const int pos = addChildHelper(child, zOrder, tag, name, setTag);
    int atlasIndex = 0;
    // The run starts where the previous sibling's ends: after a sibling at index 100 with 50
    // particles, the new one starts at 150. The previous sibling's index is still valid because
    // only runs from this position on will shift.
    if (pos != 0) {
        auto* previous = static_cast<ParticleSystem*>(_children.at(static_cast<size_t>(pos - 1)));
        atlasIndex = previous->getAtlasIndex() + previous->getTotalParticles();
    }
    insertChild(child, atlasIndex);
    child->setBatchNode(this);
}

int ParticleBatchNode::addChildHelper(ParticleSystem* child, int z, int tag, const std::string& name, bool setTag) {
    const int pos = searchNewPositionInChildrenForZ(z);
    _children.insert(static_cast<size_t>(pos), child);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    child->setLocalZOrderRaw(z);
    // The parent is set before onEnter, so code that runs on entering can already reach it.
    child->setParent(this);
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    return pos;
}

int ParticleBatchNode::searchNewPositionInChildrenForZ(int z) {
    const int count = static_cast<int>(_children.size());
    for (int i = 0; i < count; ++i) {
        // The strict comparison puts a child after siblings of equal z, which keeps the order of
        // insertion: adding z = 1 to 0, 1, 1, 3 gives position 3.
        if (_children.at(static_cast<size_t>(i))->getLocalZOrder() > z) return i;
    }
    return count;
}

bool ParticleBatchNode::increaseAtlasCapacityTo(int quantity) {
    // The number of slots from the end of the quads in use up to the new capacity. With 300 in use
    // and 500 wanted, slots 300 to 499 are filled with empty quads, so no uninitialised quad is
    // left there.
    const int total = quantity - static_cast<int>(_textureAtlas->getTotalQuads());
    if (!_textureAtlas->resizeCapacity(quantity)) return false;
    _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->getCapacity() - total, total);
    return true;
}

void ParticleBatchNode::insertChild(ParticleSystem* system, int index) {
    if (!system || !_textureAtlas) return;
    const int quads = static_cast<int>(_textureAtlas->getTotalQuads());
    // A run starts inside the quads in use or right after them.
    if (index < 0 || index > quads) return;
    system->setAtlasIndex(index);
    const int total = system->getTotalParticles();
    // addChildByTagOrName has already made this room; the check matters when insertChild is
    // reached another way.
    if (quads + total > _textureAtlas->getCapacity() && !increaseAtlasCapacityTo(quads + total)) return;
    // Make room unless the system's run ends the atlas.
    if (system->getAtlasIndex() + total != quads && index < quads) {
        V3F_C4B_T2F_Quad* q = _textureAtlas->getQuads();
        // memmove because source and target can overlap. With 150 quads in use, a run of 30
        // inserted at 100 shifts quads 100 to 149 to 130 to 179.
        std::memmove(q + index + total, q + index, sizeof(V3F_C4B_T2F_Quad) * static_cast<size_t>(quads - index));
    }
    _textureAtlas->increaseTotalQuadsWith(total);
    // Relies on the system already being in the child list: the pass then gives it its index and
    // moves later siblings up by its length.
    updateAllAtlasIndexes();
}

void ParticleBatchNode::removeChild(Node* aChild, bool cleanup) {
    auto* child = dynamic_cast<ParticleSystem*>(aChild);
    if (!child || _children.getIndex(child) < 0) return;
    // Read before the node is removed, since the removal may release the last reference to the
    // child.
    const int total = child->getTotalParticles();
    if (!_textureAtlas) {
        child->setBatchNode(nullptr);
        Node::removeChild(child, cleanup);
        return;
    }
    _textureAtlas->removeQuadsAtIndex(child->getAtlasIndex(), total);
    // Clears as many slots behind the remaining quads as the run was long. Removing a run of 100
    // from 150 leaves 50 in use and clears slots 50 to 149.
    _textureAtlas->fillWithEmptyQuadsFromIndex(_textureAtlas->getTotalQuads(), total);
    child->setBatchNode(nullptr);
    Node::removeChild(child, cleanup);
    // Runs after the child has left the list, so that its particles no longer count towards the
    // siblings' indexes.
    updateAllAtlasIndexes();
}

void ParticleBatchNode::removeChildAtIndex(int index, bool doCleanup) {
    if (index < 0 || index >= static_cast<int>(_children.size())) return;
    removeChild(_children.at(static_cast<size_t>(index)), doCleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool doCleanup) {
    // The systems are detached first, while the list still gives access to them; the base call
    // empties it.
    for (Node* child : _children) static_cast<ParticleSystem*>(child)->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(doCleanup);
    if (_textureAtlas) _textureAtlas->removeAllQuads();
}

void ParticleBatchNode::getCurrentIndex(int* oldIndex, int* newIndex, Node* child, int z) {
    bool foundCurrent = false;
    bool foundNew = false;
    const int count = static_cast<int>(_children.size());
    int minusOne = 0;
    *oldIndex = 0;
    *newIndex = count;
    for (int i = 0; i < count; ++i) {
        Node* node = _children.at(static_cast<size_t>(i));
        // Tested before the match with the child itself. If the child is the first node above the
        // new z, both indexes come out equal and nothing has to move.
        if (node->getLocalZOrder() > z && !foundNew) {
            *newIndex = i;
            foundNew = true;
            if (foundCurrent) break;
        }
        if (node == child) {
            *oldIndex = i;
            foundCurrent = true;
            // The new index is meant for the list after the child has been taken out, so it drops
            // by one when the child stands before its new place. With z orders 0, 1, 2, moving the
            // first to z = 1 finds slot 2 and yields 1.
            if (!foundNew) minusOne = -1;
            if (foundNew) break;
        }
    }
    *newIndex += minusOne;
}

void ParticleBatchNode::reorderChild(Node* aChild, int zOrder) {
    auto* child = dynamic_cast<ParticleSystem*>(aChild);
    if (!child || _children.getIndex(child) < 0) return;
    if (zOrder == child->getLocalZOrder()) return;
    if (!_textureAtlas) {
        child->setLocalZOrderRaw(zOrder);
        return;
    }

    if (!_children.empty()) {
        int oldIndex = 0;
        int newIndex = 0;
        getCurrentIndex(&oldIndex, &newIndex, child, zOrder);
        if (oldIndex != newIndex) {
            // Keeps the child alive between erase and insert, when the list does not hold it.
            child->retain();
            _children.erase(static_cast<size_t>(oldIndex));
            _children.insert(static_cast<size_t>(newIndex), child);
            child->release();

            // Must be read before the renumbering, which overwrites it; it is the only record of
            // where the child's quads still lie.
            const int oldAtlasIndex = child->getAtlasIndex();
            updateAllAtlasIndexes();
            const int total = child->getTotalParticles();
            const int newAtlasIndex = child->getAtlasIndex();
            V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
            // The run is copied out because the shift below overwrites its old place. With runs A
            // of 100 and B of 50, moving A behind B gives a new index of 50: B's quads slide from
            // 100 to 0, then A's copy goes to 50.
            std::vector<V3F_C4B_T2F_Quad> moving(quads + oldAtlasIndex, quads + oldAtlasIndex + total);
            // Close the gap the run leaves, then put it at its new place.
            if (newAtlasIndex > oldAtlasIndex) {
                std::memmove(quads + oldAtlasIndex, quads + oldAtlasIndex + total,
                             sizeof(V3F_C4B_T2F_Quad) * static_cast<size_t>(newAtlasIndex - oldAtlasIndex));
            } else {
                std::memmove(quads + newAtlasIndex + total, quads + newAtlasIndex,
                             sizeof(V3F_C4B_T2F_Quad) * static_cast<size_t>(oldAtlasIndex - newAtlasIndex));
            }
            std::memcpy(quads + newAtlasIndex, moving.data(), sizeof(V3F_C4B_T2F_Quad) * moving.size());
            child->updateWithNoTime();
        }
    }
    // Stored even if the position did not change: with z orders 0 and 5, moving the second to 3
    // changes only this value.
    child->setLocalZOrderRaw(zOrder);
}

void ParticleBatchNode::updateAllAtlasIndexes() {
    int index = 0;
    // A running sum over the list: systems of 100, 50 and 30 particles start at 0, 100 and 150. It
    // only renumbers; the quads must be moved separately to match.
    for (Node* node : _children) {
        auto* system = static_cast<ParticleSystem*>(node);
        system->setAtlasIndex(index);
        index += system->getTotalParticles();
    }
}

void ParticleBatchNode::disableParticle(int particleIndex) {
    // The index counts from the start of the atlas, not of a system's run. It is checked against
    // the capacity, so slots beyond the quads in use are accepted as well.
    if (!_textureAtlas || particleIndex < 0 || particleIndex >= _textureAtlas->getCapacity()) return;
    V3F_C4B_T2F_Quad& quad = _textureAtlas->getQuads()[particleIndex];
    // With all four corners on one point the quad has no area and draws nothing, yet it keeps its
    // slot, so no other run has to shift.
    quad.br.vertices.x = quad.br.vertices.y = 0;
    quad.tr.vertices.x = quad.tr.vertices.y = 0;
    quad.tl.vertices.x = quad.tl.vertices.y = 0;
    quad.bl.vertices.x = quad.bl.vertices.y = 0;
}

void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0 || !_textureAtlas->getTexture()) return;
    GLProgramState* state = getGLProgramState();
    _batchCommand.init(_globalZOrder, state ? state->getGLProgram() : nullptr, _blendFunc, _textureAtlas,
                       _modelViewTransform, flags);
    // The renderer is handed the address of a member, so the command outlives this call, and the
    // next draw fills the same object again.
    renderer->addCommand(&_batchCommand);
}

}  // namespace mosaic
