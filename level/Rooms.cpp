/*
 * Reads a level's rooms into world coordinates, then the static mesh IDs, sprites and items behind
 * the mesh pointers, and answers which rooms to show and what they hold. ReadRooms loads the room
 * section in one piece and parses the rooms in file order, because the end of one room is the
 * start of the next. A range error inside a room's own data is kept as that room's damage and
 * reading goes on, while an error that would lose the place of the next room leaves the loop. An
 * error behind the rooms is kept apart in `tailError`, so the rooms remain usable without items.
 */
#include "level/Rooms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <optional>
#include <span>
#include <unordered_set>

#include "base/Box.h"
#include "base/ByteReader.h"
#include "base/LittleEndian.h"
#include "level/LevelLayout.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"
#include "level/Sprites.h"

namespace facetwell {

namespace {

// The "XELA" room of a TRC level: its header, whose offsets count from its end.
constexpr int32_t kXelaHeaderBytes = 208;
constexpr int32_t kXelaLayerBytes = 56;
constexpr int32_t kSpriteBytes = 4;  // the sprites of a room's data words
constexpr int32_t kPortalBytes = 32;

// Bytes of a room already in memory, read with bounds: every read past them
// is the room's damage, naming the room and the offset in the file.
class RoomBytes {
 public:
  // The bytes are only viewed, so the vector behind them must outlive this object. `fileOffset` is
  // the place of byte 0 in the file, and `where` opens each message.
  RoomBytes(std::span<const uint8_t> bytes, int64_t fileOffset, std::string where)
      : bytes_(bytes), fileOffset_(fileOffset), where_(std::move(where)) {}

  int64_t FileOffset(int64_t at) const { return fileOffset_ + at; }
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  const std::string& where() const { return where_; }

  // Raises the range error unless `count` records of `size` bytes, counted
  // at `countAt`, lie within the bytes from `at`.
  void Need(int64_t at, int64_t count, int64_t size, const char* what, int64_t countAt) const {
    if (count < 0) {
      throw RangeError(Cat(where_, "its count of ", what, " at offset ", FileOffset(countAt),
                           " is ", count, "; a count cannot be negative"));
    }
    // `at` is held to the range from 0 to Size() first, so the subtraction cannot go negative. Of
    // 100 bytes, 80 remain from offset 20: five records of 16 bytes fit, six need 96 and raise the
    // error. Zero records may start right at the end.
    if (at < 0 || at > Size() || count * size > Size() - at) {
      throw RangeError(Cat(where_, "its ", count, " ", what, " (", size, " bytes each from offset ",
                           FileOffset(at), ", count at offset ", FileOffset(countAt),
                           ") run past its data, which ends at offset ", FileOffset(Size())));
    }
  }
  // Does no check of its own: the caller must have covered the bytes with Need, or have sized the
  // block to the records it reads.
  const uint8_t* At(int64_t at) const { return bytes_.data() + at; }
  int16_t I16(int64_t at, const char* what) const {
    Need(at, 1, 2, what, at);
    return LoadI16(At(at));
  }
  int32_t I32(int64_t at, const char* what) const {
    Need(at, 1, 4, what, at);
    return LoadI32(At(at));
  }

 private:
  std::span<const uint8_t> bytes_;
  int64_t fileOffset_;
  std::string where_;
};

// Takes the four bytes as the bit pattern of a float rather than converting a number: 0x3F800000
// becomes 1.0.
float LoadFloat(const uint8_t* b) { return std::bit_cast<float>(LoadU32(b)); }

// A float a room vertex can use: whole numbers in real files; anything not
// finite is taken as 0 so that no picture or export breaks on it.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Where the light lies in a vertex, and how it is coded, depends on the layout. The caller must
// have made sure that `v` has a full vertex of that layout behind it, as the furthest read here
// goes to byte 27.
RoomLight VertexLightOf(const RoomLayout& layout, const uint8_t* v) {
  switch (layout.vertexLight) {
    case VertexLight::kGrey:
      return GreyLight(LoadI16(v + 6));
    case VertexLight::kSecondGrey: {
      // Some levels hold -1 as every second light: the first stands in.
      const int16_t second = LoadI16(v + 10);
      // The second light counts only from 0 to 8191; for -1 or 8192 the first light, at byte 6, is
      // used.
      return GreyLight(second >= 0 && second <= 8191 ? second : LoadI16(v + 6));
    }
    case VertexLight::kColour15:
      return Colour15Light(LoadU16(v + 10));
    case VertexLight::kArgb:
      return ArgbLight(LoadU32(v + 24));
  }
  return {};
}

RoomFace ParseFace(const RoomLayout& layout, const uint8_t* f, bool quad, int32_t firstVertex) {
  RoomFace face;
  face.quad = quad;
  const int corners = quad ? 4 : 3;
  for (int k = 0; k < corners; ++k) {
    // The stored numbers count from the first vertex of the room or layer; adding `firstVertex`
    // makes them indices into the room's whole vertex list. In a layer that starts at vertex 100,
    // a stored 5 becomes 105.
    face.corner[static_cast<size_t>(k)] = firstVertex + LoadU16(f + ptrdiff_t{2} * k);
  }
  // The surface word follows the corners, at byte 8 of a quadrilateral and byte 6 of a triangle.
  // It is kept whole, and the layout's masks then split off the texture index and the double-sided
  // bit.
  face.surface = LoadU16(f + ptrdiff_t{2} * corners);
  face.texture = face.surface & layout.faceTextureMask;
  face.doubleSided = (face.surface & layout.doubleSidedBit) != 0;
  return face;
}

// Adds `count` faces from `at`, each checked against the vertices from
// `firstVertex` to `endVertex` (exclusive).
void AddFaces(const RoomLayout& layout, const RoomBytes& bytes, int64_t at, int32_t count,
              bool quad, int32_t firstVertex, int32_t endVertex, std::vector<RoomFace>& faces) {
  const int32_t size = quad ? layout.quadBytes : layout.triangleBytes;
  const char* what = quad ? "quadrilateral" : "triangle";
  for (int32_t i = 0; i < count; ++i) {
    const int64_t faceAt = at + int64_t{i} * size;
    // The bytes are read unchecked here, so the caller must have covered all `count` faces with
    // Need beforehand.
    RoomFace face = ParseFace(layout, bytes.At(faceAt), quad, firstVertex);
    for (int k = 0; k < face.corners(); ++k) {
      const int32_t corner = face.corner[static_cast<size_t>(k)];
      // Only the upper end needs a test, because the stored numbers are unsigned. When this
      // throws, the faces added before it stay in the list.
      if (corner >= endVertex) {
        throw RangeError(Cat(bytes.where(), what, " ", i, " at offset ", bytes.FileOffset(faceAt),
                             " names vertex ", corner - firstVertex, "; the room has ",
                             endVertex - firstVertex, " vertices",
                             layout.xela ? " in that layer" : ""));
      }
    }
    faces.push_back(face);
  }
}

// The room's data words: vertices, quadrilaterals, triangles and sprites.
void ParseDataWords(const RoomLayout& layout, const RoomBytes& bytes, Room& room) {
  // `at` stands on the 16-bit count of each list in turn and then moves on by 2 plus count times
  // record size. Ten vertices of 8 bytes, for example, put the quadrilateral count at byte 82.
  int64_t at = 0;
  const int16_t vertices = bytes.I16(at, "vertex");
  // Must come before the reserve: it throws for a negative count, which the cast to size_t would
  // turn into an enormous one.
  bytes.Need(at + 2, vertices, layout.vertexBytes, "vertices", at);
  room.vertices.reserve(static_cast<size_t>(vertices));
  for (int32_t i = 0; i < vertices; ++i) {
    const uint8_t* v = bytes.At(at + 2 + int64_t{i} * layout.vertexBytes);
    // x and z are stored relative to the room and are moved to world coordinates here, while y is
    // stored as it stands. The sums are made in 64 bits so that a room near the end of the 32-bit
    // range cannot overflow them.
    room.vertices.push_back(
        {static_cast<float>(int64_t{room.x} + LoadI16(v)), static_cast<float>(LoadI16(v + 2)),
         static_cast<float>(int64_t{room.z} + LoadI16(v + 4)), VertexLightOf(layout, v)});
  }
  at += 2 + int64_t{vertices} * layout.vertexBytes;
  // The file holds the quadrilaterals before the triangles, so this order must stay.
  for (const bool quad : {true, false}) {
    const int16_t count = bytes.I16(at, quad ? "quadrilateral" : "triangle");
    const int32_t size = quad ? layout.quadBytes : layout.triangleBytes;
    bytes.Need(at + 2, count, size, quad ? "quadrilaterals" : "triangles", at);
    AddFaces(layout, bytes, at + 2, count, quad, 0, vertices, quad ? room.quads : room.triangles);
    at += 2 + int64_t{count} * size;
  }
  const int16_t sprites = bytes.I16(at, "sprite");
  bytes.Need(at + 2, sprites, kSpriteBytes, "sprites", at);
  room.sprites.reserve(static_cast<size_t>(sprites));
  for (int32_t i = 0; i < sprites; ++i) {
    const int64_t spriteAt = at + 2 + int64_t{i} * kSpriteBytes;
    const RoomSprite sprite{LoadI16(bytes.At(spriteAt)), LoadU16(bytes.At(spriteAt + 2))};
    // Checked here so that later code can use the sprite's vertex as an index into
    // `room.vertices`.
    if (sprite.vertex < 0 || sprite.vertex >= vertices) {
      throw RangeError(Cat(bytes.where(), "sprite ", i, " at offset ", bytes.FileOffset(spriteAt),
                           " stands at vertex ", sprite.vertex, "; the room has ", vertices,
                           " vertices"));
    }
    room.sprites.push_back(sprite);
  }
}

// Adds the `count` portals from `at` to the room, each checked against the
// level's `roomCount` rooms; raises the range error naming the first that
// names a room the level lacks, those before it kept.
void ParsePortals(const RoomBytes& bytes, int64_t at, int32_t count, int32_t roomCount,
                  Room& room) {
  room.portals.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int64_t portalAt = at + int64_t{i} * kPortalBytes;
    const uint8_t* p = bytes.At(portalAt);
    RoomPortal portal;
    portal.room = LoadU16(p);
    if (portal.room >= roomCount) {
      throw RangeError(Cat(bytes.where(), "its portal ", i, " at offset ",
                           bytes.FileOffset(portalAt), " opens into room ", portal.room,
                           "; the level has ", roomCount, " rooms"));
    }
    // A portal is 2 bytes of room number, 6 of normal and four corners of 6 bytes, together 32.
    // The normal is a direction and stays as stored; the corners are moved by the room's x and z
    // like the vertices.
    for (size_t k = 0; k < 3; ++k) portal.normal[k] = LoadI16(p + 2 + 2 * k);
    for (size_t c = 0; c < 4; ++c) {
      const uint8_t* corner = p + 8 + 6 * c;
      portal.corners[c] = {static_cast<float>(int64_t{room.x} + LoadI16(corner)),
                           static_cast<float>(LoadI16(corner + 2)),
                           static_cast<float>(int64_t{room.z} + LoadI16(corner + 4))};
    }
    room.portals.push_back(portal);
  }
}

void ParseInstances(const RoomLayout& layout, const RoomBytes& bytes, int64_t at, int32_t count,
                    Room& room) {
  // Makes no bounds check. One caller passes a block sized for exactly `count` instances, the
  // other calls Need first.
  room.statics.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int64_t instanceAt = at + int64_t{i} * layout.staticBytes;
    const uint8_t* s = bytes.At(instanceAt);
    StaticInstance instance;
    instance.x = LoadI32(s);
    instance.y = LoadI32(s + 4);
    instance.z = LoadI32(s + 8);
    instance.rotation = LoadU16(s + 12);
    // The same two bytes are a signed grey value or an unsigned 15-bit colour, as the layout says.
    instance.light = layout.instanceLight == InstanceLight::kGrey ? GreyLight(LoadI16(s + 14))
                                                                  : Colour15Light(LoadU16(s + 14));
    instance.meshId = LoadU16(s + layout.instanceMeshAt);
    // Kept so that CheckInstances, which runs long after the bytes are gone, can still name the
    // place in the file.
    instance.fileOffset = bytes.FileOffset(instanceAt);
    room.statics.push_back(instance);
  }
}

// Reads `size` bytes at the reader's position into memory, after checking
// that the file holds them.
std::vector<uint8_t> ReadBytes(ByteReader& file, int64_t size, const std::string& what) {
  // Comes before the allocation, so that a damaged size fails as a file error instead of asking
  // for memory the file could never fill.
  file.Require(size);
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError(Cat("cannot allocate ", size, " bytes for ", what));
  }
  file.Read(bytes);
  return bytes;
}

// The room section, read in one piece, standing where it lies in the file so
// that every offset a message names is the file's.
class RoomSection : public ByteSource {
 public:
  RoomSection(int64_t start, std::vector<uint8_t> bytes, int64_t fileSize)
      : start_(start), bytes_(std::move(bytes)), fileSize_(fileSize) {}
  // Gives the size of the whole file, not of the bytes held, so that offsets and limits agree with
  // those of the real file.
  int64_t Size() const override { return fileSize_; }
  size_t ReadAt(int64_t offset, std::span<uint8_t> out) override {
    const int64_t end = start_ + static_cast<int64_t>(bytes_.size());
    // Outside the section nothing can be read, even where the real file has bytes. A read that
    // runs over the end is cut: with bytes 1000 to 1499 held, 20 bytes asked for at 1490 give 10.
    if (offset < start_ || offset >= end) return 0;
    const auto count = static_cast<size_t>(std::min<int64_t>(end - offset, std::ssize(out)));
    std::copy_n(bytes_.begin() + (offset - start_), count, out.begin());
    return count;
  }

 private:
  int64_t start_;
  std::vector<uint8_t> bytes_;
  int64_t fileSize_;
};

std::string RoomWhere(const ByteReader& file, int32_t index, int64_t offset) {
  return Cat(file.Name(), ": room ", index, " at offset ", offset, ": ");
}

// A room record of PHD/TUB, TR2, TR3 and TR4 levels, the reader at its start.
Room ReadRoomRecord(ByteReader& file, const RoomLayout& layout, int32_t index, int32_t roomCount) {
  Room room;
  room.index = index;
  room.fileOffset = file.Position();
  const std::string where = RoomWhere(file, index, room.fileOffset);
  // The fixed head is x, z, bottom, top and the data word count, 4 bytes each.
  uint8_t head[20];
  file.Read(head);
  room.x = LoadI32(head);
  room.z = LoadI32(head + 4);
  room.yBottom = LoadI32(head + 8);
  room.yTop = LoadI32(head + 12);
  const int32_t words = LoadI32(head + 16);
  const int64_t dataAt = file.Position();
  // Thrown rather than kept as the room's damage: without a usable word count the portals, and
  // with them the next room, cannot be found.
  if (words < 0) {
    throw FileError(Cat(where, "its data word count at offset ", dataAt - 4, " is ", words,
                        "; a count cannot be negative"));
  }
  const std::vector<uint8_t> data = ReadBytes(file, int64_t{words} * 2, where + "its data");
  // The data has been read past in full by now, so the reader stands at the portal count whatever
  // the parsing finds.
  try {
    ParseDataWords(layout, RoomBytes(data, dataAt, where), room);
  } catch (const RangeError& damage) {
    room.damage = damage;
  }
  const uint16_t portals = file.ReadU16();
  const int64_t portalsAt = file.Position();
  const std::vector<uint8_t> portalBytes =
      ReadBytes(file, int64_t{portals} * kPortalBytes, where + "its portals");
  try {
    ParsePortals(RoomBytes(portalBytes, portalsAt, where), 0, portals, roomCount, room);
  } catch (const RangeError& damage) {
    // The first damage found is the one kept; a later one must not replace it.
    if (!room.damage) room.damage = damage;
  }
  room.sectorsZ = file.ReadU16();
  room.sectorsX = file.ReadU16();
  room.sectorsOffset = file.Position();
  // The sectors are passed over at 8 bytes each, so 4 by 5 sectors take 160 bytes, and then the
  // layout's `afterSectors` bytes. Only their offset and their two counts are kept.
  file.Seek(int64_t{file.Position()} + int64_t{room.sectorsZ} * room.sectorsX * 8 +
            layout.afterSectors);
  // Points at the light count itself, not at the first light.
  room.lightsOffset = file.Position();
  const uint16_t lights = file.ReadU16();
  file.Seek(int64_t{file.Position()} + int64_t{lights} * layout.lightBytes);
  const uint16_t statics = file.ReadU16();
  const int64_t staticsAt = file.Position();
  const std::vector<uint8_t> instances =
      ReadBytes(file, int64_t{statics} * layout.staticBytes, where + "its static mesh instances");
  ParseInstances(layout, RoomBytes(instances, staticsAt, where), 0, statics, room);
  // The place of the closing fields, not of the room's last byte.
  room.endOffset = file.Position();
  uint8_t end[4];
  file.Read(end);
  room.alternate = LoadI16(end);
  room.flags = LoadU16(end + 2);
  // Four of the `endBytes` are read already, so only the rest is passed. This leaves the reader at
  // the start of the next room, which the loop in ReadRooms depends on.
  file.Seek(int64_t{file.Position()} + layout.endBytes - 4);
  return room;
}

// The geometry, instances and place of a TRC room from its bytes after "XELA"
// and its size: the header, then the data its offsets point into.
void ParseXelaRoom(const RoomLayout& layout, const RoomBytes& bytes, int32_t roomCount,
                   Room& room) {
  // Covers the fixed header reads below in one check; the furthest of them ends at byte 184 of the
  // 208.
  bytes.Need(0, 1, kXelaHeaderBytes, "header", 0);
  const uint8_t* h = bytes.At(0);
  room.x = LoadI32(h + 20);
  room.z = LoadI32(h + 28);
  room.yBottom = LoadI32(h + 32);
  room.yTop = LoadI32(h + 36);
  room.sectorsZ = LoadU16(h + 40);
  room.sectorsX = LoadU16(h + 42);
  room.alternate = LoadI16(h + 76);
  room.flags = LoadU16(h + 78);
  const uint16_t statics = LoadU16(h + 50);
  const int32_t layers = LoadI32(h + 168);
  // Offsets in the header count from its end, so a stored 0 means byte 208. A negative one may
  // give a position before the bytes, which Need then refuses.
  auto start = [&](int32_t field) { return int64_t{kXelaHeaderBytes} + LoadI32(h + field); };
  const int64_t instancesAt = start(16);
  const int64_t layersAt = start(172);
  const int64_t verticesAt = start(176);
  const int64_t facesAt = start(180);

  bytes.Need(instancesAt, statics, layout.staticBytes, "static mesh instances", 48 + 2);
  ParseInstances(layout, bytes, instancesAt, statics, room);
  // The layer count is a signed 32-bit number; a negative one is refused here, before it is stored
  // or used in the loops.
  bytes.Need(layersAt, layers, kXelaLayerBytes, "layers", 168);
  room.layers = layers;
  // The layers' counts, checked against the data before anything is kept.
  int64_t vertexTotal = 0;
  // Quadrilaterals and triangles differ in size, so the faces are summed as bytes and checked
  // below as records of one byte. Both totals are 64-bit, as many layers of up to 65535 vertices
  // could pass the 32-bit range.
  int64_t faceBytes = 0;
  for (int32_t l = 0; l < layers; ++l) {
    const uint8_t* layer = bytes.At(layersAt + int64_t{l} * kXelaLayerBytes);
    vertexTotal += LoadU16(layer);
    faceBytes += int64_t{LoadU16(layer + 6)} * layout.quadBytes +
                 int64_t{LoadU16(layer + 8)} * layout.triangleBytes;
  }
  bytes.Need(verticesAt, vertexTotal, layout.vertexBytes, "vertices", 172 + 4);
  bytes.Need(facesAt, faceBytes, 1, "face bytes", 172 + 8);
  room.vertices.reserve(static_cast<size_t>(vertexTotal));
  int64_t faceAt = facesAt;
  // All layers share one run of vertices and one run of faces, so both positions carry on from
  // layer to layer. After a layer of 100 vertices the next layer's vertex 0 is number 100 in the
  // room.
  int32_t firstVertex = 0;
  for (int32_t l = 0; l < layers; ++l) {
    const uint8_t* layer = bytes.At(layersAt + int64_t{l} * kXelaLayerBytes);
    const uint16_t vertices = LoadU16(layer);
    for (int32_t i = 0; i < vertices; ++i) {
      const uint8_t* v =
          bytes.At(verticesAt + (int64_t{firstVertex} + i) * int64_t{layout.vertexBytes});
      // Finite is applied to the sum, so a coordinate that is not finite becomes 0 in the world
      // and not the room's own position.
      room.vertices.push_back(
          {Finite(static_cast<float>(room.x) + LoadFloat(v)), Finite(LoadFloat(v + 4)),
           Finite(static_cast<float>(room.z) + LoadFloat(v + 8)), VertexLightOf(layout, v)});
    }
    const int32_t endVertex = firstVertex + vertices;
    const uint16_t quads = LoadU16(layer + 6);
    const uint16_t triangles = LoadU16(layer + 8);
    // Each layer's quadrilaterals lie directly before its triangles, and `faceAt` has to pass the
    // first before the second are read. The end vertex is the layer's own, so a face cannot reach
    // into another layer.
    AddFaces(layout, bytes, faceAt, quads, true, firstVertex, endVertex, room.quads);
    faceAt += int64_t{quads} * layout.quadBytes;
    AddFaces(layout, bytes, faceAt, triangles, false, firstVertex, endVertex, room.triangles);
    faceAt += int64_t{triangles} * layout.triangleBytes;
    firstVertex = endVertex;
  }
  // The portals: their count where the sectors end.
  const int64_t portalsAt = start(4);
  // Read as signed but used as unsigned, so a stored 0xFFFF means 65535 portals, not a negative
  // count. The portals come last: if they are damaged, the geometry and instances parsed above are
  // still in the room.
  const int16_t portals = bytes.I16(portalsAt, "portal");
  bytes.Need(portalsAt + 2, static_cast<uint16_t>(portals), kPortalBytes, "portals", portalsAt);
  ParsePortals(bytes, portalsAt + 2, static_cast<uint16_t>(portals), roomCount, room);
}

Room ReadXelaRoom(ByteReader& file, const RoomLayout& layout, int32_t index, int32_t roomCount) {
  Room room;
  room.index = index;
  room.fileOffset = file.Position();
  const std::string where = RoomWhere(file, index, room.fileOffset);
  uint8_t head[8];
  file.Read(head);
  // Thrown, not kept as damage: without the mark the size behind it means nothing, and the next
  // room could not be found.
  if (head[0] != 'X' || head[1] != 'E' || head[2] != 'L' || head[3] != 'A') {
    throw FileError(Cat(where, "it does not begin with the bytes XELA"));
  }
  const uint32_t size = LoadU32(head + 4);
  const int64_t dataAt = file.Position();
  room.sectorsOffset = dataAt + kXelaHeaderBytes;
  room.lightsOffset = room.sectorsOffset;
  // The sum is made in 64 bits from an unsigned size. It is also where the next room begins.
  room.endOffset = dataAt + size;
  const std::vector<uint8_t> data = ReadBytes(file, size, where + "its bytes");
  // The whole room has been read by its stated size, so damage inside it does not move the reader
  // away from the next room.
  try {
    ParseXelaRoom(layout, RoomBytes(data, dataAt, where), roomCount, room);
  } catch (const RangeError& damage) {
    room.damage = damage;
  }
  return room;
}

// Marks the first instance of each room that names a static mesh the level
// lacks, and leaves it out of the room.
void CheckInstances(LevelRooms& rooms) {
  std::unordered_set<uint32_t> known;
  for (const StaticMeshRef& mesh : rooms.staticMeshes) known.insert(mesh.id);
  for (Room& room : rooms.rooms) {
    // One pass, keeping the order of the instances the level has: a damaged
    // room may name missing meshes thousands of times, said once with a count.
    size_t i = 0;
    std::optional<std::string> first;
    size_t more = 0;
    std::erase_if(room.statics, [&](const StaticInstance& instance) {
      // Counts the kept instances as well as the removed ones, so the message gives the instance's
      // number in the file rather than its place after the removal.
      const size_t at = i++;
      if (known.contains(instance.meshId)) return false;
      if (first) {
        ++more;
      } else {
        first = Cat(rooms.fileName, ": room ", room.index, " at offset ", room.fileOffset,
                    ": its static mesh instance ", at, " at offset ", instance.fileOffset,
                    " names static mesh ", instance.meshId, ", which the level lacks");
      }
      return true;
    });
    // Damage found while parsing takes precedence, though the instances are removed either way. A
    // room marked here is also left out by ShownRooms.
    if (first && !room.damage) {
      room.damage =
          RangeError(more == 0 ? *first
                               : Cat(*first, ", and ", more,
                                     more == 1 ? " more instance names a static mesh it lacks"
                                               : " more instances name static meshes it lacks"));
    }
  }
}

}  // namespace

bool InRoom(const Room& room, const Item& item) {
  // Sectors are 1024 units wide and the far edges count as inside: a room at x 10240 with 4
  // sectors holds x from 10240 to 14336. An item on a shared edge is thus in both rooms. The top
  // is the smaller y. The arithmetic is 64-bit so that distant coordinates cannot overflow.
  const int64_t x = int64_t{item.x} - room.x;
  const int64_t z = int64_t{item.z} - room.z;
  return x >= 0 && x <= int64_t{1024} * room.sectorsX && z >= 0 &&
         z <= int64_t{1024} * room.sectorsZ && item.y >= room.yTop && item.y <= room.yBottom;
}

namespace {

// The static meshes, sprite sequences and items behind the mesh pointers.
void ReadTail(ByteReader& file, const LevelData& level, LevelRooms& rooms) {
  const LevelTail tail = WalkTail(file, level.version, level.tailOffset, TailPart::kEntities);
  auto block = [&](TailPart part) {
    const TailSection& section = tail[part];
    file.Seek(section.offset);
    return ReadBytes(file, section.count * section.recordSize,
                     Cat(TailPartName(part), " of ", file.Name()));
  };
  // Loaded only for the IDs at the start of the records, which tell an item that is a model from
  // one that is a sprite.
  const std::vector<uint8_t> models = block(TailPart::kModels);
  const auto modelBytes = static_cast<size_t>(tail[TailPart::kModels].recordSize);
  const std::vector<uint8_t> statics = block(TailPart::kStaticMeshes);
  const auto staticBytes = static_cast<size_t>(tail[TailPart::kStaticMeshes].recordSize);
  // The condition lets only whole records through, so the fixed reads inside stay within the
  // block.
  for (size_t i = 0; i + staticBytes <= statics.size(); i += staticBytes) {
    rooms.staticMeshes.push_back({LoadU32(&statics[i]), LoadU16(&statics[i + 4])});
  }
  rooms.spriteTextures = ReadSpriteTextures(file, tail[TailPart::kSpriteTextures]);
  const std::vector<SpriteSequence> sequences =
      ReadSpriteSequences(file, tail[TailPart::kSpriteSequences]);
  const std::vector<uint8_t> items = block(TailPart::kEntities);
  const auto itemBytes = static_cast<size_t>(tail[TailPart::kEntities].recordSize);
  const int64_t itemsAt = tail[TailPart::kEntities].offset;
  for (size_t i = 0; i + itemBytes <= items.size(); i += itemBytes) {
    const uint8_t* e = &items[i];
    Item item;
    item.modelId = LoadI16(e);
    item.room = LoadU16(e + 2);
    item.x = LoadI32(e + 4);
    item.y = LoadI32(e + 8);
    item.z = LoadI32(e + 12);
    item.angle = LoadU16(e + 16);
    item.light = LoadI16(e + 18);
    // The flags are the last two bytes of the record whatever its length: byte 20 of a 22-byte
    // item, byte 22 of a 24-byte one.
    item.flags = LoadU16(e + itemBytes - 2);
    item.fileOffset = itemsAt + static_cast<int64_t>(i);
    bool model = false;
    // Both sides are signed, so the 16-bit item ID is widened with its sign before it is compared
    // with the 32-bit model ID.
    for (size_t m = 0; m + modelBytes <= models.size() && !model; m += modelBytes) {
      model = LoadI32(&models[m]) == item.modelId;
    }
    for (const SpriteSequence& sequence : sequences) {
      // A model with the item's ID wins over a sprite sequence, and among the sequences the first
      // match wins. An item that matches neither is still kept, with `sprite` unset.
      if (model || item.sprite) break;
      if (sequence.id == item.modelId) {
        item.sprite = true;
        item.spriteTexture = sequence.offset;
      }
    }
    rooms.items.push_back(item);
  }
}

}  // namespace

RoomLight GreyLight(int32_t value) {
  // The scale runs backwards: 0 is full brightness and 8191 is black, so 4096 gives about 0.5.
  // Values outside are clamped first, which makes -1 fully bright.
  const float bright = static_cast<float>(8191 - std::clamp(value, 0, 8191)) / 8191.0f;
  return {bright, bright, bright};
}

RoomLight Colour15Light(uint16_t colour) {
  // Five bits per channel, the first from bits 10 to 14; bit 15 is ignored. 0x7C00 gives 1, 0, 0.
  auto channel = [&](int shift) { return static_cast<float>((colour >> shift) & 31) / 31.0f; };
  return {channel(10), channel(5), channel(0)};
}

RoomLight ArgbLight(uint32_t colour) {
  // Eight bits per channel; the alpha byte at the top is dropped. 0x80FF8000 gives 1, about 0.5,
  // and 0.
  auto channel = [&](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
  return {channel(16), channel(8), channel(0)};
}

LevelRooms ReadRooms(const LevelData& level) {
  return ReadLevelPart(level, "rooms", [&](ByteReader& file) {
    const RoomLayout& layout = LayoutOf(level.version).rooms;
    LevelRooms rooms;
    rooms.version = level.version;
    rooms.fileName = level.fileName;
    // The section File/Open walked, in one read; its rooms then from memory.
    file.Seek(level.roomsOffset);
    RoomSection section(level.roomsOffset,
                        ReadBytes(file, std::max<int64_t>(0, level.roomsEnd - level.roomsOffset),
                                  Cat("the rooms of ", file.Name())),
                        file.Size());
    ByteReader roomFile(section, file.Name());
    // The count: 32 bits before "XELA" rooms, 16 before room records.
    roomFile.Seek(level.roomsOffset + (layout.xela ? 4 : 2));
    // The count File/Open read; no more rooms than the section can hold.
    rooms.rooms.reserve(static_cast<size_t>(
        std::clamp<int64_t>(level.roomCount, 0, (level.roomsEnd - level.roomsOffset) / 8)));
    // Each call must leave the reader at the start of the next room; the loop itself never seeks.
    for (int32_t index = 0; index < level.roomCount; ++index) {
      rooms.rooms.push_back(layout.xela ? ReadXelaRoom(roomFile, layout, index, level.roomCount)
                                        : ReadRoomRecord(roomFile, layout, index, level.roomCount));
    }
    try {
      // Reads through `file`, not `roomFile`, because the sections behind the mesh pointers are
      // not among the bytes held in memory.
      ReadTail(file, level, rooms);
      // Needs the static mesh IDs that ReadTail has just gathered. If ReadTail throws, this is
      // skipped, since an incomplete list would make good instances look wrong.
      CheckInstances(rooms);
      for (const Item& item : rooms.items) {
        const bool inside = std::any_of(rooms.rooms.begin(), rooms.rooms.end(),
                                        [&](const Room& room) { return InRoom(room, item); });
        if (!inside) ++rooms.itemsOutside;
      }
    } catch (const RunError& error) {
      rooms.tailError = error;
      // The items may have been read in part, so they are dropped; the rooms stay as they are.
      rooms.items.clear();
    }
    return rooms;
  });
}

std::vector<int32_t> ShownRooms(const LevelRooms& rooms, bool alternates) {
  const auto count = static_cast<int32_t>(rooms.rooms.size());
  std::vector<uint8_t> isAlternate(rooms.rooms.size(), 0);
  for (const Room& room : rooms.rooms) {
    // An alternate counts only when it is the index of another room of the level; a negative
    // number, one past the end or the room's own index means it has none.
    if (room.alternate >= 0 && room.alternate < count && room.alternate != room.index) {
      isAlternate[static_cast<size_t>(room.alternate)] = 1;
    }
  }
  std::vector<int32_t> shown;
  for (const Room& room : rooms.rooms) {
    const bool hasAlternate =
        room.alternate >= 0 && room.alternate < count && room.alternate != room.index;
    // Each room and its alternate stand in the same place, so only one is shown. If room 3 names
    // room 7, then 3 is shown and 7 hidden without `alternates`, and the reverse with it.
    // `room.index` can index the vector because ReadRooms numbers the rooms by their position.
    const bool show =
        alternates ? !hasAlternate : isAlternate[static_cast<size_t>(room.index)] == 0;
    if (show && !room.damage) shown.push_back(room.index);
  }
  return shown;
}

std::optional<std::array<int64_t, 6>> RoomBox(const Room& room) {
  return RoundedBoxOf(std::span<const RoomVertex>(room.vertices));
}

std::string RoomSummary(const Room& room) {
  std::string line =
      Cat("room ", room.index, ": at ", room.x, " ", room.z, ", ", room.vertices.size(),
          " vertices, ", room.quads.size(), " quads, ", room.triangles.size(), " triangles, ",
          room.statics.size(), " static meshes, box");
  const auto box = RoomBox(room);
  // A room without a box ends its line in "box empty"; otherwise the six numbers of the box
  // follow, each after a space.
  if (!box) return line + " empty";
  for (int64_t value : *box) line += Cat(" ", value);
  return line;
}

}  // namespace facetwell
