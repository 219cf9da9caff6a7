#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "engine/scripting/js-bindings/manual/ScriptConstants.h"

#include <unistd.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <zlib.h>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <js/MemoryCallbacks.h>
#include <js/SavedFrameAPI.h>
#include <js/Stack.h>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/ProcessStart.h"
#include "engine/scripting/js-bindings/manual/ScriptCollectorReserve.h"
#include "engine/scripting/js-bindings/manual/ScriptJobQueue.h"
#include "engine/scripting/js-bindings/manual/SpiderMonkeyPch.h"
#include "engine/scripting/js-bindings/manual/js_proxy.h"
#include "engine/storage/LocalStorage.h"

namespace mosaic {

// The callback tables, touch delegates and script components (ScriptingCoreEvents.cpp).
void scriptingCoreEventsAttach(JSContext* cx);
void scriptingCoreEventsBeforeContextDestroy(JSContext* cx);

namespace {

// Runtime limits: heap and nursery of the context, then no collected-heap cap.
constexpr uint32_t kScriptingCoreMaxHeapBytes = 8u * 1024 * 1024;
// How far past a collection's trigger the heap may grow, in percent, which
// also keeps the trigger this far below the heap's limit (SpiderMonkey's
// 110 and 140 are for incremental collection, which this host does not
// run): past the trigger every new arena starts a full collection, so a
// heap grown to its limit would spend its last tenth in thousands of them
// (16 MiB took 324 collections and 6 s; 480 MiB, minutes). At 100 the heap
// is collected at its limit, once, and then the script is told.
constexpr uint32_t kScriptingCoreHeapOverTriggerPercent = 100;
// Seconds between the full collections an allocation refused at the heap's
// limit may start (SpiderMonkey's 60 keep a browser's failing page from
// collecting in a loop): a script told "out of memory" that lets go of
// what it held allocates again at once, which a refusal without a
// collection would deny it for a minute.
constexpr uint32_t kScriptingCoreLastDitchCollectionSeconds = 0;
constexpr size_t kScriptingCoreLogLimit = 16384;

// Our container around a stencil: SpiderMonkey does not check the integrity
// of the bytes it decodes, so a damaged file must never reach the decoder.
constexpr char kScriptingCoreJscMagic[4] = {'M', 'J', 'S', 'C'};
constexpr uint32_t kScriptingCoreJscVersion = 1;
constexpr size_t kScriptingCoreJscHeader = 4 + 4 + 8 + 4;

// The native stack the script engine may use below where its context is
// made: the deepest tree's walks with a script's own recursion below them,
// within the stack's limit (a test program's may be the default 8 MiB),
// leaving a margin for the frames above and a recursion's last frames.
size_t scriptingCoreStackQuota() {
    constexpr size_t kMargin = size_t(1) << 20;
    size_t quota = ContentLimits::kMainStackInUseBytes;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        quota = std::min<size_t>(quota, limit.rlim_cur > 2 * kMargin ? limit.rlim_cur - 2 * kMargin
                                                                     : limit.rlim_cur / 2);
    // A limit raised but not grantable (a mapping below the stack, a tool
    // mapping the stack its own way) holds less than it says.
    const uint64_t holds = mainStackHoldsBelowHere();
    if (holds != UINT64_MAX)
        quota = std::min<size_t>(quota, holds > 2 * kMargin ? holds - 2 * kMargin : holds / 2);
    return quota;
}

// The live host. The script engine manager owns the host it was given and
// deletes it when the engine is replaced or the manager goes; the next use
// then makes a fresh host instead of reaching the deleted one.
ScriptingCore* scriptingCoreInstance = nullptr;

// The heap fitted to the process's room, outside a collection (where the
// script engine may be called). Where what is left of the process would not
// hold the heap's growth to its limit and a collection (what failed may have
// been one large block outside the heap, a body's text or a buffer; or what
// a script keeps outside the heap, which its limit does not count, filled
// the room), the limit comes down to the heap's share of the room that is
// left, as it had of the room at start (its objects' malloc'd parts and the
// collector's reserve beside it), and the script goes on, told "out of
// memory" once its heap meets that limit. Only where the room does not even
// hold that reserve (or the reserve, given to a collection, cannot be held
// again) would the collector's next chunk end the process: the script's run
// ends instead.
//
// It runs at every major collection's end, at the interrupt after a minor
// collection that ended with the room short of what the last fitting left,
// and where the script was told "out of memory".
std::atomic<bool> scriptingCoreRefitHeap{false};
// The room below which a minor collection's end asks for the heap to be
// fitted again: what the last fitting found the heap's growth to its limit
// and the collector's reserve to take (at most that as the heap grows).
std::atomic<size_t> scriptingCoreRoomToRefitBelow{SIZE_MAX};

void scriptingCoreFitHeapToRoom(JSContext* cx) {
    scriptingCoreRefitHeap = false;
    const size_t reserve = ContentLimits::kScriptCollectorReserveBytes;
    // A reserve given to a collection is held again where the room allows.
    const bool held = ScriptCollectorReserve::hold();
    const size_t heap = JS_GetGCParameter(cx, JSGC_BYTES);
    const size_t limit = JS_GetGCParameter(cx, JSGC_MAX_BYTES);
    const size_t needed = (limit > heap ? limit - heap : 0) + reserve;
    try {
        ProcessRoom room = ProcessRoom::read();
        room.addressSpace = std::min(room.addressSpace, ScriptCollectorReserve::mappableRoom());
        if (held && room.least() >= needed) {
            scriptingCoreRoomToRefitBelow = needed;
            return;
        }
        if (held && room.least() >= reserve && !JS::RuntimeHeapIsBusy()) {
            static bool saidLowered = false;
            const size_t lowered = std::min(limit, heap + ContentAccount::scriptHeapLimitFor(room));
            JS_SetGCParameter(cx, JSGC_MAX_BYTES,
                              static_cast<uint32_t>(std::min<size_t>(lowered, 0xFFFFFFFFu)));
            scriptingCoreRoomToRefitBelow = (lowered > heap ? lowered - heap : 0) + reserve;
            if (!saidLowered) {
                saidLowered = true;
                mosaic::log(
                    "ScriptingCore: the process has %s, less than the heap's growth to its "
                    "limit and the %s its collector may take: the heap's limit comes down "
                    "to %s, its share of that room, and the script goes on",
                    room.describe().c_str(), describeBytes(reserve).c_str(),
                    describeBytes(lowered).c_str());
            }
            return;
        }
        if (held && room.least() >= reserve) return;
        if (scriptingCoreInstance && scriptingCoreInstance->getGlobalContext() == cx)
            scriptingCoreInstance->endRunForMemory(
                "ScriptingCore: the script ran out of memory and the process has " +
                room.describe() + ", less than the " + describeBytes(reserve) +
                " its heap's collector may still take: the script's run ends");
    } catch (const std::bad_alloc&) {
        if (scriptingCoreInstance && scriptingCoreInstance->getGlobalContext() == cx)
            scriptingCoreInstance->endRunForMemory(
                "ScriptingCore: the script ran out of memory and the process has no more: the "
                "script's run ends");
    }
}

// The script was told "out of memory" (an error it may catch) at the heap's
// limit, or where the process had no more: said once, and the heap fitted
// to what is left.
void scriptingCoreHeapRanOut(JSContext* cx, void*) {
    static bool said = false;
    if (!said) {
        said = true;
        try {
            mosaic::log("ScriptingCore: the script heap ran out of memory at %s of its limit of %s "
                        "(the process has %s); the script is told \"out of memory\"",
                        describeBytes(JS_GetGCParameter(cx, JSGC_BYTES)).c_str(),
                        describeBytes(JS_GetGCParameter(cx, JSGC_MAX_BYTES)).c_str(),
                        ProcessRoom::read().describe().c_str());
        } catch (const std::bad_alloc&) {
        }
    }
    scriptingCoreFitHeapToRoom(cx);
}

// A collection starting with less room beside the reserve than it may take
// is given the reserve; the heap is fitted again once it is over.
void scriptingCoreCollectionStarts() {
    if (ScriptCollectorReserve::lendToCollection()) scriptingCoreRefitHeap = true;
}

void scriptingCoreNurseryCollected(JSContext* cx, JS::GCNurseryProgress progress, JS::GCReason) {
    if (progress == JS::GCNurseryProgress::GC_NURSERY_COLLECTION_START) {
        scriptingCoreCollectionStarts();
        return;
    }
    // Still inside the collection: the fitting waits for the interrupt.
    if (!scriptingCoreRefitHeap &&
        ScriptCollectorReserve::mappableRoom() < scriptingCoreRoomToRefitBelow)
        scriptingCoreRefitHeap = true;
    if (scriptingCoreRefitHeap) JS_RequestInterruptCallback(cx);
}

void scriptingCoreCollected(JSContext* cx, JSGCStatus status, JS::GCReason, void*) {
    if (status == JSGC_BEGIN)
        scriptingCoreCollectionStarts();
    else if (JS::RuntimeHeapIsBusy()) {
        scriptingCoreRefitHeap = true;
        JS_RequestInterruptCallback(cx);
    } else
        scriptingCoreFitHeapToRoom(cx);
}

// Fits the heap where a collection asked for it; stops the script where its
// run ended for memory (an uncatchable stop); else the script goes on.
bool scriptingCoreInterrupted(JSContext* cx) {
    if (scriptingCoreRefitHeap) scriptingCoreFitHeapToRoom(cx);
    return !(scriptingCoreInstance && scriptingCoreInstance->getGlobalContext() == cx &&
             scriptingCoreInstance->runEndedForMemory());
}

bool scriptingCoreEngineInitialised = false;
// Whether the script runtime compiles (its JIT reserved its code's address
// space at JS_Init), fixed once for the process.
bool scriptingCoreJitEnabled = true;

// The self-hosted code as the first context of the process parsed it,
// encoded: every later context (a host reset, a restarted game) decodes it
// instead of parsing it again. SpiderMonkey reads it until JS_ShutDown, at
// exit, so it is never freed.
std::mutex scriptingCoreSelfHostedLock;
std::vector<uint8_t>* scriptingCoreSelfHosted = nullptr;

bool scriptingCoreKeepSelfHosted(JSContext*, JS::SelfHostedCache encoded) {
    // Without room to keep it, the next context parses the code again.
    auto* kept = new (std::nothrow) std::vector<uint8_t>();
    if (!kept) return true;
    try {
        kept->assign(encoded.begin(), encoded.end());
    } catch (const std::bad_alloc&) {
        delete kept;
        return true;
    }
    scriptingCoreSelfHosted = kept;
    return true;
}

const JSClass scriptingCoreGlobalClass = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};

bool scriptingCoreBuildId(JS::BuildIdCharVector* id) {
    std::string tag = std::string("mosaic-") + mosaicVersion() + "+mozjs-102";
    return id->append(tag.data(), tag.size());
}

void scriptingCorePut32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void scriptingCorePut64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
uint64_t scriptingCoreGet(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

constexpr const char* kScriptingCoreUpdateFolder = "update/";

// The scheduler key of the per-frame check of repeated errors.
const std::string kScriptingCoreRepeatsKey = "ScriptingCore.errorRepeats";

// Lower-case hexadecimal MD5 of a file; empty when it cannot be read.
std::string scriptingCoreFileMd5(const std::string& path) {
    // Through the files' door: a regular file only, never a FIFO's wait.
    const int fd = FileUtils::openRegularFile(path, nullptr);
    FILE* in = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (!in) {
        if (fd >= 0) close(fd);
        return "";
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    unsigned char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) EVP_DigestUpdate(ctx, buffer, n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, digest, &length);
    EVP_MD_CTX_free(ctx);
    if (failed) return "";
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

bool scriptingCoreStartsWith(const std::string& s, const std::string& prefix) {
    return !prefix.empty() && s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The thread that runs the scripts; only there may the context be asked
// where the running script stands.
std::atomic<std::thread::id> scriptingCoreThread{};

// The engine's own start-up scripts: a missing file asked for through their
// wrappers (new cc.Sprite(name)) is the game's call, one frame further out.
constexpr const char* kScriptingCoreEngineScripts[] = {"script/jsb_prepare.js", "script/jsb_boot.js"};
// Frames looked through for the game's own.
constexpr uint32_t kScriptingCoreCallerFrames = 32;

// A script's file as the game names it: below the search path that holds it.
std::string scriptingCoreGameName(const std::string& file) {
    size_t cut = 0;
    if (FileUtils* fu = FileUtils::getInstance())
        for (const std::string& root : fu->getSearchPaths())
            if (root.size() > cut && scriptingCoreStartsWith(file, root)) cut = root.size();
    return file.substr(cut);
}

bool scriptingCoreIsEngineScript(const std::string& name) {
    for (const char* engine : kScriptingCoreEngineScripts)
        if (name == engine) return true;
    return false;
}

// Where the running script stands ("main.js:12"), for the missing-file line
// of FileUtils: the innermost frame outside the engine's start-up scripts,
// else the innermost one; empty when no script runs on this thread.
std::string scriptingCoreCallerLocation() {
    ScriptingCore* core = scriptingCoreInstance;
    if (!core || std::this_thread::get_id() != scriptingCoreThread.load()) return std::string();
    JSContext* cx = core->getGlobalContext();
    // An exception on its way out is left alone.
    if (!cx || JS_IsExceptionPending(cx) || !JS::DescribeScriptedCaller(cx)) return std::string();
    JS::RootedObject frame(cx);
    if (!JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(kScriptingCoreCallerFrames)))) {
        JS_ClearPendingException(cx);
        return std::string();
    }
    std::string innermost;
    while (frame) {
        JS::RootedString source(cx);
        uint32_t line = 0;
        JS::GetSavedFrameSource(cx, nullptr, frame, &source, JS::SavedFrameSelfHosted::Exclude);
        JS::GetSavedFrameLine(cx, nullptr, frame, &line, JS::SavedFrameSelfHosted::Exclude);
        JS::UniqueChars chars = source ? JS_EncodeStringToUTF8(cx, source) : nullptr;
        if (chars) {
            const std::string name = scriptingCoreGameName(chars.get());
            const std::string where = name + ":" + std::to_string(line);
            if (!scriptingCoreIsEngineScript(name)) return where;
            if (innermost.empty()) innermost = where;
        }
        JS::RootedObject parent(cx);
        JS::GetSavedFrameParent(cx, nullptr, frame, &parent, JS::SavedFrameSelfHosted::Exclude);
        frame = parent;
    }
    return innermost;
}

}  // namespace

ScriptingCore* ScriptingCore::getInstance() {
    if (!scriptingCoreInstance) scriptingCoreInstance = new ScriptingCore();
    return scriptingCoreInstance;
}

ScriptingCore::ScriptingCore() { initRegister(); }

ScriptingCore::~ScriptingCore() {
    cleanup();
    if (scriptingCoreInstance == this) scriptingCoreInstance = nullptr;
    // SpiderMonkey stays initialised: it cannot be initialised again in this
    // process once shut down, and a later host needs it. It is shut down at
    // exit.
}

void ScriptingCore::initRegister() { _registerCallbacks.push_back(registerDefaultClasses); }

void ScriptingCore::addRegisterCallback(sc_register_sth callback) { _registerCallbacks.push_back(callback); }

void ScriptingCore::addCleanupHook(std::function<void()> hook) { _cleanupHooks.push_back(std::move(hook)); }

void ScriptingCore::setObjectValidHook(std::function<bool(JSContext*, JS::HandleObject)> hook) {
    _objectValidHook = std::move(hook);
}

bool ScriptingCore::isObjectValid(JSContext* cx, JS::HandleObject obj) const {
    if (_objectValidHook) return _objectValidHook(cx, obj);
    return jsb_is_object_valid(obj);
}

JS::HandleObject ScriptingCore::getGlobalObject() const {
    if (!_global) return nullptr;
    return *_global;
}

void ScriptingCore::start() { createGlobalContext(); }

void ScriptingCore::prepareEngine(const std::function<void()>& contextMade) {
    if (_cx || _preparedCx) {
        if (contextMade) contextMade();
        return;
    }
    JSContext* cx = makeScriptContext();
    // Even without a context, the work handed over goes on.
    if (contextMade) contextMade();
    _preparedCx = cx && loadSelfHostedCode(cx) ? cx : nullptr;
}

JSContext* ScriptingCore::newScriptContext() {
    JSContext* cx = makeScriptContext();
    return cx && loadSelfHostedCode(cx) ? cx : nullptr;
}

JSContext* ScriptingCore::makeScriptContext() {
    if (!scriptingCoreEngineInitialised) {
        // The makings tell memory running out from arguments they made
        // nothing of.
        mosaic::MemoryRanOut::install();
        // The JIT's reservation (address space, not data: none of it is
        // written until code is) fails, and the runtime crashes, in a process
        // without the room for it, and leaves a small one no room for the
        // rest: such a process runs its scripts interpreted.
        const size_t room = mosaic::ProcessRoom::read().addressSpace;
        if (room < mosaic::ContentLimits::kScriptJitReservationBytes +
                       mosaic::ContentLimits::kLeastRoomBesideScriptJit) {
            JS::DisableJitBackend();
            scriptingCoreJitEnabled = false;
            mosaic::log("ScriptingCore: scripts run interpreted: the process has %s more by its "
                        "address-space limit, too little for the JIT's %s of code",
                        mosaic::describeBytes(room).c_str(),
                        mosaic::describeBytes(mosaic::ContentLimits::kScriptJitReservationBytes)
                            .c_str());
        }
        if (!JS_Init()) {
            mosaic::log("ScriptingCore: cannot make the script runtime: the process has %s",
                        mosaic::ProcessRoom::read().describe().c_str());
            return nullptr;
        }
        scriptingCoreEngineInitialised = true;
        // SpiderMonkey's own static locks crash at process exit unless it was
        // shut down first, with the live host (if any) cleaned up before.
        std::atexit([] {
            if (scriptingCoreInstance) scriptingCoreInstance->cleanup();
            JS_ShutDown();
            scriptingCoreEngineInitialised = false;
        });
        // Without a build id the stencil encoder and decoder crash.
        JS::SetProcessBuildIdOp(scriptingCoreBuildId);
    }
    JSContext* cx = JS_NewContext(kScriptingCoreMaxHeapBytes);
    if (!cx) {
        mosaic::log("ScriptingCore: cannot create the script context: the process has %s",
                    mosaic::ProcessRoom::read().describe().c_str());
        return nullptr;
    }
    JS_SetGCParameter(cx, JSGC_MAX_NURSERY_BYTES,
                      static_cast<uint32_t>(ContentLimits::kScriptNurseryBytes));
    JS_SetGCParameter(cx, JSGC_SMALL_HEAP_INCREMENTAL_LIMIT, kScriptingCoreHeapOverTriggerPercent);
    JS_SetGCParameter(cx, JSGC_LARGE_HEAP_INCREMENTAL_LIMIT, kScriptingCoreHeapOverTriggerPercent);
    JS_SetGCParameter(cx, JSGC_MIN_LAST_DITCH_GC_PERIOD, kScriptingCoreLastDitchCollectionSeconds);
    // The heap's share of the process's room: past it the script is told
    // "out of memory" while the process still has room for the collector.
    const size_t heapLimit =
        std::max<size_t>(ContentAccount::scriptHeapLimitFor(ProcessRoom::read()),
                         ContentLimits::kLeastRoomForScriptHost);
    JS_SetGCParameter(cx, JSGC_MAX_BYTES,
                      static_cast<uint32_t>(std::min<size_t>(heapLimit, 0xFFFFFFFFu)));
    JS::SetOutOfMemoryCallback(cx, scriptingCoreHeapRanOut, nullptr);
    JS::SetGCNurseryCollectionCallback(cx, scriptingCoreNurseryCollected);
    JS_SetGCCallback(cx, scriptingCoreCollected, nullptr);
    JS_AddInterruptCallback(cx, scriptingCoreInterrupted);
    JS_SetNativeStackQuota(cx, scriptingCoreStackQuota());
    if (scriptingCoreJitEnabled) {
        JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_ION_ENABLE, 1);
        JS_SetGlobalJitCompilerOption(cx, JSJITCOMPILER_BASELINE_ENABLE, 1);
    }
    return cx;
}

bool ScriptingCore::loadSelfHostedCode(JSContext* cx) {
    bool loaded = false;
    {
        std::lock_guard<std::mutex> lock(scriptingCoreSelfHostedLock);
        if (scriptingCoreSelfHosted)
            loaded = JS::InitSelfHostedCode(cx, JS::SelfHostedCache(*scriptingCoreSelfHosted));
        else
            loaded = JS::InitSelfHostedCode(cx, nullptr, scriptingCoreKeepSelfHosted);
    }
    if (loaded) return true;
    mosaic::log("ScriptingCore: cannot initialise the script context");
    JS_DestroyContext(cx);
    return false;
}

void ScriptingCore::createGlobalContext() {
    JSContext* prepared = std::exchange(_preparedCx, nullptr);
    // A second start without cleanup: the old context's scripts, registry and
    // callbacks must not survive into the new one, so run the whole cleanup
    // (which also empties the registration list) and keep what was listed.
    if (_cx) {
        std::vector<sc_register_sth> callbacks = _registerCallbacks;
        cleanup();
        _registerCallbacks = std::move(callbacks);
    }
    JSContext* cx = prepared ? prepared : newScriptContext();
    if (!cx) return;
    // Held before the room is read, so that the content account leaves it out.
    ScriptCollectorReserve::hold();
    scriptingCoreRefitHeap = false;
    scriptingCoreRoomToRefitBelow = SIZE_MAX;
    _runEndedForMemory = false;
    _runEndedLine.clear();
    // Registering the classes fills the first heap chunks; SpiderMonkey
    // crashes the process if it cannot get them. (The GL driver's threads,
    // made before, take a process's room by its cores.)
    const std::string shortfall =
        mosaic::ProcessRoom::read().shortOf(mosaic::ContentLimits::kLeastRoomForScriptHost);
    if (!shortfall.empty()) {
        mosaic::log("ScriptingCore: cannot make the script runtime: %s its classes and start-up "
                    "scripts take",
                    shortfall.c_str());
        JS_DestroyContext(cx);
        return;
    }
    JS::RealmOptions options;
    JS::RootedObject global(cx, JS_NewGlobalObject(cx, &scriptingCoreGlobalClass, nullptr,
                                                   JS::FireOnNewGlobalHook, options));
    if (!global) {
        // Nothing after this point could work without a global: leave the host
        // without a context instead.
        mosaic::log("ScriptingCore: cannot create the global object");
        JS_DestroyContext(cx);
        return;
    }
    _cx = cx;
    scriptingCoreThread.store(std::this_thread::get_id());
    FileUtils::setCallerLocationHook(scriptingCoreCallerLocation);
    _global = std::make_unique<JS::PersistentRootedObject>(cx, global);
    _realm = std::make_unique<JSAutoRealm>(cx, global);
    _jobQueue = std::make_unique<ScriptJobQueue>(cx, [this](JSContext* c) { reportPendingException(c); });
    _scriptCallDepth = 0;
    _compileCount = 0;
    _needsCleanup = true;
    scriptingCoreEventsAttach(cx);

    runScript("script/jsb_prepare.js", global, cx);
    for (size_t i = 0; i < _registerCallbacks.size() && _cx; ++i) {
        JS::RootedObject g(cx, *_global);
        _registerCallbacks[i](cx, g);
        if (JS_IsExceptionPending(cx)) reportPendingException(cx);
    }
    // The named constants go on whatever classes the registrations made.
    if (_cx) {
        JS::RootedObject g(cx, *_global);
        jsb_define_script_constants(cx, g);
    }
}

void ScriptingCore::cleanup() {
    if (_preparedCx) {
        JS_DestroyContext(_preparedCx);
        _preparedCx = nullptr;
    }
    // The run's last counts of repeated errors; the next run prints its
    // errors in full again.
    flushErrorRepeats();
    // The next start registers only what is added again, also when this
    // host never started (its constructor listed the default classes).
    if (!_needsCleanup) {
        _registerCallbacks.clear();
        return;
    }
    _cleaningUp = true;
    // Promise jobs still queued belong to this context: dropped, never run
    // (in it or in the next one).
    _jobQueue.reset();
    // Engine objects that would call into this runtime (script schedules,
    // listeners and delegates with script callbacks) leave the engine first;
    // no script runs from here on.
    if (_cx) scriptingCoreEventsBeforeContextDestroy(_cx);
    // Holders of script values go first, newest first, while the context is alive.
    for (auto it = _cleanupHooks.rbegin(); it != _cleanupHooks.rend(); ++it)
        if (*it) (*it)();
    // Every proxy record is unrooted and freed before the context goes; the
    // class descriptions only after it (its finalizers still read them).
    removeAllRoots(_cx);
    _scriptCache.clear();
    if (_cx) {
        JS_GC(_cx);
        JS_GC(_cx);
    }
    _realm.reset();
    _global.reset();
    if (_cx) JS_DestroyContext(_cx);
    _cx = nullptr;
    jsb_proxies_after_context_destroy();
    // The store opens with every start of the host (sys.localStorage) and
    // closes with its cleanup, so a reset keeps the file and reopens it.
    localStorageFree();
    _registerCallbacks.clear();
    _compileCount = 0;
    _needsCleanup = false;
    _cleaningUp = false;
}

void ScriptingCore::fitHeapToProcess() {
    if (!_cx) return;
    const size_t held = JS_GetGCParameter(_cx, JSGC_BYTES);
    const size_t fitted =
        held +
        std::max<size_t>(ContentAccount::scriptHeapLimitFor(ContentAccount::roomAfterStart()),
                         ContentLimits::kLeastRoomForScriptHost);
    if (fitted < JS_GetGCParameter(_cx, JSGC_MAX_BYTES))
        JS_SetGCParameter(_cx, JSGC_MAX_BYTES, static_cast<uint32_t>(fitted));
}

void ScriptingCore::endRunForMemory(const std::string& line) {
    if (_runEndedForMemory || !_cx) return;
    _runEndedForMemory = true;
    _runEndedLine = line;
    // The collector's room until the heap is freed.
    ScriptCollectorReserve::giveBack();
    mosaic::log("%s", line.c_str());
    JS_RequestInterruptCallback(_cx);
    Director::getInstance()->getScheduler()->performFunctionInMainThread([this, line] {
        if (!_runEndedForMemory) return;
        if (_runEndedHandler)
            _runEndedHandler(line);
        else
            cleanup();
    });
}

void ScriptingCore::reset() {
    cleanup();
    initRegister();
    if (Application* app = Application::getInstance()) app->applicationDidFinishLaunching();
}

void ScriptingCore::garbageCollect() {
    if (!_cx) return;
    JS_GC(_cx);
    JS_GC(_cx);
}

std::string ScriptingCore::bytecodePathFor(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.find_last_of('.');
    // Only a dot inside the last component, and not its first character
    // (".hidden" has no extension).
    if (dot != std::string::npos && dot > nameStart) return path.substr(0, dot) + ".jsc";
    return path + ".jsc";
}

bool ScriptingCore::isTrustedBytecodeLocation(const std::string& fullPath) const {
    // Bytecode is decoded from the shipped resource root, and from the update
    // folder only when the asset manager verified it: the writable folder
    // holds downloaded content, which must not reach the decoder unchecked.
    FileUtils* fu = FileUtils::getInstance();
    if (!fu) return false;
    if (fullPath.find("/../") != std::string::npos) return false;
    const std::string writable = fu->getWritablePath();
    if (scriptingCoreStartsWith(fullPath, writable)) return isVerifiedUpdateBytecode(fullPath);
    return scriptingCoreStartsWith(fullPath, fu->getDefaultResourceRootPath());
}

bool ScriptingCore::isVerifiedUpdateBytecode(const std::string& fullPath) const {
    FileUtils* fu = FileUtils::getInstance();
    const std::string update = fu->getWritablePath() + kScriptingCoreUpdateFolder;
    if (!scriptingCoreStartsWith(fullPath, update)) return false;
    // The manifest of the completed update names the file and its digest.
    const std::string text = fu->getStringFromFile(update + "project.manifest");
    rapidjson::Document manifest;
    manifest.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (manifest.HasParseError() || !manifest.IsObject()) return false;
    auto assets = manifest.FindMember("assets");
    if (assets == manifest.MemberEnd() || !assets->value.IsObject()) return false;
    const std::string relative = fullPath.substr(update.size());
    for (auto it = assets->value.MemberBegin(); it != assets->value.MemberEnd(); ++it) {
        if (!it->value.IsObject()) continue;
        std::string path(it->name.GetString(), it->name.GetStringLength());
        auto p = it->value.FindMember("path");
        if (p != it->value.MemberEnd() && p->value.IsString()) path.assign(p->value.GetString(), p->value.GetStringLength());
        if (path != relative) continue;
        auto md5 = it->value.FindMember("md5");
        if (md5 == it->value.MemberEnd() || !md5->value.IsString()) return false;
        std::string expected(md5->value.GetString(), md5->value.GetStringLength());
        for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string actual = scriptingCoreFileMd5(fullPath);
        return !actual.empty() && actual == expected;
    }
    return false;
}

JSScript* ScriptingCore::decodeBytecode(JSContext* cx, const std::string& jscPath, const std::string& fullPath) {
    FileUtils* fu = FileUtils::getInstance();
    Data data = fu->getDataFromFile(fullPath);
    if (data.isNull()) return nullptr;
    const unsigned char* p = data.getBytes();
    const size_t n = size_t(data.getSize());
    if (n < kScriptingCoreJscHeader || std::memcmp(p, kScriptingCoreJscMagic, 4) != 0 ||
        scriptingCoreGet(p + 4, 4) != kScriptingCoreJscVersion ||
        scriptingCoreGet(p + 8, 8) != n - kScriptingCoreJscHeader ||
        scriptingCoreGet(p + 16, 4) !=
            crc32(0L, p + kScriptingCoreJscHeader, uInt(n - kScriptingCoreJscHeader))) {
        mosaic::log("ScriptingCore: %s is not valid precompiled script, compiling the source instead",
                    jscPath.c_str());
        return nullptr;
    }
    JS::CompileOptions co(cx);
    JS::DecodeOptions dopts(co);
    JS::Stencil* raw = nullptr;
    JS::TranscodeResult r = JS::DecodeStencil(
        cx, dopts, JS::TranscodeRange(p + kScriptingCoreJscHeader, n - kScriptingCoreJscHeader), &raw);
    RefPtr<JS::Stencil> stencil = already_AddRefed<JS::Stencil>(raw);
    if (r != JS::TranscodeResult::Ok || !stencil) {
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        mosaic::log("ScriptingCore: %s was precompiled by another engine build, compiling the source instead",
                    jscPath.c_str());
        return nullptr;
    }
    JS::InstantiateOptions iopts(co);
    JSScript* script = JS::InstantiateGlobalStencil(cx, iopts, stencil);
    if (!script && JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    return script;
}

void ScriptingCore::compileScript(const std::string& path, JS::HandleObject global, JSContext* cx) {
    if (!cx) cx = _cx;
    if (!cx || path.empty()) return;
    if (getScript(path)) return;
    JS::RootedObject g(cx, global ? global.get() : getGlobalObject().get());
    if (!g) return;
    JSAutoRealm ar(cx, g);
    FileUtils* fu = FileUtils::getInstance();
    if (!fu) return;

    // Down the search paths, each folder's bytecode before its source.
    // Bytecode outside the resource root (a downloaded update) is never
    // decoded; the search goes on to the update's source, else the shipped
    // bytecode, else the shipped source.
    const std::string jsc = bytecodePathFor(path);
    std::string refused;
    std::string full;
    for (const FileUtils::FoundFile& file : fu->fullPathsForFilenames({jsc, path})) {
        if (file.name == 1) {
            if (jsc == path) continue;
            full = file.fullPath;
            break;
        }
        if (!isTrustedBytecodeLocation(file.fullPath)) {
            if (refused.empty()) refused = file.fullPath;
            continue;
        }
        JS::RootedScript script(cx, decodeBytecode(cx, jsc, file.fullPath));
        if (JS_IsExceptionPending(cx)) reportPendingException(cx);
        if (script) {
            if (!refused.empty())
                mosaic::log("ScriptingCore: running %s: %s is downloaded bytecode, which never runs",
                            file.fullPath.c_str(), refused.c_str());
            ++_compileCount;
            _scriptCache[jsc] = std::make_unique<JS::PersistentRootedScript>(cx, script);
            return;
        }
    }
    if (JS_IsExceptionPending(cx)) reportPendingException(cx);
    // Found in no folder: the program's own copy, when it carries one.
    auto builtIn = full.empty() ? _builtInScripts.find(path) : _builtInScripts.end();
    if (builtIn != _builtInScripts.end()) {
        const std::string name = builtInScriptName(path);
        if (!refused.empty())
            mosaic::log("ScriptingCore: running %s: %s is downloaded bytecode, which never runs", name.c_str(),
                        refused.c_str());
        JS::CompileOptions options(cx);
        options.setFileAndLine(name.c_str(), 1);
        JS::SourceText<mozilla::Utf8Unit> source;
        if (!source.init(cx, builtIn->second.bytes, builtIn->second.size, JS::SourceOwnership::Borrowed)) {
            reportPendingException(cx);
            return;
        }
        ++_compileCount;
        JS::RootedScript script(cx, JS::Compile(cx, options, source));
        // A failure is left pending, as for a file.
        if (script) _scriptCache[name] = std::make_unique<JS::PersistentRootedScript>(cx, script);
        return;
    }
    if (full.empty()) {
        if (!refused.empty())
            mosaic::log("ScriptingCore: cannot load %s: %s is downloaded bytecode, which never runs, and there is "
                        "no other copy",
                        path.c_str(), refused.c_str());
        return;
    }
    if (!refused.empty())
        mosaic::log("ScriptingCore: running %s: %s is downloaded bytecode, which never runs", full.c_str(),
                    refused.c_str());
    Data data = fu->getDataFromFile(full);
    const char* bytes = data.isNull() ? "" : reinterpret_cast<const char*>(data.getBytes());
    size_t length = data.isNull() ? 0 : size_t(data.getSize());
    if (data.isNull() && !fu->isFileExist(full)) return;
    JS::CompileOptions options(cx);
    options.setFileAndLine(full.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, bytes, length, JS::SourceOwnership::Borrowed)) {
        reportPendingException(cx);
        return;
    }
    ++_compileCount;
    JS::RootedScript script(cx, JS::Compile(cx, options, source));
    if (!script) {
        // Left pending: the caller decides whether a script sees it.
        return;
    }
    _scriptCache[full] = std::make_unique<JS::PersistentRootedScript>(cx, script);
}

JSScript* ScriptingCore::getScript(const std::string& path) {
    auto it = _scriptCache.find(bytecodePathFor(path));
    if (it != _scriptCache.end()) return it->second->get();
    FileUtils* fu = FileUtils::getInstance();
    if (!fu) return nullptr;
    const std::string full = fu->fullPathForFilename(path);
    it = _scriptCache.find(full);
    if (it != _scriptCache.end()) return it->second->get();
    // The program's copy stands only while no folder has the script.
    if (full.empty() && hasBuiltInScript(path)) {
        it = _scriptCache.find(builtInScriptName(path));
        if (it != _scriptCache.end()) return it->second->get();
    }
    return nullptr;
}

void ScriptingCore::setBuiltInScripts(std::unordered_map<std::string, BuiltInScript> scripts) {
    _builtInScripts = std::move(scripts);
}

void ScriptingCore::cleanScript(const std::string& path) {
    _scriptCache.erase(bytecodePathFor(path));
    _scriptCache.erase(builtInScriptName(path));
    if (FileUtils* fu = FileUtils::getInstance()) _scriptCache.erase(fu->fullPathForFilename(path));
}

bool ScriptingCore::executeCached(const std::string& path, JS::HandleObject global, JSContext* cx,
                                  JS::MutableHandleValue result, bool fromScript, bool logWithPath) {
    if (!cx) cx = _cx;
    if (!cx) return false;
    JS::RootedObject g(cx, global ? global.get() : getGlobalObject().get());
    if (!g) return false;
    compileScript(path, g, cx);
    JS::RootedScript script(cx, getScript(path));
    if (!script) {
        if (fromScript) {
            // A native that fails without a pending exception would end the
            // calling script silently; give it an error it can catch.
            if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "Cannot load script %s", path.c_str());
        } else if (JS_IsExceptionPending(cx)) {
            reportPendingException(cx);
        }
        return false;
    }
    JSAutoRealm ar(cx, g);
    // From a script, the calling script's own call drains.
    std::optional<ScriptCall> call;
    if (!fromScript) call.emplace(this);
    bool ok = JS_ExecuteScript(cx, script, result);
    if (!ok) {
        // A required file's error is reported where it is caught or
        // reported, with its own file and line.
        if (logWithPath) mosaic::log("Evaluating %s failed (evaluatedOK == JS_FALSE)", path.c_str());
        // From a script, the exception travels on to the caller's catch.
        if (!fromScript) reportPendingException(cx);
    }
    return ok;
}

bool ScriptingCore::runScript(const std::string& path) { return runScript(path, getGlobalObject(), _cx); }

bool ScriptingCore::runScript(const std::string& path, JS::HandleObject global, JSContext* cx) {
    if (!cx) cx = _cx;
    if (!cx) return false;
    JS::RootedValue ignored(cx);
    return executeCached(path, global, cx, &ignored, false, true);
}

bool ScriptingCore::requireScript(const std::string& path, JS::MutableHandleValue result) {
    return requireScript(path, getGlobalObject(), _cx, result);
}

bool ScriptingCore::requireScript(const std::string& path, JS::HandleObject global, JSContext* cx,
                                  JS::MutableHandleValue result) {
    return executeCached(path, global, cx, result, false, false);
}

bool scriptingCoreRequire(JSContext* cx, const std::string& path, JS::MutableHandleValue result) {
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    return ScriptingCore::getInstance()->executeCached(path, global, cx, result, true, false);
}

bool ScriptingCore::evalString(const char* string, JS::MutableHandleValue outVal, const char* filename,
                               JSContext* cx, JS::HandleObject global) {
    if (!cx) cx = _cx;
    if (!cx || !string) return false;
    JS::RootedObject g(cx, global ? global.get() : getGlobalObject().get());
    if (!g) return false;
    JSAutoRealm ar(cx, g);
    ScriptCall call(this);
    JS::CompileOptions options(cx);
    options.setFileAndLine("ScriptingCore::evalString", 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, string, std::strlen(string), JS::SourceOwnership::Borrowed)) {
        reportPendingException(cx);
        return false;
    }
    bool ok = JS::Evaluate(cx, options, source, outVal);
    if (!ok) reportPendingException(cx);
    return ok;
}

bool ScriptingCore::evalString(const char* string) {
    if (!_cx) return false;
    JS::RootedValue ignored(_cx);
    return evalString(string, &ignored, nullptr, _cx, getGlobalObject());
}

bool ScriptingCore::precompileSource(const std::string& sourceText, const std::string& scriptName,
                                     const std::string& outputPath) {
    if (!_cx) return false;
    JSContext* cx = _cx;
    JS::CompileOptions options(cx);
    options.setFileAndLine(scriptName.c_str(), 1);
    JS::SourceText<mozilla::Utf8Unit> source;
    if (!source.init(cx, sourceText.data(), sourceText.size(), JS::SourceOwnership::Borrowed)) {
        reportPendingException(cx);
        return false;
    }
    RefPtr<JS::Stencil> stencil = JS::CompileGlobalScriptToStencil(cx, options, source);
    if (!stencil) {
        reportPendingException(cx);
        return false;
    }
    JS::TranscodeBuffer buffer;
    if (JS::EncodeStencil(cx, stencil, buffer) != JS::TranscodeResult::Ok) {
        if (JS_IsExceptionPending(cx)) reportPendingException(cx);
        return false;
    }
    std::string out(kScriptingCoreJscMagic, 4);
    scriptingCorePut32(out, kScriptingCoreJscVersion);
    scriptingCorePut64(out, buffer.length());
    scriptingCorePut32(out, uint32_t(crc32(0L, buffer.begin(), uInt(buffer.length()))));
    out.append(reinterpret_cast<const char*>(buffer.begin()), buffer.length());
    FileUtils* fu = FileUtils::getInstance();
    if (!fu) return false;
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(out.data()), ssize_t(out.size()));
    return fu->writeDataToFile(data, outputPath);
}

bool ScriptingCore::precompileScript(const std::string& sourcePath, const std::string& outputPath) {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu || !_cx) return false;
    const std::string full = fu->fullPathForFilename(sourcePath);
    if (full.empty()) return false;
    Data data = fu->getDataFromFile(full);
    std::string text = data.isNull() ? std::string()
                                     : std::string(reinterpret_cast<const char*>(data.getBytes()),
                                                   size_t(data.getSize()));
    if (data.isNull() && !fu->isFileExist(full)) return false;
    return precompileSource(text, full, outputPath);
}

void ScriptingCore::jsLog(const char* format, ...) {
    char buffer[kScriptingCoreLogLimit];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    _lastLog = buffer;
}

void js_log(const char* format, ...) {
    char buffer[kScriptingCoreLogLimit];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    ScriptingCore::getInstance()->jsLog("%s", buffer);
}

void ScriptingCore::reportError(JSContext* cx, const char* message, JSErrorReport* report) {
    printErrorReport(message, report);
}

bool ScriptingCore::printErrorReport(const char* message, JSErrorReport* report) {
    const char* file = report && report->filename ? report->filename : "<no filename=\"filename\">";
    unsigned line = report ? report->lineno : 0;
    jsLog("%s:%u:%s\n", file, line, message ? message : "");
    _lastError = _lastLog;
    std::string located = _lastLog;
    if (!located.empty() && located.back() == '\n') located.pop_back();
    const bool full = _errorRepeats.admit(located, ScriptErrorRepeats::Clock::now());
    watchErrorRepeats();
    // The author must see where the script failed: the same line goes to the
    // engine's log (the host's own log keeps it for getLastError, the error
    // screen its whole report), once; its repeats are counted.
    _lastErrorReport = located;
    if (full) mosaic::log("%s", located.c_str());
    return full;
}

void ScriptingCore::flushErrorRepeats() {
    _errorRepeats.flush();
    if (Director* director = Director::peekInstance())
        if (Scheduler* scheduler = director->getScheduler()) scheduler->unschedule(kScriptingCoreRepeatsKey, this);
}

void ScriptingCore::watchErrorRepeats() {
    Director* director = Director::peekInstance();
    Scheduler* scheduler = director ? director->getScheduler() : nullptr;
    if (!scheduler || !_errorRepeats.tracking() || scheduler->isScheduled(kScriptingCoreRepeatsKey, this)) return;
    // Every frame; the counts themselves come at most once a period. A
    // director reset drops the schedule: the next report makes it again.
    scheduler->schedule(
        [this, scheduler](float) {
            _errorRepeats.tick(ScriptErrorRepeats::Clock::now());
            if (!_errorRepeats.tracking()) scheduler->unschedule(kScriptingCoreRepeatsKey, this);
        },
        this, 0.0f, false, kScriptingCoreRepeatsKey);
}

namespace {

// The stack the runtime recorded with an exception, one frame a line
// ("fn@file:line:column"), or empty when it gave none.
std::string scriptingCoreStackText(JSContext* cx, JS::HandleObject stack) {
    if (!stack) return std::string();
    JS::RootedString text(cx);
    if (!JS::BuildStackString(cx, nullptr, stack, &text) || !text) {
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        return std::string();
    }
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, text);
    if (!chars) {
        if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
        return std::string();
    }
    std::string out(chars.get());
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

void ScriptingCore::reportPendingException(JSContext* cx) {
    if (!cx) cx = _cx;
    if (!cx || !JS_IsExceptionPending(cx)) return;
    JS::ExceptionStack exnStack(cx);
    if (!JS::StealPendingExceptionStack(cx, &exnStack)) {
        JS_ClearPendingException(cx);
        return;
    }
    JS::ErrorReportBuilder report(cx);
    bool printed = false;
    if (report.init(cx, exnStack, JS::ErrorReportBuilder::WithSideEffects) && report.report()) {
        JSErrorReport* r = report.report();
        printed = printErrorReport(r->message() ? r->message().c_str() : report.toStringResult().c_str(), r);
    } else {
        printed = printErrorReport("uncaught exception", nullptr);
    }
    if (JS_IsExceptionPending(cx)) JS_ClearPendingException(cx);
    // A repeat was counted: its stack was printed with the first.
    if (!printed) return;
    // An error object's own stack is where it was made; the one kept with
    // the pending exception is where it was last thrown, which a rethrow
    // (a finally block on the way out) moves.
    JS::RootedObject stackObject(cx, exnStack.stack());
    if (exnStack.exception().isObject()) {
        JS::RootedObject error(cx, &exnStack.exception().toObject());
        if (JSObject* own = JS::ExceptionStackOrNull(error)) stackObject = own;
    }
    const std::string stack = scriptingCoreStackText(cx, stackObject);
    if (stack.empty()) return;
    const std::string stackReport = "stack:\n" + stack;
    _lastErrorReport += "\n" + stackReport;
    mosaic::log("%s", stackReport.c_str());
}

bool ScriptingCore::callScriptFunction(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fn,
                                       const JS::HandleValueArray& args, JS::MutableHandleValue rval) {
    if (!cx) cx = _cx;
    if (!cx) return false;
    // A run that ended for memory calls nothing more (its host is about to go).
    if (_runEndedForMemory) return false;
    ScriptCall call(this);
    if (JS::Call(cx, thisv, fn, args, rval)) return true;
    if (JS_IsExceptionPending(cx)) {
        reportPendingException(cx);
    } else if (!_runEndedForMemory) {
        // Stopped without an exception (a native that failed silently):
        // there is no file or line to give, but the failure is not hidden.
        mosaic::log("a script function the engine called stopped without an error it could report");
    }
    return false;
}

bool ScriptingCore::callScriptFunction(JSContext* cx, JS::HandleValue thisv, JS::HandleValue fn,
                                       const JS::HandleValueArray& args) {
    if (!cx) cx = _cx;
    if (!cx) return false;
    JS::RootedValue ignored(cx);
    return callScriptFunction(cx, thisv, fn, args, &ignored);
}

ScriptingCore::ScriptCall::ScriptCall(ScriptingCore* core) : _core(core) {
    ++_core->_scriptCallDepth;
    // Whatever calls in once the run ended stops at its first step.
    if (_core->_runEndedForMemory && _core->_cx) JS_RequestInterruptCallback(_core->_cx);
}

ScriptingCore::ScriptCall::~ScriptCall() {
    if (_core->_scriptCallDepth > 0) --_core->_scriptCallDepth;
    _core->runPendingJobs();
}

void ScriptingCore::runPendingJobs() {
    if (_scriptCallDepth > 0 || !_cx || !_jobQueue || _cleaningUp || _runEndedForMemory) return;
    // What the jobs call back into is inside this drain, not a new one: the
    // depth keeps a nested call from draining again.
    ++_scriptCallDepth;
    _jobQueue->runJobs(_cx);
    --_scriptCallDepth;
}

bool ScriptingCore::hasPendingJobs() const { return _jobQueue && !_jobQueue->empty(); }

int ScriptingCore::executeString(const char* codes) { return evalString(codes) ? 1 : 0; }

int ScriptingCore::executeScriptFile(const char* filename) {
    return filename && runScript(filename) ? 1 : 0;
}

int ScriptingCore::executeGlobalFunction(const char* functionName) {
    if (!_cx || !functionName) return 0;
    JS::RootedObject g(_cx, getGlobalObject());
    JS::RootedValue fn(_cx);
    if (!JS_GetProperty(_cx, g, functionName, &fn) || !fn.isObject() || !JS::IsCallable(&fn.toObject())) {
        reportPendingException(_cx);
        return 0;
    }
    JS::RootedValue self(_cx, JS::ObjectValue(*g));
    return callScriptFunction(_cx, self, fn, JS::HandleValueArray::empty()) ? 1 : 0;
}

}  // namespace mosaic
