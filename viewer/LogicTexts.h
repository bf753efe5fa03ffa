// The words of the window's logic panels, free of any widget: the rows of
// the Items, Triggers, Rooms, Lights, Cameras and Sounds panels, their
// filters, the lines of the thing chosen in each, and what each row or line
// leads to when clicked (an item, a room, or a place of the level to fly to).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelLogic.h"
#include "level/Rooms.h"

namespace facetwell {

// What a row or a line of a logic panel leads to.
struct LogicTarget {
  enum class Kind : uint8_t {
    kNone,   // nothing: a line that only says something
    kItem,   // item `index`
    kRoom,   // room `index`
    kPlace,  // the point `place` (a light, a camera, a sound source), in room `room` (-1 none)
  };
  Kind kind = Kind::kNone;
  int32_t index = -1;
  std::array<int32_t, 3> place{};
  int32_t room = -1;
  bool operator==(const LogicTarget&) const = default;
};

// A row or a line of a panel and what it leads to.
struct LogicRow {
  std::string text;
  LogicTarget target;
  bool operator==(const LogicRow&) const = default;
};

// ---- Items ----------------------------------------------------------------

// An item's row: "item K: model ID \"NAME\" in room R" (`sprite ID` for an
// item of a sprite sequence; the name where the catalogue knows the ID).
struct ItemRow {
  std::string text;
  int32_t index = 0;
  int32_t room = 0;
  bool sprite = false;
};
std::vector<ItemRow> ItemRows(const LevelRooms& rooms);

// The Items panel's filter: a room, words of the row (PhraseMatches) and a
// kind; each unset lets every item by.
struct ItemFilter {
  std::optional<int32_t> room;
  std::string name;
  std::optional<bool> sprite;
};
bool ItemPasses(const ItemRow& row, const ItemFilter& filter);

// What the Items panel says of item `index`: its row, its place and angle
// in degrees, its light, its flags decoded (activation mask, invisible,
// clear body), its parameter (TR4, TRC), then each trigger that names it,
// "triggered by room 4 sector 2 3 (switch)", leading to the room. A line
// saying so for an item the level lacks.
std::vector<LogicRow> ItemDetails(const LevelRooms& rooms, const LevelLogic& logic, int32_t index);

// ---- Triggers -------------------------------------------------------------

// A trigger's row: "room R sector X Z: TYPE, timer T, once O, mask M" with
// "TYPE (item N)" for switch, key and pickup triggers; `floor` is its index
// in LevelLogic::floors.
struct TriggerRow {
  std::string text;
  size_t floor = 0;
  int32_t room = 0;
  uint8_t type = 0;
};
// Every sector with a trigger, in file order.
std::vector<TriggerRow> TriggerRows(const LevelLogic& logic);

// The Triggers panel's filter: a room and a type (TriggerType's number).
struct TriggerFilter {
  std::optional<int32_t> room;
  std::optional<uint8_t> type;
};
bool TriggerPasses(const TriggerRow& row, const TriggerFilter& filter);

// The types TriggerRows found, each once, in TriggerType's order.
std::vector<uint8_t> TriggerTypesOf(const std::vector<TriggerRow>& rows);

// What the Triggers panel says of the trigger of `floor`: its sector's room
// (leading there), the item word's item, then each action: "object 3: item
// 3: model 7 \"Wolf\"" leading to the item, "camera 0 (timer 2, once 0, move
// 0): at X Y Z in room R" and "sink 1: at X Y Z" leading to the camera's
// place, "flyby 0 (...)" to its sequence's first camera, "secret 2" and the
// others to nothing. An action naming a thing the level lacks says so.
std::vector<LogicRow> TriggerDetails(const LevelRooms& rooms, const LevelLogic& logic,
                                     const SectorFloor& floor);

// ---- Rooms ----------------------------------------------------------------

// "room R", then its flags by name and "damaged" for a damaged one ("room
// 3: water, inside").
std::vector<LogicRow> RoomRows(const LevelRooms& rooms);

// What the Rooms panel says of room `index`: its place and grid, its flags
// by name, its alternate room and group, the room it is the alternate of,
// its neighbours through portals ("portal to room 3", leading there), its
// light count and ambient light.
std::vector<LogicRow> RoomDetails(const LevelRooms& rooms, const LevelLogic& logic, int32_t index);

// What a cell of the sector map shows, the first that applies in this
// order: a secret (a trigger with a secret action), a trigger, a portal (a
// portal function, or a room below or above), a wall; else a floor.
enum class SectorCell : uint8_t { kFloor, kWall, kPortal, kTrigger, kSecret };
// "floor", "wall", "portal", "trigger", "secret".
const char* SectorCellName(SectorCell cell);
// The colour the map paints a cell in, 0xRRGGBB.
uint32_t SectorCellColour(SectorCell cell);

// The cells of a room's sector grid, sector (x, z) at x × zCount + z, as
// the room's own sectors and the floor data of LevelLogic::floors say.
struct SectorMap {
  int32_t xCount = 0;
  int32_t zCount = 0;
  std::vector<SectorCell> cells;
  SectorCell At(int32_t x, int32_t z) const {
    return cells[static_cast<size_t>(x) * static_cast<size_t>(zCount) + static_cast<size_t>(z)];
  }
};
// The map of room `index`; empty for a room the level or its logic lacks.
SectorMap SectorMapOf(const LevelRooms& rooms, const LevelLogic& logic, int32_t index);

// Where the eye goes for sector (x, z) of room `room`: the middle of the
// sector on its floor (or the room's bottom, for a wall); the room itself
// when its grid lacks the sector; nothing for a room the level lacks.
LogicTarget SectorPlace(const LevelRooms& rooms, const LevelLogic& logic, int32_t room, int32_t x,
                        int32_t z);

// What a click on sector (x, z) of room `room` lists: "sector X Z: floor F,
// ceiling C" (in units, y pointing down) or "wall", leading to its place
// (SectorPlace), its box, the rooms below
// and above and beyond a portal (leading there), then each function of its
// list by name with its data, a trigger as the Triggers panel says it.
std::vector<LogicRow> SectorDetails(const LevelRooms& rooms, const LevelLogic& logic, int32_t room,
                                    int32_t x, int32_t z);

// ---- Lights, cameras, sounds ---------------------------------------------

// "KIND in room R at X Y Z: FIELDS", the fields the version's record has
// (intensity and fade; colour; a sun's or a spot's direction; radii,
// length, cut-off, angles, range), each leading to the light's place; a
// TRC room's fog records after its lights ("fog bulb in room R at X Y Z:
// radius R, density D, colour R G B").
std::vector<LogicRow> LightRows(const LevelLogic& logic);

// The cameras ("camera K in room R at X Y Z, flags 0xHHHH"; "sink K at X Y
// Z, strength S, box B" for those sink actions name), then the flyby
// cameras by sequence and index ("flyby S camera I in room R at X Y Z,
// looking at X Y Z, field of view D°, roll R, speed S, timer T, flags
// 0xHHHH"), each leading to its place.
std::vector<LogicRow> CameraRows(const LevelLogic& logic);

// "sound source K: sound N in room R at X Y Z, always" (or "only while
// flipped", "only while not flipped", "flags 0xHHHH"), each leading to its
// place; the room is the one holding the point, none outside every room.
std::vector<LogicRow> SoundRows(const LevelRooms& rooms, const LevelLogic& logic);

}  // namespace facetwell
