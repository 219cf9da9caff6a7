#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "extensions/GUI/ControlSupport.h"
#include "ui/UiTestSupport.h"
#include "support/PythonTool.h"

namespace control_support_test {

using namespace mosaic;
using namespace mosaic::extension;

struct HsvCase {
    const char* name;
    RgbaColour rgb;
    double h, s, v;  // h NaN: undefined hue of a grey
};

class ControlSupportHsv : public ::testing::TestWithParam<HsvCase> {};

TEST_P(ControlSupportHsv, FromRgb) {
    const HsvCase& c = GetParam();
    const HsvColour hsv = ControlSupport::hsvFromRgb(c.rgb);
    if (std::isnan(c.h)) {
        EXPECT_TRUE(std::isnan(hsv.h)) << hsv.h;
    } else {
        EXPECT_NEAR(hsv.h, c.h, 1e-9);
    }
    EXPECT_NEAR(hsv.s, c.s, 1e-9);
    EXPECT_NEAR(hsv.v, c.v, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSupportHsv,
    mosaic_params::Values(HsvCase{"red", {1, 0, 0, 1}, 0, 1, 1}, HsvCase{"black", {0, 0, 0, 1}, -1, 0, 0},
                      HsvCase{"grey", {0.5, 0.5, 0.5, 1}, NAN, 0, 0.5}, HsvCase{"green", {0, 1, 0, 1}, 120, 1, 1},
                      HsvCase{"blue", {0, 0, 1, 1}, 240, 1, 1}, HsvCase{"magenta", {1, 0, 1, 1}, 300, 1, 1},
                      HsvCase{"darkOrange", {0.5, 0.25, 0, 1}, 30, 1, 0.5}),
    [](const ::testing::TestParamInfo<HsvCase>& info) { return std::string(info.param.name); });

struct RgbCase {
    const char* name;
    HsvColour hsv;
    double r, g, b;
};

class ControlSupportRgb : public ::testing::TestWithParam<RgbCase> {};

TEST_P(ControlSupportRgb, FromHsv) {
    const RgbCase& c = GetParam();
    const RgbaColour rgb = ControlSupport::rgbFromHsv(c.hsv);
    EXPECT_NEAR(rgb.r, c.r, 1e-9);
    EXPECT_NEAR(rgb.g, c.g, 1e-9);
    EXPECT_NEAR(rgb.b, c.b, 1e-9);
    EXPECT_DOUBLE_EQ(rgb.a, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSupportRgb,
    mosaic_params::Values(RgbCase{"fullTurnIsRed", {360, 1, 1}, 1, 0, 0}, RgbCase{"greyFromNaN", {NAN, 0, 0.5}, 0.5, 0.5, 0.5},
                      RgbCase{"noSaturationDefinedHue", {90, 0, 0.5}, 0, 0, 0},
                      RgbCase{"sector1", {90, 1, 1}, 0.5, 1, 0}, RgbCase{"sector3", {210, 1, 1}, 0, 0.5, 1},
                      RgbCase{"sector5", {330, 0.5, 1}, 1, 0.5, 0.75}),
    [](const ::testing::TestParamInfo<RgbCase>& info) { return std::string(info.param.name); });

// Python's colorsys is the reference for chromatic colours (greys have no
// defined hue here, so they are left out).
TEST(ControlSupportOracle, ChromaticColoursMatchColorsys) {
    std::vector<RgbaColour> colours;
    for (int r = 0; r <= 4; ++r) {
        for (int g = 0; g <= 4; ++g) {
            for (int b = 0; b <= 4; ++b) {
                if (r == g && g == b) continue;
                colours.push_back(RgbaColour{r / 4.0, g / 4.0, b / 4.0, 1});
            }
        }
    }
    const std::string dir = std::string(MOSAIC_TEST_TMP_DIR);
    const std::string script = dir + "/hsv_oracle.py";
    const std::string input = dir + "/hsv_oracle_in.txt";
    const std::string output = dir + "/hsv_oracle_out.txt";
    {
        std::ofstream(script) << "import colorsys, sys\n"
                                 "out = open(sys.argv[2], 'w')\n"
                                 "for line in open(sys.argv[1]):\n"
                                 "    r, g, b = map(float, line.split())\n"
                                 "    h, s, v = colorsys.rgb_to_hsv(r, g, b)\n"
                                 "    out.write('%.12f %.12f %.12f\\n' % (h * 360.0, s, v))\n";
        std::ofstream in(input);
        for (const RgbaColour& c : colours) in << c.r << " " << c.g << " " << c.b << "\n";
    }
    const std::string command = test_python::shell() + " '" + script + "' '" + input + "' '" + output + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream results(output);
    for (const RgbaColour& c : colours) {
        double h = 0, s = 0, v = 0;
        ASSERT_TRUE(results >> h >> s >> v);
        const HsvColour mine = ControlSupport::hsvFromRgb(c);
        EXPECT_NEAR(mine.h, h, 1e-6) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(mine.s, s, 1e-9);
        EXPECT_NEAR(mine.v, v, 1e-9);
        const RgbaColour back = ControlSupport::rgbFromHsv(mine);
        EXPECT_NEAR(back.r, c.r, 1e-9);
        EXPECT_NEAR(back.g, c.g, 1e-9);
        EXPECT_NEAR(back.b, c.b, 1e-9);
    }
}

struct UnionCase {
    const char* name;
    Rect a, b, want;
};

class ControlSupportUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(ControlSupportUnion, CoversBoth) {
    EXPECT_EQ(ControlSupport::unionOfRects(GetParam().a, GetParam().b), GetParam().want);
    EXPECT_EQ(ControlSupport::unionOfRects(GetParam().b, GetParam().a), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlSupportUnion,
    mosaic_params::Values(UnionCase{"overlapping", Rect(0, 0, 10, 10), Rect(5, -5, 10, 10), Rect(0, -5, 15, 15)},
                      UnionCase{"inside", Rect(0, 0, 10, 10), Rect(2, 2, 3, 3), Rect(0, 0, 10, 10)},
                      UnionCase{"apart", Rect(-10, 0, 5, 5), Rect(20, 30, 5, 5), Rect(-10, 0, 35, 35)},
                      UnionCase{"withZero", Rect::ZERO, Rect(5, 5, 5, 5), Rect(0, 0, 10, 10)}),
    [](const ::testing::TestParamInfo<UnionCase>& info) { return std::string(info.param.name); });

class ControlSupportSprites : public uitest::UiSceneTest {};

TEST_F(ControlSupportSprites, AnUnknownFrameAddsNothing) {
    Node* target = Node::create();
    EXPECT_EQ(ControlSupport::addSpriteFromFrame("no-such-frame.png", target, Vec2(1, 2), Vec2(0, 0)), nullptr);
    EXPECT_EQ(target->getChildrenCount(), 0u);
    EXPECT_EQ(ControlSupport::addSpriteFromFrame("no-such-frame.png", nullptr, Vec2(1, 2), Vec2(0, 0)), nullptr);
}

}  // namespace control_support_test
