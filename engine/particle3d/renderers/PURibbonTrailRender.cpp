/*
 * Gives particles their ribbons by pairing each with a node that one shared PURibbonTrail follows.
 * prepare builds the trail and, for each slot of the quota, a node with its visual data; render
 * hands free visual data to active particles, moves their nodes and draws. updateRender advances
 * the trail and particleExpired stops the following. A particle keeps its visual data after it
 * expires, so between prepare and unPrepare the free list only shrinks.
 */
#include "engine/particle3d/renderers/PURibbonTrailRender.h"

#include <new>

#include "engine/particle3d/renderers/PURibbonTrail.h"
#include "engine/particle3d/system/PURandom.h"
#include "engine/scene/Node.h"

namespace mosaic {

// render calls this with true for an active particle on each draw, so addedToTrail makes repeats
// harmless: show, show, hide gives one addNode and one removeNode.
void PURibbonTrailVisualData::setVisible(bool visible) {
    if (!trail || !node) return;
    if (visible && !addedToTrail) {
        trail->addNode(node);
        addedToTrail = true;
    } else if (!visible && addedToTrail) {
        trail->removeNode(node);
        addedToTrail = false;
    }
}

PURibbonTrailRender* PURibbonTrailRender::create(const std::string& texFile) {
    return initAutoreleased(new (std::nothrow) PURibbonTrailRender(), [&](PURibbonTrailRender& render) {
        render._texFile = texFile;
        return true;
    });
}

PURibbonTrailRender::~PURibbonTrailRender() {
    // unPrepare returns early when there is no trail, so the child node retained by prepare still
    // has to be released after it.
    if (_particleSystem) unPrepare();
    safeRelease(_childNode);
}

void PURibbonTrailRender::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    if (!_isVisible || !_trail) return;
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    bool updated = false;
    if (!system->getParticlePool().empty()) {
        updateParticles(system->getParticlePool());
        updated = true;
    }
    for (auto& entry : system->getEmittedEmitterParticlePool()) updateParticles(entry.second);
    for (auto& entry : system->getEmittedSystemParticlePool()) updateParticles(entry.second);
    // These two tests ask whether there are any emitted pools, not whether a pool holds particles,
    // so the trail may be drawn with nothing newly moved.
    if (updated || !system->getEmittedEmitterParticlePool().empty() || !system->getEmittedSystemParticlePool().empty()) {
        _trail->render(renderer, transform, particleSystem);
    }
}

void PURibbonTrailRender::updateParticles(const Particle3DPool& pool) {
    for (Particle3D* item : pool.getActiveDataList()) {
        auto* particle = static_cast<PUParticle3D*>(item);
        // A recycled particle still has its visual data and takes no second one. With a quota of
        // 3, a fourth particle finds the free list empty, keeps null and is skipped below, without
        // a ribbon.
        if (!particle->visualData && !_visualData.empty()) {
            particle->visualData = _visualData.back();
            _visualData.pop_back();
        }
        auto* visualData = static_cast<PURibbonTrailVisualData*>(particle->visualData);
        if (!visualData) continue;
        // The node moves before setVisible, so that a node just handed to the trail already stands
        // at the particle and not where its last use left it.
        visualData->node->setPosition3D(particle->position);
        if (particle->particleType == PUParticle3D::PT_VISUAL && particle->ownDimensions) {
            _trail->setInitialWidth(visualData->index, particle->width);
        }
        visualData->setVisible(true);
    }
}

void PURibbonTrailRender::updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) {
    // Once a frame: each update follows every node of the trail, so one a
    // particle would make a frame's work the square of the particles, and
    // advance the shared fading clock once a particle instead of once a frame.
    if (_trail && firstParticle) _trail->update(deltaTime);
}

// Only the following stops here. The visual data stays on the particle, ready for its next life,
// and does not go back to the free list.
void PURibbonTrailRender::particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) {
    if (particle->visualData) static_cast<PURibbonTrailVisualData*>(particle->visualData)->setVisible(false);
}

void PURibbonTrailRender::notifyRescaled(const Vec3& scale) {
    PURender::notifyRescaled(scale);
    if (!_trail) return;
    // Length follows the y scale and width the x scale: with length 400, width 5 and a scale of
    // (2, 3, 1) the trail gets 1200 and 10.
    _trail->setTrailLength(scale.y * _trailLength);
    for (size_t chain = 0; chain < _trail->getNumberOfChains(); ++chain) {
        _trail->setInitialWidth(chain, scale.x * _trailWidth);
    }
}

void PURibbonTrailRender::prepare() {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    if (!system) return;
    system->addListener(this);
    _quota = system->getVisualCapacity();
    if (!_childNode) {
        if (Node* parent = system->getParent()) {
            // Kept while the trail lives: the scene may let go of it first.
            _childNode = Node::create();
            _childNode->retain();
            parent->addChild(_childNode);
        }
    }
    // Without a parent for the system there is nowhere to hang the nodes, so no trail is built and
    // render does nothing.
    if (!_childNode) return;
    _trail = new (std::nothrow) PURibbonTrail("", _texFile, 20, 1, true, true);
    if (!_trail) return;
    // The chains must exist before the loop below, which sets colour and width by chain index up
    // to the quota.
    _trail->setNumberOfChains(_quota);
    _trail->setMaxChainElements(_maxChainElements);
    // A length that was set wins over the system's default height. At a y scale of 2, a set length
    // of 400 gives 800, while an unset one with a default height of 50 gives 100.
    _trail->setTrailLength(_rendererScale.y * (_setLength ? _trailLength : system->getDefaultHeight()));
    _trail->setUseVertexColours(_useVertexColours);
    for (size_t i = 0; i < _quota; ++i) {
        Node* node = Node::create();
        _childNode->addChild(node);
        auto* visualData = new (std::nothrow) PURibbonTrailVisualData(node, _trail, i);
        if (!visualData) continue;
        _allVisualData.push_back(visualData);
        _visualData.push_back(visualData);
        if (_randomInitialColour) {
            const float r = PURandom::rand01();
            const float g = PURandom::rand01();
            const float b = PURandom::rand01();
            _trail->setInitialColour(i, Vec4(r, g, b, 1.0f));
        } else {
            _trail->setInitialColour(i, _initialColour);
        }
        _trail->setColourChange(i, _colourChange);
        _trail->setInitialWidth(i, _rendererScale.x * (_setWidth ? _trailWidth : system->getDefaultWidth()));
    }
    _trail->setParentNode(_childNode);
    _trail->setDepthTest(_depthTest);
    _trail->setDepthWrite(_depthWrite);
}

void PURibbonTrailRender::detachParticles() {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    // Free particles are cleared as well as active ones, since they keep their visual data after
    // expiring and would otherwise point at released objects when reused.
    auto clear = [](const Particle3DPool& pool) {
        for (Particle3D* particle : pool.getActiveDataList()) static_cast<PUParticle3D*>(particle)->visualData = nullptr;
        for (Particle3D* particle : pool.getUnActiveDataList()) static_cast<PUParticle3D*>(particle)->visualData = nullptr;
    };
    clear(system->getParticlePool());
    for (auto& entry : system->getEmittedEmitterParticlePool()) clear(entry.second);
    for (auto& entry : system->getEmittedSystemParticlePool()) clear(entry.second);
}

void PURibbonTrailRender::unPrepare() {
    auto* system = static_cast<PUParticleSystem3D*>(_particleSystem);
    if (!system || !_trail || !_childNode) return;
    system->removeListener(this);
    // Every particle, live or free, lets go of its trail before the trails go.
    detachParticles();
    // The trail is deleted before the child nodes are removed, because it follows those nodes
    // through pointers.
    _trail->setParentNode(nullptr);
    delete _trail;
    _trail = nullptr;
    for (PURibbonTrailVisualData* visualData : _allVisualData) visualData->release();
    _allVisualData.clear();
    _visualData.clear();
    _childNode->removeAllChildren();
    if (_childNode->getParent()) _childNode->removeFromParentAndCleanup(true);
    safeRelease(_childNode);
}

PURibbonTrailRender* PURibbonTrailRender::clone() {
    PURibbonTrailRender* render = create(_texFile);
    // Only settings are copied. The clone has no trail, nodes or visual data until its own prepare
    // runs.
    if (render) copyAttributesTo(render);
    return render;
}

void PURibbonTrailRender::copyAttributesTo(PURibbonTrailRender* render) {
    PURender::copyAttributesTo(render);
    render->_useVertexColours = _useVertexColours;
    render->_maxChainElements = _maxChainElements;
    render->setTrailLength(_trailLength);
    render->setTrailWidth(_trailWidth);
    render->_randomInitialColour = _randomInitialColour;
    render->_initialColour = _initialColour;
    render->_colourChange = _colourChange;
}

PUCost PURibbonTrailRender::costPerParticle() const {
    // Adds to the chain's cost the node and visual data that prepare creates for each slot of the
    // quota.
    PUCost cost = billboardChainCost(_maxChainElements);
    cost.bytes += sizeof(Node) + sizeof(PURibbonTrailVisualData) + PUCosts::kTrailChainExtra;
    return cost;
}

}  // namespace mosaic
