#pragma once

#include "engine/platform/GLCalls.h"

#include <string>

#include "engine/actions/ParticleSystem.h"
#include "engine/foundation/Geometry.h"
#include "engine/foundation/Types.h"
#include "engine/renderer/QuadCommandSeries.h"

namespace mosaic {

class SpriteFrame;

// The drawable particle system: one textured, coloured, rotated square per
// live particle. On its own it draws its squares with one quad command;
// attached to a ParticleBatchNode it writes them into the batch node's atlas
// and draws nothing itself.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    ~ParticleSystemQuad() override;

    std::string getDescription() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    void updateParticleQuads() override;
    void postStep() override;
    void setBatchNode(ParticleBatchNode* batchNode) override;
    void setTotalParticles(int totalParticles) override;
    // A null texture is ignored: the texture coordinates need its size.
    void setTexture(Texture2D* texture) override;
    bool initWithTotalParticles(int numberOfParticles) override;

    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void setDisplayFrame(SpriteFrame* spriteFrame);
    // Forgets the GL names (invalid after the context was recreated) and
    // makes new buffers.
    void listenRendererRecreated();

    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    const GLushort* getIndices() const { return _indices; }
    GLuint getVertexBufferName() const { return _buffersVBO[0]; }

protected:
    ParticleSystemQuad() = default;

    bool allocMemory();
    void initIndices();
    void setupVBOandVAO();
    void setupVBO();
    void setupBuffers();
    void releaseBuffers();
    void initTexCoordsWithRect(const Rect& pointRect);

    V3F_C4B_T2F_Quad* _quads = nullptr;  // owned; null while batched
    // The quads' area as last sized, in the node's own points, for the
    // frame load's fill.
    double _sizedArea = 0.0;
    GLushort* _indices = nullptr;        // owned; null while batched
    GLuint _VAOname = 0;
    GLuint _buffersVBO[2] = {0, 0};
    QuadCommandSeries _quadCommands;
};

}  // namespace mosaic
