// Runs one script-level test in the real script host:
//
//   mosaic_js_runner --root DIR --writable DIR [--global NAME=TEXT]... [--allow-reports] script.js
//
// Each --global makes a global string the script reads (a driver's
// parameters). --allow-reports: errors the host reported from the engine's
// calls into script code (a callback that threw) are printed, not a failure;
// the script's own assertions and exceptions still decide.
// bindingForms(fn) answers the forms a bound toolkit function (a table's or a
// hand-written native's that declared them) converts, as
// [{min: n, params: ["float", "mosaic::Scene*", ...]}, ...] (null for a
// function the toolkit did not make), so a test can build calls from the
// class tables themselves.
// boundPrototypes() answers the prototype of every class the registry holds
// (those no script name reaches among them); boundPrototypeTypes() the same
// as [prototype, "mosaic::Sprite"] pairs, each with its native type's name;
// linkRefusals() how many links of nodes the tree has refused so far (for
// their depth or a loop); refuseCharge(k) has the content account refuse its
// k-th charge from now (0: none) and accountRefusals() answers how many
// charges it has refused so far; failAllocation(k) has the k-th allocation
// from now on the main thread fail (operator new: std::bad_alloc, or null
// where asked without exceptions; an engine block of MemoryRanOut: null; 0:
// none) and allocationFailed() answers whether it has failed since,
// blockFailed() whether that one was an engine block; accountBytes()
// answers what the account holds, narrowAccount(bytes) sets its limit (0:
// the constant's again), chargeFloors() answers the least a making charges
// its object ({node: bytes, object: bytes}), and settle() lets go of everything no one
// holds (the script heap collected and the objects waiting in the
// autorelease pool released, twice: a release may leave script objects to
// collect); sourceDir is the source tree's folder, ending in "/".
// The script calls assert(condition, message) and
// assertEqual(actual, expected, message). The run fails (exit status 1) on
// the first failed assertion, on any uncaught exception, and when the script
// asserted nothing; each failure names the script's file and line.

#include <cxxabi.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_audioengine_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_video_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_experimental_webView_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_navmesh_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_physics3d_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_skeletal_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_studio_auto.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_ui_auto.h"
#include "engine/scripting/js-bindings/manual/3d/jsb_mosaic_3d_manual.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/builder/js_bindings_ccbreader.h"
#include "engine/scripting/js-bindings/manual/chipmunk/js_bindings_chipmunk_manual.h"
#include "engine/scripting/js-bindings/manual/experimental/jsb_mosaic_experimental_video_manual.h"
#include "engine/scripting/js-bindings/manual/extension/jsb_mosaic_extension_manual.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_experimental_webView_manual.h"
#include "engine/scripting/js-bindings/manual/jsb_mosaic_manual.h"
#include "engine/scripting/js-bindings/manual/localstorage/js_bindings_system_functions.h"
#include "engine/scripting/js-bindings/manual/navmesh/jsb_mosaic_navmesh_manual.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"
#include "engine/scripting/js-bindings/manual/physics3d/jsb_mosaic_physics3d_manual.h"
#include "engine/scripting/js-bindings/manual/skeletal/jsb_mosaic_skeletal_manual.h"
#include "engine/scripting/js-bindings/manual/studio/jsb_mosaic_studio_manual.h"
#include "engine/scripting/js-bindings/manual/ui/jsb_mosaic_ui_manual.h"
#include "shell/Classes/js_DrawNode3D_bindings.h"
#include "shell/Classes/js_Effect3D_bindings.h"
#include "support/ScriptEval.h"
#include "support/SurfacelessPbufferContext.h"

#include <js/Equality.h>
#include <js/JSON.h>

// The main thread's allocations (operator new's and the engine's blocks,
// counted as one), failed on request (failAllocation): other threads keep
// theirs.
namespace {
thread_local size_t jsTestAllocationsUntilFailed = 0;
thread_local bool jsTestAllocationFailed = false;

bool jsTestAllocationFails() {
    if (!jsTestAllocationsUntilFailed || --jsTestAllocationsUntilFailed) return false;
    jsTestAllocationFailed = true;
    return true;
}

// Whether the allocation that failed was an engine block's (MemoryRanOut).
thread_local bool jsTestBlockFailed = false;

bool jsTestBlockFails() {
    if (!jsTestAllocationFails()) return false;
    jsTestBlockFailed = true;
    return true;
}

// As the library's operator new does: a failed allocation calls the new
// handler (the engine's counts it and throws) until it gives up.
void* jsTestAllocate(size_t size) {
    for (;;) {
        void* block = jsTestAllocationFails() ? nullptr : std::malloc(size ? size : 1);
        if (block) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
}  // namespace

void* operator new(size_t size) { return jsTestAllocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return jsTestAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}

namespace mosaic {
namespace {

unsigned jsTestAssertions = 0;

std::string jsTestCaller(JSContext* cx) {
    JS::AutoFilename file;
    unsigned line = 0;
    if (!JS::DescribeScriptedCaller(cx, &file, &line)) return "<native>";
    return std::string(file.get() ? file.get() : "<unknown>") + ":" + std::to_string(line);
}

std::string jsTestText(JSContext* cx, JS::HandleValue v) {
    // JSON shows objects and arrays; strings are quoted so "5" and 5 differ.
    JS::RootedValue value(cx, v);
    JS::RootedString json(cx);
    if (!v.isUndefined() && !v.isSymbol()) {
        std::string out;
        auto append = [](const char16_t* buf, uint32_t len, void* data) {
            auto* s = static_cast<std::string*>(data);
            for (uint32_t i = 0; i < len; ++i) s->push_back(buf[i] < 0x80 ? char(buf[i]) : '?');
            return true;
        };
        if (JS_Stringify(cx, &value, nullptr, JS::NullHandleValue, append, &out) && !out.empty()) return out;
        JS_ClearPendingException(cx);
    }
    return testing::scriptValueText(cx, v);
}

bool jsTestFail(JSContext* cx, const std::string& what) {
    const std::string message = jsTestCaller(cx) + ": " + what;
    JS_ReportErrorUTF8(cx, "%s", message.c_str());
    return false;
}

bool jsTestMessage(JSContext* cx, const JS::CallArgs& args, unsigned index, std::string* out) {
    if (args.length() <= index || args[index].isUndefined()) return true;
    *out = " (" + jsTestText(cx, args[index]) + ")";
    if (!args[index].isString()) return true;
    JS::RootedString s(cx, args[index].toString());
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    if (chars) *out = std::string(" (") + chars.get() + ")";
    return true;
}

bool jsTestAssert(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1) return jsTestFail(cx, "assert needs a condition");
    ++jsTestAssertions;
    args.rval().setUndefined();
    if (JS::ToBoolean(args[0])) return true;
    std::string message;
    jsTestMessage(cx, args, 1, &message);
    return jsTestFail(cx, "assertion failed" + message);
}

// Same value (Object.is) for primitives; for objects the JSON texts must match.
bool jsTestAssertEqual(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 2) return jsTestFail(cx, "assertEqual needs an actual and an expected value");
    ++jsTestAssertions;
    args.rval().setUndefined();
    bool same = false;
    if (!JS::SameValue(cx, args[0], args[1], &same)) return false;
    if (!same && args[0].isObject() && args[1].isObject())
        same = jsTestText(cx, args[0]) == jsTestText(cx, args[1]);
    if (same) return true;
    std::string message;
    jsTestMessage(cx, args, 2, &message);
    return jsTestFail(cx, "expected " + jsTestText(cx, args[1]) + ", got " + jsTestText(cx, args[0]) + message);
}

// requireGL(): a current headless GL context for the rest of the run, for
// scripts whose objects make GL buffers and programs; the run fails without.
testing::SurfacelessPbufferContext* jsTestGL = nullptr;

bool jsTestRequireGL(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    if (jsTestGL) return true;
    auto* gl = new testing::SurfacelessPbufferContext();
    std::string error;
    if (!gl->make(64, 64, &error)) {
        delete gl;
        return jsTestFail(cx, "requireGL: no headless GL context: " + error);
    }
    jsTestGL = gl;
    return true;
}

std::vector<std::pair<std::string, std::string>> jsTestGlobals;

std::string jsTestDemangled(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

std::string jsTestTypeName(const std::type_info& type) {
    return jsTestDemangled(type.name());
}

bool jsTestBindingForms(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setNull();
    const JsbNativeRecord* record = args.get(0).isObject() ? jsb_binding_record_of(&args[0].toObject()) : nullptr;
    if (!record) return true;
    std::vector<JsbFormShape> forms;
    record->describeForms(forms);
    JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
    if (!list) return false;
    for (size_t i = 0; i < forms.size(); ++i) {
        JS::RootedObject form(cx, JS_NewPlainObject(cx));
        JS::RootedObject params(cx, JS::NewArrayObject(cx, 0));
        if (!form || !params) return false;
        for (size_t k = 0; k < forms[i].params.size(); ++k) {
            JS::RootedValue name(cx, JS::StringValue(JS_NewStringCopyZ(cx, jsTestTypeName(*forms[i].params[k]).c_str())));
            if (!JS_SetElement(cx, params, uint32_t(k), name)) return false;
        }
        JS::RootedValue min(cx, JS::Int32Value(int32_t(forms[i].minArgs)));
        JS::RootedValue paramsValue(cx, JS::ObjectValue(*params));
        if (!JS_SetProperty(cx, form, "min", min) || !JS_SetProperty(cx, form, "params", paramsValue)) return false;
        JS::RootedValue formValue(cx, JS::ObjectValue(*form));
        if (!JS_SetElement(cx, list, uint32_t(i), formValue)) return false;
    }
    args.rval().setObject(*list);
    return true;
}

// Every prototype the class registry holds, named by a script or not, each
// as `entry(proto, native type's name)` makes it for the list.
template <class Entry>
bool jsTestRegistryList(JSContext* cx, JS::CallArgs& args, Entry entry) {
    JS::RootedObject list(cx, JS::NewArrayObject(cx, 0));
    if (!list) return false;
    uint32_t n = 0;
    for (const auto& registered : jsb_type_map()) {
        if (!registered.second || !registered.second->proto) continue;
        JS::RootedObject proto(cx, registered.second->proto);
        JS::RootedValue value(cx);
        if (!entry(proto, registered.first, &value) || !JS_SetElement(cx, list, n++, value))
            return false;
    }
    args.rval().setObject(*list);
    return true;
}

bool jsTestBoundPrototypes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return jsTestRegistryList(
        cx, args, [](JS::HandleObject proto, const std::string&, JS::MutableHandleValue out) {
            out.setObject(*proto);
            return true;
        });
}

bool jsTestBoundPrototypeTypes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return jsTestRegistryList(
        cx, args,
        [cx](JS::HandleObject proto, const std::string& mangled, JS::MutableHandleValue out) {
            JS::RootedObject pair(cx, JS::NewArrayObject(cx, 2));
            JSString* text = JS_NewStringCopyZ(cx, jsTestDemangled(mangled.c_str()).c_str());
            if (!pair || !text) return false;
            JS::RootedValue protoValue(cx, JS::ObjectValue(*proto));
            JS::RootedValue type(cx, JS::StringValue(text));
            if (!JS_SetElement(cx, pair, 0, protoValue) || !JS_SetElement(cx, pair, 1, type))
                return false;
            out.setObject(*pair);
            return true;
        });
}

bool jsTestLinkRefusals(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(double(Node::nodeDepthRefusals()));
    return true;
}

bool jsTestRefuseCharge(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || !args[0].isNumber() || args[0].toNumber() < 0)
        return jsTestFail(cx, "refuseCharge takes a count of charges");
    ContentAccount::process().refuseChargeForTesting(size_t(args[0].toNumber()));
    args.rval().setUndefined();
    return true;
}

bool jsTestFailAllocation(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || !args[0].isNumber() || args[0].toNumber() < 0)
        return jsTestFail(cx, "failAllocation takes a count of allocations");
    // Disarming keeps the answer of the step it ends.
    jsTestAllocationsUntilFailed = size_t(args[0].toNumber());
    if (jsTestAllocationsUntilFailed) jsTestAllocationFailed = jsTestBlockFailed = false;
    args.rval().setUndefined();
    return true;
}

bool jsTestAllocationFailedSince(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(jsTestAllocationFailed);
    return true;
}

bool jsTestBlockFailedSince(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setBoolean(jsTestBlockFailed);
    return true;
}

bool jsTestAccountRefusals(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(double(ContentAccount::process().refusals()));
    return true;
}

bool jsTestAccountBytes(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgsFromVp(argc, vp).rval().setNumber(double(ContentAccount::process().bytes()));
    return true;
}

// Whether a value is a script object bound to a native (a binding's).
bool jsTestBoundToNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    js_proxy* proxy = args.get(0).isObject() ? jsb_get_js_proxy(&args[0].toObject()) : nullptr;
    args.rval().setBoolean(proxy && proxy->native);
    return true;
}

bool jsTestNarrowAccount(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() < 1 || !args[0].isNumber() || args[0].toNumber() < 0)
        return jsTestFail(cx, "narrowAccount takes a limit in bytes");
    const size_t limit = size_t(args[0].toNumber());
    ContentAccount::process().setLimitForTesting(limit ? limit : ContentLimits::kMaxProcessBytes);
    args.rval().setUndefined();
    return true;
}

bool jsTestChargeFloors(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::RootedObject floors(cx, JS_NewPlainObject(cx));
    if (!floors) return false;
    JS::RootedValue node(cx, JS::NumberValue(double(ContentCosts::kScriptNodeBytes)));
    JS::RootedValue object(cx, JS::NumberValue(double(ContentCosts::kScriptObjectBytes)));
    if (!JS_DefineProperty(cx, floors, "node", node, JSPROP_ENUMERATE) ||
        !JS_DefineProperty(cx, floors, "object", object, JSPROP_ENUMERATE))
        return false;
    JS::CallArgsFromVp(argc, vp).rval().setObject(*floors);
    return true;
}

bool jsTestSettle(JSContext* cx, unsigned argc, JS::Value* vp) {
    for (int round = 0; round < 2; ++round) {
        JS_GC(cx);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

void jsTestRegister(JSContext* cx, JS::HandleObject global) {
    for (const auto& g : jsTestGlobals) {
        JS::RootedValue text(cx, JS::StringValue(JS_NewStringCopyZ(cx, g.second.c_str())));
        JS_DefineProperty(cx, global, g.first.c_str(), text, JSPROP_READONLY | JSPROP_PERMANENT);
    }
    // The runner's own functions, each read-only on the global.
    constexpr unsigned kFixed = JSPROP_READONLY | JSPROP_PERMANENT;
    static const JSFunctionSpec functions[] = {
        JS_FN("assert", jsTestAssert, 2, kFixed),
        JS_FN("assertEqual", jsTestAssertEqual, 3, kFixed),
        JS_FN("requireGL", jsTestRequireGL, 0, kFixed),
        JS_FN("bindingForms", jsTestBindingForms, 1, kFixed),
        JS_FN("boundPrototypes", jsTestBoundPrototypes, 0, kFixed),
        JS_FN("boundPrototypeTypes", jsTestBoundPrototypeTypes, 0, kFixed),
        JS_FN("linkRefusals", jsTestLinkRefusals, 0, kFixed),
        JS_FN("refuseCharge", jsTestRefuseCharge, 1, kFixed),
        JS_FN("accountRefusals", jsTestAccountRefusals, 0, kFixed),
        JS_FN("failAllocation", jsTestFailAllocation, 1, kFixed),
        JS_FN("allocationFailed", jsTestAllocationFailedSince, 0, kFixed),
        JS_FN("blockFailed", jsTestBlockFailedSince, 0, kFixed),
        JS_FN("accountBytes", jsTestAccountBytes, 0, kFixed),
        JS_FN("boundToNative", jsTestBoundToNative, 1, kFixed),
        JS_FN("narrowAccount", jsTestNarrowAccount, 1, kFixed),
        JS_FN("chargeFloors", jsTestChargeFloors, 0, kFixed),
        JS_FN("settle", jsTestSettle, 0, kFixed),
        JS_FS_END,
    };
    JS_DefineFunctions(cx, global, functions);
    JS::RootedValue sourceDir(cx, JS::StringValue(JS_NewStringCopyZ(cx, MOSAIC_SOURCE_DIR "/")));
    JS_DefineProperty(cx, global, "sourceDir", sourceDir, JSPROP_READONLY | JSPROP_PERMANENT);
}

std::string jsTestWithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

int jsTestRun(int argc, char** argv) {
    std::string root, writable, script;
    bool allowReports = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--root") && i + 1 < argc)
            root = argv[++i];
        else if (!std::strcmp(argv[i], "--writable") && i + 1 < argc)
            writable = argv[++i];
        else if (!std::strcmp(argv[i], "--allow-reports"))
            allowReports = true;
        else if (!std::strcmp(argv[i], "--global") && i + 1 < argc && std::strchr(argv[i + 1], '=')) {
            const std::string def = argv[++i];
            jsTestGlobals.emplace_back(def.substr(0, def.find('=')), def.substr(def.find('=') + 1));
        }
        else if (argv[i][0] != '-' && script.empty())
            script = argv[i];
        else {
            std::fprintf(stderr, "mosaic_js_runner: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (root.empty() || writable.empty() || script.empty()) {
        std::fprintf(stderr, "usage: mosaic_js_runner --root DIR --writable DIR [--global NAME=TEXT]... [--allow-reports] script.js\n");
        return 2;
    }
    root = jsTestWithSlash(root);
    writable = jsTestWithSlash(writable);
    mkdir(writable.c_str(), 0755);

    MemoryRanOut::failBlocksForTesting(jsTestBlockFails);
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(root);
    // The game's real start-up scripts come after the test's own root, so a
    // test root may still bring its own "script/jsb_prepare.js".
    std::vector<std::string> searchPaths{root};
#ifdef MOSAIC_STARTUP_SCRIPTS_DIR
    searchPaths.push_back(jsTestWithSlash(MOSAIC_STARTUP_SCRIPTS_DIR));
#endif
    files->setSearchPaths(searchPaths);
    files->setWritablePath(writable);

    ScriptingCore* core = ScriptingCore::getInstance();
    // As in the game: destroyed engine objects let go of their script objects.
    ScriptEngineManager::getInstance()->setScriptEngine(core);
    // The shell's order: the bound core classes, then their hand-written
    // companions.
    core->addRegisterCallback(js_mosaic_register_all);
    core->addRegisterCallback(register_mosaic_js_core);
    core->addRegisterCallback(jsb_register_system);
    core->addRegisterCallback(js_mosaic_extension_register_all);
    core->addRegisterCallback(js_mosaic_extension_register_manual);
    core->addRegisterCallback(JSB_cp_register_all);
    core->addRegisterCallback(JSB_gl_register_all);
    core->addRegisterCallback(js_mosaic_builder_register_all);
    core->addRegisterCallback(js_mosaic_builder_register_manual);
    core->addRegisterCallback(js_mosaic_ui_register_all);
    core->addRegisterCallback(js_mosaic_ui_register_manual);
    core->addRegisterCallback(js_mosaic_studio_register_all);
    core->addRegisterCallback(js_mosaic_studio_register_manual);
    core->addRegisterCallback(js_mosaic_skeletal_register_all);
    core->addRegisterCallback(js_mosaic_skeletal_register_manual);
    core->addRegisterCallback(js_mosaic_3d_register_all);
    core->addRegisterCallback(js_mosaic_3d_register_manual);
    core->addRegisterCallback(js_mosaic_3d_extension_register_all);
    core->addRegisterCallback(js_mosaic_physics3d_register_all);
    core->addRegisterCallback(js_mosaic_physics3d_register_manual);
    core->addRegisterCallback(js_mosaic_navmesh_register_all);
    core->addRegisterCallback(js_mosaic_navmesh_register_manual);
    core->addRegisterCallback(js_register_DrawNode3D);
    core->addRegisterCallback(js_register_Effect3D);
    core->addRegisterCallback(js_mosaic_experimental_webView_register_all);
    core->addRegisterCallback(js_mosaic_experimental_webView_register_manual);
    core->addRegisterCallback(js_mosaic_experimental_video_register_all);
    core->addRegisterCallback(js_mosaic_experimental_video_register_manual);
    core->addRegisterCallback(js_mosaic_audioengine_register_all);
    core->addRegisterCallback(jsTestRegister);
    core->start();
    if (!core->isRunning()) {
        std::fprintf(stderr, "%s: the script host did not start\n", script.c_str());
        return 1;
    }
    // As the shell does once the host runs: the boot script, then the game.
    if (files->isFileExist("script/jsb_boot.js") && !core->runScript("script/jsb_boot.js")) {
        std::fprintf(stderr, "%s: script/jsb_boot.js failed: %s", script.c_str(), core->getLastError().c_str());
        core->cleanup();
        return 1;
    }
    const bool ran = core->runScript(script);
    const std::string error = core->getLastError();
    core->cleanup();
    if (jsTestGL) {
        jsTestGL->end(true);
        delete jsTestGL;
        jsTestGL = nullptr;
    }
    if (!ran || (!allowReports && !error.empty())) {
        std::fprintf(stderr, "%s", error.empty() ? (script + ": the script did not run\n").c_str() : error.c_str());
        return 1;
    }
    if (jsTestAssertions == 0) {
        std::fprintf(stderr, "%s: the script asserted nothing\n", script.c_str());
        return 1;
    }
    std::printf("%s: %u assertions passed\n", script.c_str(), jsTestAssertions);
    return 0;
}

}  // namespace
}  // namespace mosaic

int main(int argc, char** argv) { return mosaic::jsTestRun(argc, argv); }
