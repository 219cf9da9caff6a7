#pragma once

#include <cstdint>

#include <DetourTileCache.h>

struct dtNavMeshCreateParams;

namespace mosaic {

// The off-mesh connections (jumps, ladders) read from a geometry file.
struct OffMeshConnectionSet {
    static constexpr int kMaxConnections = 256;

    float verts[kMaxConnections * 6];  // start x, y, z then end x, y, z
    float rads[kMaxConnections];
    uint8_t dirs[kMaxConnections];  // bit 0: both ways
    uint8_t areas[kMaxConnections];
    uint16_t flags[kMaxConnections];
    uint32_t userIds[kMaxConnections];
    int32_t count = 0;

    OffMeshConnectionSet();
};

// Gives every rebuilt tile its polygon flags and all off-mesh connections.
class MeshProcess : public dtTileCacheMeshProcess {
public:
    explicit MeshProcess(OffMeshConnectionSet* connections);
    ~MeshProcess() override = default;

    void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override;

private:
    OffMeshConnectionSet* _connections;
};

}  // namespace mosaic
