#pragma once

#include <string>

namespace mosaic {

struct Animation3DData;
struct MeshDatas;
struct NodeDatas;

// A model's skin must fit its skeleton and its mesh before anything is made
// of it: every bone a part names is in the skeleton, the part has no more
// bones than the skinning programs take, its vertices carry four blend
// weights that add up to 1 and four blend indices below its bone count. The
// first misfit is said in one line naming the file, and the model refused.
bool modelSkinFits(const std::string& path, const NodeDatas& nodes, const MeshDatas& meshes);

// Every bone track of an animation has keys, in time order, of finite
// values; else one line names the file, the animation and the bone.
bool animationKeysFit(const std::string& path, const std::string& animation,
                      const Animation3DData& data);

}  // namespace mosaic
