// The rooms the flying camera can see: from the rooms that hold the eye,
// through each portal that shows within the part of the picture the room is
// seen in, that part cut to the portal's outline on the screen (a room
// reached along several paths is seen in the bounds of all of them). What
// lies in no room seen is left out of the picture; it would be hidden
// behind the walls of the rooms seen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "render/Canvas.h"
#include "render/FlyCamera.h"
#include "scene/Flatten.h"

namespace facetwell {

// The rooms of `graph` that hold the eye: within a room's sector grid across
// and between its top and bottom.
std::vector<int32_t> RoomsHoldingEye(const RoomGraph& graph, const FlyCamera& camera);

// Which rooms of `graph` the camera sees in the picture of `area` at focal
// length `focal` (1 seen, by room index); none when everything is to be
// drawn: the eye in no room, or a portal opening into a room drawn in no
// place (a damaged room's).
std::optional<std::vector<uint8_t>> RoomsSeen(const RoomGraph& graph, const FlyCamera& camera,
                                              double focal, const ShapeBounds& area);

// Whether something that belongs to `rooms` is drawn when `seen` are seen:
// one of them is, or it belongs to none.
bool SeenIn(const std::vector<int32_t>& rooms, const std::vector<uint8_t>& seen);

}  // namespace facetwell
