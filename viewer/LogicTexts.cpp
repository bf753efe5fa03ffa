/*
 * Turns the rooms, items, triggers, cameras, lights and sounds of a read level into lines of text,
 * where a line may carry a target (an item, a room or a place) that a view can go to. The row
 * functions list a whole kind of thing, and the details functions expand one entry, found again by
 * the index or floor the list gave. Rows hold indices into the vectors of LevelRooms and
 * LevelLogic, so they hold good only with the data they were built from. LevelRooms and LevelLogic
 * are parallel by item and by room, but the logic side may be shorter, so its size is checked
 * before use. Nothing is kept between calls.
 */
#include "viewer/LogicTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/ObjectNames.h"
#include "viewer/LevelTree.h"
#include "viewer/Places.h"

namespace facetwell {

namespace {

// The value of a sector's roomBelow and roomAbove that stands for no room. It must be tested
// before either is shown, or a plain sector would read as leading to room 255.
constexpr uint8_t kNoRoom = 255;
// Sector floors and ceilings are stored in steps of this many units: a floor of -4 is y -1024.
constexpr int32_t kStep = 256;
constexpr int32_t kSectorSize = 1024;

std::string Hex16(uint16_t value) {
  // "0x" and four digits take 6 characters and the terminator a seventh, so a 16-bit value always
  // fits.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// The mask drops the top byte, which keeps the text at six digits: 0x12345678 gives "0x345678".
std::string Hex24(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%06X", value & 0xFFFFFFu);
  return text;
}

// A float as short as it reads exactly enough: "1024", "0.94", "-0.5".
std::string Number(float value) {
  char text[32];
  // Four significant digits with trailing zeros dropped: 0.5 stays "0.5", while 20480 becomes
  // "2.048e+04", since %g turns to an exponent from 10000 up at this precision.
  std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
  return text;
}

std::string Triple(const std::array<float, 3>& values) {
  return Cat(Number(values[0]), " ", Number(values[1]), " ", Number(values[2]));
}

// 65536 a full turn, in whole degrees, rounded.
int32_t Degrees(uint32_t angle) {
  // The product is taken in double, so a large angle can't overflow. 16384 gives 90; 65535 gives
  // 359.99, which rounds to 360 and is not wrapped to 0.
  return static_cast<int32_t>(std::lround(static_cast<double>(angle) * 360.0 / 65536.0));
}

// The fields are kind, index, position and room. An item or room target carries its number in the
// index and leaves the room at -1; a place target does the reverse, and its room may itself be -1
// when none is known.
LogicTarget ItemTarget(int32_t index) { return {LogicTarget::Kind::kItem, index, {}, -1}; }
LogicTarget RoomTarget(int32_t index) { return {LogicTarget::Kind::kRoom, index, {}, -1}; }
LogicTarget PlaceTarget(int32_t x, int32_t y, int32_t z, int32_t room) {
  return {LogicTarget::Kind::kPlace, -1, {x, y, z}, room};
}

// Gives, for example, item 3: model 7 "Wolf" in room 2, without the quoted part when the catalogue
// doesn't know the ID. The index isn't checked here, so callers must have tested it with HasItem
// or be looping over the items.
std::string ItemHead(const LevelRooms& rooms, size_t index) {
  const Item& item = rooms.items[index];
  const std::optional<ObjectName> known = ObjectNameOf(rooms.version, item.modelId);
  return Cat("item ", index, ": ", item.sprite ? "sprite " : "model ", item.modelId,
             known ? Cat(" \"", known->name, "\"") : "", " in room ", item.room);
}

bool HasItem(const LevelRooms& rooms, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < rooms.items.size();
}

// A line naming item `index`, leading to it, or saying the level lacks it.
LogicRow ItemLink(const LevelRooms& rooms, const std::string& before, int32_t index) {
  // An empty target marks a line that leads nowhere. Indices read from trigger data come through
  // here, so one the level lacks ends as text instead of an access past the items.
  if (!HasItem(rooms, index)) return {Cat(before, "no such item in the level"), {}};
  return {before + ItemHead(rooms, static_cast<size_t>(index)), ItemTarget(index)};
}

bool HasRoom(const LevelRooms& rooms, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < rooms.rooms.size();
}

// Unlike ItemLink, keeps the text as given when the level lacks the room and only drops the
// target, so the number stored in the level still shows.
LogicRow RoomLink(const LevelRooms& rooms, const std::string& text, int32_t index) {
  return {text, HasRoom(rooms, index) ? RoomTarget(index) : LogicTarget{}};
}

// The flyby camera that starts sequence `sequence`: its lowest index.
const FlybyCamera* FirstOfSequence(const LevelLogic& logic, int32_t sequence) {
  const FlybyCamera* first = nullptr;
  for (const FlybyCamera& flyby : logic.flybys) {
    // The strict comparison keeps the earlier entry in file order when two cameras share the
    // lowest index. The pointer leads into logic.flybys, and is null when no camera has the
    // sequence.
    if (flyby.sequence == sequence && (first == nullptr || flyby.index < first->index)) {
      first = &flyby;
    }
  }
  return first;
}

// Puts what the step's argument refers to after the step's summary. The action decides how the
// argument is read: as an item index, an index into the cameras, or a flyby sequence number.
LogicRow StepLine(const LevelRooms& rooms, const LevelLogic& logic, const TriggerStep& step) {
  const std::string text = StepSummary(step);
  // The action is a raw number, so it may match no enumerator; such a value takes the default
  // branch and shows its summary alone.
  switch (static_cast<TriggerAction>(step.action)) {
    case TriggerAction::kObject:
    case TriggerAction::kTarget:
      return ItemLink(rooms, text + ": ", step.argument);
    case TriggerAction::kCamera:
    case TriggerAction::kSink: {
      // Must come before the indexing below, since the argument comes from the level's data and
      // may be past the last camera.
      if (step.argument >= logic.cameras.size())
        return {text + ": no such camera in the level", {}};
      const Camera& camera = logic.cameras[step.argument];
      // A sink's room word is its strength, not a room.
      const int32_t room =
          static_cast<TriggerAction>(step.action) == TriggerAction::kSink ? -1 : camera.room;
      // With a room of -1, as for a sink, the text names no room and the target carries the place
      // alone.
      return {Cat(text, ": at ", camera.x, " ", camera.y, " ", camera.z,
                  room >= 0 ? Cat(" in room ", room) : ""),
              PlaceTarget(camera.x, camera.y, camera.z, room)};
    }
    case TriggerAction::kFlyby: {
      // The argument is compared with each camera's sequence and isn't a position in logic.flybys,
      // so a search is needed.
      const FlybyCamera* first = FirstOfSequence(logic, step.argument);
      if (first == nullptr) return {text + ": no such flyby sequence in the level", {}};
      return {Cat(text, ": from ", first->position[0], " ", first->position[1], " ",
                  first->position[2], " in room ", first->room),
              PlaceTarget(first->position[0], first->position[1], first->position[2], first->room)};
    }
    default:
      return {text, {}};
  }
}

bool HasSecret(const Trigger& trigger) {
  return std::any_of(trigger.steps.begin(), trigger.steps.end(), [](const TriggerStep& step) {
    return step.action == static_cast<uint8_t>(TriggerAction::kSecret);
  });
}

// Returns the address of the list inside logic.floors, not a copy; SectorDetails compares that
// address to find the SectorFloor around it. Null means no entry is recorded for the sector, and
// the first entry wins if there are several.
const FloorList* ListOf(const LevelLogic& logic, int32_t room, int32_t x, int32_t z) {
  for (const SectorFloor& floor : logic.floors) {
    if (floor.room == room && floor.x == x && floor.z == z) return &floor.list;
  }
  return nullptr;
}

// The slots of room.ambient change meaning with the version: slot 1 is the second ambient for Tr2
// but the light mode for Tr3. Versions without a case of their own use the ambient colour instead.
std::string AmbientText(LevelVersion version, const RoomLogic& room) {
  switch (version) {
    case LevelVersion::PhdTub:
      return Cat("ambient ", room.ambient[0]);
    case LevelVersion::Tr2:
      return Cat("ambient ", room.ambient[0], ", second ambient ", room.ambient[1], ", light mode ",
                 room.ambient[2]);
    case LevelVersion::Tr3:
      return Cat("ambient ", room.ambient[0], ", light mode ", room.ambient[1]);
    default:
      return Cat("ambient colour ", Hex24(room.ambientColour));
  }
}

std::string LightFields(LevelVersion version, const RoomLightSource& light) {
  const bool aimed = light.kind == LightKind::kSun || light.kind == LightKind::kSpot;
  // Carries its own leading comma, so it can be appended as it is, and is empty for lights that
  // aren't aimed.
  const std::string direction = aimed ? Cat(", direction ", Triple(light.direction)) : "";
  switch (version) {
    case LevelVersion::PhdTub:
      return Cat("intensity ", light.intensity, ", fade ", light.fade);
    case LevelVersion::Tr2:
      return Cat("intensity ", light.intensity, " and ", light.intensity2, ", fade ", light.fade,
                 " and ", light.fade2);
    case LevelVersion::Tr3:
      // A Tr3 sun shows its direction in place of intensity and fade; the other kinds show those
      // two and no direction.
      return Cat("colour ", Triple(light.colour),
                 light.kind == LightKind::kSun
                     ? direction
                     : Cat(", intensity ", light.intensity, ", fade ", light.fade));
    case LevelVersion::Tr4:
      return Cat("colour ", Triple(light.colour), ", intensity ", light.intensity, ", inner ",
                 Number(light.inner), ", outer ", Number(light.outer), ", length ",
                 Number(light.length), ", cut-off ", Number(light.cutOff), direction);
    default:
      return Cat("colour ", Triple(light.colour), ", inner ", Number(light.inner), ", outer ",
                 Number(light.outer), ", inner angle ", Number(light.innerAngle), ", outer angle ",
                 Number(light.outerAngle), ", range ", Number(light.range), direction);
  }
}

// Bits 0 to 3 stand for the walls in the order of the names, and higher bits are ignored: 5 (bits
// 0 and 2) gives "climb: +z -z".
std::string ClimbText(uint8_t walls) {
  std::string text = "climb:";
  const char* names[] = {" +z", " +x", " -z", " -x"};
  for (int bit = 0; bit < 4; ++bit) {
    if ((walls & (1u << bit)) != 0) text += names[bit];
  }
  return text;
}

}  // namespace

std::vector<ItemRow> ItemRows(const LevelRooms& rooms) {
  std::vector<ItemRow> rows;
  rows.reserve(rooms.items.size());
  for (size_t i = 0; i < rooms.items.size(); ++i) {
    const Item& item = rooms.items[i];
    // The row keeps the item's position in rooms.items, which is what ItemDetails takes, so rows
    // may be filtered or sorted without losing their item.
    rows.push_back({ItemHead(rooms, i), static_cast<int32_t>(i), item.room, item.sprite});
  }
  return rows;
}

// A part of the filter that isn't set lets every row through, and so does an empty name. The name
// is searched in the whole row text, so "model 7" or "room 2" narrows the list as well as a
// catalogue name does.
bool ItemPasses(const ItemRow& row, const ItemFilter& filter) {
  if (filter.room && *filter.room != row.room) return false;
  if (filter.sprite && *filter.sprite != row.sprite) return false;
  return PhraseMatches(row.text, filter.name);
}

// An index the level lacks gives a single line saying so, which lets a caller pass a stale or
// typed number.
std::vector<LogicRow> ItemDetails(const LevelRooms& rooms, const LevelLogic& logic, int32_t index) {
  if (!HasItem(rooms, index)) return {{Cat("item ", index, ": no such item in the level"), {}}};
  const auto i = static_cast<size_t>(index);
  const Item& item = rooms.items[i];
  std::vector<LogicRow> lines{
      {ItemHead(rooms, i), ItemTarget(index)},
      {Cat("at ", item.x, " ", item.y, " ", item.z, ", turned ", Degrees(item.angle), "°"), {}}};
  // Where the logic has an entry for this item, its light and flags are preferred; otherwise those
  // of the item itself are shown. The parameter has no such fallback and is left out.
  const ItemLogic* own = i < logic.items.size() ? &logic.items[i] : nullptr;
  lines.push_back({Cat("light ", own != nullptr ? own->light : item.light), {}});
  const uint16_t flags = own != nullptr ? own->flags : item.flags;
  // The activation mask is the five bits 9 to 13. Flags 0x3F00 give mask 31 and, as bit 8 is set
  // too, "invisible".
  std::string decoded = Cat("flags ", Hex16(flags), ": activation mask ", (flags >> 9) & 0x1F);
  if ((flags & 0x0100) != 0) decoded += ", invisible";
  if ((flags & 0x8000) != 0) decoded += ", clear body";
  lines.push_back({decoded, {}});
  if (own != nullptr && own->hasParameter) lines.push_back({Cat("parameter ", own->parameter), {}});
  const std::vector<const SectorFloor*> triggers = TriggersOfItem(logic, index);
  if (triggers.empty()) lines.push_back({"triggered by nothing", {}});
  for (const SectorFloor* floor : triggers) {
    // Reads the trigger without a test, so it relies on TriggersOfItem returning only floors that
    // have one. The line leads to the trigger's room, not to the sector.
    lines.push_back(RoomLink(rooms,
                             Cat("triggered by room ", floor->room, " sector ", floor->x, " ",
                                 floor->z, " (", TriggerTypeName(floor->list.trigger->type), ")"),
                             floor->room));
  }
  return lines;
}

std::vector<TriggerRow> TriggerRows(const LevelLogic& logic) {
  std::vector<TriggerRow> rows;
  for (size_t f = 0; f < logic.floors.size(); ++f) {
    const SectorFloor& floor = logic.floors[f];
    if (!floor.list.trigger) continue;
    // `f` is the position in logic.floors and not in the rows: with triggers on floors 0 and 2
    // only, the two rows hold 0 and 2. The second row therefore can't be used as index 1 into the
    // floors.
    rows.push_back({TriggerSummary(floor), f, floor.room, floor.list.trigger->type});
  }
  return rows;
}

bool TriggerPasses(const TriggerRow& row, const TriggerFilter& filter) {
  return (!filter.room || *filter.room == row.room) && (!filter.type || *filter.type == row.type);
}

std::vector<uint8_t> TriggerTypesOf(const std::vector<TriggerRow>& rows) {
  std::vector<uint8_t> types;
  types.reserve(rows.size());
  for (const TriggerRow& row : rows) types.push_back(row.type);
  // std::unique removes only neighbouring duplicates, so the sort has to come first: 2, 0, 2
  // becomes 0, 2, 2 and then 0, 2.
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  return types;
}

// Lists the trigger's summary, then the item it names itself if it has one, then its steps in
// stored order. A floor without a trigger gives no lines. SectorDetails appends this same list for
// a sector with a trigger.
std::vector<LogicRow> TriggerDetails(const LevelRooms& rooms, const LevelLogic& logic,
                                     const SectorFloor& floor) {
  if (!floor.list.trigger) return {};
  const Trigger& trigger = *floor.list.trigger;
  std::vector<LogicRow> lines{RoomLink(rooms, TriggerSummary(floor), floor.room)};
  if (trigger.item) lines.push_back(ItemLink(rooms, "item word: ", *trigger.item));
  for (const TriggerStep& step : trigger.steps) lines.push_back(StepLine(rooms, logic, step));
  return lines;
}

std::vector<LogicRow> RoomRows(const LevelRooms& rooms) {
  std::vector<LogicRow> rows;
  rows.reserve(rooms.rooms.size());
  for (const Room& room : rooms.rooms) {
    std::string text = Cat("room ", room.index);
    const std::vector<std::string> flags = RoomFlagNames(rooms.version, room.flags);
    for (size_t f = 0; f < flags.size(); ++f) text += Cat(f == 0 ? ": " : ", ", flags[f]);
    // Damage continues the flag list, so it needs the colon itself when there are no flags: "room
    // 4: damaged", but a comma after the last flag otherwise.
    if (room.damage) text += flags.empty() ? ": damaged" : ", damaged";
    // RoomDetails looks a room up by its position in rooms.rooms, so this target leads to the
    // right one only while each room's index equals its position.
    rows.push_back({text, RoomTarget(room.index)});
  }
  return rows;
}

std::vector<LogicRow> RoomDetails(const LevelRooms& rooms, const LevelLogic& logic, int32_t index) {
  if (!HasRoom(rooms, index)) return {{Cat("room ", index, ": no such room in the level"), {}}};
  const Room& room = rooms.rooms[static_cast<size_t>(index)];
  std::vector<LogicRow> lines{
      {Cat("room ", index, " at ", room.x, " ", room.z, ", from y ", room.yTop, " to ",
           room.yBottom, ", ", room.sectorsX, " × ", room.sectorsZ, " sectors"),
       RoomTarget(index)}};
  const std::vector<std::string> flags = RoomFlagNames(logic.version, room.flags);
  std::string flagText = Cat("flags ", Hex16(room.flags));
  for (size_t f = 0; f < flags.size(); ++f) flagText += Cat(f == 0 ? ": " : ", ", flags[f]);
  lines.push_back({flagText, {}});
  // A negative number means the room has no alternate.
  if (room.alternate >= 0) {
    lines.push_back(RoomLink(rooms, Cat("alternate room ", room.alternate), room.alternate));
  } else {
    lines.push_back({"no alternate room", {}});
  }
  // A room names its alternate but not the room it is the alternate of, so all rooms are searched
  // for the way back: if room 3 has alternate 8, the details of room 8 get "the alternate of room
  // 3".
  for (const Room& other : rooms.rooms) {
    if (other.alternate == index) {
      lines.push_back(RoomLink(rooms, Cat("the alternate of room ", other.index), other.index));
    }
  }
  // Null when the logic holds fewer rooms than the level; the group, light, ambient and damage
  // lines are then left out.
  const RoomLogic* own = static_cast<size_t>(index) < logic.rooms.size()
                             ? &logic.rooms[static_cast<size_t>(index)]
                             : nullptr;
  if (own != nullptr && own->alternateGroup >= 0) {
    lines.push_back({Cat("alternate group ", own->alternateGroup), {}});
  }
  std::vector<int32_t> neighbours;
  for (const RoomPortal& portal : room.portals) {
    // Several portals may lead to the same room, so each neighbour is listed once, in order of
    // first appearance: 4, 2, 4 gives 4, 2.
    if (std::find(neighbours.begin(), neighbours.end(), portal.room) == neighbours.end()) {
      neighbours.push_back(portal.room);
    }
  }
  if (neighbours.empty()) lines.push_back({"no portals", {}});
  for (const int32_t neighbour : neighbours) {
    lines.push_back(RoomLink(rooms, Cat("portal to room ", neighbour), neighbour));
  }
  if (own != nullptr) {
    lines.push_back({Cat(own->lights.size(), own->lights.size() == 1 ? " light" : " lights",
                         own->fog.empty() ? "" : Cat(", ", own->fog.size(), " fog bulbs")),
                     {}});
    lines.push_back({AmbientText(logic.version, *own), {}});
    if (own->damage) lines.push_back({own->damage->what(), {}});
  }
  return lines;
}

// The switch has no default, so compilers can warn when a new cell kind lacks a case; the return
// after it covers a value outside the enumeration. SectorCellColour is built the same way and must
// gain the same cases.
const char* SectorCellName(SectorCell cell) {
  switch (cell) {
    case SectorCell::kFloor:
      return "floor";
    case SectorCell::kWall:
      return "wall";
    case SectorCell::kPortal:
      return "portal";
    case SectorCell::kTrigger:
      return "trigger";
    case SectorCell::kSecret:
      return "secret";
  }
  return "floor";
}

// Colours are 0xRRGGBB, with red in the high byte.
uint32_t SectorCellColour(SectorCell cell) {
  switch (cell) {
    case SectorCell::kFloor:
      return 0xD8D8D0;  // light grey
    case SectorCell::kWall:
      return 0x404040;  // dark grey
    case SectorCell::kPortal:
      return 0x3C8CF0;  // blue
    case SectorCell::kTrigger:
      return 0xF0A020;  // orange
    case SectorCell::kSecret:
      return 0x30C050;  // green
  }
  return 0xD8D8D0;
}

// Fills the map in two passes, first from the sectors and then from the floor lists, so what a
// list says replaces what the sector gave. From strongest to weakest a cell is secret, trigger,
// portal, wall, floor. The map is empty when either the rooms or the logic lack the index.
SectorMap SectorMapOf(const LevelRooms& rooms, const LevelLogic& logic, int32_t index) {
  if (!HasRoom(rooms, index) || static_cast<size_t>(index) >= logic.rooms.size()) return {};
  const Room& room = rooms.rooms[static_cast<size_t>(index)];
  const RoomLogic& own = logic.rooms[static_cast<size_t>(index)];
  SectorMap map{room.sectorsX, room.sectorsZ, {}};
  map.cells.assign(static_cast<size_t>(map.xCount) * static_cast<size_t>(map.zCount),
                   SectorCell::kFloor);
  // Cells and sectors share one layout, so the same index serves both. The double bound leaves
  // cells without a sector as floor and ignores surplus sectors.
  for (size_t s = 0; s < map.cells.size() && s < own.sectors.size(); ++s) {
    const Sector& sector = own.sectors[s];
    // Tested before the wall, so a sector that opens to a room above or below shows as a portal
    // even if it also counts as a wall.
    if (sector.roomBelow != kNoRoom || sector.roomAbove != kNoRoom) {
      map.cells[s] = SectorCell::kPortal;
    } else if (sector.Wall()) {
      map.cells[s] = SectorCell::kWall;
    }
  }
  for (const SectorFloor& floor : logic.floors) {
    // Entries of other rooms are passed over, and so are positions outside the map, which would
    // otherwise write to a wrong cell or past the end.
    if (floor.room != index || floor.x < 0 || floor.x >= map.xCount || floor.z < 0 ||
        floor.z >= map.zCount) {
      continue;
    }
    // Cells run along z first: in a room 5 sectors long in z, sector x 2, z 3 is cell 2 * 5 + 3 =
    // 13.
    SectorCell& cell = map.cells[static_cast<size_t>(floor.x) * static_cast<size_t>(map.zCount) +
                                 static_cast<size_t>(floor.z)];
    // A list with neither trigger nor portal leaves the cell from the first pass as it was.
    if (floor.list.trigger) {
      cell = HasSecret(*floor.list.trigger) ? SectorCell::kSecret : SectorCell::kTrigger;
    } else if (floor.list.portalRoom) {
      cell = SectorCell::kPortal;
    }
  }
  return map;
}

// Falls back in stages: no target without the room, the room itself when the sector can't be
// found, else a place at the middle of the sector.
LogicTarget SectorPlace(const LevelRooms& rooms, const LevelLogic& logic, int32_t room, int32_t x,
                        int32_t z) {
  if (!HasRoom(rooms, room)) return {};
  const Room& read = rooms.rooms[static_cast<size_t>(room)];
  const Sector* sector = static_cast<size_t>(room) < logic.rooms.size()
                             ? logic.rooms[static_cast<size_t>(room)].At(x, z, read)
                             : nullptr;
  if (sector == nullptr) return RoomTarget(room);
  // Half a sector is added to reach the middle: x 2 lies 2 * 1024 + 512 = 2560 units from the
  // room's corner. A wall takes the room's bottom as its height in place of its own floor value.
  return PlaceTarget(read.x + x * kSectorSize + kSectorSize / 2,
                     sector->Wall() ? read.yBottom : sector->floor * kStep,
                     read.z + z * kSectorSize + kSectorSize / 2, room);
}

// Gives the sector's own values first, then what its floor list adds. A room that the rooms or the
// logic lack gives no lines, while a sector outside the room gives one saying so.
std::vector<LogicRow> SectorDetails(const LevelRooms& rooms, const LevelLogic& logic, int32_t room,
                                    int32_t x, int32_t z) {
  if (!HasRoom(rooms, room) || static_cast<size_t>(room) >= logic.rooms.size()) return {};
  const Room& read = rooms.rooms[static_cast<size_t>(room)];
  const Sector* sector = logic.rooms[static_cast<size_t>(room)].At(x, z, read);
  if (sector == nullptr) return {{Cat("sector ", x, " ", z, ": outside the room"), {}}};
  std::vector<LogicRow> lines;
  lines.push_back({sector->Wall() ? Cat("sector ", x, " ", z, ": wall")
                                  : Cat("sector ", x, " ", z, ": floor ", sector->floor * kStep,
                                        ", ceiling ", sector->ceiling * kStep),
                   SectorPlace(rooms, logic, room, x, z)});
  const std::optional<int32_t> box = BoxOf(logic.version, sector->boxWord);
  lines.push_back({box ? Cat("box ", *box) : "no box", {}});
  if (sector->roomBelow != kNoRoom) {
    lines.push_back(
        RoomLink(rooms, Cat("room below: ", int{sector->roomBelow}), sector->roomBelow));
  }
  if (sector->roomAbove != kNoRoom) {
    lines.push_back(
        RoomLink(rooms, Cat("room above: ", int{sector->roomAbove}), sector->roomAbove));
  }
  const FloorList* list = ListOf(logic, room, x, z);
  // Not every sector need have a floor list; without one, the lines gathered so far are the whole
  // answer.
  if (list == nullptr) return lines;
  if (list->floorSlant) {
    lines.push_back(
        {Cat("floor slant ", int{(*list->floorSlant)[0]}, " ", int{(*list->floorSlant)[1]}), {}});
  }
  if (list->ceilingSlant) {
    lines.push_back(
        {Cat("ceiling slant ", int{(*list->ceilingSlant)[0]}, " ", int{(*list->ceilingSlant)[1]}),
         {}});
  }
  if (list->portalRoom) {
    lines.push_back(RoomLink(rooms, Cat("portal to room ", *list->portalRoom), *list->portalRoom));
  }
  if (list->kill) lines.push_back({"kill", {}});
  if (list->climb) lines.push_back({ClimbText(*list->climb), {}});
  for (const auto& [function, word] : list->triangulations) {
    lines.push_back({Cat(FloorFunctionName(logic.version, function), " ", Hex16(word)), {}});
  }
  if (list->monkey) lines.push_back({"monkey", {}});
  for (const uint8_t marker : list->markers) {
    lines.push_back({FloorFunctionName(logic.version, marker), {}});
  }
  if (list->trigger) {
    // TriggerDetails needs the whole SectorFloor for its room and sector, while ListOf gave only
    // the list inside it. Comparing addresses finds the one entry that holds this very list, even
    // if another has equal contents.
    for (const SectorFloor& floor : logic.floors) {
      if (&floor.list == list) {
        for (LogicRow& line : TriggerDetails(rooms, logic, floor)) lines.push_back(std::move(line));
      }
    }
  }
  return lines;
}

// Goes room by room, the lights of a room before its fog bulbs. The room number is the position in
// logic.rooms.
std::vector<LogicRow> LightRows(const LevelLogic& logic) {
  std::vector<LogicRow> rows;
  for (size_t r = 0; r < logic.rooms.size(); ++r) {
    for (const RoomLightSource& light : logic.rooms[r].lights) {
      rows.push_back({Cat(LightKindName(light.kind), " in room ", r, " at ", light.x, " ", light.y,
                          " ", light.z, ": ", LightFields(logic.version, light)),
                      PlaceTarget(light.x, light.y, light.z, static_cast<int32_t>(r))});
    }
    for (const FogBulb& fog : logic.rooms[r].fog) {
      // Fog positions are floating point but a place target holds whole units, so they are rounded
      // once and the text and the target agree.
      const auto x = static_cast<int32_t>(std::lround(fog.position[0]));
      const auto y = static_cast<int32_t>(std::lround(fog.position[1]));
      const auto z = static_cast<int32_t>(std::lround(fog.position[2]));
      rows.push_back(
          {Cat("fog bulb in room ", r, " at ", x, " ", y, " ", z, ": radius ", Number(fog.radius),
               ", density ", Number(fog.density), ", colour ", Triple(fog.colour)),
           PlaceTarget(x, y, z, static_cast<int32_t>(r))});
    }
  }
  return rows;
}

std::vector<LogicRow> CameraRows(const LevelLogic& logic) {
  std::vector<LogicRow> rows;
  for (size_t c = 0; c < logic.cameras.size(); ++c) {
    const Camera& camera = logic.cameras[c];
    // A sink reuses the camera's fields: its room holds the strength and its flags the box. The
    // target therefore gets room -1, or the strength would be taken for a room number.
    if (camera.sink) {
      rows.push_back({Cat("sink ", c, " at ", camera.x, " ", camera.y, " ", camera.z, ", strength ",
                          camera.room, ", box ", camera.flags),
                      PlaceTarget(camera.x, camera.y, camera.z, -1)});
    } else {
      rows.push_back({Cat("camera ", c, " in room ", camera.room, " at ", camera.x, " ", camera.y,
                          " ", camera.z, ", flags ", Hex16(camera.flags)),
                      PlaceTarget(camera.x, camera.y, camera.z, camera.room)});
    }
  }
  std::vector<const FlybyCamera*> flybys;
  for (const FlybyCamera& flyby : logic.flybys) flybys.push_back(&flyby);
  // Orders by sequence and then by index, so sequence 1 camera 5 precedes sequence 2 camera 0.
  // Pointers are sorted to leave logic.flybys untouched, and the stable sort keeps file order for
  // cameras equal in both.
  std::stable_sort(flybys.begin(), flybys.end(), [](const FlybyCamera* a, const FlybyCamera* b) {
    return std::pair(a->sequence, a->index) < std::pair(b->sequence, b->index);
  });
  for (const FlybyCamera* flyby : flybys) {
    const auto& [x, y, z] = flyby->position;
    rows.push_back(
        {Cat("flyby ", static_cast<int>(flyby->sequence), " camera ",
             static_cast<int>(flyby->index), " in room ", flyby->room, " at ", x, " ", y, " ", z,
             ", looking at ", flyby->target[0], " ", flyby->target[1], " ", flyby->target[2],
             ", field of view ", Degrees(flyby->fieldOfView), "°, roll ", flyby->roll, ", speed ",
             flyby->speed, ", timer ", flyby->timer, ", flags ", Hex16(flyby->flags)),
         PlaceTarget(x, y, z, flyby->room)});
  }
  return rows;
}

std::vector<LogicRow> SoundRows(const LevelRooms& rooms, const LevelLogic& logic) {
  std::vector<LogicRow> rows;
  for (size_t s = 0; s < logic.sounds.size(); ++s) {
    const SoundSource& sound = logic.sounds[s];
    // The room is worked out from the sound's position. When none is found, the text leaves it out
    // and the target gets -1.
    const std::optional<int32_t> room = RoomOfPoint(rooms, sound.x, sound.y, sound.z, false);
    std::string when;
    // The whole value is compared, not single bits: 0xC0 is 0x80 and 0x40 together, hence
    // "always", while 0xC1 matches no case and is shown as "flags 0x00C1".
    switch (sound.flags) {
      case 0xC0:
        when = "always";
        break;
      case 0x40:
        when = "only while flipped";
        break;
      case 0x80:
        when = "only while not flipped";
        break;
      default:
        when = Cat("flags ", Hex16(sound.flags));
    }
    rows.push_back(
        {Cat("sound source ", s, ": sound ", sound.sound, room ? Cat(" in room ", *room) : "",
             " at ", sound.x, " ", sound.y, " ", sound.z, ", ", when),
         PlaceTarget(sound.x, sound.y, sound.z, room.value_or(-1))});
  }
  return rows;
}

}  // namespace facetwell
