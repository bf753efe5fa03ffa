/*
 * Builds plans of small test levels and turns a plan into the bytes of a level file. TwoRooms sets
 * up the base plan, and the other plan makers start from it and replace its rooms, its faces'
 * winding or, for Textured, the object textures of whatever plan they are given. Rooms refer to
 * meshes, sprites and other rooms by number, so the lists in a plan have to agree with each other.
 * BuildRoomLevel comes last and picks the compressed or uncompressed builder by the plan's kind.
 */
#include "tools/RoomLevel.h"

#include "tools/CompressedLevelBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell::build {

namespace {

// Five bits a channel, red highest: 4 in each gives 4228.
constexpr uint16_t kDimColour = (4 << 10) | (4 << 5) | 4;
constexpr uint16_t kVividColour = (31 << 10) | 15;

Room FirstRoom(int32_t kind, int32_t x) {
  RoomContent c;
  c.x = x;
  c.z = 2048;
  c.yBottom = 0;
  c.yTop = -1024;
  c.vertices = {DimVertex(kind, 0, 0, 0), VividVertex(kind, 1024, 0, 0),
                DimVertex(kind, 1024, 0, 1024), DimVertex(kind, 0, -512, 1024)};
  // The last number of a face is its texture word, after the corner indices.
  c.quads = {{0, 1, 2, 3, 5}};
  c.triangles = {{0, 1, 2, 3}};
  // Kinds 32 and 45 take a plain light value here, the others a packed 15-bit colour. The closing
  // 7 must match the static mesh id that TwoRooms lists.
  c.statics = {
      {x + 512, -256, 2560, 16384, kind == 32 || kind == 45 ? uint16_t{4096} : kDimColour, 7}};
  Room room;
  room.sectorsX = 2;
  room.sectorsZ = 2;
  room.content = c;
  return room;
}

std::vector<uint8_t> MeshData(bool compressed, std::vector<int32_t>& pointers) {
  // The level has one mesh, so its single pointer is offset 0 into the returned data.
  pointers = {0};
  if (compressed) {
    CompressedRecord record;
    record.vertices = {{100, 0, 0}, {0, 0, 0}};
    // With only two vertices, the triangle names corner 1 twice. Its texture word is 2, and a
    // compressed face carries one word more than the uncompressed one below.
    record.tri1 = {{1, 0, 1, 2, 0}};
    return BuildCompressedRecord(record);
  }
  Record record;
  record.vertices = {{100, 0, 0}, {0, 0, 0}};
  record.tri1 = {{1, 0, 1, 2}};
  return BuildRecord(record);
}

// A room of RoomsInARow at x `x`, with openings into the rooms on its low
// and high x sides (-1: a wall there).
Room RoomInARow(int32_t kind, int32_t x, int32_t lowSide, int32_t highSide);

}  // namespace

RoomVertex DimVertex(int32_t kind, int16_t x, int16_t y, int16_t z) {
  RoomVertex v{x, y, z};
  v.light = 7136;
  v.second = 7136;
  v.colour = kDimColour;
  v.argb = 0xFF202020;
  // The two lights differ on purpose: a reader that took the first would get 4096 instead of 7136.
  if (kind == 45) v.light = 4096;  // the second light is the one that counts
  return v;
}

RoomVertex VividVertex(int32_t kind, int16_t x, int16_t y, int16_t z) {
  RoomVertex v{x, y, z};
  v.light = 0;
  v.second = 0xFFFF;
  v.colour = kVividColour;
  v.argb = 0xFFFF0080;
  (void)kind;
  return v;
}

RoomLevel TwoRooms(int32_t kind) {
  RoomLevel plan;
  plan.kind = kind;
  plan.rooms.push_back(FirstRoom(kind, 1024));
  // Index 1 is the room pushed further down, so that one must stay second in the list.
  plan.rooms[0].content->alternate = 1;
  RoomContent alternate;
  alternate.x = 1024;
  alternate.z = 2048;
  alternate.yBottom = 0;
  alternate.yTop = -1024;
  alternate.vertices = {DimVertex(kind, 0, 0, 0), DimVertex(kind, 2048, 0, 0),
                        DimVertex(kind, 0, 0, 2048)};
  // Texture 9 is the highest texture word in the plan, which is why Textured makes ten pieces.
  alternate.triangles = {{0, 1, 2, 9}};
  Room second;
  second.sectorsX = 2;
  second.sectorsZ = 2;
  second.content = alternate;
  plan.rooms.push_back(second);
  plan.staticMeshes = {{7, 0, {}, 0}};
  plan.spriteSequences = {{200, 1, 3}};
  // Sprite texture 3: 16 × 32 texels at (32, 64) of page 0, standing 128
  // units to each side and 256 up; the others of no size.
  plan.spriteTextures = {
      {}, {}, {}, {0, 32, 64, 16 * 256 + 255, 32 * 256 + 255, {-128, -256, 128, 0}}};
  if (kind != kTrcRooms) plan.rooms[0].content->sprites = {{3, 3}};
  plan.items = {{0, 0, 1536, -256, 2560, 16384, -1, 0x3E00},
                {200, 0, 2048, 0, 3072, 0, -1},
                {0, 1, 524288, 524288, 524288, 0, -1}};
  return plan;
}

namespace {

Room RoomInARow(int32_t kind, int32_t x, int32_t lowSide, int32_t highSide) {
  constexpr int kSectors = 3, kStoreys = 2, kSide = 1024 * kSectors;
  RoomContent c;
  c.x = x;
  c.z = 0;
  c.yBottom = 0;
  c.yTop = -1024 * kStoreys;
  // Returns the index of the vertex at this position, adding it if it is new. Faces thus share
  // corners: a room has 44 vertices, 16 each for floor and ceiling and 12 round the walls at y
  // -1024.
  auto vertex = [&](int vx, int vy, int vz) {
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      const RoomVertex& v = c.vertices[i];
      if (v.x == vx && v.y == vy && v.z == vz) return static_cast<uint16_t>(i);
    }
    const auto at = static_cast<int16_t>(vx), up = static_cast<int16_t>(vy),
               along = static_cast<int16_t>(vz);
    // The count before the push decides, so vertex 0 is dim and vertex 1 vivid. Changing the order
    // in which faces are made changes which corners are bright.
    c.vertices.push_back(c.vertices.size() % 2 == 0 ? DimVertex(kind, at, up, along)
                                                    : VividVertex(kind, at, up, along));
    return static_cast<uint16_t>(c.vertices.size() - 1);
  };
  uint16_t texture = 0;
  auto quad = [&](std::array<std::array<int, 3>, 4> corners) {
    std::array<uint16_t, 5> face{};
    for (size_t k = 0; k < 4; ++k) face[k] = vertex(corners[k][0], corners[k][1], corners[k][2]);
    face[4] = texture;
    texture = static_cast<uint16_t>((texture + 1) % 4);
    c.quads.push_back(face);
  };
  for (int k = 0; k < kSectors; ++k) {
    for (int i = 0; i < kSectors; ++i) {
      const int x0 = 1024 * i, x1 = x0 + 1024, z0 = 1024 * k, z1 = z0 + 1024;
      // The floor starts from z1 and the ceiling from z0. The opposite winding makes both face
      // into the room.
      quad({{{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}}});
      quad({{{x0, c.yTop, z0}, {x1, c.yTop, z0}, {x1, c.yTop, z1}, {x0, c.yTop, z1}}});
    }
  }
  // The walls, a quad per sector and storey, leaving out the openings.
  auto wall = [&](int xa, int za, int xb, int zb, bool opening) {
    for (int s = 0; s < kStoreys; ++s) {
      // Only the lower storey is left out; the quad from y -1024 to -2048 stays above the opening.
      // A closed room has 42 quads, and each opening takes away one.
      if (opening && s == 0) continue;
      const int low = -1024 * s, high = low - 1024;
      quad({{{xa, low, za}, {xb, low, zb}, {xb, high, zb}, {xa, high, za}}});
    }
  };
  for (int i = 0; i < kSectors; ++i) {
    wall(1024 * i, 0, 1024 * (i + 1), 0, false);
    // Runs towards lower x, against the wall at z 0, so that both wind inward; the x walls below
    // do the same along z.
    wall(1024 * (i + 1), kSide, 1024 * i, kSide, false);
  }
  for (int k = 0; k < kSectors; ++k) {
    wall(0, 1024 * (k + 1), 0, 1024 * k, k == 1 && lowSide >= 0);
    wall(kSide, 1024 * k, kSide, 1024 * (k + 1), k == 1 && highSide >= 0);
  }
  // The portals through the openings, their normals pointing into the room.
  auto portal = [&](int32_t into, int16_t side, int16_t normal) {
    Portal p;
    p.room = static_cast<uint16_t>(into);
    p.normal = {normal, 0, 0};
    p.corners = {{{side, 0, 1024}, {side, 0, 2048}, {side, -1024, 2048}, {side, -1024, 1024}}};
    c.portals.push_back(p);
  };
  // The low side's normal is +x and the high side's -x. A side of -1 gets no portal, just as its
  // wall above gets no opening.
  if (lowSide >= 0) portal(lowSide, 0, 1);
  if (highSide >= 0) portal(highSide, kSide, -1);
  Room room;
  room.sectorsX = kSectors;
  room.sectorsZ = kSectors;
  room.content = c;
  return room;
}

}  // namespace

RoomLevel RoomsInARow(int32_t kind, int32_t count) {
  RoomLevel plan = TwoRooms(kind);
  plan.rooms.clear();
  plan.items.clear();
  // Runs once more than `count` for the hidden room. With count 3, the (low, high) pairs are (-1,
  // 1), (0, 2), (1, -1) and (-1, -1).
  for (int32_t i = 0; i <= count; ++i) {
    const int32_t low = i > 0 && i < count ? i - 1 : -1;
    const int32_t high = i + 1 < count ? i + 1 : -1;
    plan.rooms.push_back(RoomInARow(kind, 3072 * i, low, high));
  }
  return plan;
}

RoomLevel TwoRoomsFacingUp(int32_t kind) {
  RoomLevel plan = TwoRooms(kind);
  // Keeps corner 0 and reverses the rest; the texture word stays last. Room 1's triangle is not
  // turned.
  plan.rooms[0].content->quads[0] = {0, 3, 2, 1, 5};
  plan.rooms[0].content->triangles[0] = {0, 2, 1, 3};
  return plan;
}

RoomLevel ManyRooms(int32_t kind, int32_t count) {
  RoomLevel plan = TwoRooms(kind);
  plan.rooms.clear();
  // Steps by 2048, the width of two sectors, giving x 1024, 3072, 5120. The items of TwoRooms
  // remain and name room 0, so `count` should be at least 1.
  for (int32_t i = 0; i < count; ++i) plan.rooms.push_back(FirstRoom(kind, 1024 + 2048 * i));
  return plan;
}

RoomLevel Textured(RoomLevel plan) {
  plan.pages = 1;
  plan.objectTextures.clear();
  for (int piece = 0; piece < 10; ++piece) {
    // Piece 9, for example, spans u 72 to 80 and v 0 to 8.
    plan.objectTextures.push_back(Piece(0, 8 * piece, 0, 8 * piece + 8, 8));
  }
  return plan;
}

std::vector<uint8_t> BuildRoomLevel(const RoomLevel& plan) {
  const bool compressed = plan.kind == kTr4Rooms || plan.kind == kTrcRooms;
  if (compressed) {
    CompressedLevel level;
    level.trc = plan.kind == kTrcRooms;
    level.rooms = plan.rooms;
    level.meshData = MeshData(true, level.pointers);
    CompressedTail tail;
    tail.models = {{0, 1, 0, 0, 0, 0xFFFF}};
    tail.staticMeshes = plan.staticMeshes;
    tail.spriteSequenceRecords = plan.spriteSequences;
    tail.sprites = plan.spriteTextures;
    tail.items = plan.items;
    tail.objectTextures = plan.objectTextures;
    tail.cameraRecords = plan.cameras;
    tail.soundRecords = plan.sounds;
    tail.flybyRecords = plan.flybys;
    tail.aiObjects = plan.aiObjects;
    tail.animatedTextures = plan.animatedTextures;
    level.floorData = plan.floorData;
    // The tail's layout depends on `trc`, so that must be set before this call.
    level.tail = BuildCompressedTail(level.trc, tail);
    return BuildCompressedLevel(level);
  }
  Level level;
  // An uncompressed kind goes into the file as its version word unchanged. Flybys and AI objects
  // in the plan are not passed on in this branch.
  level.version = plan.kind;
  level.palette = GradientPalette();
  level.rooms = plan.rooms;
  level.meshData = MeshData(false, level.pointers);
  Tail tail;
  tail.models = {{0, 1, 0, 0, 0, 0xFFFF}};
  tail.staticMeshes = plan.staticMeshes;
  tail.spriteSequenceRecords = plan.spriteSequences;
  tail.sprites = plan.spriteTextures;
  tail.items = plan.items;
  tail.objectTextures = plan.objectTextures;
  tail.cameraRecords = plan.cameras;
  tail.soundRecords = plan.sounds;
  tail.animatedTextures = plan.animatedTextures;
  level.floorData = plan.floorData;
  tail.palette = GradientPalette();
  level.textiles = plan.pages;
  // The tail is handed over whole, so every field must be filled in before this.
  level.tail = tail;
  return BuildLevel(level);
}

}  // namespace facetwell::build
