/*
 * Keeps a node's action tag in a separate reference-counted data object that init creates and the
 * destructor releases. Until init has succeeded there is no such object: a tag that is set is
 * dropped, and reading gives 0.
 */
#include "engine/editor-support/studio/ComExtensionData.h"

#include <new>

#include "engine/editor-support/studio/ActionTimelineData.h"
#include "engine/foundation/ObjectFactory.h"

namespace mosaic {
namespace studio {

const std::string ComExtensionData::COMPONENT_NAME = "ComExtensionData";

static ObjectFactory::TypeEntry comExtensionDataTypeEntry("ComExtensionData", &ComExtensionData::createInstance);

ComExtensionData* ComExtensionData::create() {
    return initAutoreleased(new (std::nothrow) ComExtensionData(), [](ComExtensionData& c) { return c.init(); });
}

Ref* ComExtensionData::createInstance() { return create(); }

ComExtensionData::ComExtensionData() { _name = COMPONENT_NAME; }

ComExtensionData::~ComExtensionData() {
    if (_timelineData) _timelineData->release();
}

bool ComExtensionData::init() {
    // Lets init run again without leaking the earlier object. The pointer is overwritten even when
    // creation fails, so the destructor cannot release the old object a second time.
    if (_timelineData) _timelineData->release();
    _timelineData = timeline::ActionTimelineData::create(0);
    if (_timelineData) _timelineData->retain();
    return _timelineData != nullptr;
}

void ComExtensionData::setActionTag(int actionTag) {
    if (_timelineData) _timelineData->setActionTag(actionTag);
}

int ComExtensionData::getActionTag() const { return _timelineData ? _timelineData->getActionTag() : 0; }

}  // namespace studio
}  // namespace mosaic
