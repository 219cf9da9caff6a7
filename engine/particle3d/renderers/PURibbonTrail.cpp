/*
 * Lays a trail behind each tracked node by feeding the node's position into one chain of the
 * billboard chain base. A node takes a chain from the free list when it is added and gives it back
 * when it is removed; the node list, the chain list beside it and the node-to-chain map must
 * change together. On update, each trail's head follows its node, new elements are laid at a fixed
 * spacing and a full chain is shortened at its tail. Widths and colours fade in a separate pass,
 * paced by a clock that all trails share.
 */
#include "engine/particle3d/renderers/PURibbonTrail.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace mosaic {

namespace {

float& fadeClock() {
    static float accumulated = 0.0f;
    return accumulated;
}

}  // namespace

void PURibbonTrail::resetFadeClock() { fadeClock() = 0.0f; }

// The base starts with no chains, so that setNumberOfChains below sees growth from 0 and fills the
// free list and the per-chain colours and widths.
PURibbonTrail::PURibbonTrail(const std::string& name, const std::string& texFile, size_t maxElements,
                             size_t numberOfChains, bool useTextureCoords, bool useColours)
    : PUBillboardChain(name, texFile, maxElements, 0, useTextureCoords, useColours, true) {
    setTrailLength(100.0f);
    setNumberOfChains(numberOfChains);
    setTextureCoordDirection(TCD_V);
}

PURibbonTrail::~PURibbonTrail() { _parentNode = nullptr; }

Vec3 PURibbonTrail::nodePosition(const Node* node) const {
    Vec3 position = node->getPosition3D();
    if (_parentNode) _parentNode->getWorldToNodeTransform().transformPoint(&position);
    return position;
}

void PURibbonTrail::setMaxChainElements(size_t maxElements) {
    PUBillboardChain::setMaxChainElements(maxElements);
    // The trail length stays and the spacing follows: length 100 over 20 elements gives 5 each.
    // Zero elements give spacing 0 instead of a division by zero.
    _elemLength = maxElements ? _trailLength / maxElements : 0.0f;
    _squaredElemLength = _elemLength * _elemLength;
    resetAllTrails();
}

void PURibbonTrail::setNumberOfChains(size_t numChains) {
    const size_t oldChains = getNumberOfChains();
    PUBillboardChain::setNumberOfChains(numChains);
    // Chains that survive the change keep their values; only new ones get these defaults.
    _initialColour.resize(numChains, Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    _deltaColour.resize(numChains, Vec4(0.0f, 0.0f, 0.0f, 0.0f));
    _initialWidth.resize(numChains, 10.0f);
    _deltaWidth.resize(numChains, 0.0f);
    if (oldChains > numChains) {
        _freeChains.erase(std::remove_if(_freeChains.begin(), _freeChains.end(),
                                         [numChains](size_t chain) { return chain >= numChains; }),
                          _freeChains.end());
        // Nodes on chains that no longer exist lose their trail.
        for (size_t i = _nodeList.size(); i-- > 0;) {
            if (_nodeToChainSegment[i] >= numChains) {
                _nodeToSegMap.erase(_nodeList[i]);
                _nodeList.erase(_nodeList.begin() + static_cast<long>(i));
                _nodeToChainSegment.erase(_nodeToChainSegment.begin() + static_cast<long>(i));
            }
        }
    } else if (oldChains < numChains) {
        // Inserting at the front while addNode takes from the back hands out low numbers first:
        // growing from 0 to 3 leaves 2, 1, 0, and chain 0 goes out next.
        for (size_t chain = oldChains; chain < numChains; ++chain) _freeChains.insert(_freeChains.begin(), chain);
    }
    resetAllTrails();
}

// A chain that belongs to a node is not left empty: it restarts at the node's present position,
// since updateTrail skips empty chains and the trail would never resume.
void PURibbonTrail::clearChain(size_t chainIndex) {
    PUBillboardChain::clearChain(chainIndex);
    for (size_t i = 0; i < _nodeList.size(); ++i) {
        if (_nodeToChainSegment[i] == chainIndex) {
            resetTrail(chainIndex, _nodeList[i]);
            break;
        }
    }
}

void PURibbonTrail::addNode(Node* n) {
    // More nodes than chains have nowhere to go.
    if (!n || _freeChains.empty() || _nodeToSegMap.count(n)) return;
    const size_t chainIndex = _freeChains.back();
    _freeChains.pop_back();
    _nodeToChainSegment.push_back(chainIndex);
    _nodeToSegMap[n] = chainIndex;
    resetTrail(chainIndex, n);
    _nodeList.push_back(n);
}

void PURibbonTrail::removeNode(Node* n) {
    auto found = std::find(_nodeList.begin(), _nodeList.end(), n);
    if (found == _nodeList.end()) return;
    const auto position = found - _nodeList.begin();
    const size_t chainIndex = _nodeToChainSegment[static_cast<size_t>(position)];
    // The base version is called on purpose, as the override would restart the trail for the node
    // being removed.
    PUBillboardChain::clearChain(chainIndex);
    _freeChains.push_back(chainIndex);
    _nodeList.erase(found);
    _nodeToChainSegment.erase(_nodeToChainSegment.begin() + position);
    _nodeToSegMap.erase(n);
}

// Gives SEGMENT_EMPTY for a node without a trail.
size_t PURibbonTrail::getChainIndexForNode(const Node* n) {
    auto found = _nodeToSegMap.find(n);
    return found == _nodeToSegMap.end() ? SEGMENT_EMPTY : found->second;
}

// Elements already laid stay where they are; the new spacing applies from the next update.
void PURibbonTrail::setTrailLength(float len) {
    _trailLength = len;
    _elemLength = _maxElementsPerChain ? _trailLength / _maxElementsPerChain : 0.0f;
    _squaredElemLength = _elemLength * _elemLength;
}

void PURibbonTrail::setInitialColour(size_t chainIndex, const Vec4& col) {
    if (chainIndex < _initialColour.size()) _initialColour[chainIndex] = col;
}

void PURibbonTrail::setInitialColour(size_t chainIndex, float r, float g, float b, float a) {
    setInitialColour(chainIndex, Vec4(r, g, b, a));
}

void PURibbonTrail::setColourChange(size_t chainIndex, const Vec4& valuePerSecond) {
    if (chainIndex >= _deltaColour.size()) return;
    _deltaColour[chainIndex] = valuePerSecond;
    // The flag covers all chains, so zeroing the change of one does not stop the fading of
    // another.
    _needTimeUpdate = std::any_of(_deltaWidth.begin(), _deltaWidth.end(), [](float w) { return w != 0.0f; }) ||
                      std::any_of(_deltaColour.begin(), _deltaColour.end(),
                                  [](const Vec4& c) { return c.x != 0.0f || c.y != 0.0f || c.z != 0.0f || c.w != 0.0f; });
}

void PURibbonTrail::setColourChange(size_t chainIndex, float r, float g, float b, float a) {
    setColourChange(chainIndex, Vec4(r, g, b, a));
}

void PURibbonTrail::setInitialWidth(size_t chainIndex, float width) {
    if (chainIndex < _initialWidth.size()) _initialWidth[chainIndex] = width;
}

void PURibbonTrail::setWidthChange(size_t chainIndex, float widthDeltaPerSecond) {
    if (chainIndex >= _deltaWidth.size()) return;
    _deltaWidth[chainIndex] = widthDeltaPerSecond;
    // Setting the colour change to its present value alters nothing but recomputes _needTimeUpdate
    // with the new width.
    setColourChange(chainIndex, _deltaColour[chainIndex]);
}

void PURibbonTrail::update(float deltaTime) {
    if (_needTimeUpdate) {
        float& clock = fadeClock();
        if (clock > 0.5f) {
            timeUpdate(deltaTime);
            clock = 0.0f;
        }
        clock += deltaTime;
    }
    for (const auto& entry : _nodeToSegMap) updateTrail(entry.second, entry.first);
}

void PURibbonTrail::updateTrail(size_t index, const Node* node) {
    // The head and the element after it must be different slots, which takes at least two per
    // chain.
    if (_maxElementsPerChain < 2 || index >= _chainSegmentList.size()) return;
    ChainSegment& seg = _chainSegmentList[index];
    if (seg.head == SEGMENT_EMPTY) return;
    const Vec3 newPos = nodePosition(node);
    // A jump of many element lengths lays many elements; a chain keeps at most
    // its maximum, so more than that many steps change nothing further.
    for (size_t step = 0; step <= _maxElementsPerChain * 4; ++step) {
        // The head moves with the node, while the element after it is already fixed. With spacing
        // 5, a fixed element at 0 and the node at 12, the head is pinned at 5 and a new head laid
        // at 12. The 7 left exceeds 5, so the next step pins that head at 10 and lays another at
        // 12; the 2 left ends the loop.
        Element& headElem = _chainElementList[seg.start + seg.head];
        size_t nextElemIdx = seg.head + 1;
        if (nextElemIdx == _maxElementsPerChain) nextElemIdx = 0;
        Element& nextElem = _chainElementList[seg.start + nextElemIdx];
        Vec3 diff = newPos - nextElem.position;
        const float sqlen = diff.lengthSquared();
        bool done = true;
        // With spacing 0 no elements are laid and the head just follows the node. The second test
        // also keeps the division below from meeting a zero distance.
        if (sqlen >= _squaredElemLength && _squaredElemLength > 0.0f) {
            const Vec3 scaledDiff = diff * (_elemLength / std::sqrt(sqlen));
            headElem.position = nextElem.position + scaledDiff;
            const Element newElem(newPos, _initialWidth[index], 0.0f, _initialColour[index],
                                  node->getRotationQuat());
            const Vec3 previousHead = headElem.position;
            addChainElement(index, newElem);
            diff = newPos - previousHead;
            done = _squaredElemLength >= diff.lengthSquared();
        } else {
            headElem.position = newPos;
        }
        // When full, the tail shortens as the head grows.
        size_t afterTail = seg.tail + 1;
        if (afterTail == _maxElementsPerChain) afterTail = 0;
        // The slots form a ring, so the chain is full when the slot after the tail is the head.
        if (afterTail == seg.head) {
            Element& tailElem = _chainElementList[seg.start + seg.tail];
            const size_t preTailIdx = seg.tail == 0 ? _maxElementsPerChain - 1 : seg.tail - 1;
            Element& preTailElem = _chainElementList[seg.start + preTailIdx];
            const Vec3 taildiff = tailElem.position - preTailElem.position;
            const float taillen = taildiff.length();
            // Coinciding elements, such as the pair a reset lays, give no direction to shorten
            // along.
            if (taillen > 1e-06f) {
                // Head and tail segments together make one spacing: with spacing 5 and a head
                // segment of 2, the tail segment becomes 3, so the trail keeps its length as the
                // node moves.
                const float tailsize = _elemLength - diff.length();
                tailElem.position = preTailElem.position + taildiff * (tailsize / taillen);
            }
        }
        if (done) break;
    }
    _vertexContentDirty = true;
}

void PURibbonTrail::timeUpdate(float time) {
    for (size_t s = 0; s < _chainSegmentList.size(); ++s) {
        ChainSegment& seg = _chainSegmentList[s];
        if (seg.head == SEGMENT_EMPTY || seg.head == seg.tail) continue;
        // Starts after the head, which keeps its initial width and colour, and wraps round the
        // ring until the tail has been done.
        for (size_t e = seg.head + 1;; ++e) {
            e = e % _maxElementsPerChain;
            Element& elem = _chainElementList[seg.start + e];
            // Changes are subtracted, so positive values shrink and fade: width 10 with a change
            // of 2 per second becomes 9 after a step of 0.5.
            elem.width = std::max(0.0f, elem.width - time * _deltaWidth[s]);
            elem.colour -= _deltaColour[s] * time;
            elem.colour.x = std::min(1.0f, std::max(0.0f, elem.colour.x));
            elem.colour.y = std::min(1.0f, std::max(0.0f, elem.colour.y));
            elem.colour.z = std::min(1.0f, std::max(0.0f, elem.colour.z));
            elem.colour.w = std::min(1.0f, std::max(0.0f, elem.colour.w));
            if (e == seg.tail) break;
        }
    }
    _vertexContentDirty = true;
}

void PURibbonTrail::resetTrail(size_t index, const Node* node) {
    if (index >= _chainSegmentList.size()) return;
    ChainSegment& seg = _chainSegmentList[index];
    seg.head = seg.tail = SEGMENT_EMPTY;
    const Element element(nodePosition(node), _initialWidth[index], 0.0f, _initialColour[index],
                          node->getRotationQuat());
    // Two equal elements are laid because updateTrail needs a fixed one to measure from and a head
    // to move; the trail starts with no length.
    addChainElement(index, element);
    addChainElement(index, element);
}

void PURibbonTrail::resetAllTrails() {
    for (size_t i = 0; i < _nodeList.size(); ++i) resetTrail(_nodeToChainSegment[i], _nodeList[i]);
}

}  // namespace mosaic
