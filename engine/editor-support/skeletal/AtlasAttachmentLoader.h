#pragma once

// The attachment loader that binds textured attachments to atlas regions.

#include "engine/editor-support/skeletal/Atlas.h"
#include "engine/editor-support/skeletal/AttachmentLoader.h"

extern "C" {

typedef struct spAtlasAttachmentLoader {
    spAttachmentLoader super;
    spAtlas* atlas;  // not owned
} spAtlasAttachmentLoader;

spAtlasAttachmentLoader* spAtlasAttachmentLoader_create(spAtlas* atlas);

}
