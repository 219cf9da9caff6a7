/*
 * Runs scripts against the bound program, cache, material, grid and application classes and
 * compares the text each one returns. The fixture opens a small GL harness next to the script host
 * and loads the shader sources into script globals, which the tests then use by name. Where a
 * returned value proves too little, a test fetches the native object behind a script variable, or
 * reads the uniform back from GL. Script variables carry over from one eval to the next within a
 * test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/foundation/Configuration.h"
#include "engine/platform/Application.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/Material.h"
#include "engine/renderer/RenderState.h"
#include "engine/renderer/Technique.h"
#include "tests/scripting/CoreBindingTestSupport.h"
#include "tests/support/SceneRenderHarness.h"

namespace mosaic {
namespace program_material_binding_test {

// CC_MVPMatrix is used but not declared here, so the program class has to supply the declaration
// when it compiles the source.
const char* const kVertex =
    "attribute vec4 a_position;\n"
    "uniform vec4 u_tint;\n"
    "varying vec4 v_tint;\n"
    "void main() { v_tint = u_tint; gl_Position = CC_MVPMatrix * a_position; }\n";
// Compiles only when both A and B are defined ahead of it.
const char* const kFragmentNeedsAB =
    "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
    "#ifdef A\nconst float a = 1.0;\n#endif\n"
    "#ifdef B\nconst float b = 1.0;\n#endif\n"
    "varying vec4 v_tint;\n"
    "void main() { gl_FragColor = v_tint * vec4(a, b, 1.0, 1.0); }\n";
// Uniforms of every width the arity-chosen setters reach.
const char* const kVertexMany =
    "attribute vec4 a_position;\n"
    "uniform float u_f1;\n"
    "uniform vec2 u_f2;\n"
    "uniform vec3 u_f3;\n"
    "uniform vec4 u_tint;\n"
    "uniform mat2 u_m2;\n"
    "varying vec4 v_tint;\n"
    "void main() {\n"
    "    v_tint = u_tint + vec4(u_f1) + vec4(u_f2, 0.0, 0.0) + vec4(u_f3, 0.0);\n"
    "    gl_Position = CC_MVPMatrix * vec4(u_m2 * a_position.xy, 0.0, 1.0);\n"
    "}\n";
// Reading v_tint keeps u_tint active. GL may drop a uniform that has no effect on the output, and
// its location would then be -1.
const char* const kFragmentPlain =
    "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
    "varying vec4 v_tint;\n"
    "void main() { gl_FragColor = v_tint; }\n";

// Builds a double-quoted script literal, so shader text can sit inside a script. Line feeds become
// \n and quotes and backslashes are escaped; other characters are copied. A source line such as
// #endif keeps its line break once the script has read the literal, which the preprocessor needs.
std::string jsQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A host with every core class registered, over a headless GL context.
class ProgramMaterialBinding : public CoreBindingHostTest {
protected:
    // The script host comes up first, then the GL context, then the renderer state that relies on
    // it. The harness may fail to get a context, so the tests that need GL check it before doing
    // anything else.
    void SetUp() override {
        CoreBindingHostTest::SetUp();
        harness = std::make_unique<testing::SceneRenderHarness>(16, 16);
        if (harness->ok()) Configuration::getInstance()->gatherGPUInfo();
        RenderState::initialize();
        // The state cache outlives a single test, and what it remembers about an earlier context
        // does not hold for this new one.
        GL::invalidateStateCache();
        // The trailing true gives the eval a known result, so a syntax error caused by bad quoting
        // stops the test here instead of showing up later as a shader failure.
        ASSERT_EQ(eval("var VSH = " + jsQuoted(kVertex) + "; var FSH_AB = " + jsQuoted(kFragmentNeedsAB) +
                       "; var FSH = " + jsQuoted(kFragmentPlain) +
                       "; var VSH_MANY = " + jsQuoted(kVertexMany) + "; true"),
                  "true");
    }
    // Runs from the users to what they use. The script host goes first and lets go of its programs
    // and materials, then the program states, then the programs. The harness goes last, because
    // deleting GL objects needs a live context.
    void TearDown() override {
        CoreBindingHostTest::TearDown();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        RenderState::finalize();
        GL::invalidateStateCache();
        harness.reset();
    }

    // The stream is a temporary, so the file is closed before the purge. The purge makes the next
    // lookup go to the disk and not to an answer remembered from before the file was written.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(root + name, std::ios::binary) << text;
        FileUtils::getInstance()->purgeCachedEntries();
    }

    std::unique_ptr<testing::SceneRenderHarness> harness;
};

// Pins the two ways a failed compile shows: the create functions give null, while the init
// functions give false on an object the script already has.
TEST_F(ProgramMaterialBinding, ProgramsCompileWithTheirDefinesOrFail) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    EXPECT_EQ(eval("cc.GLProgram.createWithByteArrays(VSH, FSH) instanceof cc.GLProgram"), "true");
    EXPECT_EQ(eval("cc.GLProgram.createWithByteArrays(VSH, FSH_AB, 'A;B') instanceof cc.GLProgram"), "true")
        << "each part of the defines becomes its own #define";
    // With A alone, the fragment shader still uses b without a declaration, so it does not
    // compile.
    EXPECT_EQ(eval("cc.GLProgram.createWithByteArrays(VSH, FSH_AB, 'A')"), "null");
    EXPECT_EQ(eval("cc.GLProgram.createWithByteArrays(VSH, 'not a shader')"), "null");
    // p stays a script global; the link call a few lines down uses this program and not the failed
    // one made in between.
    EXPECT_EQ(eval("var p = new cc.GLProgram(); p.initWithString(VSH, FSH_AB, 'B;A')"), "true");
    EXPECT_EQ(eval("new cc.GLProgram().initWithString(VSH, FSH_AB)"), "false");
    EXPECT_EQ(eval("p.link() && p.getFragmentShaderLog() !== undefined"), "true");

    writeFile("plain.vsh", kVertex);
    writeFile("plain.fsh", kFragmentPlain);
    EXPECT_EQ(eval("cc.GLProgram.createWithFilenames('plain.vsh', 'plain.fsh') instanceof cc.GLProgram"), "true");
    EXPECT_EQ(eval("cc.GLProgram.createWithFilenames('plain.vsh', 'missing.fsh')"), "null");
    // The plain shader never looks at A, so an extra define does no harm.
    EXPECT_EQ(eval("new cc.GLProgram().init('plain.vsh', 'plain.fsh', 'A')"), "true");
}

TEST_F(ProgramMaterialBinding, UniformsAreFoundAndSetThroughTheProgram) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // Locations exist only after linking, and glUniform calls act on the program in use, so link
    // and use must both come before the setters.
    ASSERT_EQ(eval("var p = cc.GLProgram.createWithByteArrays(VSH, FSH); p.link(); p.updateUniforms(); p.use(); true"),
              "true");
    // The size is 1 because u_tint is not an array. The type is GL's own enum value, and the
    // location must be the one the direct query gives.
    EXPECT_EQ(eval("var u = p.getUniform('u_tint'); [u.name, u.size, u.type, u.location === "
                   "p.getUniformLocation('u_tint'), u.location >= 0].join()"),
              "u_tint,1,35666,true,true");
    EXPECT_EQ(eval("p.getUniform('u_missing')"), "null");
    EXPECT_EQ(eval("p.getUniformLocationForName('u_tint') === p.getUniformLocation('u_tint')"), "true");
    EXPECT_EQ(eval("p.getAttribLocation('a_position') >= 0"), "true");
    // Array join writes undefined and null as nothing, so a lone bar means that neither call gave
    // a value.
    EXPECT_EQ(eval("[p.getUniformFlags(), p.getVertexAttrib('a_position')].join('|')"), "|");

    GLProgram* program = nativeOf<GLProgram>("p");
    ASSERT_NE(program, nullptr);
    const GLint location = program->getUniformLocation("u_tint");
    EXPECT_EQ(eval("p.setUniformLocationWith4f(p.getUniformLocation('u_tint'), 0.25, 0.5, 0.75, 1)"), "undefined");
    GLfloat values[4] = {0, 0, 0, 0};
    // Reads the value back from GL, so the check does not depend on the binding's own word. GL
    // writes four floats for a vec4, which is why the buffer holds four even though two are looked
    // at.
    glGetUniformfv(program->getProgram(), location, values);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
    EXPECT_FLOAT_EQ(values[2], 0.75f);

    // A NaN value sets nothing.
    EXPECT_EQ(eval("p.setUniformLocationWith4f(p.getUniformLocation('u_tint'), NaN, 0, 0, 0)"),
              "throws: js_mosaic_GLProgram_setUniformLocationWith4f : Error processing arguments");
    // The first component is still 0.25, so the call threw before it reached GL.
    glGetUniformfv(program->getProgram(), location, values);
    EXPECT_FLOAT_EQ(values[0], 0.25f);
}

// The hand-written setters: the count picks the width, a matrix array must
// hold what GL will read, the program state takes names or locations.
TEST_F(ProgramMaterialBinding, HandWrittenSettersChooseByArgumentsAndCheckLengths) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // L is a script shorthand for a location lookup. The test insists that u_m2 and u_f3 are
    // active, because GL silently ignores a set to location -1 and the later failures would be
    // hard to read.
    ASSERT_EQ(eval("var p = cc.GLProgram.createWithByteArrays(VSH_MANY, FSH); p.link(); p.updateUniforms(); p.use();"
                   "var L = function (n) { return p.getUniformLocation(n); }; L('u_m2') >= 0 && L('u_f3') >= 0"),
              "true");
    GLProgram* program = nativeOf<GLProgram>("p");
    ASSERT_NE(program, nullptr);
    const GLuint name = program->getProgram();
    EXPECT_EQ(eval("p.getProgram()"), std::to_string(name));
    EXPECT_EQ(eval("p.getProgram(1)"), "throws: wrong number of arguments: 1, was expecting 0");
    // Gives the first n components as whole hundredths joined by commas, so 0.25 and 0.75 read as
    // 25,75. The cast truncates, so the test values are ones a float holds exactly. GL fills the
    // buffer by the uniform's own width, whatever n is, so uniforms wider than four floats do not
    // fit.
    const auto uniform = [&](const char* uniformName, int n) {
        GLfloat values[4] = {0, 0, 0, 0};
        glGetUniformfv(name, program->getUniformLocation(uniformName), values);
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(int(values[i] * 100));
        return out;
    };

    // The number of values after the location picks the setter: one for a float, up to four for a
    // vec4.
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_f1'), 0.5)"), "undefined");
    EXPECT_EQ(uniform("u_f1", 1), "50");
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_f2'), 0.25, 0.75)"), "undefined");
    EXPECT_EQ(uniform("u_f2", 2), "25,75");
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_f3'), 1, 2, 3)"), "undefined");
    EXPECT_EQ(uniform("u_f3", 3), "100,200,300");
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_tint'), 1, 2, 3, 4)"), "undefined");
    EXPECT_EQ(uniform("u_tint", 4), "100,200,300,400");
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_tint'))"), "undefined") << "too few: nothing is set";
    // Neither zero values nor five throw; the read below shows that the earlier 1, 2, 3, 4 is
    // still there.
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_tint'), 5, 5, 5, 5, 5)"), "undefined") << "too many";
    EXPECT_EQ(uniform("u_tint", 4), "100,200,300,400");
    // Converting an argument to a number can run script code. An exception thrown there must reach
    // the caller with its own message.
    EXPECT_EQ(eval("p.setUniformLocationF32(L('u_f1'), {valueOf: function () { throw new Error('no'); }})"),
              "throws: no");

    // The arguments are the location, the numbers, the count of matrices and the side of each. One
    // 2 by 2 matrix takes 1 * 2 * 2 = 4 numbers; the next call asks for 2 * 2 * 2 = 8 and is
    // refused.
    EXPECT_EQ(eval("p.setUniformLocationWithMatrixfvUnion(L('u_m2'), [1, 2, 3, 4], 1, 2)"), "undefined");
    EXPECT_EQ(uniform("u_m2", 4), "100,200,300,400");
    // Two matrices asked of four numbers: GL would read past the array.
    EXPECT_EQ(eval("p.setUniformLocationWithMatrixfvUnion(L('u_m2'), [9, 9, 9, 9], 2, 2)"),
              "throws: Error processing arguments");
    // A side of 5 has no setter. The call does nothing and does not throw, although four numbers
    // would be too few for it.
    EXPECT_EQ(eval("p.setUniformLocationWithMatrixfvUnion(L('u_m2'), [9, 9, 9, 9], 1, 5)"), "undefined");
    EXPECT_EQ(eval("p.setUniformLocationWithMatrixfvUnion(L('u_m2'), 'x', 1, 2)"),
              "throws: Error processing arguments");
    // Still the first matrix, so none of the three calls before it wrote any of its nines.
    EXPECT_EQ(uniform("u_m2", 4), "100,200,300,400");
    EXPECT_EQ(eval("p.setUniformLocationWithMatrixfvUnion(L('u_m2'), [1], 1)"),
              "throws: wrong number of arguments: 3, was expecting 4");

    ASSERT_EQ(eval("var st = cc.GLProgramState.create(p); st instanceof cc.GLProgramState"), "true");
    const char* vec4 = "throws: js_mosaic_GLProgramState_setUniformVec4 : wrong number of arguments: ";
    EXPECT_EQ(eval("st.setUniformVec4('u_tint', {x: 1, y: 2, z: 3, w: 4})"), "undefined");
    EXPECT_EQ(eval("st.setUniformVec4(L('u_tint'), {x: 1, y: 2, z: 3, w: 4})"), "undefined");
    // A vector that lacks fields ends in the same message as a wrong count, which is why it reads
    // 2 where 2 were expected.
    EXPECT_EQ(eval("st.setUniformVec4('u_tint', {x: 1})"), std::string(vec4) + "2, was expecting 2");
    EXPECT_EQ(eval("st.setUniformVec4('u_tint')"), std::string(vec4) + "1, was expecting 2");
    // The last argument, the offset, is passed as a string and must read as a number: '0' is
    // accepted and 'x' throws.
    EXPECT_EQ(eval("st.setVertexAttribPointer('a_position', 2, 0x1406, 0, 8, '0')"), "undefined");
    EXPECT_EQ(eval("st.setVertexAttribPointer('a_position', 2, 0x1406, 0, 8, 'x')"),
              "throws: js_mosaic_GLProgramState_setVertexAttribPointer : Error processing arguments");
    EXPECT_EQ(eval("st.setVertexAttribPointer('a_position', 2)"),
              "throws: js_mosaic_GLProgramState_setVertexAttribPointer : wrong number of arguments: 2, was "
              "expecting 6");
    // The arguments are well formed, so only the receiver, a plain object with no native behind
    // it, can cause the error.
    EXPECT_EQ(eval("cc.GLProgramState.prototype.setUniformVec4.call({}, 'u', {x: 0, y: 0, z: 0, w: 0})"),
              "throws: js_mosaic_GLProgramState_setUniformVec4 : Invalid Native Object");
}

// Separates the shared cache, which already holds the built-in programs, from one made with new,
// which starts without them and holds what the script adds.
TEST_F(ProgramMaterialBinding, ShaderCachesSharedAndOwn) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    EXPECT_EQ(eval("cc.ShaderCache.getInstance() === cc.ShaderCache.getInstance()"), "true");
    EXPECT_EQ(eval("cc.ShaderCache.getInstance().getProgram('ShaderPositionTextureColor') instanceof cc.GLProgram"),
              "true");
    EXPECT_EQ(eval("new cc.ShaderCache().getProgram('ShaderPositionTextureColor')"), "null")
        << "a cache made by a script holds no built-in program";
    EXPECT_EQ(eval("var own = new cc.ShaderCache(); own.addProgram(cc.GLProgram.createWithByteArrays(VSH, FSH), 'k');"
                   "own.getProgram('k') instanceof cc.GLProgram"),
              "true");
    // Null is a valid program argument and leaves nothing under the key, even though a program was
    // stored there before. A number is not valid and throws.
    EXPECT_EQ(eval("own.addProgram(null, 'k'); own.getProgram('k')"), "null");
    EXPECT_EQ(eval("own.addProgram(3, 'k')"), "throws: js_mosaic_GLProgramCache_addGLProgram : Error processing arguments");
    EXPECT_EQ(eval("cc.ShaderCache.getInstance(1)"), "throws: js_mosaic_GLProgramCache_getInstance : wrong number of arguments");
}

// Text of one pass block, indented to sit inside a technique. The shader names must match the
// files the test writes, and two calls joined together give a technique with two passes.
std::string pass() {
    return "        pass {\n"
           "            shader {\n"
           "                vertexShader = m.vsh\n"
           "                fragmentShader = m.fsh\n"
           "            }\n"
           "        }\n";
}

TEST_F(ProgramMaterialBinding, MaterialsFromFilesAndTheirParts) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // The material names these files, so they must exist before it is loaded.
    writeFile("m.vsh", kVertex);
    writeFile("m.fsh", kFragmentPlain);
    // One pass in lit and two in unlit, so that the checks below can tell the techniques apart by
    // pass count as well as by name.
    writeFile("box.material",
              "material box {\n"
              "    technique lit {\n" +
                  pass() +
              "    }\n"
              "    technique unlit {\n" +
                  pass() + pass() +
              "    }\n"
              "}\n");
    ASSERT_EQ(eval("var m = cc.Material.createWithFilename('box.material'); m instanceof cc.Material"), "true");
    EXPECT_EQ(eval("[m.getName(), m.getTechniqueCount(), m.getTechnique().getName()].join()"), "box,2,lit");
    // With two techniques, 2 is the first index past the end. It gives null, as does a negative
    // index.
    EXPECT_EQ(eval("m.getTechniqueByIndex(2) === null && m.getTechniqueByIndex(-1) === null"), "true");
    EXPECT_EQ(eval("m.getTechniqueByName('none')"), "null");
    // An unknown name changes nothing, so the first technique in the file stays current.
    EXPECT_EQ(eval("m.setTechnique('none'); m.getTechnique().getName()"), "lit");
    // The expected text is the name unlit followed directly by its pass count, 2.
    EXPECT_EQ(eval("m.setTechnique('unlit'); var t = m.getTechnique(); t.getName() + t.getPassCount()"), "unlit2");
    // Strict equality shows that both ways to the same native pass give the same script object.
    EXPECT_EQ(eval("t.getPasses()[1] === t.getPassByIndex(1) && t.getPassByIndex(2) === null"), "true");
    EXPECT_EQ(eval("var pass = t.getPassByIndex(0); pass instanceof cc.Pass && pass instanceof cc.RenderState"), "true");
    EXPECT_EQ(eval("pass.getGLProgramState() instanceof cc.GLProgramState"), "true");
    // The hash must arrive as a whole number that is not negative.
    EXPECT_EQ(eval("var h = pass.getHash(); typeof h === 'number' && h >= 0 && h === Math.floor(h)"), "true");
    EXPECT_EQ(eval("[pass.getVertexAttributeBinding(), pass.getStateBlock()].join('|')"), "|");
    // The argument marks where the climb through the parents stops. Stopping at the pass itself
    // leaves nothing to return, while null lets the climb run from the pass through the technique
    // to the material.
    EXPECT_EQ(eval("pass.getTopmost(pass)"), "null");
    EXPECT_EQ(eval("pass.getTopmost(null) === m"), "true");
    // The copy is a separate object, but it keeps the selected technique as well as both
    // definitions.
    EXPECT_EQ(eval("var copy = m.clone(); copy !== m && copy.getTechnique().getName() === 'unlit' &&"
                   "copy.getTechniques().length === 2"),
              "true");
    EXPECT_EQ(eval("cc.Material.createWithFilename('missing.material')"), "null");
    EXPECT_EQ(eval("cc.Material.createWithFilename()"),
              "throws: js_mosaic_Material_createWithFilename : wrong number of arguments");

    // Scripts get these objects from factories or from a material, so all four constructors must
    // refuse new.
    for (const char* cls : {"RenderState", "Pass", "Technique", "Material"})
        EXPECT_EQ(eval(std::string("new cc.") + cls + "()"),
                  std::string("throws: cc.") + cls + " cannot be constructed with new")
            << cls;
}

// A parent that closes a loop is refused (the chain walks would never end),
// and a parent set from a script stays alive while its child lives.
TEST_F(ProgramMaterialBinding, RenderStateParentsNeverLoopAndStayAlive) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    // Builds the chain the loop checks need: the pass has the technique above it, and the
    // technique has the material.
    ASSERT_EQ(eval("var m = cc.Material.createWithGLStateProgram("
                   "cc.GLProgramState.create(cc.GLProgram.createWithByteArrays(VSH, FSH)));"
                   "var t = m.getTechnique(); var pass = t.getPassByIndex(0); pass !== null"),
              "true");
    Material* material = nativeOf<Material>("m");
    ASSERT_NE(material, nullptr);
    // Kept past the frame's end by the test, as a scene would keep it.
    material->retain();
    EXPECT_EQ(eval("m.setParent(pass); m.getTopmost(null) === m"), "true") << "pass -> t -> m -> pass refused";
    EXPECT_EQ(material->getParent(), nullptr);
    // The shortest loop, a material as its own parent, is refused in the same quiet way, without
    // an exception.
    EXPECT_EQ(eval("m.setParent(m); m.getTopmost(null) === m"), "true");
    EXPECT_EQ(material->getParent(), nullptr);

    // A free-standing material as parent outlives the frame that made it.
    ASSERT_EQ(eval("var other = cc.Material.createWithGLStateProgram("
                   "cc.GLProgramState.create(cc.GLProgram.createWithByteArrays(VSH, FSH)));"
                   "m.setParent(other); other = null; true"),
              "true");
    // A plain pointer that holds no reference. The script has dropped its variable too, so reading
    // through it below is valid only because the child keeps its parent alive.
    RenderState* parent = material->getParent();
    ASSERT_NE(parent, nullptr);
    // Ends the frame before collecting, so that both the frame's hold and the script object's hold
    // on the parent are gone. Only then can the count below come down to one.
    endFrame();
    fullAndShrinkingGC();
    ASSERT_EQ(material->getParent(), parent);
    EXPECT_EQ(parent->getReferenceCount(), 1u) << "only the child keeps it";
    EXPECT_EQ(eval("m.getTopmost(null) instanceof cc.Material && m.getTopmost(null) !== m"), "true");
    // Null is the way to clear a parent, and the material becomes its own topmost state again.
    EXPECT_EQ(eval("m.setParent(null); m.getTopmost(null) === m"), "true");
    EXPECT_EQ(material->getParent(), nullptr);
    // Balances the retain near the top; the pointer must not be used after this.
    material->release();
}

// A script and the text eval must give for it, which is either the value as a string or "throws: "
// with the message.
struct GridCase {
    const char* code;
    const char* expected;
};

class ProgramMaterialGrid : public ProgramMaterialBinding, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ProgramMaterialGrid, FormsAndErrors) {
    MOSAIC_REQUIRE_SCENE_GL(*harness);
    EXPECT_EQ(eval(GetParam().code), GetParam().expected) << GetParam().code;
}

// Sizes that convert to numbers but cannot make a grid, such as -1 or 1e30, give null, while NaN
// fails the conversion and throws. A size set later with setGridSize is not refused, so
// calculateVertexPoints and blit must cope with 1e30 themselves. A reuse count of 2.7 is cut to 2.
// In the texture position, 5 ends in the wrong count message, but an empty object is reported as
// an invalid native object.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramMaterialGrid,
    mosaic_params::Values(
        GridCase{"cc.Grid3D.create({width: 2, height: 2}) instanceof cc.Grid3D", "true"},
        GridCase{"cc.TiledGrid3D.create({width: 2, height: 2}, {x: 0, y: 0, width: 8, height: 8}).getGridRect().width",
                 "8"},
        GridCase{"cc.Grid3D.create({width: 2, height: 2}, null, false)", "null"},
        GridCase{"cc.Grid3D.create({width: 2, height: 2}, 1, 2, 3, 4)",
                 "throws: js_mosaic_Grid3D_create : wrong number of arguments"},
        GridCase{"cc.Grid3D.create({width: 2, height: 2}, 5, false)",
                 "throws: js_mosaic_Grid3D_create : wrong number of arguments"},
        GridCase{"cc.Grid3D.create({width: 2, height: 2}, {}, false)", "throws: Invalid Native Object"},
        GridCase{"var g = cc.Grid3D.create({width: 2, height: 2}); g.setReuseGrid(2.7); g.getReuseGrid()", "2"},
        GridCase{"cc.Grid3D.create({width: 2, height: 2}).initWithSize(5)",
                 "throws: js_mosaic_GridBase_initWithSize : wrong number of arguments"},
        GridCase{"cc.Grid3D.create({width: 2, height: 2}).setStep({x: 'a', y: 1})",
                 "throws: js_mosaic_GridBase_setStep : Error processing arguments"},
        GridCase{"var b = cc.GridBase.create({width: 3, height: 3}); b.blit(); b instanceof cc.GridBase && "
                 "!(b instanceof cc.Grid3D) && b.getGridSize().width === 3",
                 "true"},
        GridCase{"new cc.GridBase()", "throws: cc.GridBase cannot be constructed with new"},
        GridCase{"var n = new cc.Grid3D(); n.initWithSize({width: 4, height: 2}) && n.getGridSize().width === 4",
                 "true"},
        GridCase{"var Sub = cc.Grid3D.extend({}); var s = new Sub(); s.ctor(); s.initWithSize({width: 1, height: 1})",
                 "true"},
        GridCase{"cc.Grid3D.create({width: 1e9, height: 1e9})", "null"},
        GridCase{"cc.Grid3D.create({width: 1e30, height: 2})", "null"},
        GridCase{"cc.TiledGrid3D.create({width: 3, height: 1e30})", "null"},
        GridCase{"cc.TiledGrid3D.create({width: 200, height: 200})", "null"},
        GridCase{"cc.Grid3D.create({width: NaN, height: 2})", "throws: js_mosaic_Grid3D_create : wrong number of arguments"},
        GridCase{"cc.Grid3D.create({width: -1, height: 2})", "null"},
        GridCase{"var g = cc.Grid3D.create({width: 2, height: 2}); g.setGridSize({width: 1e30, height: 1e30});"
                 " g.calculateVertexPoints(); g.blit(); g.getGridSize().width > 1e29",
                 "true"},
        GridCase{"String(cc.GridBase.create({width: 1e30, height: 2})) + ':' +"
                 " String(cc.GridBase.create({width: 70000, height: 1}))", "null:null"}));

// The shell's own application class answers through cc.Application. It
// lives for the whole process: an application's end is the engine's end (it
// takes the script engine with it), and the other cases still use the host.
class ProgramMaterialApp : public Application {
public:
    // The object is built on the first call and is never deleted. Later calls only point the
    // shared application at it again, so attaching after a detach gives the same object.
    static ProgramMaterialApp& attach() {
        static ProgramMaterialApp* app = new ProgramMaterialApp();
        s_sharedApplication = app;
        return *app;
    }
    // Clears the shared pointer and leaves the object alive.
    static void detach() { s_sharedApplication = nullptr; }

    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::string getVersion() override { return "4.2"; }
};

TEST_F(ProgramMaterialBinding, ApplicationIsTheShellsObject) {
    // Must run before attach, since it checks what a script sees while no application is set.
    EXPECT_EQ(eval("cc.Application.getInstance()"), "null") << "no application yet";
    ProgramMaterialApp& app = ProgramMaterialApp::attach();
    // Two calls must give the same script object, not a new wrapper each time.
    EXPECT_EQ(eval("var a = cc.Application.getInstance(); a === cc.Application.getInstance() && "
                   "a instanceof cc.Application"),
              "true");
    EXPECT_EQ(eval("a.getVersion()"), "4.2");
    EXPECT_EQ(eval("typeof a.getCurrentLanguage() === 'number' && a.getTargetPlatform() >= 0"), "true");
    EXPECT_EQ(eval("a.openURL('')"), "false");
    EXPECT_EQ(eval("a.openURL()"), "throws: js_mosaic_Application_openURL : wrong number of arguments: 0, was "
                                   "expecting 1");
    EXPECT_EQ(eval("cc.Application.getInstance(1)"),
              "throws: js_mosaic_Application_getInstance : wrong number of arguments");
    EXPECT_EQ(eval("new cc.Application()"), "throws: cc.Application cannot be constructed with new");
    // The script object does not own the application.
    ASSERT_EQ(eval("a = null; true"), "true");
    // The script's last reference was just cleared, so this collection can take the wrapper; the
    // native application must still be the shared one afterwards.
    fullAndShrinkingGC();
    EXPECT_EQ(Application::getInstance(), &app);
    // Puts the process back to having no application, which is the state this test itself expects
    // at its start.
    ProgramMaterialApp::detach();
}

}  // namespace program_material_binding_test
}  // namespace mosaic
