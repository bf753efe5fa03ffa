// Where things stand in a level, free of any widget: the room that holds a
// point (the flying eye), the positions that frame a thing when the eye goes
// to it, and the lines the Info panel lists for a thing selected.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelData.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "mesh/ObjectAssembly.h"
#include "scene/Flatten.h"
#include "scene/Scene.h"
#include "viewer/LevelTree.h"

namespace facetwell {

// The room whose sector grid and y range hold the point (x, y, z), level
// coordinates: of the rooms the whole level shows (ShownRooms, with or
// without the alternates) the first that does, else of the others; none
// outside every room.
std::optional<int32_t> RoomOfPoint(const LevelRooms& rooms, double x, double y, double z,
                                   bool alternates);

// The positions the eye frames when it goes to `thing`: a room's vertices;
// for an item or a static instance, what the picture `flat` (the
// flattening of `scene`) draws of it and the corners of a box a sector
// across around its place (so a thing drawn small, or not at all, is seen
// with what stands around it); the whole picture for the whole level.
// Nothing for a thing that is not placed in the level (a mesh, a model, a
// static mesh) or that `rooms` lack.
std::vector<ObjectVertex> PositionsOf(const LevelRooms& rooms, const Scene& scene,
                                      const FlatScene& flat, const LevelThing& thing);

// The corners of the box a sector across around the point (x, y, z), from
// a sector above it to it, as the eye frames an item's place: what the eye
// frames when it goes to a light, a camera or a sound source.
std::vector<ObjectVertex> PositionsAround(float x, float y, float z);

// What the Info panel lists for `thing` selected, as the level reads it: a
// room's place, counts, alternate and flags; a static instance's static
// mesh, its mesh, place, turn and light; an item's model, place, room,
// angle, flags and light; a model's or a static mesh's record; a mesh's
// offset. The rooms' things need `rooms`; without them, or for a thing
// they lack, a line saying the level has no such thing.
std::vector<std::string> ThingLines(const LevelData& level, const LevelObjects& objects,
                                    const LevelRooms* rooms, const LevelThing& thing);

}  // namespace facetwell
