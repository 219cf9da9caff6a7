#pragma once

#include <jsapi.h>

namespace mosaic {

class BindingContext;

// The 3D module's generated tables under "jsb": sprites, meshes, skeletons,
// attach nodes and billboards, animations, cube textures, sky boxes,
// terrains and bundles, under the names js_mosaic_3d_*.
void js_mosaic_3d_register_all(JSContext* cx, JS::HandleObject global);

void js_mosaic_3d_Animate3D_register(BindingContext& ctx);
void js_mosaic_3d_Sprite3D_register(BindingContext& ctx);
void js_mosaic_3d_AttachNode_register(BindingContext& ctx);
void js_mosaic_3d_TextureCube_register(BindingContext& ctx);
void js_mosaic_3d_Sprite3DCache_register(BindingContext& ctx);
void js_mosaic_3d_Terrain_register(BindingContext& ctx);
void js_mosaic_3d_Skybox_register(BindingContext& ctx);
void js_mosaic_3d_Bundle3D_register(BindingContext& ctx);
void js_mosaic_3d_Skeleton3D_register(BindingContext& ctx);
void js_mosaic_3d_BillBoard_register(BindingContext& ctx);
void js_mosaic_3d_Animation3D_register(BindingContext& ctx);
void js_mosaic_3d_Mesh_register(BindingContext& ctx);
void js_mosaic_3d_Bone3D_register(BindingContext& ctx);
void js_mosaic_3d_MeshSkin_register(BindingContext& ctx);

}  // namespace mosaic
