#include "engine/3d/Bundle3D.h"
#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"

namespace mosaic {

void js_mosaic_3d_Bundle3D_register(BindingContext& ctx) {
    using B = Bundle3D;
    // The load records have no script conversion: those rows always answer
    // "Error processing arguments".
    ctx.cls<B>("jsb", "Bundle3D")
        .constructor()
        .method("load", &B::load)
        .method("loadSkinData", [](B&, const std::string&, const SkinData&) {})
        .method("clear", &B::clear)
        .method("loadMaterials", [](B&, const MaterialDatas&) {})
        .method("loadMeshDatas", [](B&, const MeshDatas&) {})
        .method("loadNodes", [](B&, const NodeDatas&) {})
        .method("loadAnimationData", [](B&, const std::string&, const Animation3DData&) {})
        .staticMethod("createBundle", []() { return Bundle3DOwned{B::createBundle()}; })
        .staticMethod("destroyBundle", [](B* bundle) {
            jsb_3d_unbind_before_delete(bundle);
            B::destroyBundle(bundle);
        })
        .staticMethod("loadObj", defaults([](const MeshDatas&, const MaterialDatas&, const NodeDatas&,
                                             const std::string&, const std::string&) {}, std::string()));
}

}  // namespace mosaic
