// cc.GLProgram, cc.ShaderCache, the material classes, the grids and
// cc.Application as scripts see them without GL; compiling, drawing and the
// material files are checked from C++.
var surface = require("lib/surface.js");

var gp = "js_mosaic_GLProgram_";
surface.check(surface.shaped([
    ["cc.GLProgram.prototype", "getFragmentShaderLog", 0, gp + "getFragmentShaderLog", "s"],
    ["cc.GLProgram.prototype", "addAttribute", 2, gp + "bindAttribLocation", "s"],
    ["cc.GLProgram.prototype", "getUniformFlags", 0, gp + "getUniformFlags", "s"],
    ["cc.GLProgram.prototype", "getUniformLocationForName", 1, gp + "getUniformLocationForName",
     "s"],
    ["cc.GLProgram.prototype", "use", 0, gp + "use", "s"],
    ["cc.GLProgram.prototype", "getVertexShaderLog", 0, gp + "getVertexShaderLog", "s"],
    ["cc.GLProgram.prototype", "getUniform", 1, gp + "getUniform", "s"],
    ["cc.GLProgram.prototype", "initWithString", 2, gp + "initWithByteArrays", "o"],
    ["cc.GLProgram.prototype", "setUniformLocationWith1f", 2, gp + "setUniformLocationWith1f", "s"],
    ["cc.GLProgram.prototype", "init", 2, gp + "initWithFilenames", "o"],
    ["cc.GLProgram.prototype", "setUniformLocationWith3f", 4, gp + "setUniformLocationWith3f", "s"],
    ["cc.GLProgram.prototype", "setUniformsForBuiltins", 0, gp + "setUniformsForBuiltins", "o"],
    ["cc.GLProgram.prototype", "setUniformLocationWith3i", 4, gp + "setUniformLocationWith3i", "s"],
    ["cc.GLProgram.prototype", "setUniformLocationWith4f", 5, gp + "setUniformLocationWith4f", "s"],
    ["cc.GLProgram.prototype", "updateUniforms", 0, gp + "updateUniforms", "s"],
    ["cc.GLProgram.prototype", "getUniformLocation", 1, gp + "getUniformLocation", "s"],
    ["cc.GLProgram.prototype", "link", 0, gp + "link", "s"],
    ["cc.GLProgram.prototype", "reset", 0, gp + "reset", "s"],
    ["cc.GLProgram.prototype", "getAttribLocation", 1, gp + "getAttribLocation", "s"],
    ["cc.GLProgram.prototype", "getVertexAttrib", 1, gp + "getVertexAttrib", "s"],
    ["cc.GLProgram.prototype", "setUniformLocationWith2f", 3, gp + "setUniformLocationWith2f", "s"],
    ["cc.GLProgram.prototype", "setUniformLocationWith4i", 5, gp + "setUniformLocationWith4i", "s"],
    ["cc.GLProgram.prototype", "setUniformLocationI32", 2, gp + "setUniformLocationWith1i", "s"],
    ["cc.GLProgram.prototype", "setUniformLocationWith2i", 3, gp + "setUniformLocationWith2i", "s"],
    ["cc.GLProgram", "createWithByteArrays", 2, gp + "createWithByteArrays", "S"],
    ["cc.GLProgram", "createWithFilenames", 2, gp + "createWithFilenames", "S"],
    ["cc.ShaderCache.prototype", "loadDefaultShaders", 0,
     "js_mosaic_GLProgramCache_loadDefaultGLPrograms", "s",
     function () { return new cc.ShaderCache(); }],
    ["cc.ShaderCache.prototype", "addProgram", 2, "js_mosaic_GLProgramCache_addGLProgram", "s",
     function () { return new cc.ShaderCache(); }],
    ["cc.ShaderCache.prototype", "getProgram", 1, "js_mosaic_GLProgramCache_getGLProgram", "s",
     function () { return new cc.ShaderCache(); }],
    ["cc.ShaderCache", "destroyInstance", 0, "js_mosaic_GLProgramCache_destroyInstance", "S"],
    ["cc.ShaderCache", "getInstance", 0, "js_mosaic_GLProgramCache_getInstance", "S"],
    ["cc.RenderState", "initialize", 0, "js_mosaic_RenderState_initialize", "S"],
    ["cc.RenderState", "finalize", 0, "js_mosaic_RenderState_finalize", "S"],
    ["cc.Pass", "create", 1, "js_mosaic_Pass_create", "S"],
    ["cc.Pass", "createWithGLProgramState", 2, "js_mosaic_Pass_createWithGLProgramState", "S"],
    ["cc.Technique", "create", 1, "js_mosaic_Technique_create", "S"],
    ["cc.Technique", "createWithGLProgramState", 2, "js_mosaic_Technique_createWithGLProgramState",
     "S"],
    ["cc.Material", "createWithFilename", 1, "js_mosaic_Material_createWithFilename", "S"],
    ["cc.Material", "createWithGLStateProgram", 1, "js_mosaic_Material_createWithGLStateProgram",
     "S"],
    ["cc.Material", "createWithProperties", 1, "js_mosaic_Material_createWithProperties", "S"],
    ["cc.GridBase", "create", 1, "js_mosaic_GridBase_create", "S"],
    ["cc.Grid3D", "create", 1, "js_mosaic_Grid3D_create", "S"],
    ["cc.TiledGrid3D", "create", 1, "js_mosaic_TiledGrid3D_create", "S"],
    ["cc.Application", "getInstance", 0, "js_mosaic_Application_getInstance", "S"],
]));

surface.functions("cc.ShaderCache.prototype",
                  ["reloadDefaultGLProgramsRelativeToLights", "reloadDefaultShaders"]);
surface.functions("cc.RenderState.prototype",
                  ["setTexture", "getTopmost", "getTexture", "bind", "getName",
                   "getStateBlock", "setParent"]);
surface.functions("cc.Pass.prototype",
                  ["unbind", "bind", "clone", "getGLProgramState", "getVertexAttributeBinding",
                   "getHash", "setVertexAttribBinding"]);
surface.functions("cc.Technique.prototype",
                  ["getPassCount", "clone", "addPass", "getPasses", "getName",
                   "getPassByIndex"]);
surface.functions("cc.Material.prototype",
                  ["clone", "getTechniqueCount", "setName", "getTechniqueByIndex", "getName",
                                            "getTechniques", "setTechnique", "getTechniqueByName",
                                            "addTechnique",
                   "getTechnique"]);
surface.functions("cc.GridBase.prototype",
                  ["setGridSize", "setGridRect", "afterBlit", "getGridRect", "afterDraw",
                                            "beforeDraw", "calculateVertexPoints",
                                            "isTextureFlipped", "getGridSize",
                                            "getStep", "set2DProjection", "setStep",
                                            "setTextureFlipped", "blit",
                                            "setActive", "getReuseGrid", "initWithSize",
                                            "beforeBlit", "setReuseGrid",
                   "isActive", "reuse"]);
surface.functions("cc.Grid3D.prototype",
                  ["getNeedDepthTestForBlit", "setNeedDepthTestForBlit", "ctor"]);
surface.functions("cc.TiledGrid3D.prototype", ["ctor"]);
surface.functions("cc.Application.prototype",
                  ["getTargetPlatform", "getCurrentLanguage", "openURL", "getVersion"]);

// The exact texts of the fixed-count uniform setters.
surface.check([
    {target: "cc.GLProgram.prototype", name: "setUniformLocationWith2f", args: [0, 1],
     error: surface.countError(gp + "setUniformLocationWith2f", 2, 3)},
    {target: "cc.GLProgram.prototype", name: "setUniformLocationWith2i", args: [0, 1, "x"],
     error: surface.processingError(gp + "setUniformLocationWith2i")},
    {target: "cc.GLProgram.prototype", name: "getUniformFlags", args: [], error: null,
     expect: function (r) { return r === null; }},
]);

// Prototype chains, class names and the extend snippets.
[["Pass", "RenderState"], ["Technique", "RenderState"], ["Material", "RenderState"],
 ["Grid3D", "GridBase"],
 ["TiledGrid3D", "GridBase"]].forEach(function (pair) {
    assertEqual(Object.getPrototypeOf(cc[pair[0]].prototype), cc[pair[1]].prototype,
                "cc." + pair[0] + " inherits cc." + pair[1]);
});
["RenderState", "GLProgram", "ShaderCache", "GridBase", "Application"].forEach(function (name) {
    assertEqual(Object.getPrototypeOf(cc[name].prototype), Object.prototype,
                "cc." + name + " has no bound parent");
});
assertEqual(cc.ShaderCache.prototype._className, "GLProgramCache");
assertEqual(cc.ShaderCache.prototype.__is_ref, true);
assertEqual(cc.Application.prototype.__is_ref, false);
["GLProgram", "GridBase", "Grid3D", "TiledGrid3D"].forEach(function (name) {
    assertEqual(typeof cc[name].extend, "function", "cc." + name + " is extendable");
});
["ShaderCache", "RenderState", "Pass", "Technique", "Material",
 "Application"].forEach(function (name) {
    assert(!Object.prototype.hasOwnProperty.call(cc[name], "extend"),
           "cc." + name + " has no extend of its own");
});
assert(Object.prototype.hasOwnProperty.call(cc.GLProgram.prototype, "ctor"),
       "GLProgram has a ctor row");
assert(!Object.prototype.hasOwnProperty.call(cc.ShaderCache.prototype, "ctor"),
       "ShaderCache has none");
assert(!Object.prototype.hasOwnProperty.call(cc.GridBase.prototype, "ctor"), "GridBase has none");
