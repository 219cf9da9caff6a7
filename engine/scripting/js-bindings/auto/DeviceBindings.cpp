/*
 * Publishes the device services to scripts as static functions of cc.Device.
 */
#include "engine/scripting/js-bindings/auto/DeviceBindings.h"

#include "engine/platform/Device.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

// With no instance to act on, only static entries belong here; a method entry would need a native
// object.
void js_mosaic_Device_register(BindingContext& ctx) {
    // Each entry is a plain function pointer, so its arguments convert straight from the C++
    // signature.
    ctx.cls<Device>("cc", "Device")
        .noConstructor()
        .staticMethod("setAccelerometerEnabled", &Device::setAccelerometerEnabled)
        .staticMethod("setAccelerometerInterval", &Device::setAccelerometerInterval)
        .staticMethod("setKeepScreenOn", &Device::setKeepScreenOn)
        .staticMethod("vibrate", &Device::vibrate)
        .staticMethod("getDPI", &Device::getDPI);
}

}  // namespace mosaic
