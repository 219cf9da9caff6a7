/*
 * Copies fields of the skeletal runtime's structs into plain script objects. Where a struct links
 * to others, as a slot does to its bone and attachment, those records are built first into rooted
 * locals, and then one chained expression on a temporary builder defines the properties and yields
 * the object or null. A nested record that could not be made arrives as null, which the outer
 * builder stores like any other value. Bones recurse through their parents and track entries
 * through their next links, so a result grows with the length of those chains.
 */
#include "engine/scripting/js-bindings/manual/skeletal/skeletal_conversions.h"

#include <cstring>

#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"

namespace mosaic {

namespace {

// One plain object, its properties defined in call order; the first failure
// makes the whole record null.
class SkeletalRecordBuilder {
public:
    // Members are initialised in the order they are declared, so _obj has to stay declared before
    // _ok, which reads it.
    explicit SkeletalRecordBuilder(JSContext* cx) : _cx(cx), _obj(cx, JS_NewPlainObject(cx)), _ok(_obj != nullptr) {}

    // Properties are enumerable and cannot be deleted, but they stay writable, so a script may
    // change its own copy without touching the runtime. Once _ok is false the remaining calls of a
    // chain define nothing.
    SkeletalRecordBuilder& value(const char* name, JS::HandleValue v) {
        if (_ok) _ok = JS_DefineProperty(_cx, _obj, name, v, JSPROP_ENUMERATE | JSPROP_PERMANENT);
        return *this;
    }
    // Widening to double is exact, so scripts see the float's real value: 0.1f reads as
    // 0.10000000149011612.
    SkeletalRecordBuilder& number(const char* name, float f) {
        JS::RootedValue v(_cx, JS::DoubleValue(static_cast<double>(f)));
        return value(name, v);
    }
    SkeletalRecordBuilder& integer(const char* name, int i) {
        JS::RootedValue v(_cx, JS::Int32Value(i));
        return value(name, v);
    }
    // A null C string is a legitimate null property. A null coming back for a string that does
    // exist means the conversion failed, and that fails the whole record.
    SkeletalRecordBuilder& text(const char* name, const char* s) {
        JS::RootedValue v(_cx, s ? c_string_to_jsval(_cx, s) : JS::NullValue());
        if (s && v.isNull()) _ok = false;
        return value(name, v);
    }
    // The value returned is no longer rooted once the builder dies at the end of the full
    // expression, so a caller must root it before doing anything that can allocate. The converters
    // do so by placing nested results in a RootedValue.
    JS::Value result() const { return _ok ? JS::ObjectValue(*_obj) : JS::NullValue(); }

private:
    JSContext* _cx;
    JS::RootedObject _obj;
    bool _ok;
};

// A null name is not a root, so strcmp is never given a null pointer.
bool skeletalIsRoot(const char* name) { return name && std::strcmp(name, "root") == 0; }

}  // namespace

JS::Value speventdata_to_jsval(JSContext* cx, const spEventData& v) {
    return SkeletalRecordBuilder(cx)
        .text("name", v.name)
        .integer("intValue", v.intValue)
        .number("floatValue", v.floatValue)
        .text("stringValue", v.stringValue)
        .result();
}

JS::Value spevent_to_jsval(JSContext* cx, const spEvent& v) {
    JS::RootedValue data(cx, v.data ? speventdata_to_jsval(cx, *v.data) : JS::NullValue());
    return SkeletalRecordBuilder(cx)
        .value("data", data)
        .integer("intValue", v.intValue)
        .number("floatValue", v.floatValue)
        .text("stringValue", v.stringValue)
        .result();
}

// The parent is embedded as a full record, not as a name. For hand, whose parent is arm, whose
// parent is root, the result nests three levels deep.
JS::Value spbonedata_to_jsval(JSContext* cx, const spBoneData& v) {
    JS::RootedValue parent(cx);
    // The climb ends at a bone without a parent or at one named "root", even if that one has a
    // parent. There the property stays undefined, the initial value of a RootedValue.
    if (v.parent && !skeletalIsRoot(v.name)) parent = spbonedata_to_jsval(cx, *v.parent);
    return SkeletalRecordBuilder(cx)
        .text("name", v.name)
        .value("parent", parent)
        .number("length", v.length)
        .number("x", v.x)
        .number("y", v.y)
        .number("rotation", v.rotation)
        .number("scaleX", v.scaleX)
        .number("scaleY", v.scaleY)
        .integer("inheritScale", v.inheritScale)
        .integer("inheritRotation", v.inheritRotation)
        .result();
}

JS::Value spbone_to_jsval(JSContext* cx, const spBone& v) {
    JS::RootedValue data(cx, v.data ? spbonedata_to_jsval(cx, *v.data) : JS::NullValue());
    JS::RootedValue parent(cx);
    // The name lives in the bone's data, so a bone without data cannot be recognised as the root
    // and its parent link is followed. Live bones and their setup data are two separate chains,
    // and each level here carries its own data chain as well.
    if (v.parent && !(v.data && skeletalIsRoot(v.data->name))) parent = spbone_to_jsval(cx, *v.parent);
    return SkeletalRecordBuilder(cx)
        .value("data", data)
        .value("parent", parent)
        .number("x", v.x)
        .number("y", v.y)
        .number("rotation", v.rotation)
        .number("scaleX", v.scaleX)
        .number("scaleY", v.scaleY)
        .number("m00", v.m00)
        .number("m01", v.m01)
        .number("worldX", v.worldX)
        .number("m10", v.m10)
        .number("m11", v.m11)
        .number("worldY", v.worldY)
        .number("worldRotation", v.worldRotation)
        .number("worldScaleX", v.worldScaleX)
        .number("worldScaleY", v.worldScaleY)
        .result();
}

// Bones and slots appear only as counts, so no link is followed. The flips are passed as integers,
// not as script booleans.
JS::Value spskeleton_to_jsval(JSContext* cx, const spSkeleton& v) {
    return SkeletalRecordBuilder(cx)
        .number("x", v.x)
        .number("y", v.y)
        .integer("flipX", v.flipX)
        .integer("flipY", v.flipY)
        .number("time", v.time)
        .integer("boneCount", v.bonesCount)
        .integer("slotCount", v.slotsCount)
        .result();
}

JS::Value spattachment_to_jsval(JSContext* cx, const spAttachment& v) {
    return SkeletalRecordBuilder(cx).text("name", v.name).integer("type", static_cast<int>(v.type)).result();
}

JS::Value spslotdata_to_jsval(JSContext* cx, const spSlotData& v) {
    JS::RootedValue boneData(cx, v.boneData ? spbonedata_to_jsval(cx, *v.boneData) : JS::NullValue());
    return SkeletalRecordBuilder(cx)
        .text("name", v.name)
        .text("attachmentName", v.attachmentName)
        .number("r", v.r)
        .number("g", v.g)
        .number("b", v.b)
        .number("a", v.a)
        .integer("blendMode", static_cast<int>(v.blendMode))
        .value("boneData", boneData)
        .result();
}

JS::Value spslot_to_jsval(JSContext* cx, const spSlot& v) {
    // The bone brings its whole parent chain with it, and the slot data below brings the setup
    // chain of its own bone. A missing bone or missing data reads as null, while a slot with no
    // attachment reads as undefined.
    JS::RootedValue bone(cx, v.bone ? spbone_to_jsval(cx, *v.bone) : JS::NullValue());
    JS::RootedValue attachment(cx);
    if (v.attachment) attachment = spattachment_to_jsval(cx, *v.attachment);
    JS::RootedValue data(cx, v.data ? spslotdata_to_jsval(cx, *v.data) : JS::NullValue());
    return SkeletalRecordBuilder(cx)
        .number("r", v.r)
        .number("g", v.g)
        .number("b", v.b)
        .number("a", v.a)
        .value("bone", bone)
        .value("attachment", attachment)
        .value("data", data)
        .result();
}

JS::Value sptimeline_to_jsval(JSContext* cx, const spTimeline& v) {
    return SkeletalRecordBuilder(cx).integer("type", static_cast<int>(v.type)).result();
}

JS::Value spanimationstate_to_jsval(JSContext* cx, const spAnimationState& v) {
    return SkeletalRecordBuilder(cx).number("timeScale", v.timeScale).integer("trackCount", v.tracksCount).result();
}

JS::Value spanimation_to_jsval(JSContext* cx, const spAnimation& v) {
    // Only the first timeline: a record of the animation, not its keys.
    JS::RootedValue timelines(cx);
    // Despite the plural name, the property holds a single record and not an array. It is
    // undefined when there is no first timeline, and timelineCount still gives the full number.
    if (v.timelinesCount > 0 && v.timelines && v.timelines[0]) timelines = sptimeline_to_jsval(cx, *v.timelines[0]);
    return SkeletalRecordBuilder(cx)
        .number("duration", v.duration)
        .integer("timelineCount", v.timelinesCount)
        .text("name", v.name)
        .value("timelines", timelines)
        .result();
}

JS::Value sptrackentry_to_jsval(JSContext* cx, const spTrackEntry& v) {
    JS::RootedValue animation(cx, v.animation ? spanimation_to_jsval(cx, *v.animation) : JS::NullValue());
    JS::RootedValue next(cx);
    // The rest of the queue nests inside this record. With entries A, B and C in a row, converting
    // A yields A.next = B and A.next.next = C.
    if (v.next) next = sptrackentry_to_jsval(cx, *v.next);
    // The previous entry only by its own values: following its links again
    // would walk back here.
    JS::RootedValue previous(cx);
    if (v.previous) {
        // The struct copy lets the links be cut without changing the runtime's entry. It still
        // points to the same animation, so the previous record includes that animation, while its
        // own next and previous are undefined.
        spTrackEntry shallow = *v.previous;
        shallow.next = nullptr;
        shallow.previous = nullptr;
        previous = sptrackentry_to_jsval(cx, shallow);
    }
    return SkeletalRecordBuilder(cx)
        .number("delay", v.delay)
        .number("time", v.time)
        .number("lastTime", v.lastTime)
        .number("endTime", v.endTime)
        .number("timeScale", v.timeScale)
        .number("mixTime", v.mixTime)
        .number("mixDuration", v.mixDuration)
        .value("animation", animation)
        .value("next", next)
        .value("previous", previous)
        .result();
}

}  // namespace mosaic
