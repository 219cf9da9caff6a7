/*
 * Binds the asset update classes to script and runs registration for the whole extension module.
 * Four class functions here describe the manager, its manifest, its event and its listener; the
 * entry point calls them together with the control and view registrations, all sharing one
 * BindingContext. Script starts from the manager, reaches manifests through its getters, and reads
 * progress and failures from the event. Enum values cross to script as plain integers.
 */
#include "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto.h"

#include <new>
#include <string>

#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventListenerCustom.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"
#include "extensions/assets-manager/AssetsManagerEx.h"
#include "extensions/assets-manager/EventAssetsManagerEx.h"
#include "extensions/assets-manager/EventListenerAssetsManagerEx.h"
#include "extensions/assets-manager/Manifest.h"

namespace mosaic {

namespace {

const BindingModule kJsbExtensionModule = {"js_mosaic_extension_",
                                           "engine/scripting/js-bindings/auto/jsb_mosaic_extension_auto",
                                           "mosaic::extension::"};

}  // namespace

void js_mosaic_extension_AssetsManagerEx_register(BindingContext& ctx) {
    using M = extension::AssetsManagerEx;
    // The script name comes first and the native name second, so script sees cc.AssetsManager
    // although the class is AssetsManagerEx. Lambdas with a deduced return type drop any
    // reference, so a getter such as getStoragePath hands over a value of its own, not a reference
    // into the manager. getState casts its enum to int, which makes the numeric values part of the
    // script interface: reordering the enumerators changes what scripts compare against.
    ctx.cls<M>("cc", "AssetsManager", "AssetsManagerEx")
        .constructor([](const std::string& manifestUrl, const std::string& storagePath) {
            // With nothrow, a failed allocation yields null instead of throwing std::bad_alloc
            // through the script engine's frames. It covers the allocation only, not exceptions
            // thrown by the constructor itself.
            return new (std::nothrow) M(manifestUrl, storagePath);
        })
        .method("getState", [](M& m) { return static_cast<int>(m.getState()); })
        .method("checkUpdate", &M::checkUpdate)
        .method("getStoragePath", [](M& m) { return m.getStoragePath(); })
        .method("update", &M::update)
        .method("getLocalManifest", [](M& m) { return m.getLocalManifest(); })
        .method("getRemoteManifest", [](M& m) { return m.getRemoteManifest(); })
        .method("downloadFailedAssets", &M::downloadFailedAssets)
        .staticMethod("create", &M::create);
}

void js_mosaic_extension_Manifest_register(BindingContext& ctx) {
    using F = extension::Manifest;
    // Script can't construct a manifest; it gets one from the manager's getLocalManifest or
    // getRemoteManifest.
    ctx.cls<F>("cc", "Manifest")
        .noConstructor()
        .method("getManifestFileUrl", [](F& f) { return f.getManifestFileUrl(); })
        .method("isVersionLoaded", &F::isVersionLoaded)
        .method("isLoaded", &F::isLoaded)
        .method("getPackageUrl", [](F& f) { return f.getPackageUrl(); })
        .method("getVersion", [](F& f) { return f.getVersion(); })
        .method("getVersionFileUrl", [](F& f) { return f.getVersionFileUrl(); })
        .method("getSearchPaths", &F::getSearchPaths);
}

void js_mosaic_extension_EventAssetsManagerEx_register(BindingContext& ctx) {
    using E = extension::EventAssetsManagerEx;
    // As with the manager, the script name lacks the Ex suffix, but the method getAssetsManagerEx
    // keeps it.
    ctx.cls<E>("cc", "EventAssetsManager", "EventAssetsManagerEx")
        .parent<EventCustom>()
        .constructor([](const std::string& name, extension::AssetsManagerEx* manager, int code) {
            // Script passes the event code as an integer, so it is cast to the enum here;
            // getEventCode makes the opposite cast.
            return new (std::nothrow) E(name, manager, static_cast<E::EventCode>(code));
        })
        .method("getAssetsManagerEx", &E::getAssetsManagerEx)
        .method("getAssetId", [](E& e) { return e.getAssetId(); })
        .method("getCURLECode", &E::getCURLECode)
        .method("getMessage", [](E& e) { return e.getMessage(); })
        .method("getCURLMCode", &E::getCURLMCode)
        .method("getPercentByFile", &E::getPercentByFile)
        .method("getEventCode", [](E& e) { return static_cast<int>(e.getEventCode()); })
        .method("getPercent", &E::getPercent);
}

void js_mosaic_extension_EventListenerAssetsManagerEx_register(BindingContext& ctx) {
    // Adds no methods to the table, so what script can call on a listener comes from the
    // EventListenerCustom parent.
    ctx.cls<extension::EventListenerAssetsManagerEx>("cc", "EventListenerAssetsManager", "EventListenerAssetsManagerEx")
        .parent<EventListenerCustom>()
        .constructor();
}

void js_mosaic_extension_register_all(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    get_or_create_js_obj(cx, global, "cc", &ns);
    BindingContext ctx(cx, global, kJsbExtensionModule);
    // The fixed order: every parent before its children (cc.Control before
    // the controls, cc.ScrollView before cc.TableView); the hand-written
    // registration that follows reads these prototypes.
    js_mosaic_extension_AssetsManagerEx_register(ctx);
    js_mosaic_extension_Control_register(ctx);
    js_mosaic_extension_ControlHuePicker_register(ctx);
    js_mosaic_extension_TableViewCell_register(ctx);
    js_mosaic_extension_ControlStepper_register(ctx);
    js_mosaic_extension_ControlColourPicker_register(ctx);
    js_mosaic_extension_ControlButton_register(ctx);
    js_mosaic_extension_ControlSlider_register(ctx);
    js_mosaic_extension_ControlSaturationBrightnessPicker_register(ctx);
    js_mosaic_extension_ScrollView_register(ctx);
    js_mosaic_extension_Manifest_register(ctx);
    js_mosaic_extension_ControlPotentiometer_register(ctx);
    // The parents of this class and of the listener below, EventCustom and EventListenerCustom,
    // are not in this list, so they must already be registered when this function is called.
    js_mosaic_extension_EventAssetsManagerEx_register(ctx);
    js_mosaic_extension_TableView_register(ctx);
    js_mosaic_extension_EventListenerAssetsManagerEx_register(ctx);
    js_mosaic_extension_ControlSwitch_register(ctx);
}

}  // namespace mosaic
