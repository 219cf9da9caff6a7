/*
 * Runs short scripts against the gl object and cc.GLNode inside a script host and compares what
 * they give, as text, with the expected rows. A script that throws yields "throws: " and the
 * message, so refusals are tested the same way as results. Tests that draw first set up a
 * SceneRenderHarness and then run compileScript, whose shaders and program stay behind as script
 * globals for the later evals of the same test. Matrices travel the other way: a script draw calls
 * recordMatrix, which stores the director's matrix for the C++ side to check. The extension
 * splitter is tested directly, without a host.
 */
#include <gtest/gtest.h>

#include "engine/platform/GLCalls.h"

#include <string>
#include <vector>

#include "engine/foundation/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scripting/js-bindings/manual/opengl/GLNode.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_functions.h"
#include "engine/scripting/js-bindings/manual/opengl/jsb_opengl_registration.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace gl_bindings_test {

// The order scripts meet the members of "gl" in.
const char* const kGlOrder =
    "getSupportedExtensions activeTexture _attachShader _bindAttribLocation _bindBuffer _bindFramebuffer "
    "_bindRenderbuffer _bindTexture blendColor blendEquation blendEquationSeparate blendFunc "
    "blendFuncSeparate bufferData bufferSubData checkFramebufferStatus clear clearColor clearDepthf "
    "clearStencil colorMask _compileShader compressedTexImage2D compressedTexSubImage2D copyTexImage2D "
    "copyTexSubImage2D _createProgram _createShader cullFace _deleteBuffer _deleteFramebuffer "
    "_deleteProgram _deleteRenderbuffer _deleteShader _deleteTexture depthFunc depthMask depthRangef "
    "detachShader disable disableVertexAttribArray drawArrays drawElements enable enableVertexAttribArray "
    "finish flush framebufferRenderbuffer framebufferTexture2D frontFace _createBuffer _createFramebuffer "
    "_createRenderbuffer _createTexture generateMipmap _getActiveAttrib _getActiveUniform "
    "_getAttachedShaders _getAttribLocation getError _getProgramInfoLog _getProgramParameter "
    "_getShaderInfoLog _getShaderSource _getShaderParameter getTexParameter _getUniformLocation "
    "_getUniform hint isBuffer isEnabled isFramebuffer isProgram isRenderbuffer isShader isTexture "
    "lineWidth _linkProgram pixelStorei polygonOffset readPixels releaseShaderCompiler "
    "renderbufferStorage sampleCoverage scissor _shaderSource stencilFunc stencilFuncSeparate stencilMask "
    "stencilMaskSeparate stencilOp stencilOpSeparate _texImage2D texParameterf texParameteri "
    "_texSubImage2D uniform1f uniform1fv uniform1i uniform1iv uniform2f uniform2fv uniform2i uniform2iv "
    "uniform3f uniform3fv uniform3i uniform3iv uniform4f uniform4fv uniform4i uniform4iv uniformMatrix2fv "
    "uniformMatrix3fv uniformMatrix4fv _useProgram _validateProgram vertexAttrib1f vertexAttrib1fv "
    "vertexAttrib2f vertexAttrib2fv vertexAttrib3f vertexAttrib3fv vertexAttrib4f vertexAttrib4fv "
    "vertexAttribPointer viewport";

// Filled by glTestRecordMatrix and shared by the tests of this program, so SetUp empties it;
// without that, index 0 could belong to an earlier test.
std::vector<Mat4> recordedMatrices;

// A test hook scripts call inside "draw": the director's model-view top.
bool glTestRecordMatrix(JSContext*, unsigned argc, JS::Value* vp) {
    // The matrix is copied at the moment of the call, so the entry keeps the value that was on top
    // during the draw even after the stack is popped.
    recordedMatrices.push_back(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

// Runs as a register callback when the host sets up its global object, so both gl and recordMatrix
// exist before a test evaluates its first script.
void glTestRegister(JSContext* cx, JS::HandleObject global) {
    JSB_gl_register_all(cx, global);
    JS_DefineFunction(cx, global, "recordMatrix", glTestRecordMatrix, 0, 0);
}

// Fixture for the tests that need a script host with the GL bindings. It adds its own registration
// to that of the base fixture and starts with no recorded matrices.
class GLBinding : public CoreBindingHostTest {
protected:
    // The base registrations are added first, and the GL callback after them. GLNode inherits from
    // cc.Node, as the registration test checks, so this order matters when the bindings are
    // extended.
    void registerMore() override {
        CoreBindingHostTest::registerMore();
        core->addRegisterCallback(glTestRegister);
    }
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        recordedMatrices.clear();
    }
    // A program of a clip-space position attribute and one colour uniform.
    std::string compileScript() {
        // Leaves shader, vs, fs and prog as globals and returns "1,1,1" when both shaders compiled
        // and the program linked; a 0 in the text shows which step failed. The extra uniforms are
        // all read so that the linker keeps them, but their sum is scaled by 1e-6: a sum of 10
        // adds 0.00001, far less than one colour step of 1/255, so the output is still u_color.
        // The attribute is bound to location 0 before linking because a binding only takes effect
        // at the next link.
        return eval(
            "function shader(type, src) { var s = gl._createShader(type); gl._shaderSource(s, src);"
            "  gl._compileShader(s); return s; }"
            "var vs = shader(0x8B31, 'attribute vec2 a_pos; void main() { gl_Position = vec4(a_pos, 0.0, 1.0); }');"
            "var fs = shader(0x8B30, 'precision mediump float; uniform vec4 u_color; uniform vec3 u_v3;"
            "  uniform ivec2 u_i2; uniform mat4 u_m4; uniform sampler2D u_tex;"
            "  void main() { gl_FragColor = u_color + (vec4(u_v3, 0.0) + vec4(float(u_i2.x)) + u_m4[0]"
            "    + texture2D(u_tex, vec2(0.5))) * 1e-6; }');"
            "var prog = gl._createProgram(); gl._attachShader(prog, vs); gl._attachShader(prog, fs);"
            "gl._bindAttribLocation(prog, 0, 'a_pos'); gl._linkProgram(prog);"
            "[gl._getShaderParameter(vs, 0x8B81), gl._getShaderParameter(fs, 0x8B81),"
            " gl._getProgramParameter(prog, 0x8B82)].join()");
    }
};

// Pins what scripts can see of gl: the names, their enumeration order, the declared lengths and
// how far members can be changed. A new or moved binding must be matched in kGlOrder and in the
// count of 127.
TEST_F(GLBinding, RegistersTheMembersInOrderWithTheirLengths) {
    EXPECT_EQ(eval("Object.keys(gl).join(' ')"), kGlOrder);
    EXPECT_EQ(eval("Object.keys(gl).length"), "127");
    // Expected values are text because eval returns text. The length is what the function
    // declares, not what it accepts: _createTexture declares 2 here, yet the next test calls it
    // with no arguments and sees it refuse one.
    const char* const lengths[][2] = {{"activeTexture", "1"}, {"bufferData", "4"},  {"_createTexture", "2"},
                                      {"_getActiveAttrib", "7"}, {"getSupportedExtensions", "0"},
                                      {"readPixels", "7"}, {"vertexAttribPointer", "6"}, {"uniformMatrix4fv", "4"},
                                      {"_texImage2D", "9"}, {"getTexParameter", "3"}, {"colorMask", "4"}};
    for (const auto& row : lengths) EXPECT_EQ(eval(std::string("gl.") + row[0] + ".length"), row[1]) << row[0];
    // The members with a leading underscore must not also exist under the plain name; a filter
    // that finds none of the three gives a length of 0.
    EXPECT_EQ(eval("['bindBuffer', 'createTexture', 'texImage2D'].filter(function (n) { return n in gl; }).length"), "0");
    // In sloppy mode a write or delete on a read-only, permanent property is ignored silently, so
    // the proof is that gl.clear is still the same function object afterwards.
    EXPECT_EQ(eval("var clear = gl.clear; gl.clear = 1; delete gl.clear; gl.clear === clear"), "true");
    // Strict mode turns the same ignored write into a TypeError. The function wrapper limits 'use
    // strict' to this one script.
    EXPECT_EQ(eval("(function () { 'use strict'; try { gl.clear = 1; return 'assigned'; } catch (e) { return e instanceof TypeError; } })()"),
              "true");
    // The members are locked, but the object itself is not: scripts may still add properties of
    // their own.
    EXPECT_EQ(eval("gl.mine = 5; gl.mine"), "5");
    EXPECT_EQ(eval("Object.getPrototypeOf(cc.GLNode.prototype) === cc.Node.prototype"), "true");
    EXPECT_EQ(eval("typeof cc.GLNode.extend"), "function");
    // The constructor checks its argument count, while create in the next check takes two surplus
    // arguments and still returns a node.
    EXPECT_EQ(eval("new cc.GLNode(1)"), "throws: wrong number of arguments: 1, was expecting 0");
    EXPECT_EQ(eval("cc.GLNode.create(1, 2) instanceof cc.GLNode"), "true");
}

// Walks through the functions that return something, in an order that matters: later evals use
// prog, vs and fs, and the GL error state carries over from one eval to the next.
TEST_F(GLBinding, ClearsReadsBackAndCompilesThroughTheFunctions) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    // Each channel comes back as value times 255, rounded: 0.25 gives 63.75 and so 64, 0.5 gives
    // 127.5 and so 128, 0.75 gives 191.25 and so 191.
    EXPECT_EQ(eval("gl.clearColor(0.25, 0.5, 0.75, 1); gl.clear(0x4000); var px = new Uint8Array(4);"
                   "gl.readPixels(0, 0, 1, 1, 0x1908, 0x1401, px); Array.prototype.join.call(px)"),
              "64,128,191,255");
    ASSERT_EQ(compileScript(), "1,1,1");
    EXPECT_EQ(eval("'[' + gl._getShaderInfoLog(vs) + ']'"), "[]");
    EXPECT_EQ(eval("gl._getShaderSource(vs).indexOf('a_pos') > 0"), "true");
    EXPECT_EQ(eval("gl._getAttachedShaders(prog).length"), "2");
    // The program has a single active attribute, a_pos, so index 0 is the last valid one. Size
    // counts array elements, hence 1 for a plain vec2.
    EXPECT_EQ(eval("JSON.stringify(gl._getActiveAttrib(prog, 0))"), R"({"size":1,"type":35664,"name":"a_pos"})");
    // A failed query still returns an object, with -1 for the numbers and an empty name, so a
    // script has to test the size rather than expect an exception. The call leaves a GL error that
    // the next check reads, so nothing may be put between the two.
    EXPECT_EQ(eval("JSON.stringify(gl._getActiveAttrib(prog, 1))"), R"({"size":-1,"type":-1,"name":""})");
    EXPECT_EQ(eval("gl.getError()"), "1281") << "an index past the active attributes is GL's invalid value";
    // A program without attributes reports a longest name of 0.
    EXPECT_EQ(eval("var bare = gl._createProgram(); gl._attachShader(bare, shader(0x8B31, 'void main() { gl_Position = vec4(0.0); }'));"
                   "gl._attachShader(bare, fs); gl._linkProgram(bare); gl._getProgramParameter(bare, 0x8B82)"),
              "1");
    // With no active attributes the room needed for a name is 0, and the query must still come
    // back with the same -1 and empty name as an index out of range.
    EXPECT_EQ(eval("gl._getActiveAttrib(bare, 0).name + '|' + gl._getActiveAttrib(bare, 0).size"), "|-1");
    // The program has to be current, because uniform3f writes to the program in use. The kind of
    // array returned follows the type of the uniform: floats here, a Int32Array of two for the
    // ivec2 below, and sixteen elements for the mat4.
    EXPECT_EQ(eval("gl._useProgram(prog); var v3 = gl._getUniformLocation(prog, 'u_v3'); gl.uniform3f(v3, 1, 2, 3);"
                   "var r = gl._getUniform(prog, v3); (r instanceof Float32Array) + ' ' + Array.prototype.join.call(r)"),
              "true 1,2,3");
    EXPECT_EQ(eval("var i2 = gl._getUniformLocation(prog, 'u_i2'); gl.uniform2i(i2, 4, 5);"
                   "var r = gl._getUniform(prog, i2); (r instanceof Int32Array) + ' ' + r.length"),
              "true 2");
    EXPECT_EQ(eval("gl._getUniform(prog, gl._getUniformLocation(prog, 'u_m4')).length"), "16");
    // A sampler has no array form in this binding, so the query throws instead of returning the
    // texture unit.
    EXPECT_EQ(eval("gl._getUniform(prog, gl._getUniformLocation(prog, 'u_tex'))"),
              "throws: JSB_glGetUniformfv: Uniform Type not supported");
    EXPECT_EQ(eval("gl._getUniform(prog)"), "throws: JSB_glGetUniformfv: Invalid number of arguments");
    // Names are returned as plain numbers, above zero and different for each call.
    EXPECT_EQ(eval("var t1 = gl._createTexture(), t2 = gl._createTexture(); t1 > 0 && t1 !== t2"), "true");
    EXPECT_EQ(eval("gl._createTexture(1)"), "throws: Invalid number of arguments");
    // The answers are the numbers 1 and 0, not true and false, which a script comparing with ===
    // would notice.
    EXPECT_EQ(eval("gl.isProgram(prog) + ',' + gl.isBuffer(123456)"), "1,0");
    // Reading the error clears it. The first call takes what the queries above may have left, so
    // the second one, whose value eval returns, finds nothing.
    EXPECT_EQ(eval("gl.getError(); gl.getError()"), "0");
    EXPECT_EQ(eval("gl.enable(-1); gl.getError()"), "1280") << "-1 passes 0, an invalid enum";
    // The arguments mix booleans and numbers on purpose. 256 does not fit in an 8-bit GLboolean
    // and keeps only its low byte, which is 0, so the third channel ends up off and the mask reads
    // 1001.
    EXPECT_EQ(eval("gl.colorMask(true, false, 256, 1)"), "undefined");
    GLboolean mask[4] = {0, 0, 0, 0};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(std::string() + char('0' + mask[0]) + char('0' + mask[1]) + char('0' + mask[2]) + char('0' + mask[3]),
              "1001");
    // All channels are switched on again, otherwise anything drawn later in this context would
    // lose green and blue.
    glColorMask(1, 1, 1, 1);
    // The element type has to match exactly: an Int32Array of the right length is still refused
    // for a float uniform.
    EXPECT_EQ(eval("gl.uniform4fv(0, 1, new Int32Array(4))"), "throws: TypedArray type different than expected type");
    // The pixel argument must be a real view. Null, which would mean "allocate without data" in
    // plain GL, is refused.
    EXPECT_EQ(eval("gl._texImage2D(0x0DE1, 0, 0x1908, 1, 1, 0, 0x1908, 0x1401, null)"),
              "throws: Error converting value to object");
    // The indices are passed as a view and not as an offset into a bound buffer, so even 0 with a
    // count of 0 is refused.
    EXPECT_EQ(eval("gl.drawElements(4, 0, 0x1403, 0)"), "throws: Not an ArrayBufferView object");
    // NaN is not accepted as a float argument, so it never reaches the vertex attribute.
    EXPECT_EQ(eval("gl.vertexAttrib2f(0, NaN, 1)"), "throws: Error processing arguments");
    EXPECT_EQ(eval("gl.clear()"), "throws: Invalid number of arguments");
}

// Every size and offset a script hands GL is checked against its data.
TEST_F(GLBinding, RefusesSizesBeyondTheViewAndClientOffsets) {
    testing::SceneRenderHarness harness(16, 16);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    ASSERT_EQ(compileScript(), "1,1,1");
    // A location of -1 would make GL ignore uniform writes without an error, and the accepted rows
    // below would then prove nothing.
    ASSERT_EQ(eval("gl._useProgram(prog); var loc = gl._getUniformLocation(prog, 'u_color'); loc >= 0"), "true");
    // The rows run in order and share state. A row may bind or enable something before its last
    // call throws, and that stays: the texture bound in the refused 15-byte upload is the one the
    // 16-byte upload fills. Sizes sit at the edge where possible: 2 by 2 pixels of 4 bytes need
    // 16, so 16 passes and 15 does not, and a count of 2 for uniform4fv needs 8 floats, so 4 are
    // too few. The closing getError row shows that neither the refused nor the accepted calls left
    // a GL error.
    const char* const rows[][2] = {
        {"gl.readPixels(0, 0, 2, 2, 0x1908, 0x1401, new Uint8Array(15))", "throws: Error processing arguments"},
        {"gl.readPixels(0, 0, 2, 2, 0x1908, 0x1401, new Uint8Array(16))", "undefined"},
        {"gl.pixelStorei(0x0D05, 8); var r = gl.readPixels(0, 0, 3, 2, 0x1907, 0x1401, new Uint8Array(17)); gl.pixelStorei(0x0D05, 4); r",
         "throws: Error processing arguments"},
        {"gl.readPixels(0, 0, 1, 1, 0x1908, 0x9999, new Uint8Array(64))", "throws: Error processing arguments"},
        {"gl._bindTexture(0x0DE1, gl._createTexture()); gl._texImage2D(0x0DE1, 0, 0x1908, 2, 2, 0, 0x1908, 0x1401, new Uint8Array(15))",
         "throws: Error processing arguments"},
        {"gl._texImage2D(0x0DE1, 0, 0x1908, 2, 2, 0, 0x1908, 0x1401, new Uint8Array(16))", "undefined"},
        {"gl._texSubImage2D(0x0DE1, 0, 0, 0, 2, 2, 0x1908, 0x1401, new Uint8Array(8))", "throws: Error processing arguments"},
        {"gl.compressedTexImage2D(0x0DE1, 0, 0x8D64, 4, 4, 0, 16, new Uint8Array(8))", "throws: Error processing arguments"},
        {"gl.compressedTexSubImage2D(0x0DE1, 0, 0, 0, 4, 4, 0x8D64, -1, new Uint8Array(8))", "throws: Error processing arguments"},
        {"gl.uniform4fv(loc, 2, new Float32Array(4))", "throws: Error processing arguments"},
        {"gl.uniform4fv(loc, 1, new Float32Array(4))", "undefined"},
        {"gl.uniform4fv(loc, -1, new Float32Array(4))", "throws: Error processing arguments"},
        {"gl.uniform2iv(loc, 1, [1])", "throws: Error processing arguments"},
        {"gl.uniformMatrix4fv(loc, false, new Float32Array(15))", "throws: Error processing arguments"},
        {"gl.uniformMatrix2fv(loc, false, [1, 0, 0])", "throws: Error processing arguments"},
        {"gl.vertexAttrib4fv(1, new Float32Array(3))", "throws: Error processing arguments"},
        {"gl.vertexAttrib3fv(1, [1, 2, 3])", "undefined"},
        {"gl._bindBuffer(0x8892, 0); gl.vertexAttribPointer(0, 2, 0x1406, false, 0, 4096)", "throws: Error processing arguments"},
        {"var vbo = gl._createBuffer(); gl._bindBuffer(0x8892, vbo); gl.bufferData(0x8892, new Float32Array([-1, -1, 1, -1, -1, 1]), 0x88E4);"
         "gl.vertexAttribPointer(0, 2, 0x1406, false, 0, 0)",
         "undefined"},
        {"gl.enableVertexAttribArray(0); gl.drawElements(4, 4, 0x1403, new Uint16Array(3))", "throws: Error processing arguments"},
        {"gl.drawElements(4, 3, 0x1403, new Uint16Array(3))", "undefined"},
        {"gl.drawElements(4, 3, 0x1406, new Uint16Array(6))", "throws: Error processing arguments"},
        {"gl.drawArrays(4, 0, 3)", "undefined"},
        {"gl.getError()", "0"},
    };
    for (const auto& row : rows) EXPECT_EQ(eval(row[0]), row[1]) << row[0];
    // An array the engine left reading client memory makes a script draw refuse.
    static const GLfloat client[] = {0, 0, 1, 0, 0, 1};
    // With no array buffer bound, the pointer given to glVertexAttribPointer is an address in
    // client memory. GL keeps that address until a draw reads it, which is why the data is static.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, client);
    // Attribute 0 still reads from the script's vbo; the client array on attribute 1 alone is
    // enough to refuse the draw, since its length cannot be checked.
    EXPECT_EQ(eval("gl.drawArrays(4, 0, 3)"), "throws: Error processing arguments");
    // Once the attribute is disabled, draws no longer read the client array. The next check then
    // finds no GL error, so the refusal came before any faulty GL call.
    glDisableVertexAttribArray(1);
    EXPECT_EQ(eval("gl.disableVertexAttribArray(0); gl._bindBuffer(0x8892, 0); gl.getError()"), "0");
}

// One case for the splitter: the text as a driver would report it and the names expected from it.
struct ExtensionRow {
    const char* text;
    std::vector<std::string> names;
};

class GLExtensionSplit : public ::testing::TestWithParam<ExtensionRow> {};

// The row's text is printed on failure, because the generated test names do not show which input
// was used.
TEST_P(GLExtensionSplit, SplitsLikeTheScriptsExpect) {
    EXPECT_EQ(gljs::glSplitExtensions(GetParam().text), GetParam().names) << GetParam().text;
}

// A space or a comma ends a name, and the character right after it starts the next name even when
// it is a space. So "GL_A, GL_B" and "GL_A  GL_B" both give " GL_B" with a leading space. A
// separator at the very end adds no empty name, but an empty text gives one empty name.
INSTANTIATE_TEST_SUITE_P(Rows, GLExtensionSplit,
                         mosaic_params::Values(ExtensionRow{"GL_A GL_B", {"GL_A", "GL_B"}},
                                           ExtensionRow{"GL_A GL_B ", {"GL_A", "GL_B"}},
                                           ExtensionRow{"GL_A, GL_B", {"GL_A", " GL_B"}},
                                           ExtensionRow{"GL_A  GL_B", {"GL_A", " GL_B"}},
                                           ExtensionRow{"", {""}},
                                           ExtensionRow{"GL_ONLY", {"GL_ONLY"}}));

// Null differs from the empty text in the rows above: it gives an empty list instead of a list
// with one empty name.
TEST(GLExtensionSplitNull, NoStringIsNoName) { EXPECT_TRUE(gljs::glSplitExtensions(nullptr).empty()); }

// Two script-drawn nodes, a throwing one, and an engine sprite drawn after a
// script draw that bound a program and a texture of its own.
TEST_F(GLBinding, DrawsInZOrderWithTheNodeTransformAndLeavesTheEngineStateIntact) {
    testing::SceneRenderHarness harness(32, 32);
    MOSAIC_REQUIRE_SCENE_GL(harness);
    writeSolidPng("red.png", 8, 8, 255, 0, 0);
    ASSERT_EQ(compileScript(), "1,1,1");
    // The nodes are added as high, low, thrower, silent, sprite, while their global z orders are
    // 10, 0, 5, unset and 20, so a draw order that follows insertion would be noticed. The
    // triangle is given in clip space and ignores the node's position of (3, 4); that position is
    // checked through recordMatrix instead. The draw leaves its program, texture, buffer,
    // attribute and blend function set, and silent has no draw at all. Nothing is drawn yet, so
    // order is still empty.
    ASSERT_EQ(eval(
                  "var order = [];"
                  "var scene = cc.Scene.create();"
                  "var high = new cc.GLNode(); high.setGlobalZOrder(10); high.draw = function () { order.push('high'); };"
                  "var low = new cc.GLNode(); low.setGlobalZOrder(0); low.setPosition(3, 4);"
                  "var vbo = gl._createBuffer(); gl._bindBuffer(0x8892, vbo);"
                  "gl.bufferData(0x8892, new Float32Array([-1, -1, 0, -1, -1, 1]), 0x88E4);"
                  "var tex = gl._createTexture();"
                  "low.draw = function () {"
                  "  order.push('low'); recordMatrix();"
                  "  gl._useProgram(prog); gl.activeTexture(0x84C0); gl._bindTexture(0x0DE1, tex);"
                  "  gl.uniform4f(gl._getUniformLocation(prog, 'u_color'), 0, 1, 0, 1);"
                  "  gl._bindBuffer(0x8892, vbo); gl.enableVertexAttribArray(0);"
                  "  gl.vertexAttribPointer(0, 2, 0x1406, false, 0, 0); gl.drawArrays(4, 0, 3);"
                  "  gl.blendFunc(1, 1);"
                  "};"
                  "var thrower = new cc.GLNode(); thrower.setGlobalZOrder(5);"
                  "thrower.draw = function () { order.push('thrower'); throw new Error('draw failed'); };"
                  "var silent = new cc.GLNode();"
                  "var sprite = new cc.Sprite(); sprite.initWithFile('red.png'); sprite.setPosition(24, 16); sprite.setGlobalZOrder(20);"
                  "scene.addChild(high); scene.addChild(low); scene.addChild(thrower); scene.addChild(silent); scene.addChild(sprite);"
                  "order.length"),
              "0");
    // Taken before the scene runs, as the level the stack must be back at afterwards.
    const size_t depth = Director::getInstance()->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    harness.run(nativeOf<Scene>("scene"), 2);
    // The throwing draw leaves an error on the host, which is cleared so that it does not affect
    // the checks that follow.
    core->clearLastError();
    // The nodes draw again in later frames and order keeps growing, so only the first three
    // entries are compared.
    EXPECT_EQ(eval("order.slice(0, 3).join(' ')"), "low thrower high");
    EXPECT_EQ(Director::getInstance()->getMatrixStackDepth(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), depth)
        << "the stack is balanced after a throwing draw";
    // Stops the test here if the hook never ran, since the next lines index the first entry.
    ASSERT_FALSE(recordedMatrices.empty());
    // The matrix is stored by columns, so elements 12 and 13 hold the x and y translation, here
    // the node's (3, 4).
    EXPECT_FLOAT_EQ(recordedMatrices[0].m[12], 3.0f) << "the node's transform is the model-view top";
    EXPECT_FLOAT_EQ(recordedMatrices[0].m[13], 4.0f);
    // The triangle has its corners at (-1, -1), (0, -1) and (-1, 1), which fills the lower left of
    // the view: pixel (2, 2) lies inside it and pixel (30, 30), checked last, lies outside.
    EXPECT_EQ(harness.pixel(2, 2), (testing::Rgba{0, 255, 0, 255})) << "the script's own triangle";
    EXPECT_EQ(harness.pixel(24, 16), (testing::Rgba{255, 0, 0, 255})) << "the sprite after it, with its own program";
    // A further frame starts with the state the script draw left behind in the previous one, so
    // the sprite is checked once more.
    harness.step(1);
    core->clearLastError();
    EXPECT_EQ(harness.pixel(24, 16), (testing::Rgba{255, 0, 0, 255})) << "and again in the next frame";
    EXPECT_EQ(harness.pixel(30, 30), (testing::Rgba{0, 0, 0, 255}));
}

}  // namespace gl_bindings_test
}  // namespace mosaic
