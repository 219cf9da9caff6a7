/*
 * Reads the properties that belong to a single observer type and sets them on the observer held as
 * the context of the property's parent object. Each method answers false when there is no
 * observer, the keyword is not its own or the value does not read, and true once the value is set.
 * Comparison keywords share one reader that takes a word and then a threshold; the single-value
 * ones go through PUPropertyReader.
 */
#include "engine/particle3d/script/PUObserverTranslators.h"

#include "engine/particle3d/observers/PUObserverTypes.h"
#include "engine/particle3d/script/PUPropertyReader.h"

namespace mosaic {

namespace {

// A comparison property: at most two values, a comparison word (applied at
// once) then the threshold. `readThreshold` reads the second value.
template <typename ApplyCompare, typename ReadThreshold>
bool readComparison(PUScriptCompiler* compiler, PUPropertyAbstractNode* property, ApplyCompare&& applyCompare,
                    ReadThreshold&& readThreshold) {
    if (!PUScriptTranslator::passValidatePropertyNumberOfValues(compiler, property, property->name, 2)) return false;
    auto value = property->values.begin();
    // An empty list has to stop here, before the first value is dereferenced.
    if (value == property->values.end()) return false;
    std::string word;
    if (!PUScriptTranslator::getString(**value, word)) return false;
    // Any other word leaves the comparison as it was, and the threshold is still read.
    if (word == "less_than") {
        applyCompare(LESS_THAN);
    } else if (word == "greater_than") {
        applyCompare(GREATER_THAN);
    } else if (word == "equals") {
        applyCompare(EQUALS);
    }
    // With a comparison word alone the answer is false, although the comparison is already set by
    // then; the threshold keeps its earlier value.
    if (++value == property->values.end()) return false;
    return readThreshold(**value);
}

// Observer needs a setCompare and a setThreshold that takes a float. The velocity and time
// observers both fit, so they share these two lambdas.
template <typename Observer>
bool readFloatComparison(PUScriptCompiler* compiler, PUPropertyAbstractNode* property, Observer* observer) {
    return readComparison(
        compiler, property, [observer](int compare) { observer->setCompare(compare); },
        [observer](const PUAbstractNode& node) {
            float threshold = 0.0f;
            if (!PUScriptTranslator::getFloat(node, threshold)) return false;
            observer->setThreshold(threshold);
            return true;
        });
}

}  // namespace

bool PUOnCountObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    // parentContext casts without checking the type, so this translator must only run for
    // properties whose parent object holds a PUOnCountObserver. A missing parent or an unset
    // context gives null, which the next line catches.
    auto* observer = parentContext<PUOnCountObserver, PUObserver>(node);
    if (!observer || property->name != "count_threshold") return false;
    return readComparison(
        compiler, property, [observer](int compare) { observer->setCompare(compare); },
        [observer](const PUAbstractNode& value) {
            // The count is read as an unsigned whole number, which is why this method does not use
            // readFloatComparison.
            unsigned int threshold = 0;
            if (!PUScriptTranslator::getUInt(value, threshold)) return false;
            observer->setThreshold(threshold);
            return true;
        });
}

bool PUOnEventFlagObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* observer = parentContext<PUOnEventFlagObserver, PUObserver>(node);
    // Building the reader before the observer is checked does no harm, since it only stores the
    // two pointers.
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    if (!observer || !reader.is("event_flag")) return false;
    unsigned int flag = 0;
    if (!reader.readUInt(flag)) return false;
    observer->setEventFlag(flag);
    return true;
}

bool PUOnVelocityObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    auto* observer = parentContext<PUOnVelocityObserver, PUObserver>(node);
    if (!observer || property->name != "velocity_threshold") return false;
    return readFloatComparison(compiler, property, observer);
}

bool PUOnPositionObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    auto* observer = parentContext<PUOnPositionObserver, PUObserver>(node);
    if (!observer) return false;
    // The axis is settled once and captured by both lambdas, so the comparison and the threshold
    // land on the same one. For "position_y greater_than 10" the axis is 1, which leads to
    // setComparePositionY(GREATER_THAN) and then setPositionYThreshold(10). Any other name gives
    // -1 and is left unread.
    const int axis = property->name == "position_x" ? 0 : property->name == "position_y" ? 1
                                                      : property->name == "position_z" ? 2 : -1;
    if (axis < 0) return false;
    return readComparison(
        compiler, property,
        [observer, axis](int compare) {
            if (axis == 0) observer->setComparePositionX(compare);
            if (axis == 1) observer->setComparePositionY(compare);
            if (axis == 2) observer->setComparePositionZ(compare);
        },
        [observer, axis](const PUAbstractNode& value) {
            float threshold = 0.0f;
            if (!PUScriptTranslator::getFloat(value, threshold)) return false;
            if (axis == 0) observer->setPositionXThreshold(threshold);
            if (axis == 1) observer->setPositionYThreshold(threshold);
            if (axis == 2) observer->setPositionZThreshold(threshold);
            return true;
        });
}

bool PUOnRandomObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* observer = parentContext<PUOnRandomObserver, PUObserver>(node);
    PUPropertyReader reader(compiler, static_cast<PUPropertyAbstractNode*>(node));
    if (!observer || !reader.is("random_threshold")) return false;
    float threshold = 0.0f;
    // readReal also refuses a number that is not finite; the observer then keeps its threshold.
    if (!reader.readReal(threshold)) return false;
    observer->setThreshold(threshold);
    return true;
}

bool PUOnTimeObserverTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) {
    auto* property = static_cast<PUPropertyAbstractNode*>(node);
    auto* observer = parentContext<PUOnTimeObserver, PUObserver>(node);
    if (!observer) return false;
    // on_time takes a comparison word and a number, while since_start_system takes one boolean, so
    // the two need different readers. They set separate fields and may come in either order.
    if (property->name == "on_time") return readFloatComparison(compiler, property, observer);
    PUPropertyReader reader(compiler, property);
    if (reader.is("since_start_system")) {
        bool since = false;
        if (!reader.readBool(since)) return false;
        observer->setSinceStartSystem(since);
        return true;
    }
    return false;
}

}  // namespace mosaic
