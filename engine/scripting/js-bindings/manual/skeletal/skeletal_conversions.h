#pragma once

// The skeletal runtime's records as fresh plain script objects: snapshots
// taken at the call, never live views. Each answers null when the object or
// one of its properties cannot be made.

#include <jsapi.h>

#include "engine/editor-support/skeletal/skeletal-mosaic.h"

namespace mosaic {

JS::Value speventdata_to_jsval(JSContext* cx, const spEventData& v);
JS::Value spevent_to_jsval(JSContext* cx, const spEvent& v);
JS::Value spbonedata_to_jsval(JSContext* cx, const spBoneData& v);
JS::Value spbone_to_jsval(JSContext* cx, const spBone& v);
JS::Value spskeleton_to_jsval(JSContext* cx, const spSkeleton& v);
JS::Value spattachment_to_jsval(JSContext* cx, const spAttachment& v);
JS::Value spslotdata_to_jsval(JSContext* cx, const spSlotData& v);
JS::Value spslot_to_jsval(JSContext* cx, const spSlot& v);
JS::Value sptimeline_to_jsval(JSContext* cx, const spTimeline& v);
JS::Value spanimationstate_to_jsval(JSContext* cx, const spAnimationState& v);
JS::Value spanimation_to_jsval(JSContext* cx, const spAnimation& v);
JS::Value sptrackentry_to_jsval(JSContext* cx, const spTrackEntry& v);

}  // namespace mosaic
