#include "engine/3d/Terrain.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scripting/js-bindings/auto/Binding3DArgs.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_auto.h"
#include "engine/scripting/js-bindings/manual/3d/jsb_3d_conversions.h"

namespace mosaic {

template <>
struct JsbArg<Terrain::TerrainData> : JsbArgBool<Terrain::TerrainData, jsval_to_TerrainData> {};

void js_mosaic_3d_Terrain_register(BindingContext& ctx) {
    using T = Terrain;
    using Crack = T::CrackFixType;
    // The normal of getHeight is an out-pointer no script value converts
    // to: only null (no normal) is taken.
    ctx.cls<T>("jsb", "Terrain")
        .parent<Node>()
        .constructor()
        .method("initHeightMap", &T::initHeightMap)
        .method("setMaxDetailMapAmount", &T::setMaxDetailMapAmount)
        .method("setDrawWire", &T::setDrawWire)
        .method("setDetailMap", [](T&, unsigned int, const T::DetailMap&) {})
        .method("resetHeightMap", [](T& t, const std::string& path) { t.resetHeightMap(path); })
        .method("setLightDir", &T::setLightDir)
        .method("setAlphaMap", &T::setAlphaMap)
        .method("setSkirtHeightRatio", &T::setSkirtHeightRatio)
        .method("convertToTerrainSpace", &T::convertToTerrainSpace)
        .method("initTextures", &T::initTextures)
        .method("initProperties", &T::initProperties)
        .method("getHeight", overloads(
            [](T& t, const Vec2& xz) { return t.getHeight(xz); },
            [](T& t, const Vec2& xz, JsbNullOnly) { return t.getHeight(xz); },
            [](T& t, float x, float z) { return t.getHeight(x, z); },
            [](T& t, float x, float z, JsbNullOnly) { return t.getHeight(x, z); }))
        .method("initWithTerrainData", [](T& t, const T::TerrainData& data, int type) {
            return t.initWithTerrainData(data, static_cast<Crack>(type));
        })
        .method("setLODDistance", &T::setLODDistance)
        .method("getTerrainSize", &T::getTerrainSize)
        .method("getIntersectionPoint", overloads(
            [](T& t, const Ray& ray) { return t.getIntersectionPoint(ray); },
            [](T& t, const Ray& ray, Vec3 point) { return t.getIntersectionPoint(ray, point); }))
        .method("getNormal", &T::getNormal)
        .method("reload", [](T& t) { t.reload(); })
        .method("getImageHeight", &T::getImageHeight)
        .method("setLightMap", &T::setLightMap)
        .method("setIsEnableFrustumCull", &T::setIsEnableFrustumCull)
        .method("getMinHeight", &T::getMinHeight)
        .method("getMaxHeight", &T::getMaxHeight);
}

}  // namespace mosaic
