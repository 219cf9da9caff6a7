/*
 * Keeps a list of layers and swaps which one is the child, tracked by its index in _enabledLayer.
 * The list holds its own reference to each layer, so one that was switched away survives and can
 * be shown again. Releasing a layer empties its entry instead of erasing it, so the indices of the
 * others stay valid and code walking the list must expect null.
 */
#include "engine/scene/LayerMultiplex.h"

#include <algorithm>
#include <cstdarg>
#include <new>

#include "engine/foundation/Log.h"
#include "engine/foundation/StringUtils.h"

namespace mosaic {

LayerMultiplex* LayerMultiplex::create() {
    return initAutoreleased(new (std::nothrow) LayerMultiplex(), [&](LayerMultiplex& layer) { return layer.init(); });
}

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& arrayOfLayers) {
    return initAutoreleased(new (std::nothrow) LayerMultiplex(),
                            [&](LayerMultiplex& layer) { return layer.initWithArray(arrayOfLayers); });
}

LayerMultiplex* LayerMultiplex::create(Layer* layer, ...) {
    Vector<Layer*> layers;
    va_list args;
    va_start(args, layer);
    // The list ends at the first null, so callers must pass one last; a null first argument gives
    // an empty list.
    for (Layer* next = layer; next; next = va_arg(args, Layer*)) layers.pushBack(next);
    va_end(args);
    return createWithArray(layers);
}

LayerMultiplex* LayerMultiplex::createWithLayer(Layer* layer) { return create(layer, nullptr); }

LayerMultiplex::~LayerMultiplex() {
    // Layers that are not shown are not children, so they are reached through the list.
    for (Layer* layer : _layers) {
        if (layer) layer->cleanup();
    }
    // Entries emptied by switchToAndReleaseMe hold no reference: drop them
    // before the vector releases the rest.
    auto& entries = _layers.data();
    entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
}

bool LayerMultiplex::init() {
    if (!Layer::init()) return false;
    _enabledLayer = 0;
    return true;
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& arrayOfLayers) {
    if (!Layer::init()) return false;
    _layers.reserve(arrayOfLayers.size());
    _layers.pushBack(arrayOfLayers);
    _enabledLayer = 0;
    if (!_layers.empty()) addChild(_layers.at(0));
    return true;
}

void LayerMultiplex::addLayer(Layer* layer) { _layers.pushBack(layer); }

bool LayerMultiplex::isUsableIndex(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= _layers.size() || _layers.at(static_cast<std::size_t>(n)) == nullptr) {
        log("LayerMultiplex: no layer at index %d", n);
        return false;
    }
    return true;
}

// Switching to the layer already shown removes it with cleanup and adds it again; the list's
// reference keeps it alive in between.
void LayerMultiplex::switchTo(int n) {
    if (!isUsableIndex(n)) return;
    if (_enabledLayer < _layers.size()) {
        if (Layer* current = _layers.at(_enabledLayer)) removeChild(current, true);
    }
    _enabledLayer = static_cast<uint32_t>(n);
    addChild(_layers.at(_enabledLayer));
}

void LayerMultiplex::switchToAndReleaseMe(int n) {
    if (!isUsableIndex(n)) return;
    // Switching to the shown layer would release the layer about to be shown.
    if (static_cast<uint32_t>(n) == _enabledLayer) return;
    if (_enabledLayer < _layers.size()) {
        if (Layer* current = _layers.at(_enabledLayer)) {
            // The order matters: the child is detached while the list's reference still keeps it
            // alive, then the entry is emptied, and release comes last as it may destroy the
            // layer. Writing through data() requires this release by hand. Going from 0 to 2 in
            // {A, B, C} leaves {null, B, C}.
            removeChild(current, true);
            _layers.data()[_enabledLayer] = nullptr;
            current->release();
        }
    }
    _enabledLayer = static_cast<uint32_t>(n);
    addChild(_layers.at(_enabledLayer));
}

std::string LayerMultiplex::getDescription() const {
    // The count includes emptied entries.
    return StringUtils::format("<LayerMultiplex | Tag = %d, Layers = %d", _nodeTag, static_cast<int>(_layers.size()));
}

}  // namespace mosaic
