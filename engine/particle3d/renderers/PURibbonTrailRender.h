/*
 * Declares the renderer that draws particles as ribbons and the record that ties a particle to its
 * node and chain index. The setters only store values: prepare reads them when it builds the
 * trail, and notifyRescaled reads the length and width again. The trail exists from prepare to
 * unPrepare, and outside that span getTrail returns null.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/foundation/Ref.h"
#include "engine/particle3d/renderers/PURender.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

class Node;
class PURibbonTrail;

// One particle's trail: an invisible node the trail follows.
class PURibbonTrailVisualData : public Ref {
public:
    PURibbonTrailVisualData(Node* sceneNode, PURibbonTrail* ribbonTrail, size_t chainIndex)
        : node(sceneNode), trail(ribbonTrail), index(chainIndex) {}

    // Shows the trail (tracks the node) or hides it (frees its chain).
    virtual void setVisible(bool visible);

    // Neither pointer is owned here: the node is a child of the renderer's child node, and the
    // renderer deletes the trail.
    Node* node = nullptr;
    // True from addNode until the matching removeNode, which lets setVisible ignore repeated
    // calls.
    bool addedToTrail = false;
    PURibbonTrail* trail = nullptr;
    // The slot this record got in prepare, used to address the settings of a chain.
    size_t index = 0;
};

// Draws every particle as the ribbon it leaves behind.
class PURibbonTrailRender : public PURender, public PUListener {
public:
    static PURibbonTrailRender* create(const std::string& texFile = "");

    void render(Renderer* renderer, const Mat4& transform, ParticleSystem3D* particleSystem) override;
    void notifyRescaled(const Vec3& scale) override;
    void prepare() override;
    void unPrepare() override;
    void updateRender(PUParticle3D* particle, float deltaTime, bool firstParticle) override;
    PURibbonTrailRender* clone() override;
    // A chain of elements (two vertices each) and a node per particle.
    PUCost costPerParticle() const override;
    void copyAttributesTo(PURibbonTrailRender* render);

    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override {}
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;

    bool isUseVertexColours() const { return _useVertexColours; }
    void setUseVertexColours(bool useVertexColours) { _useVertexColours = useVertexColours; }
    size_t getMaxChainElements() const { return _maxChainElements; }
    void setMaxChainElements(size_t maxChainElements) { _maxChainElements = maxChainElements; }
    float getTrailLength() const { return _trailLength; }
    // Also marks the length as chosen, so that prepare uses it in place of the system's default
    // height.
    void setTrailLength(float trailLength) {
        _trailLength = trailLength;
        _setLength = true;
    }
    float getTrailWidth() const { return _trailWidth; }
    // Also marks the width as chosen, so that prepare uses it in place of the system's default
    // width.
    void setTrailWidth(float trailWidth) {
        _trailWidth = trailWidth;
        _setWidth = true;
    }
    bool isRandomInitialColour() const { return _randomInitialColour; }
    void setRandomInitialColour(bool randomInitialColour) { _randomInitialColour = randomInitialColour; }
    const Vec4& getInitialColour() const { return _initialColour; }
    void setInitialColour(const Vec4& initialColour) { _initialColour = initialColour; }
    const Vec4& getColourChange() const { return _colourChange; }
    void setColourChange(const Vec4& colourChange) { _colourChange = colourChange; }

    PURibbonTrail* getTrail() const { return _trail; }
    size_t getVisualDataCount() const { return _allVisualData.size(); }
    // The total less this count is the number of records held by particles, live or expired: 100
    // in all and 70 free means 30 are held.
    size_t getFreeVisualDataCount() const { return _visualData.size(); }

    PURibbonTrailRender() = default;
    ~PURibbonTrailRender() override;

private:
    void updateParticles(const Particle3DPool& pool);
    void detachParticles();

    // Holds the one reference to each record, released in unPrepare.
    std::vector<PURibbonTrailVisualData*> _allVisualData;
    // The records no particle has taken yet. It owns nothing, as each entry is also in
    // _allVisualData.
    std::vector<PURibbonTrailVisualData*> _visualData;
    // The system's visual capacity as read by prepare, which makes that many chains and nodes.
    size_t _quota = 0;
    PURibbonTrail* _trail = nullptr;
    bool _useVertexColours = true;
    size_t _maxChainElements = 10;
    float _trailLength = 400.0f;
    float _trailWidth = 5.0f;
    bool _randomInitialColour = true;
    bool _setLength = false;
    bool _setWidth = false;
    // Used only when _randomInitialColour is false, which is not the default.
    Vec4 _initialColour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec4 _colourChange{0.5f, 0.5f, 0.5f, 0.5f};
    // Retained by prepare, and released by unPrepare or the destructor.
    Node* _childNode = nullptr;
    std::string _texFile;
};

}  // namespace mosaic
