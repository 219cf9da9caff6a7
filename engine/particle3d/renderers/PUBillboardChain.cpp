/*
 * Keeps chains of elements as ring buffers in one flat list and turns them into ribbons that face
 * the camera. Changes to elements or settings only raise dirty flags; render then has
 * updateGeometry rebuild the vertices and indices that are out of date and queues the draws. A
 * slot in the element list owns two fixed vertices, so the vertex and index passes agree without
 * sharing anything but the chain layout. Changing the number or length of chains empties them all,
 * so sizing comes before filling.
 */
#include "engine/particle3d/renderers/PUBillboardChain.h"

#include <algorithm>

#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/particle3d/renderers/PURender.h"
#include "engine/particle3d/system/ParticleSystem3D.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/MeshCommand.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/VertexIndexBuffer.h"

namespace mosaic {

namespace {

// White leaves the ribbon untinted when vertex colours are off, since updateVertexBuffer then
// never writes a colour.
VertexInfo defaultVertex() {
    VertexInfo vertex;
    vertex.color.set(1.0f, 1.0f, 1.0f, 1.0f);
    return vertex;
}

}  // namespace

// For 10 elements this counts 20 vertices and 60 indices, plus the storage of the elements
// themselves.
PUCost billboardChainCost(size_t elements) {
    PUCost cost = particleMeshCost(2 * elements, 6 * elements, elements + 1);
    cost.bytes += elements * sizeof(PUBillboardChain::Element);
    return cost;
}

PUBillboardChain::PUBillboardChain(const std::string& name, const std::string& texFile, size_t maxElements,
                                   size_t numberOfChains, bool useTextureCoords, bool useColours, bool dynamic)
    : _maxElementsPerChain(maxElements),
      _chainCount(numberOfChains),
      _useTexCoords(useTextureCoords),
      _useVertexColour(useColours),
      _dynamic(dynamic),
      _texFile(texFile) {
    // Made first because setDepthTest and setDepthWrite use the state block without a null check.
    _mesh.stateBlock = newParticleStateBlock();
    setupChainContainers();
    initRender(texFile);
}

PUBillboardChain::~PUBillboardChain() { releaseParticleDraw(_mesh); }

// A failed load keeps the texture already held, so the draw is set up as textured whenever a
// texture remains.
void PUBillboardChain::initRender(const std::string& texFile) {
    bool textured = _mesh.texture != nullptr;
    if (!texFile.empty()) {
        if (Texture2D* texture = loadParticleTexture(texFile)) _mesh.texture = texture;
        textured = _mesh.texture != nullptr;
    }
    resetParticleDraw(_mesh, textured, true, false);
}

void PUBillboardChain::setupChainContainers() {
    // Two vertices an element. The chains are drawn in groups whose
    // vertices 16-bit indices can name; a single chain longer than that
    // cannot be drawn and is refused (the chains hold nothing).
    if (_maxElementsPerChain * 2 > kMaxParticleVertices) {
        log("billboard chain: chains of %zu elements are more than 16-bit indices reach; the chains are not made",
            _maxElementsPerChain);
        // With both lists empty, the index checks in the element methods reject every chain, and
        // render returns at once.
        _chainElementList.clear();
        _chainSegmentList.clear();
        return;
    }
    // Everything stored before is replaced and each chain starts out empty. Chain i owns the slots
    // from i times the maximum: with 10 elements a chain, chain 3 has slots 30 to 39.
    _chainElementList.assign(_chainCount * _maxElementsPerChain, Element());
    _chainSegmentList.assign(_chainCount, ChainSegment());
    for (size_t i = 0; i < _chainCount; ++i) _chainSegmentList[i].start = i * _maxElementsPerChain;
}

// Rounds down so that no chain is split between two draws. The result is 0 for chains of no
// elements, which avoids a division by zero and makes updateIndexBuffer skip its loop.
size_t PUBillboardChain::chainsPerDraw() const {
    return _maxElementsPerChain == 0 ? 0 : kMaxParticleVertices / (_maxElementsPerChain * 2);
}

// Discards the elements of every chain, so callers must add them again. Whoever sets
// _buffersNeedRecreating must set both content flags too: setupBuffers wipes the arrays, and the
// passes refill them only when flagged.
void PUBillboardChain::setMaxChainElements(size_t maxElements) {
    _maxElementsPerChain = maxElements;
    setupChainContainers();
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setNumberOfChains(size_t numChains) {
    _chainCount = numChains;
    setupChainContainers();
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setUseTextureCoords(bool use) {
    _useTexCoords = use;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setTextureCoordDirection(TexCoordDirection dir) {
    _texCoordDir = dir;
    // Only texture coordinates depend on the direction, so the indices stay valid.
    _vertexContentDirty = true;
}

// The range runs across the ribbon's width: start goes to the left vertex of each element and end
// to the right one.
void PUBillboardChain::setOtherTextureCoordRange(float start, float end) {
    _otherTexCoordRange[0] = start;
    _otherTexCoordRange[1] = end;
    _vertexContentDirty = true;
}

void PUBillboardChain::setUseVertexColours(bool use) {
    _useVertexColour = use;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::setDynamic(bool dyn) {
    _dynamic = dyn;
    _buffersNeedRecreating = _indexContentDirty = _vertexContentDirty = true;
}

// The head moves down through the ring. With a maximum of 10, the first element goes to slot 9 as
// both head and tail, the next to slot 8, and the tenth to slot 0.
void PUBillboardChain::addChainElement(size_t chainIndex, const Element& element) {
    if (chainIndex >= _chainSegmentList.size() || _maxElementsPerChain == 0) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) {
        seg.tail = _maxElementsPerChain - 1;
        seg.head = seg.tail;
    } else {
        seg.head = seg.head == 0 ? _maxElementsPerChain - 1 : seg.head - 1;
        // The head has run into the tail, so the ring is full. Moving the tail back one slot gives
        // up the oldest element, whose slot the new one overwrites.
        if (seg.head == seg.tail) seg.tail = seg.tail == 0 ? _maxElementsPerChain - 1 : seg.tail - 1;
    }
    _chainElementList[seg.start + seg.head] = element;
    _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::removeChainElement(size_t chainIndex) {
    if (chainIndex >= _chainSegmentList.size()) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) return;
    // Head and tail on the same slot mean one element is left. Removing it must set the empty
    // marker, or the chain would still count one.
    if (seg.tail == seg.head) {
        seg.head = seg.tail = SEGMENT_EMPTY;
    } else {
        seg.tail = seg.tail == 0 ? _maxElementsPerChain - 1 : seg.tail - 1;
    }
    _indexContentDirty = _vertexContentDirty = true;
}

// Ignored for an empty chain. The index is not compared with the number of elements but wraps:
// with head 8 and a maximum of 10, index 3 lands in slot 1. The ring's layout doesn't change, so
// the indices need no rebuild.
void PUBillboardChain::updateChainElement(size_t chainIndex, size_t elementIndex, const Element& element) {
    if (chainIndex >= _chainSegmentList.size() || _maxElementsPerChain == 0) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) return;
    const size_t idx = (seg.head + elementIndex) % _maxElementsPerChain;
    _chainElementList[seg.start + idx] = element;
    _vertexContentDirty = true;
}

// Returns a reference into the element list, so copy it before changing the size or number of
// chains. An unknown chain yields a shared default element, and an empty chain is read from its
// first slot.
const PUBillboardChain::Element& PUBillboardChain::getChainElement(size_t chainIndex, size_t elementIndex) const {
    static const Element none;
    if (chainIndex >= _chainSegmentList.size() || _maxElementsPerChain == 0) return none;
    const ChainSegment& seg = _chainSegmentList[chainIndex];
    const size_t head = seg.head == SEGMENT_EMPTY ? 0 : seg.head;
    return _chainElementList[seg.start + (head + elementIndex) % _maxElementsPerChain];
}

size_t PUBillboardChain::getNumChainElements(size_t chainIndex) const {
    if (chainIndex >= _chainSegmentList.size()) return 0;
    const ChainSegment& seg = _chainSegmentList[chainIndex];
    if (seg.head == SEGMENT_EMPTY) return 0;
    // The chain wraps past the end of its slots: head 8 and tail 1 of 10 give 1 - 8 + 10 + 1 = 4,
    // for slots 8, 9, 0 and 1. The unsigned subtraction wraps below zero, and adding the maximum
    // brings it back.
    if (seg.tail < seg.head) return seg.tail - seg.head + _maxElementsPerChain + 1;
    return seg.tail - seg.head + 1;
}

void PUBillboardChain::clearChain(size_t chainIndex) {
    if (chainIndex >= _chainSegmentList.size()) return;
    ChainSegment& seg = _chainSegmentList[chainIndex];
    // Only the markers are reset; the old values stay in their slots until new elements overwrite
    // them.
    seg.head = seg.tail = SEGMENT_EMPTY;
    _indexContentDirty = _vertexContentDirty = true;
}

void PUBillboardChain::clearAllChains() {
    for (size_t i = 0; i < _chainSegmentList.size(); ++i) clearChain(i);
}

void PUBillboardChain::setDepthTest(bool isDepthTest) { _mesh.stateBlock->setDepthTest(isDepthTest); }

void PUBillboardChain::setDepthWrite(bool isDepthWrite) { _mesh.stateBlock->setDepthWrite(isDepthWrite); }

void PUBillboardChain::setupBuffers() {
    if (!_buffersNeedRecreating) return;
    // The GL buffers follow the draws they are used for (queueParticleMeshRanges).
    _vertices.assign(_chainElementList.size() * 2, defaultVertex());
    // Six indices for each slot is always enough, since an open ribbon of n elements needs only n
    // - 1 quads.
    _indices.assign(_chainSegmentList.size() * _maxElementsPerChain * 6, 0);
    _buffersNeedRecreating = false;
}

// Places two vertices for each element, half the width to either side of its position. They sit at
// twice the element's slot in the flat list, wherever the head is, which is what updateIndexBuffer
// relies on.
void PUBillboardChain::updateVertexBuffer(const Mat4& camMat) {
    setupBuffers();
    if (!_vertexContentDirty) return;
    // Clears what removed elements left behind, as the loop below writes only the slots between
    // head and tail.
    std::fill(_vertices.begin(), _vertices.end(), defaultVertex());
    // Elements 12 to 14 hold the translation of the camera's world matrix, which is the eye
    // position.
    const Vec3 eye(camMat.m[12], camMat.m[13], camMat.m[14]);
    for (const ChainSegment& seg : _chainSegmentList) {
        // A single element has no neighbour to give the ribbon a direction, so nothing is built
        // for it.
        if (seg.head == SEGMENT_EMPTY || seg.head == seg.tail) continue;
        const size_t laste = seg.tail;
        size_t prev = SEGMENT_EMPTY;
        // Has no end condition because the tail may lie in a lower slot than the head; the break
        // after the tail's vertices ends it.
        for (size_t e = seg.head;; ++e) {
            if (e == _maxElementsPerChain) e = 0;
            const Element& elem = _chainElementList[e + seg.start];
            const size_t baseIdx = (e + seg.start) * 2;
            Vec3 chainTangent;
            // The first and last elements have one neighbour and take their direction from it.
            // Those between use the line from the previous to the next, which smooths the bend.
            if (e == seg.head) {
                const size_t nextIdx = (e + 1) % _maxElementsPerChain;
                chainTangent = _chainElementList[nextIdx + seg.start].position - elem.position;
            } else if (e == laste) {
                chainTangent = elem.position - _chainElementList[prev + seg.start].position;
            } else {
                const size_t nextIdx = (e + 1) % _maxElementsPerChain;
                chainTangent =
                    _chainElementList[nextIdx + seg.start].position - _chainElementList[prev + seg.start].position;
            }
            Vec3 perpendicular;
            // Being at right angles to both the ribbon and the line of sight, this direction turns
            // the flat side towards the eye. A width of 4 puts the vertices 2 units to either
            // side.
            Vec3::cross(chainTangent, eye - elem.position, &perpendicular);
            perpendicular.normalize();
            perpendicular *= elem.width * 0.5f;
            VertexInfo& left = _vertices[baseIdx];
            VertexInfo& right = _vertices[baseIdx + 1];
            left.position = elem.position - perpendicular;
            right.position = elem.position + perpendicular;
            if (_useVertexColour) {
                left.color = elem.colour;
                right.color = elem.colour;
            }
            if (_useTexCoords) {
                if (_texCoordDir == TCD_U) {
                    left.uv = Tex2F(elem.texCoord, _otherTexCoordRange[0]);
                    right.uv = Tex2F(elem.texCoord, _otherTexCoordRange[1]);
                } else {
                    left.uv = Tex2F(_otherTexCoordRange[0], elem.texCoord);
                    right.uv = Tex2F(_otherTexCoordRange[1], elem.texCoord);
                }
            }
            if (e == laste) break;
            prev = e;
        }
    }
    _vertexContentDirty = false;
}

void PUBillboardChain::updateIndexBuffer() {
    setupBuffers();
    if (!_indexContentDirty) return;
    // Only what this pass writes is drawn: entries left from a longer chain
    // would join the origin. Each group of chains is one draw, its indices
    // counted from the group's first vertex.
    size_t idx = 0;
    _ranges.clear();
    const size_t perDraw = chainsPerDraw();
    for (size_t chain = 0; perDraw != 0 && chain < _chainSegmentList.size(); ++chain) {
        if (chain % perDraw == 0) {
            ParticleMeshRange range;
            range.firstVertex = chain * _maxElementsPerChain * 2;
            // The last group may be smaller: 7 chains at 3 a draw make groups of 3, 3 and 1.
            range.vertexCount = std::min(perDraw, _chainSegmentList.size() - chain) * _maxElementsPerChain * 2;
            range.firstIndex = idx;
            _ranges.push_back(range);
        }
        const ChainSegment& seg = _chainSegmentList[chain];
        // Comes after the range is added, because an undrawable chain may be the first of its
        // group and the chains after it still need that range.
        if (seg.head == SEGMENT_EMPTY || seg.head == seg.tail) continue;
        const size_t groupBase = _ranges.back().firstVertex;
        const size_t laste = seg.tail;
        for (size_t e = seg.head;;) {
            size_t f = e + 1;
            if (f == _maxElementsPerChain) f = 0;
            // Taking off the group's first vertex keeps the number within 16 bits. In the first
            // group, slot 3 of a chain starting at 20 gives b = 46 and c = 48, so the two
            // triangles are 46, 47, 48 and 47, 49, 48.
            const auto b = static_cast<unsigned short>((e + seg.start) * 2 - groupBase);
            const auto c = static_cast<unsigned short>((f + seg.start) * 2 - groupBase);
            const unsigned short quad[6] = {b, static_cast<unsigned short>(b + 1), c,
                                            static_cast<unsigned short>(b + 1), static_cast<unsigned short>(c + 1), c};
            for (unsigned short value : quad) _indices[idx++] = value;
            // Stops once the tail has been joined. No quad links tail to head, so the ribbon stays
            // open.
            if (f == laste) break;
            e = f;
        }
        // Recounted after each drawn chain, so the range covers all the indices its group has
        // written so far.
        _ranges.back().indexCount = idx - _ranges.back().firstIndex;
    }
    _indexCount = idx;
    _indexContentDirty = false;
}

void PUBillboardChain::updateGeometry(const Mat4& cameraWorld) {
    updateVertexBuffer(cameraWorld);
    updateIndexBuffer();
}

void PUBillboardChain::render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) {
    if (_chainSegmentList.empty()) return;
    updateGeometry(visitingCameraTransform());
    // No indices means that no chain has two elements to join.
    if (_vertices.empty() || _indexCount == 0) return;
    TextureCache* cache = Director::getInstance() ? Director::getInstance()->getTextureCache() : nullptr;
    // Follows the texture cache on each render: the texture is loaded again if the cache has it
    // and the mesh doesn't, and dropped once the cache no longer holds it.
    if (cache && !_texFile.empty() && cache->getTextureForKey(_texFile)) {
        if (!_mesh.texture) initRender(_texFile);
    } else if (_mesh.texture) {
        _mesh.texture = nullptr;
        initRender("");
    }
    // Uploads the vertices and the indices written in this pass, a draw per group of chains.
    queueParticleMeshRanges(_mesh, renderer, transform,
                            particleSystem ? particleSystem->getBlendFunc() : BlendFunc::DISABLE, _vertices, _indices,
                            _ranges, particleSystem);
}

}  // namespace mosaic
