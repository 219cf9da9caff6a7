/*
 * Turns plain script objects into the terrain's construction records. Both converters read the
 * properties first, fill a local record and copy it to the caller only when everything has
 * converted, so a failed call leaves the caller's record as it was. jsval_to_TerrainData uses
 * jsval_to_DetailMap for each entry of its detail map list.
 */
#include "engine/scripting/js-bindings/manual/3d/jsb_3d_conversions.h"

#include <js/Array.h>
#include <js/Conversions.h>

#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

constexpr const char* kConversions3DFile = "engine/scripting/js-bindings/manual/3d/jsb_3d_conversions";
constexpr int kTerrainDetailMapSlots = 4;

bool conversions3DFail(JSContext* cx, int line, const char* function) {
    return jsb_binding_report(cx, kConversions3DFile, line, function, "Error processing arguments");
}

// An absent (undefined) number keeps *out; anything else is read as the
// bindings read a number (NaN refused).
bool conversions3DNumber(JSContext* cx, JS::HandleValue v, float* out) {
    // Returning true without writing leaves the default that the caller has put in *out.
    if (v.isUndefined()) return true;
    double d;
    if (!jsb_arg_number(cx, v, &d)) return false;
    *out = static_cast<float>(d);
    return true;
}

}  // namespace

bool jsval_to_DetailMap(JSContext* cx, JS::HandleValue v, Terrain::DetailMap* ret) {
    if (!v.isObject()) return conversions3DFail(cx, __LINE__, "jsval_to_DetailMap");
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue file(cx), size(cx);
    // A fresh record supplies the default size when the script gives none.
    Terrain::DetailMap map;
    if (!JS_GetProperty(cx, obj, "file", &file) || !JS_GetProperty(cx, obj, "size", &size) ||
        !jsval_to_std_string(cx, file, &map.file) || !conversions3DNumber(cx, size, &map.size))
        return conversions3DFail(cx, __LINE__, "jsval_to_DetailMap");
    *ret = map;
    return true;
}

bool jsval_to_TerrainData(JSContext* cx, JS::HandleValue v, Terrain::TerrainData* ret) {
    constexpr const char* fn = "jsval_to_TerrainData";
    if (!v.isObject()) return conversions3DFail(cx, __LINE__, fn);
    JS::RootedObject obj(cx, &v.toObject());
    JS::RootedValue heightMap(cx), alphaMap(cx), chunkSize(cx), mapHeight(cx), mapScale(cx), detailMap(cx);
    if (!JS_GetProperty(cx, obj, "heightMap", &heightMap) || !JS_GetProperty(cx, obj, "alphaMap", &alphaMap) ||
        !JS_GetProperty(cx, obj, "chunkSize", &chunkSize) || !JS_GetProperty(cx, obj, "mapHeight", &mapHeight) ||
        !JS_GetProperty(cx, obj, "mapScale", &mapScale) || !JS_GetProperty(cx, obj, "detailMap", &detailMap))
        return conversions3DFail(cx, __LINE__, fn);

    // Starts from the caller's record, so an absent mapHeight or mapScale keeps the value found
    // there.
    Terrain::TerrainData data = *ret;
    if (!jsval_to_std_string(cx, heightMap, &data.heightMap) ||
        !jsval_to_std_string(cx, alphaMap, &data.alphaMap) ||
        !jsb_arg_size(cx, chunkSize, &data.chunkSize) ||
        !conversions3DNumber(cx, mapHeight, &data.mapHeight) ||
        !conversions3DNumber(cx, mapScale, &data.mapScale))
        return conversions3DFail(cx, __LINE__, fn);
    data.skirtHeightRatio = 1.0f;

    // No list: no detail maps. A list longer than the record's slots would
    // write past them.
    uint32_t count = 0;
    // Only undefined counts as no list; null is not an object and fails the conversion.
    if (!detailMap.isUndefined()) {
        bool isArray = false;
        if (!detailMap.isObject()) return conversions3DFail(cx, __LINE__, fn);
        JS::RootedObject list(cx, &detailMap.toObject());
        // The length is read only once the object is known to be an array. A list of 4 fills slots
        // 0 to 3, and a list of 5 is refused before any slot is written.
        if (!JS::IsArrayObject(cx, list, &isArray) || !isArray || !JS::GetArrayLength(cx, list, &count) ||
            count > kTerrainDetailMapSlots)
            return conversions3DFail(cx, __LINE__, fn);
        JS::RootedValue element(cx);
        for (uint32_t i = 0; i < count; ++i) {
            data.detailMap[i] = Terrain::DetailMap();
            // A gap in the array reads as undefined, which is not an object, so one missing entry
            // fails the whole conversion.
            if (!JS_GetElement(cx, list, i, &element) || !jsval_to_DetailMap(cx, element, &data.detailMap[i]))
                return conversions3DFail(cx, __LINE__, fn);
        }
    }
    // Without a list this sets the count to 0, even if the caller's record came with detail maps.
    data.detailMapCount = static_cast<int>(count);
    *ret = data;
    return true;
}

}  // namespace mosaic
