/*
 * Renders short texts through the device's text call and checks the size, ink placement, colours,
 * font choice and refusals of the resulting RGBA bitmaps. Tests build a FontDefinition, render it
 * into a DeviceTextBitmap and then judge its bytes or its ink bounds. Expected sizes come from a
 * second source: a Python script reads the font's own tables before a suite's tests run, and the
 * results sit in static members that the parameterised suites share by inheritance. A test can
 * only ask for a reference text that is listed in the table handed to that script.
 */
#include "engine/platform/Device.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace device_text_test {

namespace fs = std::filesystem;

// The metrics script reads this path while rendering asks for the family by name, so the expected
// sizes hold only when both lead to the same font. Without this file the tests are skipped;
// without the serif one, only the test that needs it is.
const char* const kDeviceTextSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDeviceTextSerifFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// One rendering with its out-parameters.
struct DeviceTextBitmap {
    Data data;
    // The -1 values survive a call that leaves its outputs alone, so a refused render cannot pass
    // for an empty bitmap, and loops over its rows run zero times.
    int width = -1;
    int height = -1;
    bool premultiplied = false;

    // Rows are tightly packed, four bytes to a pixel, with row 0 at the top: in a bitmap 200 wide,
    // pixel (3, 2) starts at byte (2 * 200 + 3) * 4 = 1612. The cast comes before the
    // multiplication so that the offset is computed in size_t, not int. Nothing checks the range,
    // so x and y must lie inside a bitmap that holds data.
    const unsigned char* pixel(int x, int y) const { return data.getBytes() + (static_cast<size_t>(y) * width + x) * 4; }
    int alpha(int x, int y) const { return pixel(x, y)[3]; }

    // The smallest rectangle holding every pixel with alpha above threshold;
    // false when there is none.
    bool inkBounds(int* left, int* top, int* right, int* bottom, int threshold = 0) const {
        *left = width;
        *top = height;
        *right = -1;
        *bottom = -1;
        // The bounds start inverted, so the first inked pixel replaces all four. They are
        // inclusive: a single pixel at (5, 7) gives left = right = 5 and top = bottom = 7.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // With the default threshold of 0 even the faintest antialiased edge counts as
                // ink.
                if (alpha(x, y) <= threshold) continue;
                *left = std::min(*left, x);
                *right = std::max(*right, x);
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
            }
        }
        // An inked pixel has x >= 0, so right is still -1 only when none was found. In that case
        // left and top hold the width and height, not a usable rectangle.
        return *right >= 0;
    }
};

// A dimension of 0 leaves that direction unconstrained: the bitmap then takes the text's own size,
// and a width alone makes the lines wrap while the height grows with them.
FontDefinition deviceTextDefinition(const std::string& font, int size, float w = 0, float h = 0) {
    FontDefinition def;
    def._fontName = font;
    def._fontSize = size;
    def._dimensions = Size(w, h);
    return def;
}

// Hands back whatever came out, null data included, so a caller checks the data or the size before
// it reads pixels.
DeviceTextBitmap deviceRender(const char* text, const FontDefinition& def,
                              Device::TextAlign align = Device::TextAlign::CENTER) {
    DeviceTextBitmap out;
    out.data = Device::getTextureDataForText(text, def, align, out.width, out.height, out.premultiplied);
    return out;
}

bool deviceSameBytes(const DeviceTextBitmap& a, const DeviceTextBitmap& b) {
    // The sizes are compared first because std::equal is given no end for b and would read past it
    // if b were shorter.
    return a.width == b.width && a.height == b.height && a.data.getSize() == b.data.getSize() &&
           std::equal(a.data.getBytes(), a.data.getBytes() + a.data.getSize(), b.data.getBytes());
}

// Advance widths and the line height of texts in DejaVu Sans, read straight
// from the font's tables (head, hhea, cmap format 4, hmtx) by Python: a
// measure independent of the text layout under test. Digits have no kerning.
// Arguments: the font file, then pairs of text and size; one line per pair:
// "width height" in pixels, unrounded.
const char* const kDeviceFontMetricsScript = R"PY(
import struct, sys
path = sys.argv[1]
data = open(path, 'rb').read()
tables = {}
for i in range(struct.unpack('>H', data[4:6])[0]):
    tag, _, off, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    tables[tag.decode('latin-1')] = off
head, hhea, cmap, hmtx = tables['head'], tables['hhea'], tables['cmap'], tables['hmtx']
upem = struct.unpack('>H', data[head + 18:head + 20])[0]
ascender, descender = struct.unpack('>hh', data[hhea + 4:hhea + 8])
metrics = struct.unpack('>H', data[hhea + 34:hhea + 36])[0]
sub = None
for i in range(struct.unpack('>H', data[cmap + 2:cmap + 4])[0]):
    pid, eid, off = struct.unpack('>HHI', data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
    if pid == 3 and eid == 1:
        sub = cmap + off
segs = struct.unpack('>H', data[sub + 6:sub + 8])[0] // 2
def arr(at):
    return struct.unpack('>%dH' % segs, data[at:at + 2 * segs])
ends = arr(sub + 14)
starts = arr(sub + 16 + 2 * segs)
deltas = arr(sub + 16 + 4 * segs)
ranges_at = sub + 16 + 6 * segs
ranges = arr(ranges_at)
def glyph(c):
    for i in range(segs):
        if starts[i] <= c <= ends[i]:
            if ranges[i] == 0:
                return (c + deltas[i]) & 0xFFFF
            at = ranges_at + 2 * i + ranges[i] + 2 * (c - starts[i])
            g = struct.unpack('>H', data[at:at + 2])[0]
            return (g + deltas[i]) & 0xFFFF if g else 0
    return 0
def advance(g):
    g = min(g, metrics - 1)
    return struct.unpack('>H', data[hmtx + 4 * g:hmtx + 4 * g + 2])[0]
args = sys.argv[2:]
for text, size in zip(args[0::2], args[1::2]):
    size = float(size)
    width = sum(advance(glyph(ord(c))) for c in text) * size / upem
    print(repr(width), repr((ascender - descender) * size / upem))
)PY";

// The texts the tests measure, with their sizes.
const struct {
    // A row's index here is also its index in referenceSizes, and text and size together are the
    // lookup key. The text goes to the script inside single quotes, so it must not contain one. It
    // should also have no kerning pairs, since the script simply adds up advance widths.
    const char* text;
    int size;
} kDeviceReferenceTexts[] = {{"0123456789", 20}, {"000", 20}, {"00", 16}};

// Kept unrounded so that a test can multiply by a number of lines before rounding up, as the
// renderer is expected to do.
struct DeviceReferenceSize {
    double width = 0;
    double lineHeight = 0;
};

// The reference sizes are static because they are filled before any test object exists, and so
// that the table suites deriving from this fixture can use the same lookup.
class DeviceTextTest : public ::testing::Test {
protected:
    // The framework runs this once for each suite, the derived table suites included, so the
    // script may run several times in one process and refill the same array.
    static void SetUpTestSuite() {
        if (!fs::exists(kDeviceTextSansFile)) return;
        // The process id keeps test processes that run side by side out of each other's folder.
        const std::string dir = std::string(MOSAIC_TEST_TMP_DIR) + "/device-text-" + std::to_string(getpid()) + "/";
        fs::create_directories(dir);
        // The finished arguments read: the quoted font path, then '0123456789' 20 '000' 20 '00'
        // 16.
        std::string args = std::string("'") + kDeviceTextSansFile + "'";
        for (const auto& r : kDeviceReferenceTexts) args += std::string(" '") + r.text + "' " + std::to_string(r.size);
        std::string out;
        // A failing script leaves referenceReady as it was, so the failure is reported by the
        // tests that ask for a reference; those that need none still run.
        if (filestest::runPython(dir, kDeviceFontMetricsScript, args, &out) != 0) return;
        std::istringstream in(out);
        // The script prints one line per pair in argument order, so reading in sequence puts each
        // result at its text's index.
        for (DeviceReferenceSize& size : referenceSizes) in >> size.width >> size.lineHeight;
        // True only if every number was read; output that is short or malformed leaves the stream
        // failed.
        referenceReady = static_cast<bool>(in);
    }

    void SetUp() override {
        // The skip sits here and not in the suite's set-up so that it applies to each test,
        // including those of the derived suites.
        if (!fs::exists(kDeviceTextSansFile)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }

    // The unrounded size of a reference text in DejaVu Sans.
    static DeviceReferenceSize reference(const std::string& text, int size) {
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. The failure is recorded and the lookup goes on.
        EXPECT_TRUE(referenceReady) << "the font metrics script failed";
        for (size_t i = 0; i < std::size(kDeviceReferenceTexts); ++i) {
            // The left side is a std::string, so this compares characters, not pointers. The size
            // must match too: "00" is known at 16 only.
            if (text == kDeviceReferenceTexts[i].text && size == kDeviceReferenceTexts[i].size) {
                return referenceSizes[i];
            }
        }
        ADD_FAILURE() << "no reference for " << text;
        return DeviceReferenceSize();
    }

    static DeviceReferenceSize referenceSizes[std::size(kDeviceReferenceTexts)];
    static bool referenceReady;
};

DeviceReferenceSize DeviceTextTest::referenceSizes[std::size(kDeviceReferenceTexts)];
bool DeviceTextTest::referenceReady = false;

TEST_F(DeviceTextTest, WithoutDimensionsTheBitmapIsTheMeasuredSizeRoundedUp) {
    const DeviceReferenceSize expected = reference("0123456789", 20);
    const DeviceTextBitmap bitmap = deviceRender("0123456789", deviceTextDefinition("DejaVu Sans", 20));
    ASSERT_FALSE(bitmap.data.isNull());
    EXPECT_EQ(bitmap.width, static_cast<int>(std::ceil(expected.width)));
    EXPECT_EQ(bitmap.height, static_cast<int>(std::ceil(expected.lineHeight)));
    // Four bytes a pixel and no padding at the end of a row, which pixel() relies on.
    EXPECT_EQ(bitmap.data.getSize(), static_cast<ssize_t>(bitmap.width) * bitmap.height * 4);
    EXPECT_TRUE(bitmap.premultiplied);

    // The text is rounded up as a whole, not line by line.
    const DeviceTextBitmap twoLines = deviceRender("0123456789\n0123456789", deviceTextDefinition("DejaVu Sans", 20));
    // The width is that of the widest line, and both lines are the same.
    EXPECT_EQ(twoLines.width, bitmap.width);
    // With a line height of 23.3, for instance, two lines give ceil(46.6) = 47, where rounding
    // each line first would give 48.
    EXPECT_EQ(twoLines.height, static_cast<int>(std::ceil(2 * expected.lineHeight)));
}

TEST_F(DeviceTextTest, DimensionsGiveTheirSizeAndCentreTheText) {
    const DeviceReferenceSize text = reference("000", 20);
    const int textHeight = static_cast<int>(std::ceil(text.lineHeight));
    // The box is larger than the text both ways, so there is spare room to centre in.
    const DeviceTextBitmap bitmap = deviceRender("000", deviceTextDefinition("DejaVu Sans", 20, 200, 100));
    ASSERT_FALSE(bitmap.data.isNull());
    EXPECT_EQ(bitmap.width, 200);
    EXPECT_EQ(bitmap.height, 100);
    int left, top, right, bottom;
    ASSERT_TRUE(bitmap.inkBounds(&left, &top, &right, &bottom));
    // Centred across: equal margins, give or take the glyphs' side bearings.
    EXPECT_NEAR(left, 199 - right, 3);
    // Centred down: the line box starts at half the spare height.
    const int start = (100 - textHeight) / 2;
    // For a line box 24 pixels high, start is (100 - 24) / 2 = 38 and the ink has to lie between
    // rows 38 and 62.
    EXPECT_GE(top, start);
    EXPECT_LE(bottom, start + textHeight);
    // The digits need not sit in the exact middle of their line box, which also has room for
    // descenders, hence the tolerance of 4.
    EXPECT_NEAR((top + bottom) / 2.0, 50.0, 4.0);
}

// The expected placement is written out beside each enum value, so the test does not depend on how
// the enum is numbered.
struct DeviceAlignCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    Device::TextAlign align;
    int horizontal;  // -1 left, 0 centre, 1 right
    int vertical;    // -1 top, 0 centre, 1 bottom
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one that DeviceTextTest already has.
class DeviceTextAlignTable : public DeviceTextTest, public ::testing::WithParamInterface<DeviceAlignCase> {};

TEST_P(DeviceTextAlignTable, PlacesTheInk) {
    const DeviceAlignCase& c = GetParam();
    const DeviceReferenceSize text = reference("00", 16);
    const int textWidth = static_cast<int>(std::ceil(text.width));
    const int textHeight = static_cast<int>(std::ceil(text.lineHeight));
    const DeviceTextBitmap bitmap = deviceRender("00", deviceTextDefinition("DejaVu Sans", 16, 120, 80), c.align);
    // Stops here if the render failed, before any pixel is read.
    ASSERT_EQ(bitmap.width, 120);
    ASSERT_EQ(bitmap.height, 80);
    int left, top, right, bottom;
    ASSERT_TRUE(bitmap.inkBounds(&left, &top, &right, &bottom));
    const int spare = 120 - textWidth;
    // Takes away the offset at which the line should start, so one range serves all three
    // alignments. For a text 21 wide, spare is 99 and the offsets are 0, 49 and 99. What remains
    // is the side bearing of the first zero, with a pixel of slack to the left.
    const int inkLeftInLine = left - (c.horizontal < 0 ? 0 : c.horizontal > 0 ? spare : spare / 2);
    EXPECT_GE(inkLeftInLine, -1);
    EXPECT_LE(inkLeftInLine, 4);
    // For a line box 19 high the starts are 0 at the top, (80 - 19) / 2 = 30 in the centre and 61
    // at the bottom.
    const int start = c.vertical < 0 ? 0 : c.vertical > 0 ? 80 - textHeight : (80 - textHeight) / 2;
    EXPECT_GE(top, start);
    EXPECT_LE(bottom, start + textHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, DeviceTextAlignTable,
    mosaic_params::Values(DeviceAlignCase{"TopLeft", Device::TextAlign::TOP_LEFT, -1, -1},
                      DeviceAlignCase{"Top", Device::TextAlign::TOP, 0, -1},
                      DeviceAlignCase{"TopRight", Device::TextAlign::TOP_RIGHT, 1, -1},
                      DeviceAlignCase{"Left", Device::TextAlign::LEFT, -1, 0},
                      DeviceAlignCase{"Center", Device::TextAlign::CENTER, 0, 0},
                      DeviceAlignCase{"Right", Device::TextAlign::RIGHT, 1, 0},
                      DeviceAlignCase{"BottomLeft", Device::TextAlign::BOTTOM_LEFT, -1, 1},
                      DeviceAlignCase{"Bottom", Device::TextAlign::BOTTOM, 0, 1},
                      DeviceAlignCase{"BottomRight", Device::TextAlign::BOTTOM_RIGHT, 1, 1}),
    [](const ::testing::TestParamInfo<DeviceAlignCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceTextTest, StrokePadsEverySideAndDrawsInTheStrokeColour) {
    FontDefinition plain = deviceTextDefinition("DejaVu Sans", 24);
    plain._fontFillColor = Color3B(255, 0, 0);
    // Copied from plain so that the stroke is the only difference between the two renders.
    FontDefinition stroked = plain;
    stroked._stroke._strokeEnabled = true;
    stroked._stroke._strokeSize = 2.5f;
    stroked._stroke._strokeColor = Color3B(0, 0, 255);

    const DeviceTextBitmap a = deviceRender("Ag", plain);
    const DeviceTextBitmap b = deviceRender("Ag", stroked);
    ASSERT_FALSE(a.data.isNull());
    ASSERT_FALSE(b.data.isNull());
    // A stroke of 2.5 is rounded up to 3 on each side, which makes 6; rounding the sum of both
    // sides would give 5.
    EXPECT_EQ(b.width, a.width + 6);
    EXPECT_EQ(b.height, a.height + 6);

    bool blue = false;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const unsigned char* p = b.pixel(x, y);
            // The fill is pure red and the stroke pure blue, so strong blue with hardly any red
            // can only come from the stroke, not from an edge where the two blend.
            if (p[2] > 200 && p[0] < 40 && p[3] > 200) blue = true;
        }
    }
    EXPECT_TRUE(blue) << "no stroke-coloured pixel";

    // With dimensions the padding comes on top of them.
    stroked._dimensions = Size(200, 100);
    const DeviceTextBitmap c = deviceRender("Ag", stroked);
    EXPECT_EQ(c.width, 206);
    EXPECT_EQ(c.height, 106);

    // A stroke that is switched off pads nothing.
    stroked._stroke._strokeEnabled = false;
    // The box has to go as well, or d would have the box's size instead of the text's. The stroke
    // size stays at 2.5, so the flag alone must turn the padding off.
    stroked._dimensions = Size();
    const DeviceTextBitmap d = deviceRender("Ag", stroked);
    EXPECT_EQ(d.width, a.width);
    EXPECT_EQ(d.height, a.height);
}

struct DevicePixelCase {
    const char* name;
    Color3B fill;
    // The opacity given to the font, from 0 to 255; an int so that it compares with the bitmap's
    // alpha without a cast.
    int alpha;
};

class DeviceTextPixelTable : public DeviceTextTest, public ::testing::WithParamInterface<DevicePixelCase> {};

// Bytes are R, G, B, A and every colour channel is premultiplied: at most
// alpha, and in proportion to it.
TEST_P(DeviceTextPixelTable, BytesAreRGBAPremultiplied) {
    const DevicePixelCase& c = GetParam();
    FontDefinition def = deviceTextDefinition("DejaVu Sans", 40);
    def._fontFillColor = c.fill;
    def._fontAlpha = static_cast<uint8_t>(c.alpha);
    const DeviceTextBitmap bitmap = deviceRender("MW", def);
    ASSERT_FALSE(bitmap.data.isNull());
    ASSERT_TRUE(bitmap.premultiplied);
    int maxAlpha = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const unsigned char* p = bitmap.pixel(x, y);
            const int a = p[3];
            maxAlpha = std::max(maxAlpha, a);
            const int channels[3] = {c.fill.r, c.fill.g, c.fill.b};
            for (int i = 0; i < 3; ++i) {
                // ASSERT ends the test at the first bad pixel instead of reporting thousands of
                // them.
                ASSERT_LE(p[i], a) << c.name << " at " << x << "," << y;
                // For orange at alpha 200 a fully covered pixel should have green 128 * 200 / 255
                // = 100.4, so 99 to 101 pass; at an edge with alpha 100 it should be 50.2. The
                // tolerance allows for rounding to whole bytes.
                EXPECT_NEAR(p[i], channels[i] * a / 255.0, 1.5) << c.name << " channel " << i << " at " << x << "," << y;
            }
        }
    }
    // The strokes of a 40 pixel "M" fully cover some pixels.
    EXPECT_EQ(maxAlpha, c.alpha);
}

// Red and blue would expose swapped channels, white at half opacity shows whether the channels are
// scaled by alpha, and orange adds a channel that is neither 0 nor full.
INSTANTIATE_TEST_SUITE_P(Colours, DeviceTextPixelTable,
                         mosaic_params::Values(DevicePixelCase{"OpaqueRed", Color3B(255, 0, 0), 255},
                                           DevicePixelCase{"HalfBlue", Color3B(0, 0, 255), 128},
                                           DevicePixelCase{"HalfWhite", Color3B(255, 255, 255), 128},
                                           DevicePixelCase{"Orange", Color3B(255, 128, 0), 200}),
                         [](const ::testing::TestParamInfo<DevicePixelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DeviceTextTest, UnknownFamiliesFallBackToDejaVuSans) {
    EXPECT_EQ(deviceResolveFontFamily("No Such Family 4711"), "DejaVu Sans");
    // Holds only on a machine where no installed family goes by this file's name, since the test
    // after this one expects such a name to be found.
    EXPECT_EQ(deviceResolveFontFamily("fonts/Marker Felt.ttf"), "DejaVu Sans");
    EXPECT_EQ(deviceResolveFontFamily(""), "DejaVu Sans");
    const DeviceTextBitmap reference = deviceRender("Fallback", deviceTextDefinition("DejaVu Sans", 18));
    const DeviceTextBitmap missing = deviceRender("Fallback", deviceTextDefinition("No Such Family 4711", 18));
    const DeviceTextBitmap path = deviceRender("Fallback", deviceTextDefinition("fonts/Marker Felt.ttf", 18));
    // Two renders that both failed could compare equal, so the reference must hold data before the
    // comparisons mean anything.
    ASSERT_FALSE(reference.data.isNull());
    // Equal bytes show that rendering itself uses the fallback, not just the function that
    // resolves names.
    EXPECT_TRUE(deviceSameBytes(reference, missing));
    EXPECT_TRUE(deviceSameBytes(reference, path));
}

TEST_F(DeviceTextTest, InstalledFamiliesAreUsedByName) {
    // SetUp checks for the sans file only.
    if (!fs::exists(kDeviceTextSerifFile)) GTEST_SKIP() << "DejaVu Serif is not installed";
    // The expected answer is the file's name without folder and extension, taken as a family name.
    EXPECT_EQ(deviceResolveFontFamily("fonts/DejaVu Serif.ttf"), "DejaVu Serif");
    const DeviceTextBitmap sans = deviceRender("Serif", deviceTextDefinition("DejaVu Sans", 18));
    const DeviceTextBitmap serif = deviceRender("Serif", deviceTextDefinition("fonts/DejaVu Serif.ttf", 18));
    ASSERT_FALSE(serif.data.isNull());
    // A fall-back to DejaVu Sans would produce the same bytes, so a difference shows that the
    // serif face was really used.
    EXPECT_FALSE(deviceSameBytes(sans, serif));
}

// A font file among the resources, whose family no installed font has,
// becomes usable under that family.
TEST_F(DeviceTextTest, ResourceFontFilesAreRegistered) {
    const std::string dir = filestest::makeScratchDir();
    // DejaVu Sans renamed: same-length family names, in both the UTF-16 and
    // the single-byte name records.
    const std::string script =
        "import sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "for old, new in ((b'DejaVu Sans', b'Mosaic Face'), (b'DejaVuSans', b'MosaicFace')):\n"
        "    data = data.replace(old, new)\n"
        "    data = data.replace(old.decode().encode('utf-16-be'), new.decode().encode('utf-16-be'))\n"
        "open(sys.argv[2], 'wb').write(data)\n";
    // The script opens its output for writing and does not create folders, so this must come
    // first.
    fs::create_directories(dir + "res/fonts");
    ASSERT_EQ(filestest::runPython(dir, script,
                                   std::string("'") + kDeviceTextSansFile + "' '" + dir + "res/fonts/Custom.ttf'"),
              0);
    // With res as the root, "fonts/Custom.ttf" leads to the renamed copy written above.
    FileUtilsLinux* utils = FileUtilsLinux::create(dir + "res");
    ASSERT_NE(utils, nullptr);
    FileUtils::setDelegate(utils);

    // The order of these three checks matters. Before the file has been asked for by its path, its
    // family is unknown and falls back; the path lookup is what registers it.
    EXPECT_EQ(deviceResolveFontFamily("Mosaic Face"), "DejaVu Sans");
    EXPECT_EQ(deviceResolveFontFamily("fonts/Custom.ttf"), "Mosaic Face");
    // Once registered the family is known by name too.
    EXPECT_EQ(deviceResolveFontFamily("Mosaic Face"), "Mosaic Face");
    const DeviceTextBitmap bitmap = deviceRender("Custom", deviceTextDefinition("fonts/Custom.ttf", 18));
    EXPECT_FALSE(bitmap.data.isNull());
    // Drops the instance that points at the scratch folder, so later tests do not look for their
    // files there.
    FileUtils::destroyInstance();
}

TEST_F(DeviceTextTest, NothingToRenderLeavesTheOutputsAlone) {
    // The last two cases are oversized boxes. The first would need 1e9 * 10 * 4 bytes, more than a
    // 32-bit int can count; the second only 10 * 40000 * 4 = 1,600,000, and is expected to be
    // refused all the same.
    const struct {
        const char* name;
        const char* text;
        FontDefinition def;
    } cases[] = {
        {"null text", nullptr, deviceTextDefinition("DejaVu Sans", 20)},
        {"size 0", "abc", deviceTextDefinition("DejaVu Sans", 0)},
        {"negative size", "abc", deviceTextDefinition("DejaVu Sans", -4)},
        {"empty text, no dimensions", "", deviceTextDefinition("DejaVu Sans", 20)},
        {"huge width", "abc", deviceTextDefinition("DejaVu Sans", 20, 1e9f, 10)},
        {"huge height", "abc", deviceTextDefinition("DejaVu Sans", 20, 10, 40000)},
    };
    for (const auto& c : cases) {
        // Odd, differing values that no render would produce, so an output that was zeroed, set to
        // -1 or swapped with the other would show.
        int width = -7;
        int height = -9;
        bool premultiplied = false;
        const Data data =
            Device::getTextureDataForText(c.text, c.def, Device::TextAlign::CENTER, width, height, premultiplied);
        EXPECT_TRUE(data.isNull()) << c.name;
        EXPECT_EQ(width, -7) << c.name;
        EXPECT_EQ(height, -9) << c.name;
        EXPECT_FALSE(premultiplied) << c.name;
    }
}

TEST_F(DeviceTextTest, EdgeInputsStillRender) {
    // Empty text in a box is a transparent box.
    const DeviceTextBitmap box = deviceRender("", deviceTextDefinition("DejaVu Sans", 20, 50, 20));
    ASSERT_EQ(box.width, 50);
    ASSERT_EQ(box.height, 20);
    int l, t, r, b;
    // Only the return value matters here; the four bounds are not meaningful when no ink is found.
    EXPECT_FALSE(box.inkBounds(&l, &t, &r, &b));

    // Negative or not-a-number dimensions count as unconstrained.
    const DeviceTextBitmap free = deviceRender("abc", deviceTextDefinition("DejaVu Sans", 20));
    const DeviceTextBitmap negative = deviceRender("abc", deviceTextDefinition("DejaVu Sans", 20, -30, -1));
    EXPECT_TRUE(deviceSameBytes(free, negative));

    // Bytes that are not UTF-8 are drawn as replacement characters.
    const DeviceTextBitmap broken = deviceRender("ab\xff\xfe", deviceTextDefinition("DejaVu Sans", 20));
    EXPECT_FALSE(broken.data.isNull());
    // A greater width than "ab" alone shows that the invalid bytes take up room and are not
    // silently dropped.
    EXPECT_GT(broken.width, deviceRender("ab", deviceTextDefinition("DejaVu Sans", 20)).width);
}

TEST_F(DeviceTextTest, LinesBreakBetweenWordsWithinTheWidth) {
    // The line height depends on the font and size, not on the characters, so the entry for "000"
    // serves for these letters.
    const double lineHeight = reference("000", 20).lineHeight;
    const DeviceTextBitmap wrapped =
        deviceRender("aaa bbb ccc ddd", deviceTextDefinition("DejaVu Sans", 20, 60, 0), Device::TextAlign::TOP_LEFT);
    ASSERT_FALSE(wrapped.data.isNull());
    EXPECT_EQ(wrapped.width, 60);
    // A width of 60 holds one of the words but not two with their space, which makes four lines.
    // With a line height of 23.3 that is ceil(93.2) = 94 rows.
    EXPECT_EQ(wrapped.height, static_cast<int>(std::ceil(4 * lineHeight)));
    // Every line starts at the left edge: ink in each line band near x = 0.
    for (int line = 0; line < 4; ++line) {
        bool inkNearLeft = false;
        for (int y = static_cast<int>(line * lineHeight); y < static_cast<int>((line + 1) * lineHeight); ++y) {
            // Four columns leave room for the first letter's side bearing, while a line that was
            // centred or began with the space it broke at would start further right.
            for (int x = 0; x < 4; ++x) inkNearLeft = inkNearLeft || wrapped.alpha(x, y) > 0;
        }
        EXPECT_TRUE(inkNearLeft) << "line " << line;
    }
}

}  // namespace device_text_test
}  // namespace mosaic
