/*
 * Formats a level's rooms and logic as lines of text and prints one chosen listing. PrintLogic
 * takes both structures from the form, picks the builder for the listing, writes its lines to the
 * output and then puts damage messages on the error stream. The builders only read what they are
 * given and return vectors of strings, so they need neither form nor stream. They match the two
 * structures by position: item k or room r in one is the same thing in the other. The small
 * helpers above them settle number formats, quoted names and the fields each level version shows.
 */
#include "cli/LogicCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>

#include "level/ObjectNames.h"
#include "viewer/MainForm.h"

namespace facetwell {

namespace {

// Pads to four upper-case digits, so 62 gives 0x003E. The longest result is six characters and a
// terminator, which fits the buffer of eight.
std::string HexWord(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// ` "NAME"` for an object ID the catalogue names in levels of `version`, else nothing.
std::string QuotedName(LevelVersion version, int64_t id) {
  // The leading space belongs to the result, so callers append it without asking whether a name
  // was found.
  const std::optional<ObjectName> known = ObjectNameOf(version, id);
  return known ? Cat(" \"", known->name, '"') : std::string();
}

// The name of item `index`, quoted, when the level has it and the catalogue names it.
std::string ItemName(const LevelRooms& rooms, int64_t index) {
  // The index comes from a trigger's argument and may lie outside the item list; it then yields no
  // name instead of a read past the end.
  if (index < 0 || static_cast<size_t>(index) >= rooms.items.size()) return {};
  return QuotedName(rooms.version, rooms.items[static_cast<size_t>(index)].modelId);
}

// A turn of 65536 as whole degrees.
int64_t Degrees(uint32_t angle) { return std::lround(angle * 360.0 / 65536.0); }

// Only for these two actions is a step's argument looked up as an item index. The enumerators are
// cast to the byte, not the byte to the enum, so an action code without an enumerator simply
// compares unequal.
bool NamesItem(uint8_t action) {
  return action == static_cast<uint8_t>(TriggerAction::kObject) ||
         action == static_cast<uint8_t>(TriggerAction::kTarget);
}

// The floor must hold a trigger, since it is dereferenced unchecked; TriggerLines filters out the
// others first.
std::string TriggerLine(const LevelRooms& rooms, const SectorFloor& floor) {
  const Trigger& trigger = *floor.list.trigger;
  std::string line = TriggerSummary(floor) + ":";
  for (size_t i = 0; i < trigger.steps.size(); ++i) {
    const TriggerStep& step = trigger.steps[i];
    line += Cat(i == 0 ? " " : ", ", StepSummary(step));
    if (NamesItem(step.action)) line += ItemName(rooms, step.argument);
  }
  return line;
}

// All three values must share one type, or the template argument cannot be deduced.
template <class Value>
std::string Three(const Value& a, const Value& b, const Value& c) {
  return Cat(a, " ", b, " ", c);
}

// Scales each part from 0..1 to 0..255 and rounds halves away from zero: 0.5 becomes 127.5 and
// prints as 128. Nothing is clamped, so 2.0 would print as 510.
std::string ColourBytes(const std::array<float, 3>& colour) {
  return Three(std::lround(colour[0] * 255), std::lround(colour[1] * 255),
               std::lround(colour[2] * 255));
}

std::string LightLine(LevelVersion version, int32_t room, size_t index,
                      const RoomLightSource& light) {
  std::string line = Cat("room ", room, " light ", index, ": ", LightKindName(light.kind), " at ",
                         Three(light.x, light.y, light.z));
  // Built ahead of the switch because several versions' branches print it; the first two leave it
  // out.
  const std::string direction = Three(light.direction[0], light.direction[1], light.direction[2]);
  switch (version) {
    case LevelVersion::PhdTub:
      return line + Cat(", intensity ", light.intensity, ", fade ", light.fade);
    case LevelVersion::Tr2:
      return line + Cat(", intensity ", light.intensity, " ", light.intensity2, ", fade ",
                        light.fade, " ", light.fade2);
    case LevelVersion::Tr3:
      line += Cat(", type ", int{light.typeCode}, ", colour ", ColourBytes(light.colour));
      // A sun is described by its direction, the other kinds by intensity and fade; type and
      // colour are already on the line for both.
      if (light.kind == LightKind::kSun) return line + ", direction " + direction;
      return line + Cat(", intensity ", light.intensity, ", fade ", light.fade);
    case LevelVersion::Tr4:
      return line + Cat(", type ", int{light.typeCode}, ", colour ", ColourBytes(light.colour),
                        ", intensity ", light.intensity, ", inner ", light.inner, ", outer ",
                        light.outer, ", length ", light.length, ", cut-off ", light.cutOff,
                        ", direction ", direction);
    default:
      // Here the colour is printed as the stored floats, not scaled to bytes as in the two
      // branches above.
      return line + Cat(", type ", int{light.typeCode}, ", colour ",
                        Three(light.colour[0], light.colour[1], light.colour[2]), ", inner ",
                        light.inner, ", outer ", light.outer, ", inner angle ", light.innerAngle,
                        ", outer angle ", light.outerAngle, ", range ", light.range, ", direction ",
                        direction);
  }
}

// Only bits 0x40 and 0x80 count, one for each state of the flip; the mask drops the rest. Flags
// 0x0081 leave 0x80: only while not flipped.
const char* SoundWhen(uint16_t flags) {
  switch (flags & 0xC0) {
    case 0x40:
      return "only while flipped";
    case 0x80:
      return "only while not flipped";
    case 0xC0:
      return "always";
    default:
      return "never";
  }
}

}  // namespace

std::vector<std::string> TriggerLines(const LevelRooms& rooms, const LevelLogic& logic) {
  std::vector<std::string> lines;
  for (const SectorFloor& floor : logic.floors) {
    if (floor.list.trigger) lines.push_back(TriggerLine(rooms, floor));
  }
  return lines;
}

std::vector<std::string> ItemLines(const LevelRooms& rooms, const LevelLogic& logic) {
  std::vector<std::string> lines;
  const bool parameters = logic.version == LevelVersion::Tr4 || logic.version == LevelVersion::Trc;
  for (size_t k = 0; k < rooms.items.size(); ++k) {
    const Item& item = rooms.items[k];
    // The logic's item list may be shorter than the rooms' one. An item beyond its end falls back
    // to the light in its room record, and further down goes without a parameter.
    const int16_t light = k < logic.items.size() ? logic.items[k].light : item.light;
    std::string line =
        Cat("item ", k, ": ", item.sprite ? "sprite " : "model ", item.modelId, " in room ",
            item.room, " at ", Three(item.x, item.y, item.z), ", turned ", Degrees(item.angle),
            ", light ", light, ", flags ", HexWord(item.flags));
    if (parameters && k < logic.items.size()) line += Cat(", parameter ", logic.items[k].parameter);
    lines.push_back(line + QuotedName(rooms.version, item.modelId));
  }
  return lines;
}

// The index must be valid in both lists; at() throws std::out_of_range otherwise. PrintLogic
// checks it against the room list before calling.
std::vector<std::string> RoomLines(const LevelRooms& rooms, const LevelLogic& logic,
                                   int32_t index) {
  const Room& room = rooms.rooms.at(static_cast<size_t>(index));
  const RoomLogic& roomLogic = logic.rooms.at(static_cast<size_t>(index));
  std::vector<std::string> lines;
  lines.push_back(Cat("room ", index, ": at ", room.x, " ", room.z, ", y ", room.yTop, " to ",
                      room.yBottom, ", sectors ", room.sectorsX, " x ", room.sectorsZ));
  std::string flags = "flags";
  const std::vector<std::string> names = RoomFlagNames(logic.version, room.flags);
  for (size_t i = 0; i < names.size(); ++i) flags += Cat(i == 0 ? " " : ", ", names[i]);
  lines.push_back(names.empty() ? "flags none" : flags);
  std::string alternate =
      room.alternate >= 0 ? Cat("alternate room ", room.alternate) : "alternate none";
  // Tested apart from the alternate itself, so a room with no alternate still shows its group when
  // that is not negative.
  if (roomLogic.alternateGroup >= 0) alternate += Cat(", group ", roomLogic.alternateGroup);
  lines.push_back(alternate);
  // Its neighbours: through its portals, its sectors' portal functions and
  // the rooms below and above its sectors.
  std::set<int32_t> neighbours;
  // The set merges a room reached in several ways into one entry and sorts the numbers: 7, 3 and 7
  // again print as "portals to 3, 7".
  for (const RoomPortal& portal : room.portals) neighbours.insert(portal.room);
  int64_t triggers = 0;
  for (const SectorFloor& floor : logic.floors) {
    // The floors of all rooms lie in one list, so this room's are picked out; one pass gathers
    // portal rooms and counts triggers.
    if (floor.room != index) continue;
    if (floor.list.portalRoom) neighbours.insert(*floor.list.portalRoom);
    if (floor.list.trigger) ++triggers;
  }
  for (const Sector& sector : roomLogic.sectors) {
    // 255 marks a sector with no room on that side and must not enter the set as a room number.
    if (sector.roomBelow != 255) neighbours.insert(sector.roomBelow);
    if (sector.roomAbove != 255) neighbours.insert(sector.roomAbove);
  }
  std::string portals = "portals to";
  for (auto it = neighbours.begin(); it != neighbours.end(); ++it) {
    portals += Cat(it == neighbours.begin() ? " " : ", ", *it);
  }
  lines.push_back(neighbours.empty() ? "portals to none" : portals);
  const auto items = std::count_if(rooms.items.begin(), rooms.items.end(),
                                   [&](const Item& item) { return item.room == index; });
  lines.push_back(Cat("lights ", roomLogic.lights.size(), ", statics ", room.statics.size(),
                      ", items ", items, ", triggers ", triggers));
  return lines;
}

std::vector<std::string> LightLines(const LevelRooms& rooms, const LevelLogic& logic) {
  std::vector<std::string> lines;
  // Stops at the shorter of the two lists. The number printed is the room's own index field, not
  // the loop position.
  for (size_t r = 0; r < logic.rooms.size() && r < rooms.rooms.size(); ++r) {
    const RoomLogic& room = logic.rooms[r];
    const int32_t index = rooms.rooms[r].index;
    for (size_t i = 0; i < room.lights.size(); ++i) {
      lines.push_back(LightLine(logic.version, index, i, room.lights[i]));
    }
    for (size_t i = 0; i < room.fog.size(); ++i) {
      const FogBulb& fog = room.fog[i];
      lines.push_back(Cat("room ", index, " fog ", i, ": at ",
                          Three(fog.position[0], fog.position[1], fog.position[2]), ", radius ",
                          fog.radius, ", density ", fog.density, ", colour ",
                          Three(fog.colour[0], fog.colour[1], fog.colour[2])));
    }
  }
  return lines;
}

std::vector<std::string> CameraLines(const LevelLogic& logic) {
  std::vector<std::string> lines;
  for (size_t c = 0; c < logic.cameras.size(); ++c) {
    const Camera& camera = logic.cameras[c];
    const std::string at = Three(camera.x, camera.y, camera.z);
    // Sinks and cameras share one list and one numbering, so camera 0 may be followed by sink 1.
    // For a sink the room field is printed as its strength and the flags field as its box, in
    // decimal.
    lines.push_back(camera.sink ? Cat("sink ", c, ": at ", at, ", strength ", camera.room, ", box ",
                                      camera.flags)
                                : Cat("camera ", c, ": at ", at, " in room ", camera.room,
                                      ", flags ", HexWord(camera.flags)));
  }
  // Sorting pointers leaves the const logic untouched and copies no records.
  std::vector<const FlybyCamera*> flybys;
  for (const FlybyCamera& flyby : logic.flybys) flybys.push_back(&flyby);
  // Orders by sequence, then by index within it: (1,0), (0,2), (0,1) become (0,1), (0,2), (1,0).
  // Being stable, the sort keeps records with equal pairs in their stored order.
  std::stable_sort(flybys.begin(), flybys.end(), [](const FlybyCamera* a, const FlybyCamera* b) {
    return std::pair(a->sequence, a->index) < std::pair(b->sequence, b->index);
  });
  for (const FlybyCamera* f : flybys) {
    lines.push_back(Cat("flyby ", int{f->sequence}, " camera ", int{f->index}, ": at ",
                        Three(f->position[0], f->position[1], f->position[2]), ", target ",
                        Three(f->target[0], f->target[1], f->target[2]), " in room ", f->room,
                        ", field of view ", Degrees(f->fieldOfView), ", roll ", f->roll, ", speed ",
                        f->speed, ", timer ", f->timer, ", flags ", HexWord(f->flags)));
  }
  return lines;
}

std::vector<std::string> SoundLines(const LevelLogic& logic) {
  std::vector<std::string> lines;
  for (size_t s = 0; s < logic.sounds.size(); ++s) {
    const SoundSource& sound = logic.sounds[s];
    lines.push_back(Cat("sound source ", s, ": sound ", sound.sound, " at ",
                        Three(sound.x, sound.y, sound.z), ", flags ", HexWord(sound.flags), " (",
                        SoundWhen(sound.flags), ")"));
  }
  return lines;
}

int PrintLogic(MainForm& form, LogicListing listing, std::optional<int32_t> room, std::ostream& out,
               std::ostream& err) {
  const LevelRooms& rooms = form.Rooms();
  // Checked before the logic is requested, so a wrong room number raises the error before any line
  // is printed. A room not given at all is reported as -1.
  if (listing == LogicListing::kRoom &&
      (!room || *room < 0 || static_cast<size_t>(*room) >= rooms.rooms.size())) {
    throw RangeError(
        Cat(rooms.fileName, " has no room ", room.value_or(-1), "; its rooms are ",
            rooms.rooms.empty() ? std::string("none") : Cat("0 to ", rooms.rooms.size() - 1)));
  }
  const LevelLogic& logic = form.Logic();
  std::vector<std::string> lines;
  switch (listing) {
    case LogicListing::kTriggers:
      lines = TriggerLines(rooms, logic);
      break;
    case LogicListing::kItems:
      lines = ItemLines(rooms, logic);
      break;
    case LogicListing::kRoom:
      lines = RoomLines(rooms, logic, *room);
      break;
    case LogicListing::kLights:
      lines = LightLines(rooms, logic);
      break;
    case LogicListing::kCameras:
      lines = CameraLines(logic);
      break;
    case LogicListing::kSounds:
      lines = SoundLines(logic);
      break;
  }
  // The lines go out before any damage is told, so a damaged level still prints what could be
  // read.
  for (const std::string& line : lines) out << line << '\n';
  bool damaged = false;
  auto say = [&](const RunError& error) {
    err << "facetwell-cli: " << error.what() << '\n';
    damaged = true;
  };
  // The error kept with the rooms is told only for the item listing, while the logic's damage is
  // told for every listing. Either one turns the status to 1.
  if (listing == LogicListing::kItems && rooms.tailError) say(*rooms.tailError);
  for (const RunError& damage : logic.damage) say(damage);
  return damaged ? 1 : 0;
}

}  // namespace facetwell
