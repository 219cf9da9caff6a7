#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/particle3d/renderers/PUParticleMesh.h"

namespace mosaic {

class GLProgramState;
class IndexBuffer;
class MeshCommand;
class ParticleSystem3D;
class Renderer;
class Texture2D;
class VertexBuffer;

// One chain of `elements` elements: the elements, two vertices and a
// quad's six indices each, uploaded every frame, each element placed anew.
PUCost billboardChainCost(size_t elements);

// Chains of elements, each a ring buffer, drawn as camera-facing ribbons.
class PUBillboardChain {
public:
    struct Element {
        Element() = default;
        Element(const Vec3& position, float width, float texCoord, const Vec4& colour, const Quaternion& orientation)
            : position(position), width(width), texCoord(texCoord), colour(colour), orientation(orientation) {}

        Vec3 position;
        float width = 0.0f;
        float texCoord = 0.0f;
        Vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};
        Quaternion orientation;
    };
    using ElementList = std::vector<Element>;

    enum TexCoordDirection { TCD_U = 0, TCD_V = 1 };
    static constexpr size_t SEGMENT_EMPTY = std::numeric_limits<size_t>::max();

    PUBillboardChain(const std::string& name, const std::string& texFile = "", size_t maxElements = 20,
                     size_t numberOfChains = 1, bool useTextureCoords = true, bool useColours = true,
                     bool dynamic = true);
    virtual ~PUBillboardChain();

    PUBillboardChain(const PUBillboardChain&) = delete;
    PUBillboardChain& operator=(const PUBillboardChain&) = delete;

    virtual void setMaxChainElements(size_t maxElements);
    virtual size_t getMaxChainElements() const { return _maxElementsPerChain; }
    virtual void setNumberOfChains(size_t numChains);
    virtual size_t getNumberOfChains() const { return _chainCount; }
    virtual void setUseTextureCoords(bool use);
    virtual bool getUseTextureCoords() const { return _useTexCoords; }
    virtual void setTextureCoordDirection(TexCoordDirection dir);
    virtual TexCoordDirection getTextureCoordDirection() const { return _texCoordDir; }
    virtual void setOtherTextureCoordRange(float start, float end);
    virtual const float* getOtherTextureCoordRange() const { return _otherTexCoordRange; }
    virtual void setUseVertexColours(bool use);
    virtual bool getUseVertexColours() const { return _useVertexColour; }
    virtual void setDynamic(bool dyn);
    virtual bool getDynamic() const { return _dynamic; }
    // Adds before the head; a full chain drops its oldest element.
    virtual void addChainElement(size_t chainIndex, const Element& billboardChainElement);
    // Removes the tail element.
    virtual void removeChainElement(size_t chainIndex);
    // Element `elementIndex` counts from the head and wraps at the maximum.
    virtual void updateChainElement(size_t chainIndex, size_t elementIndex, const Element& billboardChainElement);
    virtual const Element& getChainElement(size_t chainIndex, size_t elementIndex) const;
    virtual size_t getNumChainElements(size_t chainIndex) const;
    virtual void clearChain(size_t chainIndex);
    virtual void clearAllChains();

    void setDepthTest(bool isDepthTest);
    void setDepthWrite(bool isDepthWrite);

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem);

    // The vertices and indices of the last update, and how many indices the
    // last index pass wrote (only those are drawn).
    const std::vector<VertexInfo>& getVertices() const { return _vertices; }
    const std::vector<unsigned short>& getIndices() const { return _indices; }
    size_t getIndexCount() const { return _indexCount; }
    // The indices the last render submitted, every draw's together.
    size_t getQueuedIndexCount() const { return _mesh.queuedIndices; }
    // The draws of the last index pass: one per group of chains whose
    // vertices 16-bit indices name.
    const std::vector<ParticleMeshRange>& getDrawRanges() const { return _ranges; }
    size_t chainsPerDraw() const;
    // The CPU side of a frame: rebuilds what is dirty for this camera.
    void updateGeometry(const Mat4& cameraWorld);

protected:
    struct ChainSegment {
        size_t start = 0;
        size_t head = SEGMENT_EMPTY;
        size_t tail = SEGMENT_EMPTY;
    };

    virtual void setupChainContainers();
    virtual void setupVertexDeclaration() {}
    virtual void setupBuffers();
    virtual void updateVertexBuffer(const Mat4& camMat);
    virtual void updateIndexBuffer();
    void initRender(const std::string& texFile);

    size_t _maxElementsPerChain;
    size_t _chainCount;
    bool _useTexCoords;
    bool _useVertexColour;
    bool _dynamic;
    bool _buffersNeedRecreating = true;
    bool _indexContentDirty = true;
    bool _vertexContentDirty = true;
    TexCoordDirection _texCoordDir = TCD_U;
    float _otherTexCoordRange[2] = {0.0f, 1.0f};
    ElementList _chainElementList;
    std::vector<ChainSegment> _chainSegmentList;

    // Owned: the command is deleted and the rest released with the chain.
    ParticleMeshDraw _mesh;
    std::vector<VertexInfo> _vertices;
    std::vector<unsigned short> _indices;
    size_t _indexCount = 0;
    std::vector<ParticleMeshRange> _ranges;
    std::string _texFile;
};

}  // namespace mosaic
