/*
 * Builds a dynamic attribute from a script object in two stages: the object's name selects the
 * concrete class, then its properties fill in the settings that class has. The result is left as
 * the node's context by translate, whereas build runs the same steps on a local translator and
 * returns the attribute detached from the node.
 */
#include "engine/particle3d/script/PUDynamicAttributeTranslator.h"

#include <new>

#include "engine/particle3d/script/PUPropertyReader.h"
#include "engine/particle3d/system/PUDynamicAttribute.h"

namespace mosaic {

bool PUDynamicAttributeTranslator::translate(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* object = static_cast<PUObjectAbstractNode*>(node);
    _dynamicAttribute = nullptr;
    if (object->name == "dyn_random") {
        _dynamicAttribute = new (std::nothrow) PUDynamicAttributeRandom();
    } else if (object->name == "dyn_curved_linear") {
        _dynamicAttribute = new (std::nothrow) PUDynamicAttributeCurved(PUDynamicAttributeCurved::IT_LINEAR);
    } else if (object->name == "dyn_curved_spline") {
        _dynamicAttribute = new (std::nothrow) PUDynamicAttributeCurved(PUDynamicAttributeCurved::IT_SPLINE);
    } else if (object->name == "dyn_oscillate") {
        _dynamicAttribute = new (std::nothrow) PUDynamicAttributeOscillate();
    } else {
        // Any other name, an empty one included, gives a fixed attribute rather than an error.
        _dynamicAttribute = new (std::nothrow) PUDynamicAttributeFixed();
    }
    if (!_dynamicAttribute) return false;
    // At most one of the three typed pointers below is non-null, and all are null for a fixed
    // attribute. They double as the test for whether a keyword applies to the kind being built.
    const int kind = _dynamicAttribute->getType();
    auto* random = kind == PUDynamicAttribute::DAT_RANDOM ? static_cast<PUDynamicAttributeRandom*>(_dynamicAttribute)
                                                           : nullptr;
    auto* curved = kind == PUDynamicAttribute::DAT_CURVED ? static_cast<PUDynamicAttributeCurved*>(_dynamicAttribute)
                                                           : nullptr;
    auto* oscillate = kind == PUDynamicAttribute::DAT_OSCILLATE
                          ? static_cast<PUDynamicAttributeOscillate*>(_dynamicAttribute)
                          : nullptr;

    for (PUAbstractNode* child : object->children) {
        if (child->type == ANT_OBJECT) {
            processNode(compiler, child);
            continue;
        }
        if (child->type != ANT_PROPERTY) {
            errorUnexpectedToken(compiler, child);
            continue;
        }
        auto* property = static_cast<PUPropertyAbstractNode*>(child);
        PUPropertyReader reader(compiler, property);
        float value = 0.0f;
        if (reader.is("min")) {
            // The pointer is tested first, so a known keyword on another kind is passed over
            // without reading its value or reporting an error. "min" inside "dyn_oscillate", for
            // example, changes nothing.
            if (random && reader.readReal(value)) random->setMin(value);
        } else if (reader.is("max")) {
            if (random && reader.readReal(value)) random->setMax(value);
        } else if (reader.is("control_point")) {
            Vec2 point;
            // The type check runs before the conversion, and the conversion before the finite
            // test, as each relies on the one before. A pair that fails is left out while the
            // other points are still added.
            if (curved && passValidateProperty(compiler, property, property->name, VAL_VECTOR2) &&
                getVector2(property->values.begin(), property->values.end(), point, 2) &&
                PUPropertyReader::finite({point.x, point.y})) {
                curved->addControlPoint(point.x, point.y);
            }
        } else if (reader.is("oscillate_frequency")) {
            if (oscillate && reader.readReal(value)) oscillate->setFrequency(value);
        } else if (reader.is("oscillate_phase")) {
            if (oscillate && reader.readReal(value)) oscillate->setPhase(value);
        } else if (reader.is("oscillate_base")) {
            if (oscillate && reader.readReal(value)) oscillate->setBase(value);
        } else if (reader.is("oscillate_amplitude")) {
            if (oscillate && reader.readReal(value)) oscillate->setAmplitude(value);
        } else if (reader.is("oscillate_type")) {
            std::string type;
            // A word other than "sine" or "square" leaves the oscillation type as it was.
            if (oscillate && reader.readString(type)) {
                if (type == "sine") {
                    oscillate->setOscillationType(PUDynamicAttributeOscillate::OSCT_SINE);
                } else if (type == "square") {
                    oscillate->setOscillationType(PUDynamicAttributeOscillate::OSCT_SQUARE);
                }
            }
        } else {
            errorUnexpectedProperty(compiler, property);
        }
    }
    // Runs after the loop because control points arrive one property at a time and the curve has
    // to be prepared from the full set.
    if (curved) curved->prepareCurve();
    node->context = _dynamicAttribute;
    return true;
}

// The translator is a local, but the attribute is heap-allocated and outlives it, so the caller
// takes it over. Clearing the context keeps the node from holding a second pointer to it. The
// result is null if the allocation failed.
PUDynamicAttribute* PUDynamicAttributeTranslator::build(PUScriptCompiler* compiler, PUAbstractNode* object) {
    PUDynamicAttributeTranslator translator;
    translator.translate(compiler, object);
    object->context = nullptr;
    return translator.getDynamicAttribute();
}

}  // namespace mosaic
