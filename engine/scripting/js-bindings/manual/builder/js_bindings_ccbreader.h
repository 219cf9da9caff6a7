#pragma once

#include <jsapi.h>

namespace mosaic {

// cc._Reader.create(): a reader over the shared loader library, which holds
// JSLayerLoader under the empty class name.
bool js_mosaic_builder_Reader_create(JSContext* cx, unsigned argc, JS::Value* vp);
// reader.load(file[, owner[, size]]): the document's root node, or null.
bool js_mosaic_CCBReader_readNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp);
// cc._Reader.loadScene(file[, owner[, size]]) with a reader as `this`: a
// scene holding the document's root node, or null.
bool js_mosaic_CCBReader_createSceneWithNodeGraphFromFile(JSContext* cx, unsigned argc, JS::Value* vp);
// manager.setCompletedAnimationCallback(target[, fn]).
bool js_mosaic_builder_setCompletedAnimationCallback(JSContext* cx, unsigned argc, JS::Value* vp);

// Adds the functions above to cc._Reader and to the prototypes that
// js_mosaic_builder_register_all made: run it after.
void js_mosaic_builder_register_manual(JSContext* cx, JS::HandleObject global);

}  // namespace mosaic
