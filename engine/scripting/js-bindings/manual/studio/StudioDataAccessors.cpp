/*
 * Gives scripts properties that read and write the fields of studio data records directly.
 * Registration looks up each class's prototype and runs that class's table function, which defines
 * getter and setter pairs from lambdas. When a script touches a property, the binding trampoline's
 * record finds the native object behind `this` and hands it to the lambda. Setters for names and
 * collections convert into a local first and move it into the field at the end, so a refused value
 * leaves the old contents in place.
 */
#include "engine/scripting/js-bindings/manual/studio/StudioDataAccessors.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <js/Array.h>
#include <js/Conversions.h>
#include <jsfriendapi.h>

#include "engine/editor-support/studio/Datas.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/js_object_conversions.h"
#include "engine/scripting/js-bindings/manual/studio/StudioManualSupport.h"
#include "engine/scripting/js-bindings/manual/ScriptClassLookup.h"

namespace mosaic {

using namespace studio;

namespace {

// One direction of one property: finds the record behind `this` (class
// checked), then runs the field's own conversion.
template <class T, class Fn>
struct StudioAccessorRecord final : JsbNativeRecord {
    // Holds the lambda with its captures, such as the member pointer, so one class template can
    // serve every property.
    Fn fn;
    explicit StudioAccessorRecord(Fn f) : fn(std::move(f)) {}
    bool call(JSContext* cx, JS::CallArgs& args) override {
        // `this` is resolved anew on each call, because a script can take the getter off the
        // prototype and apply it to any object.
        T* self = studioManualThis<T>(args);
        if (!self) {
            JS_ReportErrorUTF8(cx, "%s : Invalid native object.", function.c_str());
            return false;
        }
        return fn(cx, args, *self, function.c_str());
    }
};

// T is given by the caller and Fn is deduced, so each lambda gets a record type of its own. The
// function object carries just a raw pointer to that record.
template <class T, class Fn>
JSObject* studioAccessorFunction(JSContext* cx, const std::string& name, unsigned nargs, Fn fn) {
    auto* record = new StudioAccessorRecord<T, Fn>(std::move(fn));
    record->function = name;
    record->sourceFile = kStudioManualSource;
    // The engine neither traces nor frees a private pointer in a reserved slot, so the record is
    // handed over here for keeping, before the function that refers to it exists.
    jsbBindingKeep(record);
    JSFunction* f = js::NewFunctionWithReserved(cx, jsbBindingTrampoline, nargs, 0, name.c_str());
    if (!f) return nullptr;
    JSObject* obj = JS_GetFunctionObject(f);
    // PrivateValue stores an untyped pointer. The cast to the base fixes which address goes in, so
    // whoever reads the slot must cast back to JsbNativeRecord* and not to the derived type.
    js::SetFunctionNativeReserved(obj, 0, JS::PrivateValue(static_cast<JsbNativeRecord*>(record)));
    return obj;
}

// Defines `property` on the prototype with js_get_<cls>_<field> and
// js_set_<cls>_<field>. Get: (cx, T&) -> value. Set: (cx, T&, value,
// function name) -> success.
template <class T, class Get, class Set>
void studioAccessor(JSContext* cx, JS::HandleObject proto, const char* cls, const char* property, const char* field,
                    Get get, Set set) {
    // The class and field form the function names used in error messages: BaseData and zOrder give
    // js_get_BaseData_zOrder. The field may differ from the property scripts use, as it does for
    // ContourData's vertex list.
    const std::string suffix = std::string(cls) + "_" + field;
    JS::RootedObject getter(cx, studioAccessorFunction<T>(
                                    cx, "js_get_" + suffix, 0,
                                    [get](JSContext* c, JS::CallArgs& args, T& self, const char*) {
                                        JS::RootedValue v(c, get(c, self));
                                        args.rval().set(v);
                                        return true;
                                    }));
    JS::RootedObject setter(cx, studioAccessorFunction<T>(
                                    cx, "js_set_" + suffix, 1,
                                    [set](JSContext* c, JS::CallArgs& args, T& self, const char* function) {
                                        // args.get(0) yields undefined if the setter is called
                                        // without an argument, so the conversions see a valid
                                        // value in that case too.
                                        JS::RootedValue v(c, args.get(0));
                                        // False from the lambda is returned to the engine as a
                                        // failed call, so a lambda has to raise its own error
                                        // before returning it.
                                        if (!set(c, self, v, function)) return false;
                                        args.rval().setUndefined();
                                        return true;
                                    }));
    // Both functions are needed; if either could not be created, the property is left undefined on
    // the prototype.
    if (!getter || !setter) return;
    JS_DefineProperty(cx, proto, property, getter, setter, JSPROP_ENUMERATE | JSPROP_PERMANENT);
}

// Returns the reporter's result so that a setter can report and leave in one statement.
bool studioAccessorFailure(JSContext* cx, const char* function, const char* suffix) {
    return jsb_binding_report_suffix(cx, kStudioManualSource, __LINE__, function, suffix);
}

// Numbers (floats, integers and the easing enumeration) and truth values.
// An integer field keeps the number truncated toward zero; a value that is
// no number (NaN) changes nothing and is an error.
template <class T, class M>
void studioNumberAccessor(JSContext* cx, JS::HandleObject proto, const char* cls, const char* name, M T::*member) {
    // M is deduced from the member pointer and selects the conversion at compile time, so changing
    // a field's type in the data class changes what scripts read and which values they may write.
    studioAccessor<T>(
        cx, proto, cls, name, name,
        [member](JSContext* c, T& self) -> JS::Value {
            if constexpr (std::is_same<M, bool>::value) return JS::BooleanValue(self.*member);
            else if constexpr (std::is_floating_point<M>::value) return JS::NumberValue(double(self.*member));
            else return JS::Int32Value(int32_t(self.*member));
        },
        [member](JSContext* c, T& self, JS::HandleValue v, const char* function) {
            if constexpr (std::is_same<M, bool>::value) {
                // Truthiness never fails and runs no script code. Any non-empty string counts as
                // true, including "false".
                self.*member = JS::ToBoolean(v);
                return true;
            } else {
                double d = 0;
                // This may run a script's valueOf and fail with the exception it threw. By script
                // rules "12" gives 12 and null gives 0, but undefined gives NaN and is refused on
                // the next line.
                if (!JS::ToNumber(c, v, &d)) return false;
                if (std::isnan(d)) return studioAccessorFailure(c, function, " : Error processing arguments");
                if constexpr (std::is_floating_point<M>::value) {
                    self.*member = M(d);
                } else {
                    int32_t i = 0;
                    // The number already obtained is wrapped again, so that jsval_to_int32 does
                    // not convert the original value a second time and a valueOf runs just once.
                    // Writing 3.7 stores 3, and -3.7 stores -3.
                    JS::RootedValue number(c, JS::NumberValue(d));
                    if (!jsval_to_int32(c, number, &i)) return false;
                    self.*member = M(i);
                }
                return true;
            }
        });
}

// The property is always called "name"; only the class and the member vary.
template <class T>
void studioStringAccessor(JSContext* cx, JS::HandleObject proto, const char* cls, std::string T::*member) {
    studioAccessor<T>(
        cx, proto, cls, "name", "name", [member](JSContext* c, T& self) { return std_string_to_jsval(c, self.*member); },
        [member](JSContext* c, T& self, JS::HandleValue v, const char* function) {
            // The text is built apart from the field, so a failed conversion keeps the old name.
            std::string text;
            if (!jsval_to_std_string(c, v, &text))
                return studioAccessorFailure(c, function, " : Error processing arguments");
            self.*member = std::move(text);
            return true;
        });
}

// The bound record of the element, class-checked; `failure` raised for a
// value that is no object or an object of another class, `noNative` (after
// the function's name; the bare text when null) for an unbound object.
template <class E>
E* studioBoundElement(JSContext* cx, JS::HandleValue v, const char* function, const char* failure,
                      const char* noNative, bool* failed) {
    *failed = true;
    // The output flag starts as failed and is cleared only just before the successful return, so
    // each early exit counts as a failure with its error already reported.
    if (!v.isObject()) {
        studioAccessorFailure(cx, function, failure);
        return nullptr;
    }
    // Two different cases end here: an object that was never bound, and one whose native pointer
    // is empty. Both are reported as having no native object, not as having the wrong class.
    js_proxy* p = jsb_get_js_proxy(&v.toObject());
    if (!p || !p->native) {
        if (noNative) studioAccessorFailure(cx, function, noNative);
        else jsb_binding_report(cx, kStudioManualSource, __LINE__, function, "Invalid Native Object");
        return nullptr;
    }
    // A live native object of another class, such as a TextureData where a MovementData is wanted,
    // yields null here and gets the same message as a value that is no object.
    E* element = jsb_proxy_native_as<E>(p);
    if (!element) {
        studioAccessorFailure(cx, function, failure);
        return nullptr;
    }
    *failed = false;
    return element;
}

// On success `array` holds the checked array. On failure an exception is pending, either the one
// IsArrayObject raised or the type error made below.
bool studioArrayArgument(JSContext* cx, JS::HandleValue v, const char* function, JS::MutableHandleObject array) {
    bool isArray = false;
    if (v.isObject()) {
        array.set(&v.toObject());
        if (!JS::IsArrayObject(cx, array, &isArray)) return false;
    }
    // A primitive skips the object branch and leaves isArray false, so 5 and {length: 1} both end
    // in the type error.
    if (isArray) return true;
    std::string text = std::string(function) + " : the value must be an array";
    return studioManualTypeError(cx, text.c_str());
}

// Here each property shares its field's name, so one string serves the script property and the
// function names. The member pointer decides between boolean, float and integer handling.
void studioBaseDataAccessors(JSContext* cx, JS::HandleObject proto) {
    const char* cls = "BaseData";
    studioNumberAccessor(cx, proto, cls, "x", &BaseData::x);
    studioNumberAccessor(cx, proto, cls, "y", &BaseData::y);
    studioNumberAccessor(cx, proto, cls, "zOrder", &BaseData::zOrder);
    studioNumberAccessor(cx, proto, cls, "skewX", &BaseData::skewX);
    studioNumberAccessor(cx, proto, cls, "skewY", &BaseData::skewY);
    studioNumberAccessor(cx, proto, cls, "scaleX", &BaseData::scaleX);
    studioNumberAccessor(cx, proto, cls, "scaleY", &BaseData::scaleY);
    studioNumberAccessor(cx, proto, cls, "tweenRotate", &BaseData::tweenRotate);
    studioNumberAccessor(cx, proto, cls, "isUseColorInfo", &BaseData::isUseColorInfo);
    studioNumberAccessor(cx, proto, cls, "a", &BaseData::a);
    studioNumberAccessor(cx, proto, cls, "r", &BaseData::r);
    studioNumberAccessor(cx, proto, cls, "g", &BaseData::g);
    studioNumberAccessor(cx, proto, cls, "b", &BaseData::b);
}

void studioAnimationDataAccessors(JSContext* cx, JS::HandleObject proto) {
    const char* cls = "AnimationData";
    studioStringAccessor(cx, proto, cls, &AnimationData::name);
    studioAccessor<AnimationData>(
        cx, proto, cls, "movementNames", "movementNames",
        [](JSContext* c, AnimationData& self) { return std_vector_string_to_jsval(c, self.movementNames); },
        [](JSContext* c, AnimationData& self, JS::HandleValue v, const char* function) {
            // The list is replaced as a whole: the new names take the field's place and are not
            // appended to it.
            std::vector<std::string> names;
            if (!jsval_to_std_vector_string(c, v, &names))
                return studioAccessorFailure(c, function, " : Error processing arguments.");
            self.movementNames = std::move(names);
            return true;
        });
    studioAccessor<AnimationData>(
        cx, proto, cls, "movementDataDic", "movementDataDic",
        [](JSContext* c, AnimationData& self) -> JS::Value {
            JS::RootedObject dic(c, JS_NewPlainObject(c));
            if (!dic) return JS::NullValue();
            // Iterating over a copy keeps the loop valid even if making a script object or setting
            // a property leads to a change of the record's own dictionary.
            const Map<std::string, MovementData*> copy = self.movementDataDic;
            for (const auto& entry : copy) {
                // A movement stored under an empty name does not appear in the script object.
                if (entry.first.empty()) continue;
                JS::RootedValue movement(c, native_to_jsval<MovementData>(c, entry.second));
                if (!JS_SetProperty(c, dic, entry.first.c_str(), movement)) return JS::NullValue();
            }
            return JS::ObjectValue(*dic);
        },
        [](JSContext* c, AnimationData& self, JS::HandleValue v, const char* function) {
            // Assigning null or undefined is accepted and changes nothing, so it does not clear
            // the dictionary. An empty object does: its loop adds no entry and the empty map is
            // moved in.
            if (v.isNullOrUndefined()) return true;
            if (!v.isObject()) return studioAccessorFailure(c, function, ": the js value is not an object.");
            JS::RootedObject dic(c, &v.toObject());
            JS::Rooted<JS::IdVector> ids(c, JS::IdVector(c));
            if (!JS_Enumerate(c, dic, &ids)) return false;
            // Entries gather here and reach the record only after the last one has passed. With
            // {walk: m, run: 5} the second value fails and the old dictionary stays, without walk.
            Map<std::string, MovementData*> made;
            for (size_t i = 0; i < ids.length(); ++i) {
                // The engine represents a key such as "7" as an integer id and not as a string, so
                // an entry under it is passed over without an error.
                if (!ids[i].isString()) continue;
                JS::RootedValue key(c, JS::StringValue(ids[i].toString()));
                std::string name;
                if (!jsval_to_std_string(c, key, &name)) return false;
                JS::RootedValue value(c);
                JS::RootedId id(c, ids[i]);
                // Reading the property may run a getter, whose exception is passed on unchanged.
                if (!JS_GetPropertyById(c, dic, id, &value)) return false;
                bool failed = false;
                auto* movement = studioBoundElement<MovementData>(c, value, function,
                                                                  " : Error processing arguments.",
                                                                  " : Invalid Native Object.", &failed);
                if (failed) return false;
                made.insert(name, movement);
            }
            self.movementDataDic = std::move(made);
            return true;
        });
}

// The easing is an enumeration and goes through the integer path: scripts read its numeric value
// and write a number, not a name.
void studioMovementDataAccessors(JSContext* cx, JS::HandleObject proto) {
    const char* cls = "MovementData";
    studioStringAccessor(cx, proto, cls, &MovementData::name);
    studioNumberAccessor(cx, proto, cls, "duration", &MovementData::duration);
    studioNumberAccessor(cx, proto, cls, "scale", &MovementData::scale);
    studioNumberAccessor(cx, proto, cls, "durationTo", &MovementData::durationTo);
    studioNumberAccessor(cx, proto, cls, "durationTween", &MovementData::durationTween);
    studioNumberAccessor(cx, proto, cls, "loop", &MovementData::loop);
    studioNumberAccessor(cx, proto, cls, "tweenEasing", &MovementData::tweenEasing);
}

void studioContourDataAccessors(JSContext* cx, JS::HandleObject proto) {
    // Elements that are no point are skipped, as the list always was.
    studioAccessor<ContourData>(
        cx, proto, "ContourData", "vertextList", "vertexList",
        [](JSContext* c, ContourData& self) -> JS::Value {
            // The array is new on each read, so pushing to it does not alter the contour. A script
            // has to assign a list back to change the points.
            JS::RootedObject list(c, JS::NewArrayObject(c, 0));
            if (!list) return JS::NullValue();
            for (size_t i = 0; i < self.vertexList.size(); ++i) {
                JS::RootedValue point(c, vec2_to_jsval(c, self.vertexList[i]));
                if (!JS_SetElement(c, list, uint32_t(i), point)) break;
            }
            JS_ClearPendingException(c);
            return JS::ObjectValue(*list);
        },
        [](JSContext* c, ContourData& self, JS::HandleValue v, const char* function) {
            JS::RootedObject array(c);
            if (!studioArrayArgument(c, v, function, &array)) return false;
            // The length is taken once. If reading an element shortens the array, the later
            // indices simply read as undefined.
            uint32_t length = 0;
            if (!JS::GetArrayLength(c, array, &length)) return false;
            std::vector<Vec2> points;
            for (uint32_t i = 0; i < length; ++i) {
                JS::RootedValue element(c);
                // Declared inside the loop, so no element starts from coordinates left by the one
                // before it.
                Vec2 point;
                if (JS_GetElement(c, array, i, &element) && jsval_to_vec2(c, element, &point)) points.push_back(point);
                // Clears the error of a skipped element so that it neither affects the next engine
                // call nor surfaces after a successful assignment. For [p, 5, q], with p and q
                // valid points, the list becomes p, q.
                JS_ClearPendingException(c);
            }
            self.vertexList = std::move(points);
            return true;
        });
}

void studioTextureDataAccessors(JSContext* cx, JS::HandleObject proto) {
    const char* cls = "TextureData";
    studioAccessor<TextureData>(
        cx, proto, cls, "contourDataList", "contourDataList",
        [](JSContext* c, TextureData& self) { return ccvector_to_jsval<ContourData*>(c, self.contourDataList); },
        [](JSContext* c, TextureData& self, JS::HandleValue v, const char* function) {
            JS::RootedObject array(c);
            if (!studioArrayArgument(c, v, function, &array)) return false;
            uint32_t length = 0;
            if (!JS::GetArrayLength(c, array, &length)) return false;
            // Stricter than the contour's point list: one element that is not a bound ContourData
            // refuses the whole assignment. A hole in the array reads as undefined and therefore
            // fails as well.
            Vector<ContourData*> made;
            for (uint32_t i = 0; i < length; ++i) {
                JS::RootedValue element(c);
                // Only an element whose reading throws is skipped; its exception is dropped and
                // the loop goes on.
                if (!JS_GetElement(c, array, i, &element)) {
                    JS_ClearPendingException(c);
                    continue;
                }
                bool failed = false;
                // The null before the flag selects the bare "Invalid Native Object" text for an
                // unbound object, where the movement dictionary passes a suffix of its own.
                auto* contour = studioBoundElement<ContourData>(c, element, function,
                                                                " : Error processing arguments",
                                                                nullptr, &failed);
                if (failed) return false;
                made.pushBack(contour);
            }
            self.contourDataList = std::move(made);
            return true;
        });
    studioStringAccessor(cx, proto, cls, &TextureData::name);
    studioNumberAccessor(cx, proto, cls, "width", &TextureData::width);
    studioNumberAccessor(cx, proto, cls, "height", &TextureData::height);
    studioNumberAccessor(cx, proto, cls, "pivotX", &TextureData::pivotX);
    studioNumberAccessor(cx, proto, cls, "pivotY", &TextureData::pivotY);
}

}  // namespace

// Needs the script classes to exist already, because it adds to their prototypes and creates none.
void studio_register_data_accessors(JSContext* cx, JS::HandleObject global) {
    struct Table {
        const char* cls;
        void (*define)(JSContext*, JS::HandleObject);
    };
    // Supporting a further class takes a function that defines its properties and a row here; the
    // name must match the one registered under "ccs".
    static const Table kTables[] = {
        {"BaseData", studioBaseDataAccessors},       {"AnimationData", studioAnimationDataAccessors},
        {"MovementData", studioMovementDataAccessors}, {"ContourData", studioContourDataAccessors},
        {"TextureData", studioTextureDataAccessors},
    };
    JS::RootedObject proto(cx);
    for (const Table& t : kTables) {
        // A class whose prototype is not found is skipped without an error, and the rest are still
        // processed. The rooted handle is reused, each lookup supplying the prototype for its own
        // row.
        if (jsbScriptClassPrototype(cx, global, "ccs", t.cls, &proto)) t.define(cx, proto);
    }
}

}  // namespace mosaic
