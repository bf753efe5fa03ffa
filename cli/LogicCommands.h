// What facetwell-cli prints of what a level says and does: the triggers,
// the items' fields, one room, the lights, the cameras and the sound
// sources, a line each in file order, with the catalogue's names where it
// knows them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelLogic.h"
#include "level/Rooms.h"

namespace facetwell {

class MainForm;

// "room R sector X Z: TYPE, timer T, once O, mask M: ACTION ARG, ..." per
// sector with a trigger; "TYPE (item N)" for switch, key and pickup
// triggers, " (timer T, once O, move M)" after a camera's or flyby's
// argument, and the catalogue's name in quotes after an item an object or
// target action names.
std::vector<std::string> TriggerLines(const LevelRooms& rooms, const LevelLogic& logic);

// "item K: model ID in room R at X Y Z, turned A, light L, flags 0xHHHH"
// ("sprite ID" for an item of a sprite sequence), ", parameter P" in TR4
// and TRC levels, then the catalogue's name in quotes.
std::vector<std::string> ItemLines(const LevelRooms& rooms, const LevelLogic& logic);

// Room `room`: its place, sector grid, flags, alternate, neighbours and counts.
std::vector<std::string> RoomLines(const LevelRooms& rooms, const LevelLogic& logic, int32_t room);

// A line per room light (and TRC fog record) with its kind's fields.
std::vector<std::string> LightLines(const LevelRooms& rooms, const LevelLogic& logic);

// A line per camera, sinks marked, then the flyby cameras by sequence.
std::vector<std::string> CameraLines(const LevelLogic& logic);

// A line per sound source.
std::vector<std::string> SoundLines(const LevelLogic& logic);

// Which listing a command prints.
enum class LogicListing : uint8_t { kTriggers, kItems, kRoom, kLights, kCameras, kSounds };

// Reads the level's logic through `form`, prints the listing's lines on
// `out` and every damage message once on `err`; gives 1 when anything was
// damaged, else 0. Raises the range error for a room the level lacks, and
// what MainForm::Logic raises.
int PrintLogic(MainForm& form, LogicListing listing, std::optional<int32_t> room, std::ostream& out,
               std::ostream& err);

}  // namespace facetwell
