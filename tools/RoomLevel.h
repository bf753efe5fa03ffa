// Small levels with rooms, made by our level-file builder for the tests, the
// fuzz seeds and the benchmarks of the room reader: rooms of every version
// with their vertices, faces, a static mesh instance, an alternate room and
// items, each part easy to work out by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/LevelBuilder.h"

namespace facetwell::build {

// The kinds of level: the version words 32, 45 and 0xFF180038 (TR3), and
// these two for the compressed formats.
inline constexpr int32_t kTr4Rooms = 4;
inline constexpr int32_t kTrcRooms = 5;
inline constexpr int32_t kRoomKinds[] = {32, 45, static_cast<int32_t>(0xFF180038), kTr4Rooms,
                                         kTrcRooms};

struct RoomLevel {
  int32_t kind = 45;
  std::vector<Room> rooms;
  std::vector<StaticMesh> staticMeshes;  // each of the level's one mesh
  std::vector<SpriteSequence> spriteSequences;
  std::vector<SpriteTexture> spriteTextures;
  std::vector<Item> items;
  // Object textures for the faces' texture words, on `pages` pages of filler
  // (an uncompressed level; a compressed one has its one page).
  std::vector<ObjectTexture> objectTextures;
  int32_t pages = 0;
  // What the level says beside its rooms (tools/LogicLevel.h).
  std::vector<uint16_t> floorData;
  std::vector<Camera> cameras;
  std::vector<SoundSource> sounds;
  std::vector<FlybyCamera> flybys;  // TR4, TRC
  std::vector<AiObject> aiObjects;  // TR4, TRC
  std::vector<uint16_t> animatedTextures;
};

// A vertex light that every version stores in its own way: the grey of the
// light value 7136 (about 0.129), or colour (4, 4, 4) of 31, or 0x202020.
RoomVertex DimVertex(int32_t kind, int16_t x, int16_t y, int16_t z);
// A second vertex light: full brightness where the version stores a grey
// (TR2 through its first light, its second being -1), else red 31, green 0,
// blue 15 (0xFF0080 in a TRC level).
RoomVertex VividVertex(int32_t kind, int16_t x, int16_t y, int16_t z);

// Two rooms of `kind`: room 0 at x 1024, z 2048 (2 × 2 sectors, y -1024 to 0)
// with four vertices (0, 0, 0) dim, (1024, 0, 0) vivid, (1024, 0, 1024) and
// (0, -512, 1024), quadrilateral 0 1 2 3 (texture 5) and triangle 0 1 2
// (texture 3), an instance of static mesh 7 at (1536, -256, 2560) turned a
// quarter, and room 1 as its alternate: the same place, three vertices and
// one triangle. Static mesh 7 is mesh 0, one triangle over (100, 0, 0) and the
// origin. Items: model 0 in room 0 (flags 0x3E00), sprite sequence 200 (first sprite
// texture 3) in room 0, and one at 524288 in each axis, outside every room.
// Sprite texture 3 is 16 × 32 texels at (32, 64) of page 0, its edges 128
// units to each side and 256 up; room 0 (but in TRC levels, whose rooms hold
// no sprites) has a sprite of it at vertex 3.
RoomLevel TwoRooms(int32_t kind);

// TwoRooms with room 0's faces turned round, so that they face up: seen from
// above, as the whole level is framed.
RoomLevel TwoRoomsFacingUp(int32_t kind);

// `count` rooms like room 0 of TwoRooms, each one place further along x.
RoomLevel ManyRooms(int32_t kind, int32_t count);

// `count` closed rooms of `kind` in a row along x, each 3 × 3 sectors and 2
// high (y -2048 to 0), room i at x 3072 × i, z 0, their faces turned inward
// (a quad per sector of floor, ceiling and walls, textures 0 to 3 in turn,
// vertex lights alternating dim and vivid). Neighbours open into each other
// through the lower middle sector of the wall between them (x 3072 × i, z
// 1024 to 2048, y -1024 to 0), a portal each way. Then one room more, `hidden`
// (index `count`), beyond the last room's far wall, opening into none.
RoomLevel RoomsInARow(int32_t kind, int32_t count);

// `plan` with a page (filler in an uncompressed level, zeros in a
// compressed one) and object textures 0 to 9 on it, 8 texels square side by
// side: every texture word of TwoRooms and its static mesh is found.
RoomLevel Textured(RoomLevel plan);

// The level file.
std::vector<uint8_t> BuildRoomLevel(const RoomLevel& plan);

}  // namespace facetwell::build
