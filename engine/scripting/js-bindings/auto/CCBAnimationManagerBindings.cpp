#include <cstring>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

using builder::CCBAnimationManager;
using builder::CCBSequence;

namespace {

// Playing stops every action of the document's nodes before it starts the
// sequence: a name or an id the manager does not have is refused first, so
// a wrong name changes nothing.
bool builderHasSequenceNamed(CCBAnimationManager& manager, const std::string& name) {
    for (CCBSequence* sequence : manager.getSequences())
        if (name == sequence->getName()) return true;
    return false;
}

const char* const kBuilderNoSequenceNamed = "no sequence of that name";
const char* const kBuilderNoSequenceId = "no sequence with that id";

}  // namespace

void js_mosaic_builder_CCBAnimationManager_register(BindingContext& ctx) {
    ctx.cls<CCBAnimationManager>("cc", "BuilderAnimationManager", "CCBAnimationManager")
        .constructor()
        .method("moveAnimationsFromNode", &CCBAnimationManager::moveAnimationsFromNode)
        .method("setAutoPlaySequenceId", &CCBAnimationManager::setAutoPlaySequenceId)
        .method("getDocumentCallbackNames", &CCBAnimationManager::getDocumentCallbackNames)
        .method("actionForSoundChannel", &CCBAnimationManager::actionForSoundChannel)
        .method("setBaseValue", &CCBAnimationManager::setBaseValue)
        .method("getDocumentOutletNodes", &CCBAnimationManager::getDocumentOutletNodes)
        .method("getLastCompletedSequenceName", &CCBAnimationManager::getLastCompletedSequenceName)
        .method("setRootNode", &CCBAnimationManager::setRootNode)
        .method("runAnimationsForSequenceNamedTweenDuration",
                [](CCBAnimationManager& m, const std::string& name, float tween) -> JsbChecked<> {
                    if (!builderHasSequenceNamed(m, name)) return {kBuilderNoSequenceNamed};
                    m.runAnimationsForSequenceNamedTweenDuration(name.c_str(), tween);
                    return {};
                })
        .method("addDocumentOutletName", &CCBAnimationManager::addDocumentOutletName)
        .method("getRootContainerSize", &CCBAnimationManager::getRootContainerSize)
        .method("setDocumentControllerName", &CCBAnimationManager::setDocumentControllerName)
        .method("setObject", &CCBAnimationManager::setObject)
        .method("getContainerSize", &CCBAnimationManager::getContainerSize)
        .method("actionForCallbackChannel", &CCBAnimationManager::actionForCallbackChannel)
        .method("getDocumentOutletNames", &CCBAnimationManager::getDocumentOutletNames)
        .method("addDocumentCallbackControlEvents", &CCBAnimationManager::addDocumentCallbackControlEvents)
        .method("init", &CCBAnimationManager::init)
        .method("getKeyframeCallbacks", &CCBAnimationManager::getKeyframeCallbacks)
        .method("getDocumentCallbackControlEvents", &CCBAnimationManager::getDocumentCallbackControlEvents)
        .method("setRootContainerSize", &CCBAnimationManager::setRootContainerSize)
        .method("runAnimationsForSequenceIdTweenDuration",
                [](CCBAnimationManager& m, int id, float tween) -> JsbChecked<> {
                    if (!m.getSequenceById(id)) return {kBuilderNoSequenceId};
                    m.runAnimationsForSequenceIdTweenDuration(id, tween);
                    return {};
                })
        .method("getRunningSequenceName", &CCBAnimationManager::getRunningSequenceName)
        .method("getAutoPlaySequenceId", &CCBAnimationManager::getAutoPlaySequenceId)
        .method("addDocumentCallbackName", &CCBAnimationManager::addDocumentCallbackName)
        .method("getRootNode", &CCBAnimationManager::getRootNode)
        .method("addDocumentOutletNode", &CCBAnimationManager::addDocumentOutletNode)
        .method("setDelegate", &CCBAnimationManager::setDelegate)
        .method("getSequenceDuration", &CCBAnimationManager::getSequenceDuration)
        .method("addDocumentCallbackNode", &CCBAnimationManager::addDocumentCallbackNode)
        .method("runAnimationsForSequenceNamed", [](CCBAnimationManager& m, const std::string& name) -> JsbChecked<> {
            if (!builderHasSequenceNamed(m, name)) return {kBuilderNoSequenceNamed};
            m.runAnimationsForSequenceNamed(name.c_str());
            return {};
        })
        .method("getSequenceId", &CCBAnimationManager::getSequenceId)
        .method("setCallFunc", &CCBAnimationManager::setCallFunc)
        .method("getDocumentCallbackNodes", &CCBAnimationManager::getDocumentCallbackNodes)
        .method("setSequences", &CCBAnimationManager::setSequences)
        .method("debug", &CCBAnimationManager::debug)
        .method("getDocumentControllerName", &CCBAnimationManager::getDocumentControllerName);
}

}  // namespace mosaic
