#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Vector.h"
#include "engine/scene/Layer.h"

namespace mosaic {

// Holds a list of layers and shows exactly one of them as its child.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* create();
    static LayerMultiplex* createWithArray(const Vector<Layer*>& arrayOfLayers);
    // The layers of a null-terminated list.
    static LayerMultiplex* create(Layer* layer, ...);
    static LayerMultiplex* createWithLayer(Layer* layer);

    ~LayerMultiplex() override;

    bool init() override;
    // An empty list gives an empty multiplex that shows nothing.
    bool initWithArray(const Vector<Layer*>& arrayOfLayers);

    // Appended and retained; what is shown does not change.
    void addLayer(Layer* layer);
    // Shows layer n; an index past the list or an emptied entry is ignored.
    void switchTo(int n);
    // Like switchTo, and drops the layer shown until now from the list.
    void switchToAndReleaseMe(int n);

    uint32_t getEnabledLayer() const { return _enabledLayer; }
    const Vector<Layer*>& getLayers() const { return _layers; }

    std::string getDescription() const override;

protected:
    LayerMultiplex() = default;

    bool isUsableIndex(int n) const;

    uint32_t _enabledLayer = 0;
    Vector<Layer*> _layers;
};

}  // namespace mosaic
