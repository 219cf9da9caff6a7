/*
 * Rewrites a tile's polygon areas and flags in place, then attaches the off-mesh connection arrays
 * by pointer. Nothing is copied, so the set must stay alive at the same address while tiles are
 * built.
 */
#include "engine/navmesh/MeshProcess.h"

#include <cstring>

#include <DetourNavMeshBuilder.h>
#include <DetourTileCacheBuilder.h>

namespace mosaic {

OffMeshConnectionSet::OffMeshConnectionSet() {
    std::memset(verts, 0, sizeof(verts));
    std::memset(rads, 0, sizeof(rads));
    std::memset(dirs, 0, sizeof(dirs));
    std::memset(areas, 0, sizeof(areas));
    std::memset(flags, 0, sizeof(flags));
    // Handed to the tile build as the connections' user ids: their index.
    for (int i = 0; i < kMaxConnections; ++i) userIds[i] = static_cast<uint32_t>(i);
}

MeshProcess::MeshProcess(OffMeshConnectionSet* connections) : _connections(connections) {}

void MeshProcess::process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas,
                          unsigned short* polyFlags) {
    if (!params) return;
    for (int i = 0; i < params->polyCount; ++i) {
        // The order matters: a walkable polygon first becomes area 0, and the next test then gives
        // it flag 1. Other areas keep their incoming flags.
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        if (polyAreas[i] == 0) polyFlags[i] = 1;
    }
    // Without a set, the connection fields stay as the caller left them.
    if (!_connections) return;
    params->offMeshConVerts = _connections->verts;
    params->offMeshConRad = _connections->rads;
    params->offMeshConDir = _connections->dirs;
    params->offMeshConAreas = _connections->areas;
    params->offMeshConFlags = _connections->flags;
    params->offMeshConUserID = _connections->userIds;
    params->offMeshConCount = _connections->count;
}

}  // namespace mosaic
