/*
 * Builds the script object "gl" and registers the GLNode class on "cc". JSB_gl_register_all walks
 * kGlNames in order, finds the native for each GL name through glFindRow, and defines it on "gl"
 * under its script name. GLNode objects come about in three ways: by the constructor, by the
 * static create, or by ctor, which attaches a node to an object that already exists. All three use
 * the same root label and release the node when its script side cannot be set up.
 */
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"

#include <cstring>

#include "engine/foundation/Log.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptNodeClass.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/opengl/GLNode.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_functions.h"
#include "engine/scripting/js-bindings/manual/NativeFailureGuard.h"

namespace mosaic {

namespace {

// Joins a script name to a native by the text of glName, as in "_createBuffer" to "glGenBuffers".
// The compiler does not check that text, so a misspelled glName shows up only as a log line during
// registration.
struct GlNameRow {
    const char* scriptName;
    const char* glName;  // the row of the function tables
    int declaredArity;   // -1: the arguments the function accepts
};

// The order in which scripts meet the members when they enumerate "gl".
const GlNameRow kGlNames[] = {
    {"getSupportedExtensions", "glGetSupportedExtensions", 0},
    {"activeTexture", "glActiveTexture", -1},
    {"_attachShader", "glAttachShader", -1},
    {"_bindAttribLocation", "glBindAttribLocation", -1},
    {"_bindBuffer", "glBindBuffer", -1},
    {"_bindFramebuffer", "glBindFramebuffer", -1},
    {"_bindRenderbuffer", "glBindRenderbuffer", -1},
    {"_bindTexture", "glBindTexture", -1},
    {"blendColor", "glBlendColor", -1},
    {"blendEquation", "glBlendEquation", -1},
    {"blendEquationSeparate", "glBlendEquationSeparate", -1},
    {"blendFunc", "glBlendFunc", -1},
    {"blendFuncSeparate", "glBlendFuncSeparate", -1},
    {"bufferData", "glBufferData", 4},
    {"bufferSubData", "glBufferSubData", 4},
    {"checkFramebufferStatus", "glCheckFramebufferStatus", -1},
    {"clear", "glClear", -1},
    {"clearColor", "glClearColor", -1},
    {"clearDepthf", "glClearDepthf", -1},
    {"clearStencil", "glClearStencil", -1},
    {"colorMask", "glColorMask", -1},
    {"_compileShader", "glCompileShader", -1},
    {"compressedTexImage2D", "glCompressedTexImage2D", -1},
    {"compressedTexSubImage2D", "glCompressedTexSubImage2D", -1},
    {"copyTexImage2D", "glCopyTexImage2D", -1},
    {"copyTexSubImage2D", "glCopyTexSubImage2D", -1},
    {"_createProgram", "glCreateProgram", -1},
    {"_createShader", "glCreateShader", -1},
    {"cullFace", "glCullFace", -1},
    {"_deleteBuffer", "glDeleteBuffers", 2},
    {"_deleteFramebuffer", "glDeleteFramebuffers", 2},
    {"_deleteProgram", "glDeleteProgram", -1},
    {"_deleteRenderbuffer", "glDeleteRenderbuffers", 2},
    {"_deleteShader", "glDeleteShader", -1},
    {"_deleteTexture", "glDeleteTextures", 2},
    {"depthFunc", "glDepthFunc", -1},
    {"depthMask", "glDepthMask", -1},
    {"depthRangef", "glDepthRangef", -1},
    {"detachShader", "glDetachShader", -1},
    {"disable", "glDisable", -1},
    {"disableVertexAttribArray", "glDisableVertexAttribArray", -1},
    {"drawArrays", "glDrawArrays", -1},
    {"drawElements", "glDrawElements", -1},
    {"enable", "glEnable", -1},
    {"enableVertexAttribArray", "glEnableVertexAttribArray", -1},
    {"finish", "glFinish", -1},
    {"flush", "glFlush", -1},
    {"framebufferRenderbuffer", "glFramebufferRenderbuffer", -1},
    {"framebufferTexture2D", "glFramebufferTexture2D", -1},
    {"frontFace", "glFrontFace", -1},
    {"_createBuffer", "glGenBuffers", 2},
    {"_createFramebuffer", "glGenFramebuffers", 2},
    {"_createRenderbuffer", "glGenRenderbuffers", 2},
    {"_createTexture", "glGenTextures", 2},
    {"generateMipmap", "glGenerateMipmap", -1},
    {"_getActiveAttrib", "glGetActiveAttrib", 7},
    {"_getActiveUniform", "glGetActiveUniform", 7},
    {"_getAttachedShaders", "glGetAttachedShaders", 4},
    {"_getAttribLocation", "glGetAttribLocation", -1},
    {"getError", "glGetError", -1},
    {"_getProgramInfoLog", "glGetProgramInfoLog", 4},
    {"_getProgramParameter", "glGetProgramiv", 3},
    {"_getShaderInfoLog", "glGetShaderInfoLog", 4},
    {"_getShaderSource", "glGetShaderSource", 4},
    {"_getShaderParameter", "glGetShaderiv", 3},
    {"getTexParameter", "glGetTexParameterfv", 3},
    {"_getUniformLocation", "glGetUniformLocation", -1},
    {"_getUniform", "glGetUniformfv", 3},
    {"hint", "glHint", -1},
    {"isBuffer", "glIsBuffer", -1},
    {"isEnabled", "glIsEnabled", -1},
    {"isFramebuffer", "glIsFramebuffer", -1},
    {"isProgram", "glIsProgram", -1},
    {"isRenderbuffer", "glIsRenderbuffer", -1},
    {"isShader", "glIsShader", -1},
    {"isTexture", "glIsTexture", -1},
    {"lineWidth", "glLineWidth", -1},
    {"_linkProgram", "glLinkProgram", -1},
    {"pixelStorei", "glPixelStorei", -1},
    {"polygonOffset", "glPolygonOffset", -1},
    {"readPixels", "glReadPixels", -1},
    {"releaseShaderCompiler", "glReleaseShaderCompiler", -1},
    {"renderbufferStorage", "glRenderbufferStorage", -1},
    {"sampleCoverage", "glSampleCoverage", -1},
    {"scissor", "glScissor", -1},
    {"_shaderSource", "glShaderSource", 4},
    {"stencilFunc", "glStencilFunc", -1},
    {"stencilFuncSeparate", "glStencilFuncSeparate", -1},
    {"stencilMask", "glStencilMask", -1},
    {"stencilMaskSeparate", "glStencilMaskSeparate", -1},
    {"stencilOp", "glStencilOp", -1},
    {"stencilOpSeparate", "glStencilOpSeparate", -1},
    {"_texImage2D", "glTexImage2D", -1},
    {"texParameterf", "glTexParameterf", -1},
    {"texParameteri", "glTexParameteri", -1},
    {"_texSubImage2D", "glTexSubImage2D", -1},
    {"uniform1f", "glUniform1f", -1},
    {"uniform1fv", "glUniform1fv", -1},
    {"uniform1i", "glUniform1i", -1},
    {"uniform1iv", "glUniform1iv", -1},
    {"uniform2f", "glUniform2f", -1},
    {"uniform2fv", "glUniform2fv", -1},
    {"uniform2i", "glUniform2i", -1},
    {"uniform2iv", "glUniform2iv", -1},
    {"uniform3f", "glUniform3f", -1},
    {"uniform3fv", "glUniform3fv", -1},
    {"uniform3i", "glUniform3i", -1},
    {"uniform3iv", "glUniform3iv", -1},
    {"uniform4f", "glUniform4f", -1},
    {"uniform4fv", "glUniform4fv", -1},
    {"uniform4i", "glUniform4i", -1},
    {"uniform4iv", "glUniform4iv", -1},
    {"uniformMatrix2fv", "glUniformMatrix2fv", 4},
    {"uniformMatrix3fv", "glUniformMatrix3fv", 4},
    {"uniformMatrix4fv", "glUniformMatrix4fv", 4},
    {"_useProgram", "glUseProgram", -1},
    {"_validateProgram", "glValidateProgram", -1},
    {"vertexAttrib1f", "glVertexAttrib1f", -1},
    {"vertexAttrib1fv", "glVertexAttrib1fv", -1},
    {"vertexAttrib2f", "glVertexAttrib2f", -1},
    {"vertexAttrib2fv", "glVertexAttrib2fv", -1},
    {"vertexAttrib3f", "glVertexAttrib3f", -1},
    {"vertexAttrib3fv", "glVertexAttrib3fv", -1},
    {"vertexAttrib4f", "glVertexAttrib4f", -1},
    {"vertexAttrib4fv", "glVertexAttrib4fv", -1},
    {"vertexAttribPointer", "glVertexAttribPointer", -1},
    {"viewport", "glViewport", -1},
};

// Searches the generated table first, so a name present in both tables resolves to the generated
// function. The match is exact and case-sensitive. The linear search runs once per script name at
// registration, not on each GL call.
const gljs::GlFunctionRow* glFindRow(const char* glName) {
    size_t count = 0;
    const gljs::GlFunctionRow* rows = gljs::glGeneratedFunctions(&count);
    for (size_t i = 0; i < count; ++i)
        if (!std::strcmp(rows[i].glName, glName)) return &rows[i];
    rows = gljs::glManualFunctions(&count);
    for (size_t i = 0; i < count; ++i)
        if (!std::strcmp(rows[i].glName, glName)) return &rows[i];
    return nullptr;
}

constexpr const char* kGLNodeRoot = "mosaic::GLNode";

// Returns null when the native type has no registered class, which callers handle like a failed
// creation. The result is a bare, unrooted pointer, so a caller must root it or store it before
// anything that can trigger a collection.
JSObject* glNodeObject(JSContext* cx, GLNode* node) {
    js_type_class* typeClass = js_get_type_from_native<GLNode>(node);
    return typeClass ? jsb_ref_create_jsobject(cx, node, typeClass, kGLNodeRoot) : nullptr;
}

// Unlike create and ctor, this refuses any arguments, and it raises a script error that states the
// count it received.
bool js_mosaic_GLNode_constructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) {
        JS_ReportErrorUTF8(cx, "wrong number of arguments: %d, was expecting %d", args.length(), 0);
        return false;
    }
    auto* node = new (std::nothrow) GLNode();
    if (!node) return false;
    JS::RootedObject obj(cx, glNodeObject(cx, node));
    if (!obj) {
        // No script object took over the node, so the reference that came with new is given up
        // here; otherwise the node would leak.
        node->release();
        return false;
    }
    args.rval().setObject(*obj);
    // The hook runs last, once the object is wrapped and set as the return value. Its result is
    // the constructor's result, so a failing hook makes the construction fail.
    return jsb_call_ctor_hook(cx, obj, args);
}

// Reports failure differently from the constructor: if the node or its wrapper cannot be made, the
// script receives null and no exception. It ignores its arguments and does not call the ctor hook
// itself.
bool js_mosaic_GLNode_create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    auto* node = new (std::nothrow) GLNode();
    JSObject* obj = node ? glNodeObject(cx, node) : nullptr;
    // Only a node without a wrapper is released; with a null node there is nothing to give back.
    if (node && !obj) node->release();
    args.rval().set(obj ? JS::ObjectValue(*obj) : JS::NullValue());
    return true;
}

// Serves objects that script code has already created, such as instances of a class made with
// cc.GLNode.extend. It makes no new script object but ties a fresh GLNode to "this", so it fails
// when "this" is not an object. The arguments are not counted here and go on to the hook.
bool js_mosaic_GLNode_ctor(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!args.thisv().isObject()) return false;
    JS::RootedObject self(cx, &args.thisv().toObject());
    auto* node = new (std::nothrow) GLNode();
    if (!node) return false;
    // The proxy has to come first, because jsb_ref_init below works on the scriptObject field
    // inside it. Without a proxy nothing links the node to the object, so the node is released.
    js_proxy* proxy = jsb_new_proxy(node, self);
    if (!proxy) {
        node->release();
        return false;
    }
    jsb_ref_init(cx, &proxy->scriptObject, node, kGLNodeRoot);
    args.rval().setUndefined();
    return jsb_call_ctor_hook(cx, self, args);
}

// These go to the class as methods and the next table as statics, so scripts call ctor on an
// instance but create on cc.GLNode itself. JS_FS_END closes each list and must stay last.
const JSFunctionSpec kGLNodeMethods[] = {
    JS_FN("ctor", js_mosaic_GLNode_ctor, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT), JS_FS_END};
const JSFunctionSpec kGLNodeStatics[] = {
    JS_FN("create", js_mosaic_GLNode_create, 0, JSPROP_ENUMERATE | JSPROP_PERMANENT), JS_FS_END};

}  // namespace

// Describes GLNode with Node as its parent type. The script text at the end of the spec copies
// cc.Class.extend to cc.GLNode, so cc.Class and cc.GLNode must both exist by the time it runs.
void js_mosaic_GLNode_register(JSContext* cx, JS::HandleObject cc) {
    const ScriptNodeClassSpec spec = {"GLNode", jsb_type_name<GLNode>(), jsb_type_name<Node>(),
                                      jsb_guarded_constructor<js_mosaic_GLNode_constructor>, kGLNodeMethods,
                                      kGLNodeStatics,
                                      "(function () { cc.GLNode.extend = cc.Class.extend; })()"};
    jsb_register_script_node_class(cx, cc, spec);
}

void JSB_gl_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject gl(cx, JS_NewPlainObject(cx));
    // Without the object nothing is registered, GLNode included.
    if (!gl) return;
    JS::RootedValue glValue(cx, JS::ObjectValue(*gl));
    // "gl" is attached while still empty. The functions defined below appear on it all the same,
    // since the global refers to this very object.
    JS_SetProperty(cx, global, "gl", glValue);
    JS::RootedObject cc(cx);
    // If "cc" can be neither found nor created, only GLNode is left out; the loop still fills
    // "gl".
    if (get_or_create_js_obj(cx, global, "cc", &cc)) js_mosaic_GLNode_register(cx, cc);
    for (const GlNameRow& row : kGlNames) {
        const gljs::GlFunctionRow* fn = glFindRow(row.glName);
        // A name without a native is logged and skipped, so one bad row does not cost scripts the
        // rows after it.
        if (!fn) {
            log("jsb: gl.%s has no native", row.scriptName);
            continue;
        }
        // The declared arity need not equal what the native accepts. "activeTexture" has -1 and
        // takes nargs from its row, while "_createBuffer" declares 2 although its native accepts
        // no arguments. The sign is tested before the cast, as -1 cast to unsigned would be
        // 4294967295.
        const unsigned arity = row.declaredArity < 0 ? fn->nargs : static_cast<unsigned>(row.declaredArity);
        // Read-only and permanent: a script can neither overwrite nor delete these members, so a
        // script-side wrapper needs a name of its own. Enumerable, so that they are listed in
        // table order.
        jsb_define_native(cx, gl, row.scriptName, fn->native, arity,
                          JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT, "gl");
    }
}

}  // namespace mosaic
