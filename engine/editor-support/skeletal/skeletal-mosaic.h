#pragma once

// The skeletal-animation runtime as the engine uses it: every record's
// header, and the engine hooks (page textures through the texture cache,
// files through the file utilities) defined in skeletal-mosaic.cpp.

#include "engine/editor-support/skeletal/Animation.h"
#include "engine/editor-support/skeletal/AnimationState.h"
#include "engine/editor-support/skeletal/AnimationStateData.h"
#include "engine/editor-support/skeletal/Atlas.h"
#include "engine/editor-support/skeletal/AtlasAttachmentLoader.h"
#include "engine/editor-support/skeletal/Attachment.h"
#include "engine/editor-support/skeletal/AttachmentLoader.h"
#include "engine/editor-support/skeletal/Bone.h"
#include "engine/editor-support/skeletal/BoneData.h"
#include "engine/editor-support/skeletal/BoundingBoxAttachment.h"
#include "engine/editor-support/skeletal/Event.h"
#include "engine/editor-support/skeletal/EventData.h"
#include "engine/editor-support/skeletal/IkConstraint.h"
#include "engine/editor-support/skeletal/IkConstraintData.h"
#include "engine/editor-support/skeletal/Json.h"
#include "engine/editor-support/skeletal/MeshAttachment.h"
#include "engine/editor-support/skeletal/RegionAttachment.h"
#include "engine/editor-support/skeletal/Skeleton.h"
#include "engine/editor-support/skeletal/SkeletonData.h"
#include "engine/editor-support/skeletal/SkeletonJson.h"
#include "engine/editor-support/skeletal/Skin.h"
#include "engine/editor-support/skeletal/SkinnedMeshAttachment.h"
#include "engine/editor-support/skeletal/Slot.h"
#include "engine/editor-support/skeletal/SlotData.h"
