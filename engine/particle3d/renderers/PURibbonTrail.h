/*
 * Extends the billboard chain with ribbons that follow nodes, each chain having its own starting
 * colour and width and a change per second for both. A user sizes the chains first, then sets the
 * values of each chain by index, adds the nodes to follow and calls update as time passes.
 * setVisible in PURibbonTrailVisualData adds and removes the nodes, and PURibbonTrailRender does
 * the rest.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/particle3d/renderers/PUBillboardChain.h"

namespace mosaic {

class Node;

// Ribbons that follow moving nodes: one chain per tracked node, laid one
// element length at a time and faded over time.
class PURibbonTrail : public PUBillboardChain {
public:
    PURibbonTrail(const std::string& name, const std::string& texFile = "", size_t maxElements = 20,
                  size_t numberOfChains = 1, bool useTextureCoords = true, bool useColours = true);
    ~PURibbonTrail() override;

    virtual void addNode(Node* n);
    virtual void removeNode(Node* n);
    virtual size_t getChainIndexForNode(const Node* n);
    virtual void setTrailLength(float len);
    virtual float getTrailLength() const { return _trailLength; }
    virtual void setInitialColour(size_t chainIndex, const Vec4& col);
    virtual void setInitialColour(size_t chainIndex, float r, float g, float b, float a = 1.0f);
    // The index is not checked, so chainIndex must lie within _initialColour. The reference points
    // into the vector and is lost when the vector is resized.
    virtual const Vec4& getInitialColour(size_t chainIndex) const { return _initialColour[chainIndex]; }
    virtual void setColourChange(size_t chainIndex, const Vec4& valuePerSecond);
    virtual void setInitialWidth(size_t chainIndex, float width);
    virtual float getInitialWidth(size_t chainIndex) const { return _initialWidth[chainIndex]; }
    virtual void setWidthChange(size_t chainIndex, float widthDeltaPerSecond);
    virtual float getWidthChange(size_t chainIndex) const { return _deltaWidth[chainIndex]; }
    virtual void setColourChange(size_t chainIndex, float r, float g, float b, float a);
    virtual const Vec4& getColourChange(size_t chainIndex) const { return _deltaColour[chainIndex]; }

    void setMaxChainElements(size_t maxElements) override;
    void setNumberOfChains(size_t numChains) override;
    void clearChain(size_t chainIndex) override;

    // Follows the nodes and, at most once per half second of accumulated
    // time, fades the trails.
    void update(float deltaTime);
    // Stores the bare pointer and takes no reference, so whoever sets it must keep the node alive
    // or pass null before letting it go.
    void setParentNode(Node* parent) { _parentNode = parent; }
    Node* getParentNode() const { return _parentNode; }
    size_t getNumberOfTrackedNodes() const { return _nodeList.size(); }
    float getElementLength() const { return _elemLength; }

    // The fading clock shared by every trail of the process (tests).
    static void resetFadeClock();

protected:
    void updateTrail(size_t index, const Node* node);
    void resetTrail(size_t index, const Node* node);
    void resetAllTrails();
    void timeUpdate(float time);
    Vec3 nodePosition(const Node* node) const;

    std::vector<Node*> _nodeList;
    std::vector<size_t> _nodeToChainSegment;
    std::vector<size_t> _freeChains;
    std::map<const Node*, size_t> _nodeToSegMap;
    float _trailLength = 100.0f;
    float _elemLength = 0.0f;
    float _squaredElemLength = 0.0f;
    // These four vectors are indexed by chain, not by node. They need an entry for each chain in
    // use, because the getters above index them directly.
    std::vector<Vec4> _initialColour;
    std::vector<Vec4> _deltaColour;
    std::vector<float> _initialWidth;
    std::vector<float> _deltaWidth;
    Node* _parentNode = nullptr;
    bool _needTimeUpdate = false;
};

}  // namespace mosaic
