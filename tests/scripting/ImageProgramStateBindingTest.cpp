/*
 * Tests the script side of cc.Image and cc.GLProgramState against real files and a real GL
 * program. Scripts set values through the binding, the C++ side applies the state, and the result
 * is read back from GL rather than from the state object. Much of it concerns lifetime: converted
 * arrays and callbacks must still be valid when the state is applied, long after the script call
 * that supplied them has returned.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GLCalls.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scripting/js-bindings/manual/js_type_class.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace image_program_state_binding_test {

// CC_MVPMatrix is used without a declaration, so this source compiles only because
// createWithByteArrays adds the engine's built-in uniforms in front of it.
const char* const kProgramStateVertex = R"(
attribute vec4 a_position;
void main() { gl_Position = CC_MVPMatrix * a_position; }
)";

// Every uniform is used, so the linker keeps it.
const char* const kProgramStateFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform int u_count;
uniform vec2 u_points[4];
uniform vec3 u_dirs[2];
void main() {
    gl_FragColor = vec4(float(u_count) + u_points[0].x + u_points[3].y + u_dirs[1].z, 0.0, 0.0, 1.0);
}
)";

// Fixture that adds two helpers to the script host: one hands a native state to scripts, the other
// reads a uniform array back from GL.
class ImageProgramStateBinding : public CoreBindingHostTest {
protected:
    // The state's script object under a global name.
    void expose(const char* name, GLProgramState* state) {
        // The object is rooted while the property is set, because creating script objects may
        // start a garbage collection. A failed assertion here returns from the helper only.
        JS::RootedObject global(cx, core->getGlobalObject());
        JS::RootedValue v(cx, JS::ObjectOrNullValue(js_get_or_create_jsobject<GLProgramState>(cx, state)));
        ASSERT_TRUE(v.isObject());
        ASSERT_TRUE(JS_SetProperty(cx, global, name, v));
    }
    // The elements of a uniform array, element by element (GL answers one
    // element per query).
    std::vector<float> uniformArray(GLProgram* program, const std::string& name, int elements, int components) {
        // Returns elements times components floats in order, with at most four components for each
        // element. The buffer starts at -1, so a component GL did not write shows up as a mismatch
        // instead of passing as 0.
        std::vector<float> out;
        program->use();
        for (int i = 0; i < elements; ++i) {
            float v[4] = {-1, -1, -1, -1};
            const GLint at = program->getUniformLocation(name + "[" + std::to_string(i) + "]");
            glGetUniformfv(program->getProgram(), at, v);
            out.insert(out.end(), v, v + components);
        }
        return out;
    }
};

// Loads an image, reads its description, saves it and loads the copy, then checks that a refused
// call changes nothing.
TEST_F(ImageProgramStateBinding, ImageLoadsDescribesAndSaves) {
    // 4 by 3 pixels of 4 bytes make 48 bytes, the length getDataLen reports below. Alpha is 200
    // like the other channels, so the file is written with an alpha channel.
    std::vector<uint8_t> rgba(4 * 3 * 4, 200);
    ASSERT_TRUE(writePNGFile(root + "img.png", 4, 3, rgba));
    // Drops cached file lookups, so that the name img.png is resolved against the file just
    // written.
    FileUtils::getInstance()->purgeCachedEntries();
    ASSERT_EQ(eval("var img = new cc.Image(); img.initWithImageFile('img.png')"), "true");
    EXPECT_EQ(eval("img.getWidth() + 'x' + img.getHeight()"), "4x3");
    EXPECT_EQ(eval("img.getFileType()"), "1");
    EXPECT_EQ(eval("img.getFilePath()"), root + "img.png") << "the full path the file was found at";
    EXPECT_EQ(eval("img.getDataLen()"), "48");
    EXPECT_EQ(eval("img.hasAlpha()"), "true");
    // The pixels are not handed to scripts: the getter answers null although 48 bytes are loaded.
    EXPECT_EQ(eval("img.getData()"), "null");

    const std::string out = root + "saved.png";
    ASSERT_EQ(eval("img.saveToFile('" + out + "')"), "true");
    struct stat st {};
    EXPECT_EQ(stat(out.c_str(), &st), 0);
    // Loading the saved file again shows that it is a readable image, which the stat check alone
    // would not.
    EXPECT_EQ(eval("var again = new cc.Image(); again.initWithImageFile('" + out + "') && again.getWidth()"), "4");
    // Raw data has no script form, so a null buffer is refused before the image is touched.
    EXPECT_EQ(eval("img.initWithRawData(null, 48, 4, 3, 8)"),
              "throws: js_mosaic_Image_initWithRawData : Error processing arguments");
    EXPECT_EQ(eval("img.getWidth()"), "4") << "the failed call left the image alone";
}

TEST_F(ImageProgramStateBinding, UniformsByLocationAndNameAndOwnedArrays) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    GLProgram* program = GLProgram::createWithByteArrays(kProgramStateVertex, kProgramStateFragment);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    ASSERT_NE(state, nullptr);
    // create returns an object that the frame's end may release, and this test ends a frame
    // halfway through. The reference taken here is given back in the last line.
    state->retain();
    expose("ps", state);
    const GLint countAt = program->getUniformLocation("u_count");
    ASSERT_GE(countAt, 0);

    // By name, by location, and a numeric string as a location.
    struct Case {
        std::string call;
        float expected;
    };
    // Each call uses a different number, so one that had no effect would leave the previous value
    // and fail. The third row passes the location as text, and it must be taken as a location and
    // not as a uniform's name.
    const Case cases[] = {
        {"ps.setUniformInt('u_count', 3)", 3.0f},
        {"ps.setUniformInt(" + std::to_string(countAt) + ", 4)", 4.0f},
        {"ps.setUniformInt('" + std::to_string(countAt) + "', 5)", 5.0f},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(eval(c.call), "undefined") << c.call;
        // Setting a uniform only stores it in the state; the value reaches the GL program when the
        // state is applied.
        state->apply(Mat4::IDENTITY);
        GLint value = -1;
        glGetUniformiv(program->getProgram(), countAt, &value);
        EXPECT_EQ(float(value), c.expected) << c.call;
    }

    // The points outlive the call that converted them, and a count beyond
    // the points given is cut to them.
    ASSERT_EQ(eval("ps.setUniformVec2v('u_points', 10, [{x: 1, y: 2}, {x: 3, y: 4}])"), "undefined");
    // Six distinct numbers show a wrong stride or order at once: the six floats must come back as
    // 1 to 6.
    ASSERT_EQ(eval("ps.setUniformVec3v('u_dirs', 2, [{x: 1, y: 2, z: 3}, {x: 4, y: 5, z: 6}])"), "undefined");
    // The script arrays are collected and the frame is ended before the values are applied. If the
    // state only pointed at temporary memory, the read below would show it.
    fullAndShrinkingGC();
    endFrame();
    state->apply(Mat4::IDENTITY);
    // Ten points were asked for and two were given, so two are uploaded, and the last two of the
    // four elements keep their initial 0.
    EXPECT_EQ(uniformArray(program, "u_points", 4, 2), (std::vector<float>{1, 2, 3, 4, 0, 0, 0, 0}))
        << "no point beyond the two given";
    EXPECT_EQ(uniformArray(program, "u_dirs", 2, 3), (std::vector<float>{1, 2, 3, 4, 5, 6}));

    // A clone keeps its own copy: the original may go first.
    GLProgramState* copy = state->clone();
    ASSERT_NE(copy, nullptr);
    // The clone gets a reference of its own, independent of the original.
    copy->retain();
    // The original moves on to (9, 9). Both states use the same GL program, so applying the copy
    // must write back its own 1, 2, 3, 4.
    ASSERT_EQ(eval("ps.setUniformVec2v('u_points', 1, [{x: 9, y: 9}])"), "undefined");
    copy->apply(Mat4::IDENTITY);
    EXPECT_EQ(uniformArray(program, "u_points", 2, 2), (std::vector<float>{1, 2, 3, 4}));
    copy->release();

    // Callbacks: a function is called at apply with the program and the
    // uniform; anything else is refused, never stored.
    EXPECT_EQ(eval("ps.setUniformCallback('u_count', 5)"),
              "throws: js_mosaic_GLProgramState_setUniformCallback : wrong number of arguments");
    // Null is refused with a different message from the number above, but in neither case may
    // anything be stored.
    EXPECT_EQ(eval("ps.setVertexAttribCallback('a_position', null)"),
              "throws: js_mosaic_GLProgramState_setVertexAttribCallback : Error processing arguments");
    // Would call a wrongly stored callback; with both calls refused there is none to run.
    state->apply(Mat4::IDENTITY);
    ASSERT_EQ(eval("var seen = []; ps.setUniformCallback('u_count', function (p, u) { seen.push(u.name); });"),
              "undefined");
    // The callback runs at this point and not when it is set, and it receives the uniform as an
    // object whose name scripts can read.
    state->applyUniforms();
    EXPECT_EQ(eval("seen.join(',')"), "u_count");
    ASSERT_EQ(eval("var attribs = []; ps.setVertexAttribCallback('a_position', function (a) { attribs.push(a.name); });"),
              "undefined");
    // Attribute callbacks run in their own step, separate from the uniforms, and get the attribute
    // as their argument.
    state->applyAttributes();
    EXPECT_EQ(eval("attribs.join(',')"), "a_position");

    // The float arrays have no script form.
    EXPECT_EQ(eval("ps.setUniformFloatv('u_count', 1, [1])"),
              "throws: js_mosaic_GLProgramState_setUniformFloatv : wrong number of arguments");
    // The three declared uniforms are the minimum; the check allows more because the built-in
    // matrix may be counted too.
    EXPECT_EQ(eval("ps.getUniformCount() >= 3"), "true");
    EXPECT_EQ(eval("ps.clone() instanceof cc.GLProgramState"), "true");

    // The shared state of a named program is one script object.
    EXPECT_EQ(eval("var a = cc.GLProgramState.getOrCreateWithGLProgramName('ShaderPositionTextureColor');"
                   "a !== null && a === cc.GLProgramState.getOrCreateWithGLProgramName('ShaderPositionTextureColor')"),
              "true");
    state->release();
}

}  // namespace image_program_state_binding_test
}  // namespace mosaic
