/*
 * Provides the Linux side of Device: text bitmaps through fontconfig, Pango and Cairo, the battery
 * level from sysfs, a density from the environment, and accelerometer calls passed on to
 * AccelerometerDispatcher. Text takes the longest path: the font name is resolved to an installed
 * family, the text is laid out and measured, deviceTextGeometry derives bitmap size and start, and
 * the same layout is then drawn and its pixels reordered to RGBA. The power supply root, the table
 * of registered fonts, the density and the screen flag are statics that last as long as the
 * process.
 */
#include "engine/platform/Device.h"

#include <cairo.h>
#include <unistd.h>
// fcfreetype.h builds on the declarations of fontconfig.h.
#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/AccelerometerDispatcher.h"

namespace mosaic {

const char* const Device::DPI_ENVIRONMENT_VARIABLE = "MOSAIC_DPI";
const char* const Device::DEFAULT_POWER_SUPPLY_ROOT = "/sys/class/power_supply";

namespace {

// Cairo refuses image surfaces larger than this on either side.
constexpr int kDeviceMaxBitmapSide = Device::kMaxTextBitmapSide;
constexpr const char* kDeviceSystemFontFamily = "DejaVu Sans";

bool deviceKeepScreenOn = false;

// Built on first use, so it does not depend on the order in which statics of different files are
// initialised. setPowerSupplyRoot assigns through the returned reference.
std::string& devicePowerSupplyRoot() {
    static std::string root = Device::DEFAULT_POWER_SUPPLY_ROOT;
    return root;
}

// A requested dimension as a whole number of pixels: truncated; negative or
// not-a-number counts as unconstrained, and anything past the bitmap limit
// is kept just past it so that the request is refused rather than wrapped.
unsigned deviceConstraint(float value) {
    // The negated test catches NaN as well. 100.9 gives 100, while 0.5 truncates to 0 and so
    // counts as unconstrained too.
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(kDeviceMaxBitmapSide) + 1.0f) return kDeviceMaxBitmapSide + 1;
    return static_cast<unsigned>(value);
}

std::string deviceTrim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The first line of a small sysfs attribute, trimmed; empty when unreadable.
std::string deviceReadAttribute(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::string();
    std::string line;
    std::getline(in, line);
    return deviceTrim(line);
}

// The whole text has to be a finite number: "12 W" fails, and so does the empty text that
// deviceReadAttribute gives for a missing file, which lets readBatteryLevel chain its attempts.
// *out changes only on success.
bool deviceParseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    // strtod sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

bool deviceHasFontExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // Taking the character as unsigned keeps std::tolower defined for bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// Lists fonts instead of matching them: a match would offer a substitute for a missing family,
// while the list stays empty. The null configuration means the current one, which includes the
// fonts added by deviceRegisterResourceFont.
bool deviceFamilyInstalled(const std::string& family) {
    if (family.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The argument list is variadic, so its end marker has to be a null of pointer type.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* fonts = objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Fonts shipped with the game's resources are not known to fontconfig; a
// font name that names such a file adds it to the application fonts, the way
// the fonts listed by an application bundle are registered with the system.
// Answers the file's family, or empty.
std::string deviceRegisterResourceFont(const std::string& fontName) {
    static std::unordered_map<std::string, std::string> registered;
    if (!deviceHasFontExtension(fontName)) return std::string();
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) return std::string();
    // A name with a font file's extension names a file: one not there is
    // reported, and the text falls back to a system font.
    const std::string path = files->fullPathForLoading(fontName);
    if (path.empty()) return std::string();
    // Looked up by full path, so different names that lead to one file share an entry and the file
    // is added once.
    const auto known = registered.find(path);
    if (known != registered.end()) return known->second;

    // Fontconfig opens the file by its name: through the files' door first,
    // so only a regular file reaches it.
    const int fd = FileUtils::openRegularFile(path, nullptr);
    if (fd < 0) return std::string();
    ::close(fd);
    std::string family;
    int count = 0;
    // Index 0 asks for the first face only; further faces of a collection do not influence the
    // family returned.
    FcPattern* query = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    FcChar8* value = nullptr;
    // The string belongs to the query pattern, so it is copied before the pattern is destroyed.
    if (query != nullptr && FcPatternGetString(query, FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr) {
        family = reinterpret_cast<const char*>(value);
    }
    if (query != nullptr) FcPatternDestroy(query);
    if (family.empty() || !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        log("Device: cannot use the font file %s", path.c_str());
        family.clear();
    } else {
        // Pango keeps its own view of the installed fonts.
        PangoFontMap* fontMap = pango_cairo_font_map_get_default();
        if (PANGO_IS_FC_FONT_MAP(fontMap)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
    }
    // Failures are kept too, as an empty family, so an unusable font file is tried and logged once
    // rather than for each text drawn.
    registered.emplace(path, family);
    return family;
}

// The fallback face: DejaVu Sans, else whatever fontconfig offers for
// "sans-serif", else nothing.
std::string deviceSystemFontFamily() {
    if (deviceFamilyInstalled(kDeviceSystemFontFamily)) return kDeviceSystemFontFamily;
    std::string family;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) return family;
    // Fontconfig expects both substitutions before a match: the first applies the configured
    // aliases, which is how "sans-serif" becomes a real family, and the second fills in defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* value = nullptr;
    FcChar8* file = nullptr;
    // The match must name a file as well as a family, so that there is a face to load. The strings
    // belong to the match and are copied before it is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value != nullptr) {
        family = reinterpret_cast<const char*>(value);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

// Rendering options shared by measuring and drawing, so both see the same
// metrics: grey antialiasing (the bitmap has no sub-pixel order), no hinting
// and unquantised glyph positions.
void deviceApplyFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// The low four bits hold the horizontal part: 2 is right, 3 is centre, and other values mean left.
// 0x33 is centred; its upper four bits are read by deviceTextGeometry.
PangoAlignment deviceHorizontalAlignment(unsigned align) {
    switch (align & 0x0F) {
        case 2:
            return PANGO_ALIGN_RIGHT;
        case 3:
            return PANGO_ALIGN_CENTER;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

// Cairo's ARGB32 is a native-endian word per pixel; the bitmap wants the
// bytes R, G, B, A. Both are premultiplied.
void deviceSwizzleToRGBA(unsigned char* pixels, size_t count) {
    // Each word is copied out before its bytes are overwritten, so the conversion works in place.
    // Word 0x80402010 becomes the bytes 40, 20, 10, 80 in hexadecimal.
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = pixels + i * 4;
        uint32_t word;
        std::memcpy(&word, p, 4);
        p[0] = static_cast<unsigned char>((word >> 16) & 0xFF);
        p[1] = static_cast<unsigned char>((word >> 8) & 0xFF);
        p[2] = static_cast<unsigned char>(word & 0xFF);
        p[3] = static_cast<unsigned char>(word >> 24);
    }
}

// Owns the Pango objects of one rendering.
struct DeviceTextLayout {
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    PangoFontDescription* font = nullptr;
    gchar* text = nullptr;

    // getTextureDataForText returns early in many places and leaves the cleanup to this
    // destructor, so members not yet created must stay null.
    ~DeviceTextLayout() {
        if (layout != nullptr) g_object_unref(layout);
        if (context != nullptr) g_object_unref(context);
        if (font != nullptr) pango_font_description_free(font);
        g_free(text);
    }
};

}  // namespace

// --- arithmetic --------------------------------------------------------------

int deviceDensityFor(DeviceIdiom idiom, float scale) {
    // The base is the density at scale 1. The product is truncated: scale 1.25 with base 163 is
    // 203.75 and gives 203.
    int base = 163;
    if (idiom == DeviceIdiom::PAD) {
        base = 132;
    } else if (idiom == DeviceIdiom::OTHER) {
        base = 160;
    }
    return static_cast<int>(scale * static_cast<float>(base));
}

// Accepts plain digits between blanks, from 1 to 100000, and answers 160 for the rest. " 240 "
// gives 240, while "-5", "1.5" and "240dpi" give 160.
int deviceDensityFromSetting(const char* setting) {
    constexpr int kDefault = 160;
    if (setting == nullptr) return kDefault;
    const std::string text = deviceTrim(setting);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return kDefault;
    }
    // Six digits are enough for 100000 and keep strtol far from overflow. Leading zeros count, so
    // "0000240" falls back to the default.
    if (text.size() > 6) return kDefault;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1 || value > 100000) return kDefault;
    return static_cast<int>(value);
}

// Turns the vector in steps of 90 degrees; the length stays the same. (0, −1) becomes (1, 0) for
// LANDSCAPE_RIGHT and (−1, 0) for LANDSCAPE_LEFT. Either output pointer may be null.
void remapAccelerationAxes(InterfaceOrientation orientation, double x0, double y0, double* x, double* y) {
    double rx = x0;
    double ry = y0;
    switch (orientation) {
        case InterfaceOrientation::PORTRAIT_UPSIDE_DOWN:
            rx = -x0;
            ry = -y0;
            break;
        case InterfaceOrientation::LANDSCAPE_RIGHT:
            rx = -y0;
            ry = x0;
            break;
        case InterfaceOrientation::LANDSCAPE_LEFT:
            rx = y0;
            ry = -x0;
            break;
        case InterfaceOrientation::PORTRAIT:
        case InterfaceOrientation::UNKNOWN:
            break;
    }
    if (x != nullptr) *x = rx;
    if (y != nullptr) *y = ry;
}

// Derives the bitmap's size and the text's first row. Text of 50 × 20 in a constraint of 100 × 60
// with align 0x33 and a stroke of 1.5 gets startY 20, padding 2 and a bitmap of 104 × 64. startY
// leaves the padding out; the caller adds it by moving the origin.
DeviceTextGeometry deviceTextGeometry(float textWidth, float textHeight, unsigned constraintWidth,
                                      unsigned constraintHeight, unsigned align, bool strokeEnabled,
                                      float strokeSize) {
    DeviceTextGeometry g;
    // The vertical start compares with the text's own height, before the
    // text is heightened to the constraint.
    if (constraintHeight > 0 && static_cast<float>(constraintHeight) > textHeight) {
        const float spare = static_cast<float>(constraintHeight) - textHeight;
        // The upper four bits hold the vertical part: 3 is centre, 2 is bottom, and other values
        // mean top.
        switch ((align >> 4) & 0x0F) {
            case 3:
                g.startY = static_cast<int>(spare / 2.0f);
                break;
            case 2:
                g.startY = static_cast<int>(spare);
                break;
            default:
                g.startY = 0;
                break;
        }
    }
    float width = textWidth;
    float height = textHeight;
    // A constraint only enlarges the bitmap. Text 80 pixels high under a constraint of 60 keeps
    // its 80 pixels and starts at row 0.
    if (constraintWidth > 0 && static_cast<float>(constraintWidth) > width) width = static_cast<float>(constraintWidth);
    if (constraintHeight > 0 && static_cast<float>(constraintHeight) > height) {
        height = static_cast<float>(constraintHeight);
    }
    if (strokeEnabled && strokeSize > 0.0f) {
        // Rounded up so a fractional stroke still gets whole pixels of margin, and capped before
        // the cast, since converting a float beyond the range of int is undefined.
        g.padding = static_cast<int>(std::min(std::ceil(strokeSize), static_cast<float>(kDeviceMaxBitmapSide)));
    }
    // The cap keeps the casts and sums within int, yet lies above the bitmap limit, so the caller
    // can still recognise an oversized text and refuse it.
    const float limit = static_cast<float>(kDeviceMaxBitmapSide) * 4.0f;
    g.width = static_cast<int>(std::min(std::max(width, 0.0f), limit)) + 2 * g.padding;
    g.height = static_cast<int>(std::min(std::max(height, 0.0f), limit)) + 2 * g.padding;
    return g;
}

// "fonts/Title.ttf" gives "Title". Directories go first, so that a dot in one of them is not taken
// for the extension: "v1.2/Title" also gives "Title".
std::string deviceFontFamilyFromName(const std::string& fontName) {
    std::string name = fontName;
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return name;
}

// Tries the name as an installed family, then as a resource font file, then the system font. The
// file may carry another family name than its file name suggests, so the one read from the file is
// checked. An empty answer means there is no font to draw with.
std::string deviceResolveFontFamily(const std::string& fontName) {
    const std::string family = deviceFontFamilyFromName(fontName);
    if (deviceFamilyInstalled(family)) return family;
    const std::string fromFile = deviceRegisterResourceFont(fontName);
    if (!fromFile.empty() && deviceFamilyInstalled(fromFile)) return fromFile;
    return deviceSystemFontFamily();
}

// Combines the system's batteries into one level from 0 to 1, or −1 when none gives a reading. If
// all of them report energy, the total is weighted by capacity: 10 of 10 and 0 of 30 make 0.25.
// Otherwise the levels are averaged, which would make 0.5.
float readBatteryLevel(const std::string& powerSupplyRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(powerSupplyRoot, ec);
    if (ec) return -1.0f;
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : it) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());

    double levelSum = 0.0;
    int levelCount = 0;
    double energyNow = 0.0;
    double energyFull = 0.0;
    bool allHaveEnergy = true;
    for (const fs::path& supply : entries) {
        if (deviceReadAttribute(supply / "type") != "Battery") continue;
        // Mice, keyboards and game pads report their batteries here too.
        if (deviceReadAttribute(supply / "scope") == "Device") continue;
        // A missing file reads as empty text, so a battery without this attribute counts as
        // present.
        if (deviceReadAttribute(supply / "present") == "0") continue;

        double now = 0.0;
        double full = 0.0;
        double level = -1.0;
        // Energy is preferred because amounts of energy can be added up across batteries, while
        // charges cannot when voltages differ. Charge and then the reported percentage serve for
        // this battery's own level.
        const bool energy = deviceParseNumber(deviceReadAttribute(supply / "energy_now"), &now) &&
                            deviceParseNumber(deviceReadAttribute(supply / "energy_full"), &full) && full > 0.0;
        if (energy) {
            level = now / full;
        } else if (deviceParseNumber(deviceReadAttribute(supply / "charge_now"), &now) &&
                   deviceParseNumber(deviceReadAttribute(supply / "charge_full"), &full) && full > 0.0) {
            level = now / full;
        } else {
            double capacity = 0.0;
            if (deviceParseNumber(deviceReadAttribute(supply / "capacity"), &capacity)) level = capacity / 100.0;
        }
        // Skipped before the counters and allHaveEnergy are touched, so an unreadable battery does
        // not change how the others are combined.
        if (level < 0.0) continue;
        // A worn battery may report more than its full value; it counts as full.
        levelSum += std::min(level, 1.0);
        ++levelCount;
        if (energy) {
            energyNow += std::min(now, full);
            energyFull += full;
        } else {
            allHaveEnergy = false;
        }
    }
    if (levelCount == 0) return -1.0f;
    // The divisor cannot be zero: a battery counted with energy has a full value above 0, and
    // levelCount is at least 1 here.
    const double level = allHaveEnergy ? energyNow / energyFull : levelSum / levelCount;
    return static_cast<float>(std::clamp(level, 0.0, 1.0));
}

// --- Device --------------------------------------------------------------------

int Device::getDPI() {
    // The environment is read once, and later changes to the variable have no effect. Valid
    // densities start at 1, so −1 can mark the value as not read yet.
    static int dpi = -1;
    if (dpi < 0) dpi = deviceDensityFromSetting(std::getenv(DPI_ENVIRONMENT_VARIABLE));
    return dpi;
}

void Device::setAccelerometerEnabled(bool isEnabled) {
    AccelerometerDispatcher::getInstance()->setAccelerometerEnabled(isEnabled);
}

void Device::setAccelerometerInterval(float interval) {
    AccelerometerDispatcher::getInstance()->setAccelerometerInterval(interval);
}

void Device::setKeepScreenOn(bool value) {
    deviceKeepScreenOn = value;
    log("Device: keep screen on %s (no idle timer on this platform)", value ? "requested" : "released");
}

bool Device::isKeepScreenOn() {
    return deviceKeepScreenOn;
}

void Device::vibrate(float duration) {
    log("Device: vibrate (no vibration on this platform)");
}

float Device::getBatteryLevel() {
    return readBatteryLevel(devicePowerSupplyRoot());
}

void Device::setPowerSupplyRoot(const std::string& root) {
    // An empty root brings back the default directory.
    devicePowerSupplyRoot() = root.empty() ? std::string(DEFAULT_POWER_SUPPLY_ROOT) : root;
}

const std::string& Device::getPowerSupplyRoot() {
    return devicePowerSupplyRoot();
}

// Lays the text out twice with one layout: first at the constraint's width to measure it, then at
// the bitmap's width to draw it with its alignment. Every failure returns empty Data and leaves
// width, height and hasPremultipliedAlpha unchanged, so callers must check the data before using
// them.
Data Device::getTextureDataForText(const char* text, const FontDefinition& textDefinition, TextAlign align,
                                   int& width, int& height, bool& hasPremultipliedAlpha) {
    if (text == nullptr || textDefinition._fontSize <= 0) return Data();
    const unsigned constraintWidth = deviceConstraint(textDefinition._dimensions.width);
    const unsigned constraintHeight = deviceConstraint(textDefinition._dimensions.height);
    if (constraintWidth > static_cast<unsigned>(kDeviceMaxBitmapSide) ||
        constraintHeight > static_cast<unsigned>(kDeviceMaxBitmapSide)) {
        return Data();
    }

    const std::string family = deviceResolveFontFamily(textDefinition._fontName);
    if (family.empty()) return Data();

    DeviceTextLayout t;
    // Pango needs valid UTF-8; invalid bytes are replaced in this copy, which the layout holder
    // frees.
    t.text = g_utf8_make_valid(text, -1);
    t.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    if (t.text == nullptr || t.context == nullptr) return Data();
    deviceApplyFontOptions(t.context);
    // Glyphs keep their fractional advances: rounding each one to a whole
    // pixel would make the text wider than its font says.
    pango_context_set_round_glyph_positions(t.context, FALSE);
    t.layout = pango_layout_new(t.context);
    t.font = pango_font_description_new();
    pango_font_description_set_family(t.font, family.c_str());
    // The size is in pixels, as the bitmap is drawn at one pixel per point.
    const double fontSize = std::min(textDefinition._fontSize, kDeviceMaxBitmapSide);
    // Pango counts in units of 1/1024 pixel, so a size of 24 is passed as 24576.
    pango_font_description_set_absolute_size(t.font, fontSize * PANGO_SCALE);
    pango_layout_set_font_description(t.layout, t.font);
    pango_layout_set_text(t.layout, t.text, -1);
    // Lines break between words, and inside a word only when it alone is
    // wider than the line.
    pango_layout_set_wrap(t.layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(t.layout, PANGO_ALIGN_LEFT);
    // −1 turns wrapping off, so only the line breaks within the text itself start new lines.
    pango_layout_set_width(t.layout, constraintWidth > 0 ? static_cast<int>(constraintWidth) * PANGO_SCALE : -1);

    // An empty text has no size (a layout would still answer one empty line).
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    if (t.text[0] != '\0') {
        PangoRectangle logical;
        pango_layout_get_extents(t.layout, nullptr, &logical);
        // The logical rectangle covers the full line height, not just the inked pixels, so the
        // height does not vary with the letters used. Rounding up keeps a fractional last column
        // or row.
        textWidth = std::ceil(static_cast<float>(logical.width) / PANGO_SCALE);
        textHeight = std::ceil(static_cast<float>(logical.height) / PANGO_SCALE);
    }

    const unsigned alignByte = static_cast<unsigned>(align);
    const FontStroke& stroke = textDefinition._stroke;
    const DeviceTextGeometry g = deviceTextGeometry(textWidth, textHeight, constraintWidth, constraintHeight,
                                                    alignByte, stroke._strokeEnabled, stroke._strokeSize);
    // Empty text with neither constraints nor a stroke ends here, since it has no size. With both
    // dimensions constrained it passes and gives a transparent bitmap.
    if (g.width <= 0 || g.height <= 0 || g.width > kDeviceMaxBitmapSide || g.height > kDeviceMaxBitmapSide) {
        return Data();
    }

    const size_t byteCount = static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 4;
    // Zeroed bytes are transparent pixels, over which the text is blended. Until fastSet hands the
    // buffer to the result, each failing path has to free it.
    auto* buffer = static_cast<unsigned char*>(MemoryRanOut::allocateZeroed(byteCount, 1));
    if (buffer == nullptr) return Data();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(buffer, CAIRO_FORMAT_ARGB32, g.width, g.height,
                                                                   g.width * 4);
    // Cairo reports failure through an object's status and does not return null, so a failed
    // surface or context still has to be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(buffer);
        return Data();
    }
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        std::free(buffer);
        return Data();
    }

    // The stroke padding goes above the text (and below it, by the bitmap's
    // size); the text lays out from the top of the drawing area.
    cairo_translate(cr, 0.0, g.padding);
    cairo_rectangle(cr, 0.0, g.startY, g.width, g.height);
    cairo_clip(cr);
    // Brings the Pango context in line with the Cairo target. The layout keeps lines computed
    // earlier, so it must be told that its context changed.
    pango_cairo_update_context(cr, t.context);
    pango_layout_context_changed(t.layout);
    // Alignment is relative to the layout's width, which therefore becomes the bitmap's: a centred
    // line of 50 pixels in a bitmap of 104 starts at 27.
    pango_layout_set_width(t.layout, g.width * PANGO_SCALE);
    pango_layout_set_alignment(t.layout, deviceHorizontalAlignment(alignByte));

    // The outline is drawn before the fill. Its line is centred on the glyph's edge, so the fill
    // covers the inner half and the letters keep their shape.
    if (stroke._strokeEnabled && stroke._strokeSize > 0.0f) {
        cairo_move_to(cr, 0.0, g.startY);
        pango_cairo_layout_path(cr, t.layout);
        cairo_set_source_rgba(cr, stroke._strokeColor.r / 255.0, stroke._strokeColor.g / 255.0,
                              stroke._strokeColor.b / 255.0, stroke._strokeAlpha / 255.0);
        cairo_set_line_width(cr, stroke._strokeSize);
        cairo_stroke(cr);
    }
    const Color3B& fill = textDefinition._fontFillColor;
    // cairo_stroke clears the path along with the current point, so the position is set again.
    cairo_move_to(cr, 0.0, g.startY);
    cairo_set_source_rgba(cr, fill.r / 255.0, fill.g / 255.0, fill.b / 255.0, textDefinition._fontAlpha / 255.0);
    pango_cairo_show_layout(cr, t.layout);

    // Cairo errors stick to the context, so this one test covers all the drawing calls above; it
    // has to come before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // The flush completes pending drawing before the bytes are accessed directly. The surface goes
    // before the reordering, after which the buffer no longer holds what Cairo calls ARGB32.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        std::free(buffer);
        return Data();
    }
    deviceSwizzleToRGBA(buffer, static_cast<size_t>(g.width) * static_cast<size_t>(g.height));

    Data data;
    data.fastSet(buffer, static_cast<ssize_t>(byteCount));
    // The outputs are set only now that nothing can fail any more.
    width = g.width;
    height = g.height;
    hasPremultipliedAlpha = true;
    return data;
}

}  // namespace mosaic
