#pragma once
// Shared set-up of the shader program tests: a current headless GL context
// for the whole test, a fresh GL state cache, and on the way out the program
// caches, the director and the autoreleased objects gone while the context
// is still current (they delete GL objects).

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "support/HeadlessGLContext.h"

namespace mosaic {
namespace testing {

class ShadersGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl = std::make_unique<HeadlessGLContext>();
        if (!gl->ok()) MOSAIC_GL_UNAVAILABLE() << "no headless GL: " << gl->error();
        GL::invalidateStateCache();
    }

    void TearDown() override {
        if (!gl) return;
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        if (Director* director = Director::peekInstance()) {
            director->end();
            director->mainLoop();
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
        Configuration::destroyInstance();
        GL::invalidateStateCache();
        gl.reset();
    }

    std::unique_ptr<HeadlessGLContext> gl;
};

// Writes a file (for shader files and configuration files) and returns its path.
inline std::string shadersTestWriteFile(const std::string& name, const std::string& text) {
    const std::string path = std::string(MOSAIC_TEST_TMP_DIR) + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

// Loads a configuration file that sets the three light maxima of the lit
// programs (and so dispatches "config_file_loaded").
inline void shadersTestLoadLightMaxima(int directional, int point, int spot) {
    char text[1024];
    std::snprintf(text, sizeof(text),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\"><dict>"
                  "<key>metadata</key><dict><key>format</key><integer>1</integer></dict>"
                  "<key>data</key><dict>"
                  "<key>mosaic.3d.max_dir_light_in_shader</key><integer>%d</integer>"
                  "<key>mosaic.3d.max_point_light_in_shader</key><integer>%d</integer>"
                  "<key>mosaic.3d.max_spot_light_in_shader</key><integer>%d</integer>"
                  "</dict></dict></plist>\n",
                  directional, point, spot);
    const std::string path = shadersTestWriteFile(
        "shaders_lights_" + std::to_string(directional) + std::to_string(point) + std::to_string(spot) + ".plist",
        text);
    Configuration* configuration = Configuration::getInstance();
    // Settings already present win over a file: set them first.
    configuration->setValue("mosaic.3d.max_dir_light_in_shader", Value(directional));
    configuration->setValue("mosaic.3d.max_point_light_in_shader", Value(point));
    configuration->setValue("mosaic.3d.max_spot_light_in_shader", Value(spot));
    configuration->loadConfigFile(path);
}

// GL's own answer on whether the program linked.
inline bool shadersTestIsLinked(GLuint program) {
    if (!program || !glIsProgram(program)) return false;
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

}  // namespace testing
}  // namespace mosaic
