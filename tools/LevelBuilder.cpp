/*
 * Assembles synthetic level files and mesh records in memory as byte vectors. Data goes through
 * Writer, which only appends, so the order of the calls is the file layout and a moved line shifts
 * what follows it. BuildLevel writes header, pages, rooms, floor data, meshes and pointers, then
 * hands the same Writer to WriteTail, so the positions noted on the way count from the start of
 * the file. BuildLevel and BuildRoomRecord share WriteRoomContent; a TRC room is put together in a
 * buffer of its own first, because its header holds offsets into the data behind it. PlaceAt,
 * PutI32 and PutU16 instead change a finished buffer at a given offset.
 */
#include "tools/LevelBuilder.h"

#include <algorithm>
#include <bit>
#include <fstream>

namespace facetwell::build {

namespace {

// Appends little-endian values to a vector it refers to but does not own, so that vector must
// outlive the Writer. The wider methods all go through U8, which keeps the byte order the same on
// any host.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  // Counts from the start of the vector, not from where this Writer began, so a Writer on a buffer
  // of its own gives offsets within that buffer.
  size_t Position() const { return out_.size(); }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Shifting the unsigned copy gives the lowest byte first: -2 is 0xFFFFFFFE and comes out as FE
    // FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>((u >> shift) & 0xFF));
  }
  void Fill(int64_t count) {
    // A zero or negative count adds nothing; without the test a negative one would turn into a
    // huge size_t. Callers can therefore write a negative count field with no records behind it.
    if (count > 0) out_.insert(out_.end(), static_cast<size_t>(count), kFiller);
  }
  void Bytes(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) out_.push_back(b);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Byte sizes of the parts of a room record that differ by version: the ambient light block, one
// light, one static mesh instance, and the end of the record from the alternate room on.
struct RoomSizes {
  int fieldI, light, statik, fieldN;
};

RoomSizes SizesFor(int32_t version) {
  if (version == 45) return {6, 24, 20, 4};
  if (version == 32) return {2, 18, 18, 4};
  // Whatever is not 32 or 45 counts as TR3, the same rule WriteTail uses. Version 4 has other
  // light records, so WriteRoomContent supplies its sizes itself.
  return {4, 24, 20, 7};  // TR3
}

void WriteSpriteSequence(Writer& w, const SpriteSequence& sequence) {
  w.I32(sequence.id);
  // The count is stored negated: 3 sprites give -3, the bytes FD FF.
  w.I16(static_cast<int16_t>(-sequence.sprites));
  w.U16(sequence.firstTexture);
}

void WriteItem(Writer& w, const Item& item, bool phd) {
  w.I16(item.modelId);
  w.U16(item.room);
  w.I32(item.x);
  w.I32(item.y);
  w.I32(item.z);
  w.U16(item.angle);
  w.I16(item.light);
  // PHD/TUB: the flags; the others: a second light, then the flags.
  w.U16(phd ? item.flags : static_cast<uint16_t>(item.extra.value_or(item.light)));
  // The extra word makes the record 24 bytes instead of 22; WriteTail's filler entities use the
  // same two sizes, so both must change together.
  if (!phd) w.U16(item.flags);
}

void WriteCamera(Writer& w, const Camera& camera) {
  w.I32(camera.x);
  w.I32(camera.y);
  w.I32(camera.z);
  w.I16(camera.room);
  w.U16(camera.flags);
}

void WriteSound(Writer& w, const SoundSource& sound) {
  w.I32(sound.x);
  w.I32(sound.y);
  w.I32(sound.z);
  w.U16(sound.sound);
  w.U16(sound.flags);
}

// Stores the float's bit pattern, not its rounded value: 1.0f is 0x3F800000 and comes out as 00 00
// 80 3F.
void F32(Writer& w, float value) { w.I32(std::bit_cast<int32_t>(value)); }

// The room's sectors: the content's first ones, the rest filler.
void WriteSectors(Writer& w, const Room& room, const RoomContent& c) {
  // Widened before multiplying so that the count and the byte size below are worked out in 64
  // bits.
  const int64_t count = int64_t{room.sectorsX} * room.sectorsZ;
  int64_t written = 0;
  for (const Sector& sector : c.sectors) {
    // Surplus sectors are dropped, since the reader takes exactly sectorsX × sectorsZ of them. A 2
    // × 2 room with one sector given gets 8 bytes of content and 24 of filler.
    if (written == count) break;
    w.U16(sector.floorData);
    w.U16(sector.box);
    w.U8(sector.roomBelow);
    w.U8(static_cast<uint8_t>(sector.floor));
    w.U8(sector.roomAbove);
    w.U8(static_cast<uint8_t>(sector.ceiling));
    ++written;
  }
  w.Fill((count - written) * 8);
}

// A light record of a PHD/TUB (32), TR2 (45), TR3 or TR4 (4) room.
void WriteLight(Writer& w, int32_t version, const Light& light) {
  w.I32(light.x);
  w.I32(light.y);
  w.I32(light.z);
  if (version == 32 || version == 45) {
    // With the place's 12 bytes this makes 18 for PHD/TUB and 24 for TR2, the sizes SizesFor gives
    // for filler lights.
    w.I16(static_cast<int16_t>(light.intensity));
    if (version == 45) w.I16(static_cast<int16_t>(light.intensity2));
    w.I32(light.fade);
    if (version == 45) w.I32(light.fade2);
    return;
  }
  for (uint8_t channel : light.colour) w.U8(channel);
  w.U8(light.type);
  if (version == 4) {
    w.U16(static_cast<uint16_t>(light.intensity));
    // Four radii and three direction values, 28 bytes, after the 18 of place, colour, type and
    // intensity: 46 in all, the light size WriteRoomContent uses for version 4.
    for (float value : {light.inner, light.outer, light.length, light.cutOff}) F32(w, value);
    for (float value : light.direction) F32(w, value);
  } else if (light.type == 1) {  // a TR3 sun: its normal
    // The cast drops fractions, so a TR3 sun's direction must be given already scaled to 16-bit
    // values; a unit vector would end up as zeros and ones. The closing zero word keeps the sun as
    // long as the other TR3 light, 8 bytes after the type.
    for (float value : light.direction) w.I16(static_cast<int16_t>(value));
    w.U16(0);
  } else {
    w.I32(light.intensity);
    w.I32(light.fade);
  }
}

// The 88 bytes of a TRC light.
void WriteXelaLight(Writer& w, const Light& light) {
  F32(w, static_cast<float>(light.x));
  F32(w, static_cast<float>(light.y));
  F32(w, static_cast<float>(light.z));
  // Colour bytes become floats from 0 to 1: 255 gives 1.0 and 51 gives 0.2.
  for (uint8_t channel : light.colour) F32(w, static_cast<float>(channel) / 255.0f);
  // Four filler bytes, written as one word.
  w.I32(static_cast<int32_t>(0xCDCDCDCD));
  for (float value : {light.inner, light.outer, light.innerAngle, light.outerAngle, light.range}) {
    F32(w, value);
  }
  for (float value : light.direction) F32(w, value);
  w.I32(light.x);
  w.I32(light.y);
  w.I32(light.z);
  // The direction appears a second time as integers with 16384 for 1.0, so 0.5 gives 8192. Unlike
  // the TR3 sun, this expects components of a unit vector.
  for (float value : light.direction) w.I32(static_cast<int32_t>(value * 16384));
  w.U8(light.type);
  w.Fill(3);
}

// Writes the sections in file order and notes in `where` where each starts. Filler and real
// records combine in three ways: real animations come before the filler; sequences, cameras,
// sounds and items come after it; sprite and animated textures replace it.
void WriteTail(Writer& w, int32_t version, const Tail& tail, TailLayout& where) {
  const bool phd = version == 32;
  const bool tr3 = version != 32 && version != 45;
  // Writes a count and that many records of filler. The product is 64-bit because recordSize is,
  // and a negative count is written but followed by no records.
  auto counted = [&](size_t& at, int32_t count, int64_t recordSize) {
    at = w.Position();
    w.I32(count);
    w.Fill(count * recordSize);
  };
  where.animations = w.Position();
  // Real records come first, so record i is animation i however much filler follows, and the
  // `next` indices stay right.
  w.I32(static_cast<int32_t>(tail.animationRecords.size()) + tail.animations);
  for (const Animation& a : tail.animationRecords) w.Bytes(AnimationBytes(version, a));
  w.Fill(int64_t{tail.animations} * 32);
  counted(where.stateChanges, tail.stateChanges, 6);
  counted(where.animationDispatches, tail.animationDispatches, 8);
  counted(where.animationCommands, tail.animationCommands, 2);
  where.meshTree = w.Position();
  w.I32(static_cast<int32_t>(tail.meshTree.size()));
  for (int32_t word : tail.meshTree) w.I32(word);
  where.frames = w.Position();
  w.I32(static_cast<int32_t>(tail.frames.size()));
  for (int16_t word : tail.frames) w.I16(word);
  where.models = w.Position();
  w.I32(static_cast<int32_t>(tail.models.size()));
  for (const Model& m : tail.models) {
    w.I32(m.id);
    w.U16(m.meshCount);
    w.U16(m.firstMesh);
    w.I32(m.treeStart);
    w.I32(m.frameOffset);
    w.U16(m.firstAnimation);
  }
  where.staticMeshes = w.Position();
  w.I32(static_cast<int32_t>(tail.staticMeshes.size()));
  for (const StaticMesh& m : tail.staticMeshes) {
    w.I32(m.id);
    w.U16(m.mesh);
    for (int16_t value : m.boxes) w.I16(value);
    w.U16(m.flags);
  }
  // Kept as a lambda because the section's place depends on the version: before the sprite
  // textures in PHD/TUB and TR2, after the animated textures in TR3. The two calls have opposite
  // conditions, so it is written exactly once.
  auto objectTextures = [&] {
    where.objectTextures = w.Position();
    w.I32(static_cast<int32_t>(tail.objectTextures.size()));
    for (const ObjectTexture& t : tail.objectTextures) {
      w.U16(t.attribute);
      w.U16(t.page);
      for (const auto& corner : t.corners) {
        w.U16(corner[0]);
        w.U16(corner[1]);
      }
    }
  };
  if (!tr3) objectTextures();
  if (tail.sprites.empty()) {
    counted(where.spriteTextures, tail.spriteTextures, 16);
  } else {
    where.spriteTextures = w.Position();
    w.I32(static_cast<int32_t>(tail.sprites.size()));
    for (const SpriteTexture& s : tail.sprites) w.Bytes(SpriteTextureRecord(s));
  }
  where.spriteSequences = w.Position();
  // The count covers filler and real records. The filler goes first, so the first real sequence
  // has the index tail.spriteSequences; cameras, sounds and items follow the same pattern.
  w.I32(tail.spriteSequences + static_cast<int32_t>(tail.spriteSequenceRecords.size()));
  w.Fill(int64_t{tail.spriteSequences} * 8);
  for (const SpriteSequence& sequence : tail.spriteSequenceRecords)
    WriteSpriteSequence(w, sequence);
  where.cameras = w.Position();
  w.I32(tail.cameras + static_cast<int32_t>(tail.cameraRecords.size()));
  w.Fill(int64_t{tail.cameras} * 16);
  for (const Camera& camera : tail.cameraRecords) WriteCamera(w, camera);
  where.soundSources = w.Position();
  w.I32(tail.soundSources + static_cast<int32_t>(tail.soundRecords.size()));
  w.Fill(int64_t{tail.soundSources} * 16);
  for (const SoundSource& sound : tail.soundRecords) WriteSound(w, sound);
  counted(where.boxes, tail.boxes, phd ? 20 : 8);
  counted(where.overlaps, tail.overlaps, 2);
  where.zones = w.Position();
  // Zones have no count of their own; a reader sizes them from the box count. With 3 boxes they
  // take 36 bytes in PHD/TUB and 60 in the others.
  w.Fill(int64_t{tail.boxes} * (phd ? 12 : 20));
  if (tail.animatedTextures.empty()) {
    counted(where.animatedTextures, tail.animatedTextureWords, 2);
  } else {
    where.animatedTextures = w.Position();
    w.I32(static_cast<int32_t>(tail.animatedTextures.size()));
    for (uint16_t word : tail.animatedTextures) w.U16(word);
  }
  if (tr3) objectTextures();
  where.entities = w.Position();
  w.I32(tail.entities + static_cast<int32_t>(tail.items.size()));
  w.Fill(int64_t{tail.entities} * (phd ? 22 : 24));
  for (const Item& item : tail.items) WriteItem(w, item, phd);
  where.lightMap = w.Position();
  w.Fill(8192);
  if (phd) {
    where.palette = w.Position();
    w.Bytes(tail.palette);
  }
  // What no part of the viewer reads, all empty: cinematic frames and demo
  // data (16-bit counts), the sound map, sound details, (PHD/TUB) sample
  // bytes, and sample indices.
  w.U16(0);
  w.U16(0);
  // The sound map has a fixed size and no count, 256 words in PHD/TUB and 370 in the others, so it
  // must be written even when there are no sounds.
  w.Fill(phd ? 256 * 2 : 370 * 2);
  w.I32(0);
  if (phd) w.I32(0);
  w.I32(0);
}

// The portal count and the portals: the content's, or Room::portals of filler.
void WritePortals(Writer& w, const Room& room, const RoomContent& c) {
  if (c.portals.empty()) {
    // The filler count is used only when the content has no portals; the two are not added
    // together.
    w.U16(room.portals);
    w.Fill(int64_t{room.portals} * 32);
    return;
  }
  w.U16(static_cast<uint16_t>(c.portals.size()));
  for (const Portal& portal : c.portals) {
    w.U16(portal.room);
    for (int16_t n : portal.normal) w.I16(n);
    for (const auto& corner : portal.corners) {
      for (int16_t value : corner) w.I16(value);
    }
  }
}

// A room record of PHD/TUB, TR2, TR3 or TR4 (`version` 4) written from its content.
void WriteRoomContent(Writer& w, int32_t version, const Room& room, const RoomContent& c) {
  const bool phd = version == 32;
  // Version 4 is handled here because SizesFor would take it for TR3, whose lights are 24 bytes
  // and not 46.
  const RoomSizes sizes = version == 4 ? RoomSizes{4, 46, 20, 7} : SizesFor(version);
  w.I32(c.x);
  w.I32(c.z);
  w.I32(c.yBottom);
  w.I32(c.yTop);
  // Words per vertex: three coordinates and one light in PHD/TUB; three coordinates, light,
  // attributes and a second light or colour in the others. It must match the loop below.
  const int64_t vertexWords = phd ? 4 : 6;
  // The length in 16-bit words: 4 for the counts of vertices, quadrilaterals, triangles and
  // sprites, then the entries. A TR2 room with 4 vertices and 1 quadrilateral has 4 + 24 + 5 = 33.
  // It is taken from the lists themselves, so a count replaced on purpose does not change it.
  w.I32(static_cast<int32_t>(4 + vertexWords * static_cast<int64_t>(c.vertices.size()) +
                             5 * static_cast<int64_t>(c.quads.size()) +
                             4 * static_cast<int64_t>(c.triangles.size()) +
                             2 * static_cast<int64_t>(c.sprites.size())));
  w.I16(c.vertexCount.value_or(static_cast<int16_t>(c.vertices.size())));
  for (const RoomVertex& v : c.vertices) {
    w.I16(v.x);
    w.I16(v.y);
    w.I16(v.z);
    if (phd) {
      w.U16(v.light);
    } else if (version == 45) {
      w.U16(v.light);
      w.U16(16);  // attributes
      w.U16(v.second);
    } else {
      w.U16(v.colour);  // the light word, equal to the colour in real files
      w.U16(16);
      w.U16(v.colour);
    }
  }
  w.I16(c.quadCount.value_or(static_cast<int16_t>(c.quads.size())));
  for (const auto& face : c.quads) {
    for (uint16_t word : face) w.U16(word);
  }
  w.I16(c.triangleCount.value_or(static_cast<int16_t>(c.triangles.size())));
  for (const auto& face : c.triangles) {
    for (uint16_t word : face) w.U16(word);
  }
  w.I16(static_cast<int16_t>(c.sprites.size()));
  for (const auto& sprite : c.sprites) {
    w.U16(sprite[0]);
    w.U16(sprite[1]);
  }
  WritePortals(w, room, c);
  w.U16(room.sectorsZ);
  w.U16(room.sectorsX);
  WriteSectors(w, room, c);
  // ambientColour counts only for version 4; other versions ignore it and use `ambient` or filler.
  if (c.ambientColour && version == 4) {
    w.I32(static_cast<int32_t>(*c.ambientColour));
  } else if (c.ambient) {
    // fieldI is in bytes, so PHD/TUB takes one of the three values, TR2 three, and TR3 and TR4
    // two.
    for (int i = 0; i < sizes.fieldI / 2; ++i) w.I16((*c.ambient)[static_cast<size_t>(i)]);
  } else {
    w.Fill(sizes.fieldI);
  }
  if (c.lights.empty()) {
    w.U16(room.lights);
    // Room::lights matters only while the content has no lights of its own.
    w.Fill(int64_t{room.lights} * sizes.light);
  } else {
    w.U16(static_cast<uint16_t>(c.lights.size()));
    for (const Light& light : c.lights) WriteLight(w, version, light);
  }
  w.U16(static_cast<uint16_t>(c.statics.size()));
  for (const StaticInstance& s : c.statics) {
    w.I32(s.x);
    w.I32(s.y);
    w.I32(s.z);
    w.U16(s.rotation);
    w.U16(s.light);
    // Makes the record 20 bytes instead of the 18 of PHD/TUB. TR2 repeats the light; the later
    // versions get zero.
    if (!phd) w.U16(version == 45 ? s.light : 0);
    w.U16(s.meshId);
  }
  w.I16(c.alternate);
  w.U16(c.flags);
  // fieldN is 4 for the alternate room and the flags, or 7 with three more bytes. With 4, the
  // other branch fills nothing.
  if (c.waterReverbGroup && sizes.fieldN == 7) {
    for (uint8_t value : *c.waterReverbGroup) w.U8(value);
  } else {
    w.Fill(sizes.fieldN - 4);
  }
}

// The "XELA" record of a TRC room: the mark, the size, the 208-byte header
// (offsets from its end) and the data: lights, sectors, portals, instances,
// layers, faces, vertices.
void WriteXelaRoom(Writer& w, const Room& room, const RoomContent& c) {
  // The data is built first in its own buffer, so that data.size() at each step is the offset the
  // header needs, counted from the end of the header.
  std::vector<uint8_t> data;
  Writer d(data);
  const auto lights = static_cast<uint16_t>(c.lights.empty() ? room.lights : c.lights.size());
  if (c.lights.empty()) d.Fill(int64_t{room.lights} * 88);
  for (const Light& light : c.lights) WriteXelaLight(d, light);
  // Lights start at offset 0, so this is 88 times their number: 2 lights put the fog at 176.
  const auto fogAt = static_cast<int32_t>(data.size());
  for (const Fog& fog : c.fog) {
    for (float value : fog.position) F32(d, value);
    F32(d, fog.radius);
    F32(d, fog.radius * fog.radius);
    F32(d, fog.density);
    for (float value : fog.colour) F32(d, value);
  }
  const auto sectorsAt = static_cast<int32_t>(data.size());
  WriteSectors(d, room, c);
  const auto sectorsEnd = static_cast<int32_t>(data.size());
  WritePortals(d, room, c);
  // The portal count is 2 bytes and each portal 32, so these two bring the block to a multiple of
  // 4. They come before portalsEnd, which is thus where the static mesh instances start.
  d.Fill(2);
  const auto portalsEnd = static_cast<int32_t>(data.size());
  for (const StaticInstance& s : c.statics) {
    d.I32(s.x);
    d.I32(s.y);
    d.I32(s.z);
    d.U16(s.rotation);
    d.U16(s.light);
    d.U16(0);
    d.U16(s.meshId);
  }
  std::vector<std::array<uint16_t, 3>> layers = c.layers;
  if (layers.empty()) {
    // A room without layers gets one that covers everything, so the face loop below needs no
    // special case.
    layers.push_back({static_cast<uint16_t>(c.vertices.size()),
                      static_cast<uint16_t>(c.quads.size()),
                      static_cast<uint16_t>(c.triangles.size())});
  }
  const auto layersAt = static_cast<int32_t>(data.size());
  for (const auto& layer : layers) {
    // Each layer record comes to 56 bytes: 16 up to the end of the first filler, 24 for six zero
    // floats and 16 of filler.
    d.U16(layer[0]);
    d.U16(0);
    d.U16(0);
    d.U16(layer[1]);
    d.U16(layer[2]);
    d.Fill(6);
    for (int i = 0; i < 6; ++i) F32(d, 0);
    d.Fill(16);
  }
  const auto facesAt = static_cast<int32_t>(data.size());
  // Each layer's quadrilaterals, then its triangles, taken from the lists in turn.
  size_t quad = 0, triangle = 0;
  for (const auto& layer : layers) {
    // `quad` and `triangle` run on from layer to layer, while `i` starts again. Layers asking for
    // 1 and 2 quadrilaterals take number 0, then 1 and 2. A layer asking for more than is left
    // stops at the end of the list.
    for (uint16_t i = 0; i < layer[1] && quad < c.quads.size(); ++i, ++quad) {
      for (uint16_t word : c.quads[quad]) d.U16(word);
      d.U16(0);  // effects
    }
    for (uint16_t i = 0; i < layer[2] && triangle < c.triangles.size(); ++i, ++triangle) {
      for (uint16_t word : c.triangles[triangle]) d.U16(word);
      d.U16(0);
    }
  }
  const auto verticesAt = static_cast<int32_t>(data.size());
  for (const RoomVertex& v : c.vertices) {
    F32(d, v.x);
    F32(d, v.y);
    F32(d, v.z);
    for (int i = 0; i < 3; ++i) F32(d, 0);
    d.I32(static_cast<int32_t>(v.argb));
  }

  // Starts as filler, so each header byte not set below stays 0xCD. The positions given to put32,
  // put16 and putF count from the start of these 208 bytes.
  std::vector<uint8_t> header(208, kFiller);
  auto put32 = [&](size_t at, int32_t value) {
    // Writer can only append, so the value is written to a small vector and copied over the header
    // bytes.
    std::vector<uint8_t> bytes;
    Writer(bytes).I32(value);
    std::copy(bytes.begin(), bytes.end(), header.begin() + static_cast<std::ptrdiff_t>(at));
  };
  auto put16 = [&](size_t at, uint16_t value) {
    header[at] = static_cast<uint8_t>(value & 0xFF);
    header[at + 1] = static_cast<uint8_t>(value >> 8);
  };
  auto putF = [&](size_t at, float value) { put32(at, std::bit_cast<int32_t>(value)); };
  put32(4, sectorsEnd);
  put32(8, sectorsAt);
  put32(16, portalsEnd);
  put32(20, c.x);
  put32(24, 0);
  put32(28, c.z);
  put32(32, c.yBottom);
  put32(36, c.yTop);
  put16(40, room.sectorsZ);
  put16(42, room.sectorsX);
  put32(44, static_cast<int32_t>(c.ambientColour.value_or(0)));
  // lightCount replaces only this field; the count at 152 keeps the number of lights written.
  put16(48, c.lightCount.value_or(lights));
  if (c.waterReverbGroup) {
    // The header order differs from the array's: element 1 and element 2 go in as bytes, then
    // element 0 as a 16-bit word. When none are given, all four bytes stay filler.
    header[52] = (*c.waterReverbGroup)[1];
    header[53] = (*c.waterReverbGroup)[2];
    put16(54, (*c.waterReverbGroup)[0]);
  }
  put16(50, static_cast<uint16_t>(c.statics.size()));
  put16(76, static_cast<uint16_t>(c.alternate));
  put16(78, c.flags);
  put32(80, 0xFFFF);
  putF(100, static_cast<float>(c.x));
  putF(104, 0);
  putF(108, static_cast<float>(c.z));
  put32(136, static_cast<int32_t>(c.triangles.size()));
  put32(140, static_cast<int32_t>(c.quads.size()));
  put32(144, 0);
  put32(148, fogAt);
  put32(152, lights);
  put32(156, static_cast<int32_t>(c.fog.size()));
  putF(160, static_cast<float>(c.yTop));
  putF(164, static_cast<float>(c.yBottom));
  put32(168, static_cast<int32_t>(layers.size()));
  put32(172, layersAt);
  put32(176, verticesAt);
  put32(180, facesAt);
  put32(184, facesAt);
  // 28 bytes a vertex: three position floats, three zero floats and the 4-byte colour, as the
  // vertex loop writes them.
  put32(188, static_cast<int32_t>(c.vertices.size() * 28));
  w.Bytes(std::vector<uint8_t>{'X', 'E', 'L', 'A'});
  // The size covers header and data but not the mark or the size field itself: 100 bytes of data
  // give 308 in a record of 316.
  w.I32(static_cast<int32_t>(header.size() + data.size()));
  w.Bytes(header);
  w.Bytes(data);
}

}  // namespace

// A room without content is written as one with empty content, so its portals, lights and sectors
// are still filler, but dataWords and statics are not used. BuildLevel does use them for such a
// room.
std::vector<uint8_t> BuildRoomRecord(int32_t version, const Room& room) {
  std::vector<uint8_t> out;
  Writer w(out);
  const RoomContent content = room.content.value_or(RoomContent{});
  if (version == 5) {
    WriteXelaRoom(w, room, content);
  } else {
    WriteRoomContent(w, version, room, content);
  }
  return out;
}

std::vector<uint8_t> SpriteTextureRecord(const SpriteTexture& sprite) {
  std::vector<uint8_t> bytes;
  Writer w(bytes);
  w.U16(sprite.page);
  w.U8(sprite.x);
  w.U8(sprite.y);
  w.U16(sprite.width);
  w.U16(sprite.height);
  for (int16_t side : sprite.sides) w.I16(side);
  return bytes;
}

RawPalette GradientPalette() {
  RawPalette palette{};
  for (size_t i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<uint8_t>(i % 64);
    // Entries with the same red lie a multiple of 64 apart, so their green differs by a multiple
    // of 16 and no two entries are equal. Entry 70 is (6, 17, 57).
    palette[3 * i + 1] = static_cast<uint8_t>((i / 4) % 64);
    palette[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
  }
  return palette;
}

// Writes the whole file in one pass. Layout is gathered in a local copy and handed over at the
// end, so a Layout used before is replaced and not added to.
std::vector<uint8_t> BuildLevel(const Level& level, Layout* layout) {
  Layout where;
  std::vector<uint8_t> out;
  Writer w(out);
  const bool phd = level.version == 32;
  w.I32(level.version);
  // Puts the page count at offset 1796 (4 + 768 + 1024) in TR2 and TR3, and at 4 in PHD/TUB, whose
  // palette WriteTail writes.
  if (!phd) {
    w.Bytes(level.palette);
    w.Fill(1024);
  }
  where.textileCount = w.Position();
  w.I32(level.textiles);
  auto pages = [&](const std::vector<uint8_t>& bytes, int64_t size) {
    // Cuts the given bytes to the size the page count demands and fills up the rest, so what
    // follows stays in place. One 8-bit page with 100 bytes given gets 65436 of filler.
    const auto written = std::min<int64_t>(static_cast<int64_t>(bytes.size()), size);
    w.Bytes(std::span(bytes).first(static_cast<size_t>(written)));
    w.Fill(size - written);
  };
  where.pages8 = w.Position();
  pages(level.pages8, int64_t{level.textiles} * 65536);
  where.pages16 = w.Position();
  if (!phd) pages(level.pages16, int64_t{level.textiles} * 131072);
  w.Fill(4);
  where.roomCount = w.Position();
  w.U16(static_cast<uint16_t>(level.rooms.size()));
  const RoomSizes sizes = SizesFor(level.version);
  for (const Room& room : level.rooms) {
    where.rooms.push_back(w.Position());
    // Content decides per room, so one level can mix real rooms with rooms of filler.
    if (room.content) {
      WriteRoomContent(w, level.version, room, *room.content);
      continue;
    }
    // Stands for the room's place, the four 32-bit values WriteRoomContent writes.
    w.Fill(16);
    w.I32(room.dataWords);
    w.Fill(int64_t{room.dataWords} * 2);
    w.U16(room.portals);
    w.Fill(int64_t{room.portals} * 32);
    w.U16(room.sectorsX);
    w.U16(room.sectorsZ);
    w.Fill(int64_t{room.sectorsX} * room.sectorsZ * 8);
    w.Fill(sizes.fieldI);
    w.U16(room.lights);
    w.Fill(int64_t{room.lights} * sizes.light);
    w.U16(room.statics);
    w.Fill(int64_t{room.statics} * sizes.statik);
    w.Fill(sizes.fieldN);
  }
  where.floorCount = w.Position();
  if (level.floorData.empty()) {
    w.I32(level.floorWords);
    w.Fill(int64_t{level.floorWords} * 2);
  } else {
    w.I32(static_cast<int32_t>(level.floorData.size()));
    for (uint16_t word : level.floorData) w.U16(word);
  }
  where.meshWordCount = w.Position();
  // Rounds up to whole words: 5 bytes count as 3 words, and the zero byte added after the data
  // makes the 6th. A replaced count leaves both data and padding as they are.
  const auto words = static_cast<int32_t>((level.meshData.size() + 1) / 2);
  w.I32(level.meshWordCount.value_or(words));
  where.meshData = w.Position();
  w.Bytes(level.meshData);
  if (level.meshData.size() % 2 != 0) w.U8(0);
  where.pointerCount = w.Position();
  w.I32(level.pointerCount.value_or(static_cast<int32_t>(level.pointers.size())));
  where.pointers = w.Position();
  for (int32_t pointer : level.pointers) w.I32(pointer);
  // Without a tail the file goes straight from the pointers to the trailing bytes, and the
  // positions in where.tail stay 0.
  if (level.tail) WriteTail(w, level.version, *level.tail, where.tail);
  where.trailing = w.Position();
  w.Bytes(level.trailing);
  where.end = w.Position();
  if (layout) *layout = where;
  return out;
}

std::vector<uint8_t> AnimationBytes(int32_t version, const Animation& a) {
  std::vector<uint8_t> out;
  Writer w(out);
  w.I32(a.frameOffset);
  w.U8(a.rate);
  w.U8(a.frameSize);
  w.U16(a.state);
  // The only part whose length depends on the version; the rest is 24 bytes, which gives 32, or 40
  // for version 4.
  for (int i = 0; i < (version == 4 ? 16 : 8); ++i) w.U8(0);  // speeds and accelerations
  w.U16(a.firstTick);
  w.U16(a.lastTick);
  w.U16(a.next);
  w.U16(a.nextTick);
  // One 32-bit zero stands for two 16-bit fields, here and in the next line.
  w.I32(0);  // state changes: count, first
  w.I32(0);  // commands: count, first
  return out;
}

void PadTo(std::vector<uint8_t>& file, size_t size) {
  // Never shortens: a file already long enough is left as it is.
  if (file.size() < size) file.resize(size, kFiller);
}

void PlaceAt(std::vector<uint8_t>& file, size_t offset, std::span<const uint8_t> bytes) {
  // Growing first gives the copy room to write into. For 4 bytes at offset 12 of a 10-byte file,
  // the size becomes 16 and bytes 10 and 11 are filler. `bytes` must not point into `file`,
  // because growing can move its storage.
  PadTo(file, offset + bytes.size());
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutI32(std::vector<uint8_t>& file, size_t offset, int32_t value) {
  std::vector<uint8_t> bytes;
  Writer(bytes).I32(value);
  // Goes through PlaceAt, so an offset at or past the end lengthens the file instead of failing.
  PlaceAt(file, offset, bytes);
}

void PutU16(std::vector<uint8_t>& file, size_t offset, uint16_t value) {
  std::vector<uint8_t> bytes;
  Writer(bytes).U16(value);
  PlaceAt(file, offset, bytes);
}

std::vector<uint8_t> BuildRecord(const Record& r) {
  std::vector<uint8_t> out;
  Writer w(out);
  w.Bytes(r.header);
  w.I16(r.vertexCount.value_or(static_cast<int16_t>(r.vertices.size())));
  for (const auto& v : r.vertices) {
    for (int16_t c : v) w.I16(c);
  }
  if (!r.normalValues.empty()) {
    // A negative count marks single values in place of normals of three: 8 values give -8. A
    // replaced count is written as given, so the caller chooses its sign too.
    w.I16(r.normalCount.value_or(static_cast<int16_t>(-static_cast<int>(r.normalValues.size()))));
    for (int16_t value : r.normalValues) w.I16(value);
  } else {
    w.I16(r.normalCount.value_or(static_cast<int16_t>(r.normals.size())));
    for (const auto& n : r.normals) {
      for (int16_t c : n) w.I16(c);
    }
  }
  // Generic because quadrilaterals have five words and triangles four. A replaced count changes
  // only the number; the faces in the list are still written.
  auto faces = [&](const auto& list, std::optional<int16_t> count) {
    w.I16(count.value_or(static_cast<int16_t>(list.size())));
    for (const auto& face : list) {
      for (uint16_t word : face) w.U16(word);
    }
  };
  faces(r.rect1, r.rect1Count);
  faces(r.tri1, r.tri1Count);
  faces(r.rect2, r.rect2Count);
  faces(r.tri2, r.tri2Count);
  return out;
}

std::vector<uint8_t> JoinRecords(const std::vector<std::vector<uint8_t>>& records,
                                 std::vector<int32_t>* offsets) {
  std::vector<uint8_t> data;
  for (const auto& record : records) {
    // Taken before the record is added, so it is the record's first byte: records of 30 and 50
    // bytes give 0 and 30. Offsets are added to what the vector already holds, and no padding goes
    // between records.
    if (offsets) offsets->push_back(static_cast<int32_t>(data.size()));
    data.insert(data.end(), record.begin(), record.end());
  }
  return data;
}

bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  // Replaces a file that is already there. If it cannot be opened, the stream is left in a failed
  // state, the write does nothing and the result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace facetwell::build
