// The level's rooms (its own geometry: vertices with their light, textured
// quadrilaterals and triangles, the static mesh instances placed in them) and
// its items. File/Open passes the rooms by; ReadRooms reads them, when first
// needed, from where File/Open found the room section, and the items from the
// entities behind the mesh pointers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/LevelVersion.h"
#include "level/Sprites.h"

namespace facetwell {

// A normalised colour: red, green, blue, each from 0 to 1.
using RoomLight = std::array<float, 3>;

struct RoomVertex {
  float x = 0;  // level coordinates: the room's x and z already added
  float y = 0;  // pointing down
  float z = 0;
  RoomLight light{};
};

struct RoomFace {
  bool quad = true;
  std::array<int32_t, 4> corner{};  // indices into the room's vertices; [3] unused for triangles
  uint16_t surface = 0;             // the surface word as stored
  uint16_t texture = 0;             // the object texture index, by the version's mask
  bool doubleSided = false;         // bit 15 where the version has the flag
  int corners() const { return quad ? 4 : 3; }
};

// A sprite standing in a room: at one of its vertices, showing a sprite
// texture (the room's own sprites, seen in PHD/TUB levels).
struct RoomSprite {
  int32_t vertex = 0;    // an index into the room's vertices
  uint16_t texture = 0;  // an index into the level's sprite textures
};

// An opening of a room into another: the room it opens into, its normal
// (one unit axis, as stored) and its four corners in level coordinates (the
// room's x and z added).
struct RoomPortal {
  int32_t room = 0;  // the adjoining room
  std::array<int16_t, 3> normal{};
  std::array<std::array<float, 3>, 4> corners{};
};

struct StaticInstance {
  int32_t x = 0;  // level coordinates
  int32_t y = 0;
  int32_t z = 0;
  uint16_t rotation = 0;  // 65536 is a full turn about the vertical axis
  RoomLight light{};
  uint16_t meshId = 0;  // the object ID of a static mesh
  int64_t fileOffset = 0;
};

struct Room {
  int32_t index = 0;
  int64_t fileOffset = 0;  // where its record starts (in the level data of TR4 and TRC levels)
  int32_t x = 0;           // the room's place in level coordinates
  int32_t z = 0;
  int32_t yBottom = 0;
  int32_t yTop = 0;  // the smaller value: y points down
  uint16_t sectorsX = 0;
  uint16_t sectorsZ = 0;
  int32_t layers = 1;  // TRC rooms: the layers their geometry is split into
  std::vector<RoomVertex> vertices;
  std::vector<RoomFace> quads;
  std::vector<RoomFace> triangles;
  std::vector<RoomSprite> sprites;
  std::vector<StaticInstance> statics;
  std::vector<RoomPortal> portals;  // those read before any damaged one
  int16_t alternate = -1;           // the alternate room's index; -1 for none
  uint16_t flags = 0;
  // What is wrong with the room's data (the room, the record, its offset and
  // the value); the room keeps what was read before it.
  std::optional<RunError> damage;
  // Where the logic reader finds the rest of the record (PHD/TUB to TR4):
  // the first sector, the light count and the alternate room word; in a TRC
  // room the first byte after its header, whose offsets count from there.
  int64_t sectorsOffset = 0;
  int64_t lightsOffset = 0;
  int64_t endOffset = 0;
};

struct Item {
  int16_t modelId = 0;  // a model's or a sprite sequence's object ID
  uint16_t room = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  uint16_t angle = 0;  // 65536 is a full turn about the vertical axis
  int16_t light = -1;
  uint16_t flags = 0;         // the record's last word in every version
  bool sprite = false;        // the ID names a sprite sequence (and no model)
  int32_t spriteTexture = 0;  // then its first sprite texture
  int64_t fileOffset = 0;
};

// A static mesh as the rooms place it: its ID and its mesh pointer.
struct StaticMeshRef {
  uint32_t id = 0;
  uint16_t mesh = 0;
};

struct LevelRooms {
  LevelVersion version = LevelVersion::Unknown;
  std::string fileName;
  std::vector<Room> rooms;  // in file order
  std::vector<Item> items;
  int32_t itemsOutside = 0;  // items whose place lies in no room
  std::vector<StaticMeshRef> staticMeshes;
  // The level's sprite textures, which the rooms' sprites and the items of
  // sprite sequences show.
  std::vector<SpriteTexture> spriteTextures;
  // Why the sections behind the mesh pointers could not be read (a level
  // that ends at its pointers, a damaged section): the rooms are then read
  // without items and their static instances go unchecked.
  std::optional<RunError> tailError;
};

// Reads the rooms of `level`, opening its level data again (ReadLevelPart,
// the part named "rooms"), and its items and static meshes. A room whose
// data is damaged (a count that runs past its data, a face naming a vertex
// the room lacks, a portal naming a room the level lacks, an instance naming
// a static mesh the level lacks) is marked
// with its damage and the other rooms are read. Raises the file error when
// the bytes cannot be opened again or the room section itself runs past
// them, the range error for a level of no known version, and the
// out-of-memory error; each names the file and the offset.
LevelRooms ReadRooms(const LevelData& level);

// The brightness of a 13-bit light value (0 brightest, 8191 darkest) as a grey.
RoomLight GreyLight(int32_t value);
// A 15-bit colour: red (c >> 10) & 31, green (c >> 5) & 31, blue c & 31.
RoomLight Colour15Light(uint16_t colour);
// A colour 0xAARRGGBB (alpha ignored).
RoomLight ArgbLight(uint32_t colour);

// Whether `item` stands inside `room`: within its sectors across and between
// its top and bottom.
bool InRoom(const Room& room, const Item& item);

// The rooms the whole level shows: each undamaged room that stands in for
// no other (an alternate) or, with `alternates`, each alternate in place of
// the room it stands in for. In file order.
std::vector<int32_t> ShownRooms(const LevelRooms& rooms, bool alternates);

// The bounds of the room's own vertices in level coordinates, each rounded to
// a whole unit: min x, max x, min y, max y, min z, max z. None without vertices.
std::optional<std::array<int64_t, 6>> RoomBox(const Room& room);

// The line facetwell-cli prints for a room: "room R: at X Z, V vertices, Q
// quads, T triangles, S static meshes, box MINX MAXX MINY MAXY MINZ MAXZ"
// ("box empty" without vertices).
std::string RoomSummary(const Room& room);

}  // namespace facetwell
