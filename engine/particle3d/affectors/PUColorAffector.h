#pragma once

#include <map>

#include "engine/foundation/Vec4.h"
#include "engine/particle3d/affectors/PUAffector.h"

namespace mosaic {

// Colours particles from a table of life fractions to colours, set or
// multiplied with the colour they were emitted with.
class PUColorAffector : public PUAffector {
public:
    enum ColorOperation { CAO_MULTIPLY = 0, CAO_SET = 1 };
    using ColorMap = std::map<float, Vec4>;

    static PUColorAffector* create();
    void updatePUAffector(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Replaces the colour at an existing time.
    void addColour(float timeFraction, const Vec4& color) { _colorMap[timeFraction] = color; }
    const ColorMap& getTimeAndColor() const { return _colorMap; }
    void clearColorMap() { _colorMap.clear(); }
    int getColourOperation() const { return _colorOperation; }
    void setColourOperation(int operation) { _colorOperation = operation; }

private:
    ColorMap _colorMap;
    int _colorOperation = CAO_SET;
};

}  // namespace mosaic
