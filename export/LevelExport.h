// The rooms and the whole level as a glTF scene: a node per room named
// "room R" holding its own faces (textured, with the room's light as vertex
// colours), its static mesh instances as child nodes "static ID" placed and
// turned (every instance of one static mesh sharing one mesh), and, for the
// whole level, each item's model in its rest pose as a node tree of its
// parts under a node "item N". Alternate rooms are written too, each marked
// in its node's extras ({"alternateOf": R}).
#pragma once

#include <cstdint>
#include <optional>

#include "export/ExportModel.h"
#include "export/Scene.h"
#include "level/Objects.h"
#include "level/Rooms.h"

namespace facetwell {

// The scene of room `room` of `rooms`, or of every room and item for none.
// Damaged rooms are written as far as they were read. Raises the range error
// for a room the level lacks, and what ExportModelOf raises (the file error
// when the textures cannot be read).
Scene LevelScene(const LevelRooms& rooms, const LevelObjects& objects, const ExportSource& source,
                 std::optional<int32_t> room);

}  // namespace facetwell
