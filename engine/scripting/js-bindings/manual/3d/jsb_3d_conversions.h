#pragma once

// Terrain descriptions from scripts: plain objects, converted into the
// engine's construction records. Unlike the general conversions these raise
// "Error processing arguments" themselves (unless an exception is pending),
// after logging which conversion failed.

#include <jsapi.h>

#include "engine/3d/Terrain.h"

namespace mosaic {

// {file, size}: the detail texture's path and its size (absent: 35).
bool jsval_to_DetailMap(JSContext* cx, JS::HandleValue v, Terrain::DetailMap* ret);

// {heightMap, alphaMap, chunkSize, mapHeight, mapScale, detailMap: [...]}.
// The paths and the chunk size are required; an absent height or scale keeps
// the record's default; at most four detail maps (the record has four
// slots). The skirt-height ratio is always 1.
bool jsval_to_TerrainData(JSContext* cx, JS::HandleValue v, Terrain::TerrainData* ret);

}  // namespace mosaic
