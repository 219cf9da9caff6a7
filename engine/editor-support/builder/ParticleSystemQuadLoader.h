/*
 * Declares the loader for particle system records, which replaces node creation and the handlers
 * of the eight layouts that carry emitter properties. Parsing is inherited unchanged from
 * NodeLoader, as are the handlers for other layouts.
 */
#pragma once

#include "engine/editor-support/builder/NodeLoader.h"

namespace mosaic {
namespace builder {

// Records of class "CCParticleSystemQuad".
class ParticleSystemQuadLoader : public NodeLoader {
public:
    // The most particles one system can draw.
    static constexpr int kMaxTotalParticles = 16384;

    static ParticleSystemQuadLoader* loader();
    // Neither argument is used: the new node is returned without being attached to the parent.
    Node* createNode(Node* parent, CCBReader* reader) override;

    // The signatures must match NodeLoader exactly; override turns a mismatch into a compile
    // error, where otherwise the base handler would run instead.
    void handleIntegerChoice(Node* node, Node* parent, const char* propertyName, int value, CCBReader* reader) override;
    void handlePoint(Node* node, Node* parent, const char* propertyName, const Vec2& point, CCBReader* reader) override;
    void handleFloat(Node* node, Node* parent, const char* propertyName, float value, CCBReader* reader) override;
    void handleInteger(Node* node, Node* parent, const char* propertyName, int value, CCBReader* reader) override;
    void handleFloatVariance(Node* node, Node* parent, const char* propertyName, float* valueVar, CCBReader* reader) override;
    void handleColor4FVariance(Node* node, Node* parent, const char* propertyName, Color4F* colorVar, CCBReader* reader) override;
    void handleBlendFunc(Node* node, Node* parent, const char* propertyName, const BlendFunc& blendFunc, CCBReader* reader) override;
    void handleTexture(Node* node, Node* parent, const char* propertyName, Texture2D* texture, CCBReader* reader) override;
};

}  // namespace builder
}  // namespace mosaic
