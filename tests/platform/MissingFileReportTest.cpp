// A game that names a file that is not there hears of it: every loader a
// game calls logs one line naming the file, once a name however often it is
// asked for, while lookups that only probe stay quiet.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/3d/Sprite3D.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/actions/TMXTiledMap.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/skeletal/SkeletonAnimation.h"
#include "engine/editor-support/studio/ArmatureDataManager.h"
#include "engine/editor-support/studio/GUIReader.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Director.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DirectorTeardown.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace missing_file_report_test {

// One way of loading a file. What the loader returns is ignored; the test judges it by the log
// alone.
struct LoaderCase {
    const char* what;
    // The last part of the name only: missingFileFreshName puts a folder in front, so
    // "texture.png" becomes something like "gone/1/texture.png".
    const char* file;  // a name found nowhere, one per row
    std::function<void(const std::string&)> load;
};

// Shows the row by its text in GoogleTest's output. These texts hold spaces, so they could not
// serve as test names; the rows go by their index instead.
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.what; }

// A name is named once in a process: each round of a repeated run asks
// for names of its own.
std::string missingFileFreshName(const std::string& leaf) {
    // Counts for the whole process and is shared by the tests below. Without it, a second round
    // under --gtest_repeat would ask for names already reported and find no line.
    static int round = 0;
    return "gone/" + std::to_string(++round) + "/" + leaf;
}

// The lines of a log that mention the text.
std::vector<std::string> linesNaming(const std::string& log, const std::string& text) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Counts lines, not mentions: a line that holds the text twice is added once.
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

// Runs one loader per row with a GL context at hand, since textures, sprites and shaders are among
// the things loaded.
class MissingFileReportTest : public ::testing::TestWithParam<LoaderCase> {
protected:
    void SetUp() override {
        // gl is built with the fixture, before SetUp, so its state can be asked here.
        if (!gl.ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL on this machine";
    }
    // GoogleTest runs this before it destroys the fixture, so the shared Director is ended while
    // the gl member still exists.
    void TearDown() override { testing::endSharedDirector(); }

    testing::HeadlessGLContext gl;
};

TEST_P(MissingFileReportTest, NamesTheFileOnceAndNotAgain) {
    const LoaderCase& c = GetParam();
    const std::string file = missingFileFreshName(c.file);
    ::testing::internal::CaptureStdout();
    c.load(file);
    // Ends the capture. GoogleTest allows one capture of stdout at a time, so this has to come
    // before the next one starts, and the checks follow it so that their messages reach the
    // console.
    const std::string first = ::testing::internal::GetCapturedStdout();
    // Looks for the full fresh name, so other lines the loader logs do not count.
    const std::vector<std::string> named = linesNaming(first, file);
    // Has to stop the test on failure, because the next line reads named[0].
    ASSERT_EQ(named.size(), 1u) << "the log was:\n" << first;
    EXPECT_NE(named[0].find("not found"), std::string::npos) << named[0];

    ::testing::internal::CaptureStdout();
    c.load(file);
    const std::string second = ::testing::internal::GetCapturedStdout();
    // Comparing with an empty list, rather than a size with 0, prints the unwanted lines on
    // failure. Lines that do not name the file are still allowed.
    EXPECT_EQ(linesNaming(second, file), std::vector<std::string>{}) << "a name is named once in a run";
}

using S = const std::string&;
// The skeleton and shader rows need a second file and give it a fixed missing name. A line about
// that one alone lacks the row's fresh name, so it does not disturb the count.
INSTANTIATE_TEST_SUITE_P(
    Loaders, MissingFileReportTest,
    mosaic_params::Values(
        LoaderCase{"texture", "texture.png", [](S f) { Director::getInstance()->getTextureCache()->addImage(f); }},
        LoaderCase{"sprite", "sprite.png", [](S f) { Sprite::create(f); }},
        LoaderCase{"image", "image.png",
                   [](S f) {
                       Image image;
                       image.initWithImageFile(f);
                   }},
        LoaderCase{"sprite sheet", "sheet.plist",
                   [](S f) { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(f); }},
        LoaderCase{"animations", "animations.plist",
                   [](S f) { AnimationCache::getInstance()->addAnimationsWithFile(f); }},
        LoaderCase{"tile map", "map.tmx", [](S f) { TMXTiledMap::create(f); }},
        LoaderCase{"TrueType label", "font.ttf", [](S f) { Label::createWithTTF("text", f, 12); }},
        LoaderCase{"system font label", "font-file.ttf",
                   [](S f) {
                       // Asks for the size as well, so that a font looked up only when the text is
                       // laid out is reached too. Creation may give null, hence the check.
                       if (Label* label = Label::createWithSystemFont("text", f, 12)) label->getContentSize();
                   }},
        LoaderCase{"bitmap font label", "font.fnt", [](S f) { Label::createWithBMFont(f, "text"); }},
        LoaderCase{"character map label", "charmap.plist", [](S f) { LabelAtlas::create("12", f); }},
        LoaderCase{"sound", "sound.wav", [](S f) { experimental::AudioEngine::preload(f); }},
        LoaderCase{"simple audio effect", "effect.wav",
                   [](S f) { simpleaudio::SimpleAudioEngine::getInstance()->preloadEffect(f.c_str()); }},
        LoaderCase{"particles", "particles.plist", [](S f) { ParticleSystemQuad::create(f); }},
        LoaderCase{"3D particles", "system.pu", [](S f) { PUParticleSystem3D::create(f); }},
        LoaderCase{"builder document", "scene.ccbi",
                   [](S f) {
                       // The reader is made with new, so the lambda holds the reference and gives
                       // it up with release.
                       auto* reader = new builder::CCBReader();
                       reader->readNodeGraphFromFile(f.c_str());
                       reader->release();
                   }},
        LoaderCase{"studio layout", "layout.json",
                   [](S f) { studio::GUIReader::getInstance()->widgetFromJsonFile(f.c_str()); }},
        LoaderCase{"studio armature", "armature.ExportJson",
                   [](S f) { studio::ArmatureDataManager::getInstance()->addArmatureFileInfo(f); }},
        LoaderCase{"skeleton", "skeleton.json",
                   [](S f) { skeletal::SkeletonAnimation::createWithFile(f, "gone/skeleton-pair.atlas"); }},
        LoaderCase{"3D model", "model.obj", [](S f) { Sprite3D::create(f); }},
        LoaderCase{"shader", "shader.vsh",
                   [](S f) { GLProgram::createWithFilenames(f, "gone/shader-pair.fsh"); }}));

// Lookups that only ask whether a file is there, or where, say nothing.
TEST(MissingFileProbeTest, ProbesStayQuiet) {
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);
    const std::string root = std::string(MOSAIC_TEST_TMP_DIR) + "/missing_file_probes/";
    ASSERT_TRUE(files->createDirectory(root));
    { std::ofstream(root + "here.png") << "x"; }
    // FileUtils is one shared object, so its paths and resolution folders are kept here and put
    // back below; otherwise later tests would search this test's folder.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    const std::vector<std::string> resolutions = files->getSearchResolutionsOrder();
    files->setSearchPaths({root});
    // The larger folders are searched first, and hold nothing.
    files->setSearchResolutionsOrder({"hd/", "sd/", ""});

    ::testing::internal::CaptureStdout();
    // The checks from here to the end of the capture are EXPECT, not ASSERT: a failing one does
    // not return early, so the capture is ended and the old paths are restored.
    EXPECT_FALSE(files->isFileExist("probe/absent.png"));
    EXPECT_EQ(files->fullPathForFilename("probe/absent.png"), "");
    EXPECT_TRUE(files->fullPathsForFilenames({"probe/main.jsc", "probe/main.js"}).empty());
    // Tries hd/here.png and sd/here.png under root before here.png itself. This is the call that
    // reports a missing file in the test below, so the empty log shows that a miss in one folder
    // is not reported when a later folder has the file.
    EXPECT_EQ(files->fullPathForLoading("here.png"), root + "here.png") << "found past the empty folders";
    const std::string log = ::testing::internal::GetCapturedStdout();

    files->setSearchResolutionsOrder(resolutions);
    files->setSearchPaths(searchPaths);
    // Stricter than the loader test: no line at all may be logged, whatever it names.
    EXPECT_EQ(log, "");
}

// An absolute path that is no file is missing as well, and its one line
// names it.
TEST(MissingFileProbeTest, AnAbsolutePathThatIsNoFileIsNamed) {
    FileUtils* files = FileUtils::getInstance();
    ASSERT_NE(files, nullptr);
    // The fresh name makes a path such as missing_file_absolute/gone/7/none.png under the
    // temporary folder, and this test creates none of those folders.
    const std::string path =
        std::string(MOSAIC_TEST_TMP_DIR) + "/missing_file_absolute/" + missingFileFreshName("none.png");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(files->fullPathForLoading(path), "");
    // Asked a second time on purpose: the answer stays the same, but the count below allows one
    // line for the two calls together.
    EXPECT_EQ(files->fullPathForLoading(path), "");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(linesNaming(log, path).size(), 1u) << log;
}

}  // namespace missing_file_report_test
}  // namespace mosaic
