#pragma once

#include <string>

#include "engine/foundation/Data.h"
#include "engine/scene/FontDefinition.h"

namespace mosaic {

// The small device services of the engine and the scripts: screen density,
// the accelerometer, keeping the screen awake, vibration, battery level and
// the rendering of system-font text into a bitmap. Main thread only.
class Device {
public:
    // Text placement for getTextureDataForText: the low four bits are the
    // horizontal part (1 left, 2 right, 3 centre), the high four bits the
    // vertical part (1 top, 2 bottom, 3 centre).
    enum class TextAlign {
        CENTER = 0x33,
        TOP = 0x13,
        TOP_RIGHT = 0x12,
        RIGHT = 0x32,
        BOTTOM_RIGHT = 0x22,
        BOTTOM = 0x23,
        BOTTOM_LEFT = 0x21,
        LEFT = 0x31,
        TOP_LEFT = 0x11,
    };

    // The environment variable that sets the screen density ("MOSAIC_DPI",
    // a positive integer); 160 when it is unset or unusable.
    static const char* const DPI_ENVIRONMENT_VARIABLE;
    // Where battery information is read; "/sys/class/power_supply" unless
    // replaced with setPowerSupplyRoot.
    static const char* const DEFAULT_POWER_SUPPLY_ROOT;

    // The screen density, worked out on the first call and kept.
    static int getDPI();

    // Start or stop the accelerometer's samples, which reach the listeners of
    // the director's event dispatcher as EventAcceleration.
    static void setAccelerometerEnabled(bool isEnabled);
    // Seconds between samples (0.02 until set).
    static void setAccelerometerInterval(float interval);

    // There is no idle timer to hold off here: the request is logged and
    // remembered.
    static void setKeepScreenOn(bool value);
    static bool isKeepScreenOn();
    // No vibration motor: logged. The duration is not used.
    static void vibrate(float duration);

    // The battery charge from 0 to 1, or -1 when no battery reports one.
    static float getBatteryLevel();
    static void setPowerSupplyRoot(const std::string& root);
    static const std::string& getPowerSupplyRoot();

    // The text rendered with the system fonts into width × height RGBA
    // pixels (bytes R, G, B, A; colours premultiplied by alpha). The font
    // name is reduced to its last path component without extension and
    // looked up by family; a family that is not installed gives DejaVu Sans
    // (or another sans-serif face when that is missing too). Empty Data, with
    // the out-parameters untouched, when there is nothing to render: null
    // text, no usable font, a font size below 1, an empty bitmap, or a bitmap
    // beyond 32767 pixels a side.
    static Data getTextureDataForText(const char* text, const FontDefinition& textDefinition, TextAlign align,
                                      int& width, int& height, bool& hasPremultipliedAlpha);

    // The largest side of a text bitmap, in pixels: no font size beyond it
    // can be drawn, by the system fonts or by a glyph atlas.
    static constexpr int kMaxTextBitmapSide = 32767;
    // A font size from a file or a script, held to [0, kMaxTextBitmapSide]
    // before it becomes an integer anywhere; not a number gives 0.
    static float clampFontSize(float size) { return clampToSide(size, kMaxTextBitmapSide); }
    // An outline widens a glyph or text bitmap by its size on each side: one
    // from a file or a script is held to [0, kMaxTextBitmapSide / 2], the
    // widest that a bitmap can still hold; not a number gives 0.
    static constexpr int kMaxOutlineSize = kMaxTextBitmapSide / 2;
    static float clampOutlineSize(float size) { return clampToSide(size, kMaxOutlineSize); }

private:
    // Held to [0, side]; not a number gives 0.
    static float clampToSide(float size, int side) {
        return size > 0.0f ? (size < float(side) ? size : float(side)) : 0.0f;
    }

    Device() = delete;
};

// --- Arithmetic of the device services, kept apart from the platform calls ---

// Interface idioms of the density table.
enum class DeviceIdiom { UNSPECIFIED, PHONE, PAD, OTHER };

// scale × (132 for a pad, 163 for a phone or an unspecified idiom, 160 for
// any other), truncated.
int deviceDensityFor(DeviceIdiom idiom, float scale);

// The density a setting asks for: a positive decimal integer (surrounding
// blanks allowed) up to 100000; anything else (null included) gives 160.
int deviceDensityFromSetting(const char* setting);

// How the interface is turned relative to the device.
enum class InterfaceOrientation { UNKNOWN, PORTRAIT, PORTRAIT_UPSIDE_DOWN, LANDSCAPE_LEFT, LANDSCAPE_RIGHT };

// The device's x0, y0 turned into interface axes:
// portrait (x0, y0); upside down (−x0, −y0); landscape right (−y0, x0);
// landscape left (y0, −x0); unknown (x0, y0).
void remapAccelerationAxes(InterfaceOrientation orientation, double x0, double y0, double* x, double* y);

// The bitmap a text of the measured size needs.
struct DeviceTextGeometry {
    // Bitmap size, stroke padding included.
    int width = 0;
    int height = 0;
    // Stroke padding on each side.
    int padding = 0;
    // Offset of the text's first line from the top of the drawing area.
    int startY = 0;
};

// textWidth, textHeight: the measured size, already rounded up.
// constraintWidth/Height: the requested dimensions, 0 where unconstrained.
// align: the TextAlign byte. A stroke pads every side by the stroke size
// rounded up.
DeviceTextGeometry deviceTextGeometry(float textWidth, float textHeight, unsigned constraintWidth,
                                      unsigned constraintHeight, unsigned align, bool strokeEnabled, float strokeSize);

// "fonts/Marker Felt.ttf" → "Marker Felt".
std::string deviceFontFamilyFromName(const std::string& fontName);

// The font family getTextureDataForText draws with for a font name, or the
// empty text when no font is usable at all.
std::string deviceResolveFontFamily(const std::string& fontName);

// The battery charge read below a power-supply folder laid out like
// /sys/class/power_supply: entries of type "Battery" (peripheral batteries,
// scope "Device", and absent ones are left out) report energy_now and
// energy_full, charge_now and charge_full, or capacity in percent. Several
// batteries combine by energy when all report it, else by mean. 0 to 1, or -1
// when none reports a level.
float readBatteryLevel(const std::string& powerSupplyRoot);

}  // namespace mosaic
