/*
 * Gives scripts access to file search settings, file contents, shader uniforms and vertex
 * attribute pointers. The natives follow one path: find the receiver, check the argument count
 * where it is fixed, convert the arguments into C++ values, and only then call FileUtils,
 * GLProgram or GLProgramState. Small helpers carry the shared parts, such as the two list
 * functions that take the FileUtils method as a parameter. Bytes are copied in both directions, so
 * no script array shares memory with native data.
 */
#include "engine/scripting/js-bindings/manual/mosaic_specifics_files_programs.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <js/experimental/TypedData.h>

#include "engine/foundation/Data.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scripting/js-bindings/manual/js_manual_conversions.h"
#include "engine/scripting/js-bindings/manual/mosaic_specifics_support.h"

namespace mosaic {

namespace {

// Conversion errors raised by jsval_to_string_vector are reported under this path instead of the
// one used by the natives here.
constexpr const char* kConversionsFile = "engine/scripting/js-bindings/manual/js_manual_conversions";

// The receiver, or null with the logged plain "Invalid Native Object".
template <class T>
T* filesProgramsReceiver(JSContext* cx, const JS::CallArgs& args, const char* function) {
    T* native = specifics::self<T>(args);
    if (!native) specifics::fail(cx, __LINE__, function, "Invalid Native Object");
    return native;
}

// The receiver, or null with "<function> : Invalid Native Object" logged.
template <class T>
T* filesProgramsPrefixedReceiver(JSContext* cx, const JS::CallArgs& args, const char* function) {
    T* native = specifics::self<T>(args);
    if (!native) specifics::failSuffix(cx, __LINE__, function, " : Invalid Native Object");
    return native;
}

// Returns false so that a caller can report and leave in one statement. The casts to int match the
// %d in the format.
bool filesProgramsCountError(JSContext* cx, unsigned got, unsigned expected) {
    JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", int(got), int(expected));
    return false;
}

using StringListSetter = void (FileUtils::*)(const std::vector<std::string>&);
using StringListGetter = const std::vector<std::string>& (FileUtils::*)() const;

// One body for both setters: set is the FileUtils method to call with the converted list. Elements
// that are not strings have been dropped by then, and an empty array is passed on as an empty
// list.
bool filesProgramsSetList(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, StringListSetter set) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    FileUtils* files = filesProgramsReceiver<FileUtils>(cx, args, function);
    if (!files) return false;
    if (argc != 1) return filesProgramsCountError(cx, argc, 1);
    std::vector<std::string> list;
    if (!jsval_to_string_vector(cx, args[0], &list))
        return specifics::fail(cx, __LINE__, function, "Error processing arguments");
    (files->*set)(list);
    args.rval().setUndefined();
    return true;
}

// A new array of the strings in order; it stops at the first element it
// cannot set and answers the array as filled so far.
bool filesProgramsGetList(JSContext* cx, unsigned argc, JS::Value* vp, const char* function, StringListGetter get) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    FileUtils* files = filesProgramsReceiver<FileUtils>(cx, args, function);
    if (!files) return false;
    if (argc != 0) return filesProgramsCountError(cx, argc, 0);
    // The getter returns a reference to a list it doesn't hand over, so a copy is taken; the loop
    // then no longer depends on that list while it allocates script strings.
    const std::vector<std::string> list = (files->*get)();
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        JS::RootedValue element(cx, std_string_to_jsval(cx, list[i]));
        if (!JS_SetElement(cx, array, uint32_t(i), element)) {
            // The function still returns true after this, so the exception must not stay pending.
            JS_ClearPendingException(cx);
            break;
        }
    }
    args.rval().setObject(*array);
    return true;
}

// The bytes of a Uint8Array (copied), or false for any other value.
bool filesProgramsBytes(JSContext* cx, JS::HandleValue v, std::vector<uint8_t>* out) {
    // Refuses without reporting; the caller raises the error. Other typed arrays and a bare
    // ArrayBuffer are refused as well, since only Uint8Array passes the test below.
    if (!v.isObject()) return false;
    JSObject* obj = &v.toObject();
    if (!JS_IsUint8Array(obj)) return false;
    // The data pointer holds only until the next collection, which may move the array's storage.
    // Nothing that allocates script memory may come between fetching it and the copy into out.
    JS::AutoCheckCannotGC nogc;
    bool shared = false;
    const uint8_t* bytes = JS_GetUint8ArrayData(obj, &shared, nogc);
    const size_t length = JS_GetTypedArrayLength(obj);
    out->assign(bytes, bytes + length);
    return true;
}

// The offset argument of setVertexAttribPointer: read through its decimal
// text, as the pointer value of a buffer offset.
bool filesProgramsOffset(JSContext* cx, JS::HandleValue v, uintptr_t* out) {
    std::string text;
    if (!jsval_to_std_string(cx, v, &text) || text.empty()) return false;
    // strtoll sets errno on overflow but never resets it, so an old value would look like a
    // failure of this call.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // Three refusals: a number too large for long long, text without leading digits such as "abc",
    // and a negative offset. Text after the digits is not looked at, so 12.5 gives 12. Zero is
    // valid and becomes a null pointer value, the start of the buffer.
    if (errno != 0 || end == text.c_str() || value < 0) return false;
    *out = static_cast<uintptr_t>(value);
    return true;
}

}  // namespace

bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* out) {
    // Cleared first, so a failed conversion leaves an empty list and not what the caller had in
    // it.
    out->clear();
    JS::RootedObject obj(cx);
    // JS_ValueToObject succeeds for null and undefined but yields a null object, hence the second
    // test. Other primitives are wrapped, so a plain string gets past this line and is refused by
    // the array test below.
    if (!JS_ValueToObject(cx, v, &obj) || !obj)
        return jsb_binding_report(cx, kConversionsFile, __LINE__, "jsval_to_string_vector",
                                  "Error converting value to object");
    bool isArray = false;
    if (!JS::IsArrayObject(cx, obj, &isArray) || !isArray)
        return jsb_binding_report(cx, kConversionsFile, __LINE__, "jsval_to_string_vector", "Object must be an array");
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, obj, &length)) return false;
    for (uint32_t i = 0; i < length; ++i) {
        JS::RootedValue element(cx);
        if (!JS_GetElement(cx, obj, i, &element)) {
            JS_ClearPendingException(cx);
            continue;
        }
        // Numbers and other values are skipped, not turned into text, and the list closes up:
        // ["a", 3, "b"] gives "a", "b", so a position in the result may differ from the one in the
        // array.
        if (!element.isString()) continue;
        std::string text;
        if (jsval_to_std_string(cx, element, &text)) out->push_back(std::move(text));
    }
    return true;
}

bool js_mosaic_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    return filesProgramsSetList(cx, argc, vp, "js_mosaic_CCFileUtils_setSearchResolutionsOrder",
                                &FileUtils::setSearchResolutionsOrder);
}

bool js_mosaic_CCFileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    return filesProgramsSetList(cx, argc, vp, "js_mosaic_CCFileUtils_setSearchPaths", &FileUtils::setSearchPaths);
}

bool js_mosaic_CCFileUtils_getSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp) {
    return filesProgramsGetList(cx, argc, vp, "js_mosaic_CCFileUtils_getSearchPaths", &FileUtils::getSearchPaths);
}

bool js_mosaic_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp) {
    return filesProgramsGetList(cx, argc, vp, "js_mosaic_CCFileUtils_getSearchResolutionsOrder",
                                &FileUtils::getSearchResolutionsOrder);
}

bool js_mosaic_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_FileUtils_createDictionaryWithContentsOfFile";
    // The receiver is only checked here, not kept.
    if (!filesProgramsReceiver<FileUtils>(cx, args, function)) return false;
    if (argc != 1) return filesProgramsCountError(cx, argc, 1);
    std::string path;
    if (!jsval_to_std_string(cx, args[0], &path))
        return specifics::fail(cx, __LINE__, function, "Error processing arguments");
    // The shared instance reads it, whatever the receiver.
    const ValueMap map = FileUtils::getInstance()->getValueMapFromFile(path);
    args.rval().set(ccvaluemap_to_jsval(cx, map));
    return true;
}

bool js_mosaic_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_CCFileUtils_getDataFromFile";
    FileUtils* files = filesProgramsReceiver<FileUtils>(cx, args, function);
    if (!files) return false;
    if (argc != 1) return filesProgramsCountError(cx, argc, 1);
    std::string path;
    if (!jsval_to_std_string(cx, args[0], &path))
        return specifics::fail(cx, __LINE__, function, "Error processing arguments");
    const Data data = files->getDataFromFile(path);
    JS::RootedObject array(cx);
    // A null Data leaves array null, so an unreadable file and a failed allocation share the error
    // below.
    if (!data.isNull()) array = JS_NewUint8Array(cx, size_t(data.getSize()));
    if (!array) {
        // A failed allocation may have left its own exception; it is removed so that the script
        // sees the message with the path.
        JS_ClearPendingException(cx);
        JS_ReportErrorUTF8(cx, "get file(%s) data fails", path.c_str());
        return false;
    }
    {
        // The array is allocated before this block because its data pointer must not live across a
        // collection. After the copy the script owns its bytes and the Data can go.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::memcpy(JS_GetUint8ArrayData(array, &shared, nogc), data.getBytes(), size_t(data.getSize()));
    }
    args.rval().setObject(*array);
    return true;
}

bool js_mosaic_CCFileUtils_writeDataToFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_CCFileUtils_writeDataToFile";
    FileUtils* files = filesProgramsPrefixedReceiver<FileUtils>(cx, args, function);
    if (!files) return false;
    if (argc != 2) return jsb_binding_count_error(cx, function, argc, 2);
    std::vector<uint8_t> bytes;
    std::string path;
    bool ok = filesProgramsBytes(cx, args[0], &bytes);
    // The path must be a real string: a number is refused here and not converted to text. As ok
    // comes last, the path is converted even if the bytes were refused.
    ok = args[1].isString() && jsval_to_std_string(cx, args[1], &path) && ok;
    if (!ok) return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
    Data data;
    data.copy(bytes.data(), ssize_t(bytes.size()));
    // A failed write is an ordinary result: the script gets false and no exception.
    args.rval().setBoolean(files->writeDataToFile(data, path));
    return true;
}

bool js_mosaic_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_CCGLProgram_setUniformLocationWith4f";
    GLProgram* program = filesProgramsReceiver<GLProgram>(cx, args, function);
    if (!program) return false;
    int32_t location = 0;
    double values[4] = {0, 0, 0, 0};
    // args.get(0) yields undefined when the script passed nothing, where args[0] would read past
    // the arguments.
    bool ok = jsval_to_int32(cx, args.get(0), &location);
    // Only the values given are read: too few or too many set nothing below.
    for (unsigned i = 1; i < argc && i < 5; ++i)
        ok = jsb_arg_number(cx, args[i], &values[i - 1]) && ok;
    if (!ok) return specifics::fail(cx, __LINE__, function, "Error processing arguments");
    const auto f = [&](int i) { return static_cast<GLfloat>(values[i]); };
    // argc counts the location too, so the number of components is argc - 1: (location, 1, 2, 3)
    // has argc 4 and sets a three-component uniform to 1, 2, 3.
    switch (argc) {
    case 2: program->setUniformLocationWith1f(location, f(0)); break;
    case 3: program->setUniformLocationWith2f(location, f(0), f(1)); break;
    case 4: program->setUniformLocationWith3f(location, f(0), f(1), f(2)); break;
    case 5: program->setUniformLocationWith4f(location, f(0), f(1), f(2), f(3)); break;
    default: break;
    }
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_CCGLProgram_getProgram(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLProgram* program = filesProgramsReceiver<GLProgram>(cx, args, "js_mosaic_CCGLProgram_getProgram");
    if (!program) return false;
    if (argc != 0) return filesProgramsCountError(cx, argc, 0);
    // Hands out the GL program name as a plain number. The script gets no ownership with it, so
    // the GLProgram must stay alive while the number is in use.
    args.rval().set(uint32_to_jsval(cx, program->getProgram()));
    return true;
}

bool js_mosaic_CCGLProgram_setUniformLocationWithMatrixfvUnion(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_CCGLProgram_setUniformLocationWithMatrixfvUnion";
    GLProgram* program = filesProgramsReceiver<GLProgram>(cx, args, function);
    if (!program) return false;
    if (argc != 4) return filesProgramsCountError(cx, argc, 4);
    int32_t location = 0;
    std::vector<float> numbers;
    uint32_t count = 0;
    int32_t dimension = 0;
    bool ok = jsval_to_int32(cx, args[0], &location);
    ok = jsval_to_std_vector_float(cx, args[1], &numbers) && ok;
    ok = jsval_to_uint32(cx, args[2], &count) && ok;
    ok = jsval_to_int32(cx, args[3], &dimension) && ok;
    // GL reads count matrices of dimension² numbers: the array must hold them.
    if (ok && dimension >= 2 && dimension <= 4) {
        // Two 3x3 matrices need 2 * 3 * 3 = 18 numbers, so an array of 17 is refused, while extra
        // numbers are allowed and not read. The product is taken in 64 bits: in 32 bits a count of
        // 268435456 with dimension 4 would wrap to 0 and pass the test.
        const uint64_t needed = uint64_t(count) * uint64_t(dimension) * uint64_t(dimension);
        ok = needed <= numbers.size();
    }
    if (!ok) return specifics::fail(cx, __LINE__, function, "Error processing arguments");
    // A dimension outside 2 to 4 skipped the size test above, so it must not reach a GL call: it
    // sets nothing and the script gets undefined.
    switch (dimension) {
    case 2: program->setUniformLocationWithMatrix2fv(location, numbers.data(), count); break;
    case 3: program->setUniformLocationWithMatrix3fv(location, numbers.data(), count); break;
    case 4: program->setUniformLocationWithMatrix4fv(location, numbers.data(), count); break;
    default: break;
    }
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_GLProgramState_setVertexAttribPointer(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_GLProgramState_setVertexAttribPointer";
    GLProgramState* state = filesProgramsPrefixedReceiver<GLProgramState>(cx, args, function);
    if (!state) return false;
    if (argc != 6) return jsb_binding_count_error(cx, function, argc, 6);
    std::string name;
    int32_t size = 0;
    uint32_t type = 0;
    uint16_t normalized = 0;
    int32_t stride = 0;
    uintptr_t offset = 0;
    bool ok = jsval_to_std_string(cx, args[0], &name);
    ok = jsval_to_int32(cx, args[1], &size) && ok;
    ok = jsval_to_uint32(cx, args[2], &type) && ok;
    ok = jsval_to_ushort(cx, args[3], &normalized) && ok;
    ok = jsval_to_int32(cx, args[4], &stride) && ok;
    ok = filesProgramsOffset(cx, args[5], &offset) && ok;
    if (!ok) return specifics::failSuffix(cx, __LINE__, function, " : Error processing arguments");
    // Comparing with 0 keeps any non-zero flag true; a direct cast to the 8-bit GLboolean would
    // turn 256 into 0. The offset travels as a pointer because GL takes it that way for a bound
    // buffer; it is never dereferenced here.
    state->setVertexAttribPointer(name, size, type, GLboolean(normalized != 0), stride,
                                  reinterpret_cast<GLvoid*>(offset));
    args.rval().setUndefined();
    return true;
}

bool js_mosaic_GLProgramState_setUniformVec4(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* function = "js_mosaic_GLProgramState_setUniformVec4";
    GLProgramState* state = filesProgramsPrefixedReceiver<GLProgramState>(cx, args, function);
    if (!state) return false;
    if (argc == 2) {
        Vec4 value;
        std::string name;
        // A number as first argument is taken as a uniform name, its text.
        if ((args[0].isString() || args[0].isNumber()) && jsval_to_std_string(cx, args[0], &name) &&
            jsval_to_vec4(cx, args[1], &value)) {
            state->setUniformVec4(name, value);
            args.rval().setUndefined();
            return true;
        }
        // Reached when the first argument is neither string nor number, or when the name or the
        // vector did not convert. Both arguments are then tried again as a location and a vector.
        int32_t location = 0;
        if (jsval_to_int32(cx, args[0], &location) && jsval_to_vec4(cx, args[1], &value)) {
            state->setUniformVec4(GLint(location), value);
            args.rval().setUndefined();
            return true;
        }
        // An exception already raised by a conversion goes to the script as it is, and is not
        // replaced by the count error below.
        if (JS_IsExceptionPending(cx)) return false;
    }
    return jsb_binding_count_error(cx, function, argc, 2);
}

}  // namespace mosaic
