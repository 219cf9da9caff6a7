#pragma once

#include <string>
#include <vector>

#include <jsapi.h>

namespace mosaic {

// A script array's string elements in order (other elements are skipped).
// False, with the failure logged, for a value that is no array.
bool jsval_to_string_vector(JSContext* cx, JS::HandleValue v, std::vector<std::string>* out);

// cc.FileUtils.prototype: search-path lists as string arrays, file contents
// as Uint8Array, property-list files as plain objects.
bool js_mosaic_CCFileUtils_setSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCFileUtils_setSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCFileUtils_getSearchPaths(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCFileUtils_getSearchResolutionsOrder(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_FileUtils_createDictionaryWithContentsOfFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCFileUtils_getDataFromFile(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCFileUtils_writeDataToFile(JSContext* cx, unsigned argc, JS::Value* vp);

// cc.GLProgram.prototype and cc.GLProgramState.prototype: setters whose
// arity or argument kind chooses the engine call.
bool js_mosaic_CCGLProgram_setUniformLocationWith4f(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCGLProgram_getProgram(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_CCGLProgram_setUniformLocationWithMatrixfvUnion(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_GLProgramState_setVertexAttribPointer(JSContext* cx, unsigned argc, JS::Value* vp);
bool js_mosaic_GLProgramState_setUniformVec4(JSContext* cx, unsigned argc, JS::Value* vp);

}  // namespace mosaic
