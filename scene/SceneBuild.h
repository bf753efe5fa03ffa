// The scenes of what the level holds, each built once in one place: a mesh
// of the mesh list, an object in its rest pose or any other, a room, and the
// whole level. The views draw them flattened and the exports write them, so
// a picture and a file always show the same nodes.
#pragma once

#include <array>
#include <cstdint>

#include "level/LevelData.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "mesh/CurrentMesh.h"
#include "mesh/ObjectAssembly.h"
#include "scene/Scene.h"

namespace facetwell {

// The tint a room under water (flag bit 0) multiplies into its faces and
// its static instances', as the game shows them: blue-green.
inline constexpr std::array<float, 3> kWaterTint{0.55f, 0.85f, 0.95f};
inline constexpr uint16_t kWaterRoomFlag = 0x0001;

// The placement of a static instance or an item: (x, y, z) + Ry(a) · v, a
// being `rotation` × 360 / 65536 degrees.
PartMatrix InstanceMatrix(const StaticInstance& instance);

// Mesh `meshIndex` of the mesh list as `mesh` holds it decoded: one node
// drawing every vertex slot and the faces up to their slots, with the
// counts as read (Scene::mesh), far to near. Raises nothing.
Scene SceneOfMesh(const CurrentMesh& mesh, int meshIndex);

// Object `entry` of `objects`: a node per part (a model's in the tree of its
// meshes, placed by its rest pose or by `pose`; a static mesh's one), each
// part's mesh decoded from `level`, far to near. What stopped the assembly
// is in Scene::error with the parts before it kept (AssembleObject's
// errors). With a cache of the level, its meshes are decoded once for all
// the scenes asked of it (AssembleParts). Raises nothing of ours.
Scene SceneOfObject(const LevelObjects& objects, const ObjectEntry& entry, const LevelData& level,
                    const ObjectPose* pose = nullptr, AssemblyCache* cache = nullptr);

// Room `room` of `rooms`: its own geometry (its light per vertex, faces seen
// from both sides where its surface words say so, a room under water tinted
// by kWaterTint, its node's look), then its sprites whose
// sprite textures the level has, each at its vertex, then each static mesh
// instance placed and turned, lit by its own light, through a depth buffer.
// An instance whose static mesh the level lacks, lies past the mesh
// pointers, cannot be decoded or names vertices its mesh lacks ends the
// room there: the error (naming the file, the room and the instance) is on
// the room's node, what came before kept. Raises nothing of ours.
Scene SceneOfRoom(const LevelRooms& rooms, const Room& room, const LevelData& level);

// The whole level: every room in file order as SceneOfRoom builds it (an
// alternate room marked as such; a room with its alternate and a damaged
// room drawn as Flatten's options say), then every item: a model's parts
// in its rest pose under a node placed at the item's place and turned about
// the vertical axis, lit by the item's light; an item of a sprite sequence
// as its first sprite at its place. Each static mesh is decoded and each
// model assembled once, their shapes shared by all that place them. Raises
// nothing of ours: a model that stopped part way is kept with its error on
// its item's node; running out of memory is Scene::error.
Scene SceneOfLevel(const LevelRooms& rooms, const LevelData& level, const LevelObjects& objects);

}  // namespace facetwell
