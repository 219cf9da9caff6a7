// cc.Image and cc.GLProgramState as scripts see them; loading, saving and
// drawing need files and GL and are checked from C++.
var surface = require("lib/surface.js");

surface.check(surface.shaped([
    ["cc.Image.prototype", "initWithImageFile", 1, "js_mosaic_Image_initWithImageFile", "s"],
    ["cc.Image.prototype", "saveToFile", 1, "js_mosaic_Image_saveToFile", "d2"],
    ["cc.Image.prototype", "getWidth", 0, "js_mosaic_Image_getWidth", "s"],
    ["cc.Image.prototype", "getHeight", 0, "js_mosaic_Image_getHeight", "s"],
    ["cc.Image.prototype", "getBitPerPixel", 0, "js_mosaic_Image_getBitPerPixel", "s"],
    ["cc.Image.prototype", "getFileType", 0, "js_mosaic_Image_getFileType", "s"],
    ["cc.Image.prototype", "getRenderFormat", 0, "js_mosaic_Image_getRenderFormat", "s"],
    ["cc.Image.prototype", "getNumberOfMipmaps", 0, "js_mosaic_Image_getNumberOfMipmaps", "s"],
    ["cc.Image.prototype", "getDataLen", 0, "js_mosaic_Image_getDataLen", "s"],
    ["cc.Image.prototype", "getFilePath", 0, "js_mosaic_Image_getFilePath", "s"],
    ["cc.Image.prototype", "hasAlpha", 0, "js_mosaic_Image_hasAlpha", "s"],
    ["cc.Image.prototype", "isCompressed", 0, "js_mosaic_Image_isCompressed", "s"],
    ["cc.Image.prototype", "hasPremultipliedAlpha", 0, "js_mosaic_Image_hasPremultipliedAlpha",
     "s"],
    ["cc.Image.prototype", "getData", 0, "js_mosaic_Image_getData", "s"],
    ["cc.Image.prototype", "getMipmaps", 0, "js_mosaic_Image_getMipmaps", "s"],
    ["cc.Image.prototype", "initWithRawData", 5, "js_mosaic_Image_initWithRawData", "d6"],
    ["cc.Image", "setPVRImagesHavePremultipliedAlpha", 1,
     "js_mosaic_Image_setPVRImagesHavePremultipliedAlpha", "S"],
    ["cc.GLProgramState", "create", 1, "js_mosaic_GLProgramState_create", "S"],
    ["cc.GLProgramState", "getOrCreateWithGLProgramName", 1,
     "js_mosaic_GLProgramState_getOrCreateWithGLProgramName", "S"],
    ["cc.GLProgramState", "getOrCreateWithGLProgram", 1,
     "js_mosaic_GLProgramState_getOrCreateWithGLProgram", "S"],
    ["cc.GLProgramState", "getOrCreateWithShaders", 3,
     "js_mosaic_GLProgramState_getOrCreateWithShaders", "S"],
]));
surface.functions("cc.GLProgramState.prototype",
                  ["setUniformInt", "setUniformFloat", "setUniformVec2", "setUniformVec3",
                   "setUniformMat4", "setUniformTexture", "setUniformCallback", "setUniformVec2v",
                   "setUniformVec3v", "setUniformFloatv", "setVertexAttribCallback",
                   "applyAttributes", "getVertexAttribCount", "getVertexAttribsFlags", "apply",
                   "applyGLProgram", "applyUniforms", "setParameterAutoBinding", "applyAutoBinding",
                   "setGLProgram", "getGLProgram", "setNodeBinding", "getNodeBinding",
                   "getUniformCount", "clone"]);
assert(!Object.prototype.hasOwnProperty.call(cc.Image.prototype, "ctor"),
       "Image is not extendable");

var im = "js_mosaic_Image_";
surface.check([
    {target: "cc.Image.prototype", name: "saveToFile", args: ["a.png", true, 1],
     error: surface.countError(im + "saveToFile", 3, 1)},
    {target: "cc.Image.prototype", name: "initWithRawData", args: [null, 16, 2, 2, 8],
     error: surface.processingError(im + "initWithRawData")},
    {target: "cc.Image.prototype", name: "getData", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Image.prototype", name: "getMipmaps", args: [], error: null,
     expect: function (r) { return r === null; }},
    {target: "cc.Image.prototype", name: "initWithImageFile", args: ["no/such/file.png"],
     error: null,
     expect: function (r) { return r === false; }},
    {target: "cc.Image.prototype", name: "getWidth", args: [], error: null,
     expect: function (r) { return r === 0; }},
    {target: "cc.Image", name: "setPVRImagesHavePremultipliedAlpha", args: [false], error: null},
]);

var refused = "";
try { new cc.GLProgramState(); } catch (e) { refused = e.message; }
assertEqual(refused, "cc.GLProgramState cannot be constructed with new");
var image = new cc.Image();
assertEqual(image.getFilePath(), "", "a new image has no file");
assertEqual(image.getDataLen(), 0);
