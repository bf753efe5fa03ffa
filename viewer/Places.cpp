/*
 * Relates points and things to the places of a level. RoomOfPoint tests a point against the rooms'
 * boxes, PositionsOf gathers the vertices the eye should frame, and ThingLines writes what the
 * Info panel shows. The last two switch on the kind of a LevelThing, whose index counts in a
 * different list for each kind and, for a static instance, within its room. Each case checks that
 * index against its own list before using it.
 */
#include "viewer/Places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Errors.h"

namespace facetwell {

namespace {

// Half the side of the box framed around an item's place, and around a
// static instance's: a sector across, and half of one.
constexpr float kItemReach = 1024;
constexpr float kInstanceReach = 512;

// A sector is 1024 units, so a room at x 2048 with 3 sectors holds x from 2048 to 5120. Both ends
// count as inside, and a point on an edge two rooms share is held by both. y points down, which
// makes yTop the smaller number.
bool Holds(const Room& room, double x, double y, double z) {
  const double across = x - room.x;
  const double along = z - room.z;
  return across >= 0 && across <= 1024.0 * room.sectorsX && along >= 0 &&
         along <= 1024.0 * room.sectorsZ && y >= room.yTop && y <= room.yBottom;
}

// The corners of the box `reach` to each side of (x, z) and from `reach`
// above y (y points down) to y.
void AddBox(std::vector<ObjectVertex>& positions, float x, float y, float z, float reach) {
  // Adds eight corners. With a reach of 1024 around (5000, 0, 7000) they span x 3976 to 6024, z
  // 5976 to 8024 and y -1024 to 0: twice the reach across, but only once the reach high, since the
  // place is at the bottom.
  for (const float dx : {-reach, reach}) {
    for (const float dz : {-reach, reach}) {
      positions.push_back({x + dx, y, z + dz});
      positions.push_back({x + dx, y - reach, z + dz});
    }
  }
}

// The vertices `flat` draws of the nodes `wanted` takes.
template <class Wanted>
void AddDrawn(std::vector<ObjectVertex>& positions, const Scene& scene, const FlatScene& flat,
              Wanted&& wanted) {
  // Works part by part, because the flattened vertices do not themselves say which node drew them.
  // `wanted` sees only nodes that exist, so it needs no check of its own.
  for (const ObjectPart& part : flat.object.parts) {
    if (part.node < 0 || static_cast<size_t>(part.node) >= scene.nodes.size()) continue;
    if (!wanted(scene.nodes[static_cast<size_t>(part.node)])) continue;
    const auto first = static_cast<size_t>(part.firstVertex);
    // The end is cut to the vertices there are. A part that starts past them adds nothing, as the
    // loop then does not run.
    const auto end = std::min(flat.object.vertices.size(), first + part.vertexCount);
    for (size_t v = first; v < end; ++v) positions.push_back(flat.object.vertices[v]);
  }
}

std::string Hex16(uint16_t value) {
  // Four digits are enough for any 16-bit value, so the text is always six characters and its
  // terminator. 5 gives "0x0005".
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

std::string LightText(const RoomLight& light) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", light[0], light[1], light[2]);
  return text;
}

// A full turn is 65536, so 16384 gives 90. The division drops the fraction: 182 gives 0, 183 gives
// 1 and 65535 gives 359. The largest product, about 23.6 million, fits in 32 bits.
int32_t Degrees(uint16_t angle) { return static_cast<int32_t>(angle) * 360 / 65536; }

std::vector<std::string> RoomLines(const LevelRooms& rooms, const Room& room) {
  int32_t items = 0;
  // Items are kept for the whole level and name their room, so a room's count takes a pass over
  // all of them.
  for (const Item& item : rooms.items) items += item.room == room.index ? 1 : 0;
  std::vector<std::string> lines{
      Cat("room ", room.index, room.damage ? ": damaged" : ""),
      Cat("at ", room.x, " ", room.z, ", from y ", room.yTop, " to ", room.yBottom, ", ",
          room.sectorsX, " × ", room.sectorsZ, " sectors"),
      Cat(room.vertices.size(), " vertices, ", room.quads.size(), " quads, ", room.triangles.size(),
          " triangles"),
      Cat(room.statics.size(), " static meshes, ", items, " items"),
      room.alternate >= 0 ? Cat("alternate room ", room.alternate) : "no alternate room",
  };
  // A room knows its alternate but not the room it is the alternate of, so that is found by
  // searching the others. Each room that names this one adds a line.
  for (const Room& other : rooms.rooms) {
    if (other.alternate == room.index) lines.push_back(Cat("the alternate of room ", other.index));
  }
  lines.push_back(Cat("flags ", Hex16(room.flags)));
  if (room.damage) lines.emplace_back(room.damage->what());
  return lines;
}

}  // namespace

std::optional<int32_t> RoomOfPoint(const LevelRooms& rooms, double x, double y, double z,
                                   bool alternates) {
  // Rooms can overlap, at the least on a shared edge, so the order of this list decides which one
  // is answered.
  for (const int32_t r : ShownRooms(rooms, alternates)) {
    if (Holds(rooms.rooms[static_cast<size_t>(r)], x, y, z)) return r;
  }
  // Rooms tried above are tried again but cannot match now, so a room found here is one the level
  // does not show. This pass returns the room's own index and the first its position in the list;
  // callers need the two to be the same number.
  for (const Room& room : rooms.rooms) {
    if (Holds(room, x, y, z)) return room.index;
  }
  return std::nullopt;
}

std::vector<ObjectVertex> PositionsAround(float x, float y, float z) {
  std::vector<ObjectVertex> positions;
  AddBox(positions, x, y, z, kItemReach);
  return positions;
}

std::vector<ObjectVertex> PositionsOf(const LevelRooms& rooms, const Scene& scene,
                                      const FlatScene& flat, const LevelThing& thing) {
  std::vector<ObjectVertex> positions;
  // A negative index becomes a huge one here, so each case that uses it tests `thing.index` for
  // its sign as well as `index` for its size.
  const auto index = static_cast<size_t>(thing.index);
  switch (thing.kind) {
    case ThingKind::kLevel:
      positions = flat.object.vertices;
      break;
    case ThingKind::kRoom:
      if (thing.index < 0 || index >= rooms.rooms.size()) break;
      // Taken from the room and not from the picture, so a room that is not drawn now can still be
      // framed.
      for (const RoomVertex& v : rooms.rooms[index].vertices) positions.push_back({v.x, v.y, v.z});
      break;
    case ThingKind::kItem: {
      if (thing.index < 0 || index >= rooms.items.size()) break;
      const Item& item = rooms.items[index];
      // The box goes in before anything drawn, so an item the picture leaves out still gives
      // positions to frame.
      AddBox(positions, static_cast<float>(item.x), static_cast<float>(item.y),
             static_cast<float>(item.z), kItemReach);
      // An item's parts follow its node; its node says which item it places.
      AddDrawn(positions, scene, flat, [&](const SceneNode& node) {
        const SceneNode* placing = &node;
        // An item's node comes just before its first part. With the item at node 20 and its parts
        // from 21 on, a part whose firstPart is 21 leads back to node 20. A node with firstPart
        // below 1 is asked for its own item. The upper bound allows the node count itself because
        // one is taken off.
        if (node.firstPart >= 1 && static_cast<size_t>(node.firstPart) <= scene.nodes.size()) {
          placing = &scene.nodes[static_cast<size_t>(node.firstPart - 1)];
        }
        return placing->item == thing.index;
      });
      break;
    }
    case ThingKind::kStaticInstance: {
      if (thing.room < 0 || static_cast<size_t>(thing.room) >= rooms.rooms.size()) break;
      const Room& room = rooms.rooms[static_cast<size_t>(thing.room)];
      if (thing.index < 0 || index >= room.statics.size()) break;
      const StaticInstance& instance = room.statics[index];
      AddBox(positions, static_cast<float>(instance.x), static_cast<float>(instance.y),
             static_cast<float>(instance.z), kInstanceReach);
      AddDrawn(positions, scene, flat, [&](const SceneNode& node) {
        // The room has to match as well as the number, since instance numbers start again in each
        // room.
        return node.kind == NodeKind::kStaticInstance && node.room == thing.room &&
               node.index == thing.index;
      });
      break;
    }
    case ThingKind::kModel:
    case ThingKind::kStaticMesh:
    case ThingKind::kMesh:
      break;
  }
  return positions;
}

std::vector<std::string> ThingLines(const LevelData& level, const LevelObjects& objects,
                                    const LevelRooms* rooms, const LevelThing& thing) {
  const auto index = static_cast<size_t>(thing.index);
  // These are the kinds whose cases below use `rooms` without testing it. A new kind that reads
  // the rooms has to join this list, or it would follow a null pointer.
  const bool inRooms = thing.kind == ThingKind::kLevel || thing.kind == ThingKind::kRoom ||
                       thing.kind == ThingKind::kStaticInstance || thing.kind == ThingKind::kItem;
  if (inRooms && rooms == nullptr) return {"the rooms are not read yet"};
  switch (thing.kind) {
    case ThingKind::kLevel: {
      size_t instances = 0;
      for (const Room& room : rooms->rooms) instances += room.statics.size();
      return {"the whole level", Cat(rooms->rooms.size(), " rooms, ", instances,
                                     " static mesh instances, ", rooms->items.size(), " items")};
    }
    case ThingKind::kRoom:
      if (thing.index >= 0 && index < rooms->rooms.size()) {
        return RoomLines(*rooms, rooms->rooms[index]);
      }
      return {Cat("the level has no room ", thing.index)};
    case ThingKind::kStaticInstance: {
      const bool room = thing.room >= 0 && static_cast<size_t>(thing.room) < rooms->rooms.size();
      // The pointer stays null when the room does not exist, so one test and one message cover
      // both a missing room and a missing instance.
      const std::vector<StaticInstance>* statics =
          room ? &rooms->rooms[static_cast<size_t>(thing.room)].statics : nullptr;
      if (statics == nullptr || thing.index < 0 || index >= statics->size()) {
        return {Cat("room ", thing.room, " has no static mesh instance ", thing.index)};
      }
      const StaticInstance& s = (*statics)[index];
      // An instance names its static mesh by ID and not by position, hence the search. The ID may
      // be absent, so the result is compared with the end before it is followed.
      const auto mesh = std::find_if(rooms->staticMeshes.begin(), rooms->staticMeshes.end(),
                                     [&](const StaticMeshRef& ref) { return ref.id == s.meshId; });
      return {Cat("instance ", thing.index, " of room ", thing.room, ": static ", s.meshId),
              mesh != rooms->staticMeshes.end() ? Cat("mesh ", mesh->mesh)
                                                : std::string("the level has no such static mesh"),
              Cat("at ", s.x, " ", s.y, " ", s.z, ", turned ", Degrees(s.rotation), " degrees"),
              Cat("light ", LightText(s.light))};
    }
    case ThingKind::kItem: {
      if (thing.index < 0 || index >= rooms->items.size()) {
        return {Cat("the level has no item ", thing.index)};
      }
      const Item& item = rooms->items[index];
      // Only whether a holder was found is used; the room printed is the one the item itself
      // names.
      const std::optional<int32_t> holder = RoomOfItem(*rooms, item);
      return {ItemLabel(*rooms, index),
              Cat("at ", item.x, " ", item.y, " ", item.z, ", room ", item.room,
                  holder ? "" : " (outside every room)"),
              Cat("angle ", Degrees(item.angle), " degrees (", item.angle, ")"),
              Cat("flags ", Hex16(item.flags), ", light ", item.light)};
    }
    case ThingKind::kModel:
    case ThingKind::kStaticMesh: {
      // Models and static meshes share the one object list, so the index counts over both kinds
      // together, as ThingOfPicked hands it out.
      if (thing.index < 0 || index >= objects.list.size()) {
        return {Cat("the object list has no entry ", thing.index)};
      }
      const ObjectEntry& entry = objects.list[index];
      std::vector<std::string> lines{entry.known && !entry.known->category.empty()
                                         ? Cat(entry.Title(), " (", entry.known->category, ")")
                                         : entry.Title(),
                                     RecordLabel(objects, entry)};
      return lines;
    }
    case ThingKind::kMesh:
      if (thing.index < 0 || index >= level.MeshPointerTable.size()) {
        return {Cat("the level has no mesh ", thing.index)};
      }
      return {Cat("mesh ", thing.index),
              Cat("at offset ", level.MeshPointerTable[index], " of the mesh data")};
  }
  // Every kind listed above returns from its case, so this is left for a value that has none.
  return {};
}

}  // namespace facetwell
