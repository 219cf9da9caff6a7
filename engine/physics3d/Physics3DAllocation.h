#pragma once

namespace mosaic {

// Every block Bullet allocates comes through the engine (Bullet's aligned
// allocation hooks), where Bullet would write through a null it was given:
// one that finds no memory is counted as the engine's other blocks are
// (MemoryRanOut) and made again from a reserve held from the start
// (ContentLimits::kPhysics3DReserveBytes), said in one line; with the reserve
// spent it is thrown as std::bad_alloc, which the world's step and
// additions and the bindings' makings refuse with a line. Installed once, by
// the first 3D physics object made.
void physics3dInstallAllocation();
// Whether the reserve is spent and cannot be taken again yet: the worlds
// make no new pair of bodies meanwhile.
bool physics3dReserveSpent();

}  // namespace mosaic
