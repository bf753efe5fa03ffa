/*
 * Builds TR4 and TRC level files in memory, down to each byte, from plain descriptions of their
 * contents. BuildCompressedRecord gives one mesh's bytes and BuildCompressedTail everything after
 * the mesh pointers; BuildCompressedLevel takes such bytes ready-made, joins them with rooms,
 * floor data and pointers into one buffer, and wraps that and the texture pages in size-prefixed
 * chunks. Integers are written low byte first, and parts the description leaves open are filled
 * with kFiller at their right length. The optional layouts report where sections begin, so that a
 * caller can damage or check a chosen field.
 */
#include "tools/CompressedLevelBuilder.h"

#include <zlib.h>

#include <stdexcept>

namespace facetwell::build {

namespace {

void U8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
void U16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void I32(std::vector<uint8_t>& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}
void Bytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}
void Fill(std::vector<uint8_t>& out, size_t count) { out.insert(out.end(), count, kFiller); }

// `bytes`, padded with zeros or cut to `size`.
std::vector<uint8_t> Sized(const std::vector<uint8_t>& bytes, size_t size) {
  // The minimum keeps the end iterator inside `bytes` when fewer than `size` were given; the
  // resize below then adds the zeros.
  std::vector<uint8_t> sized(
      bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), size)));
  sized.resize(size, 0);
  return sized;
}

// A chunk is its unpacked size, its packed size, then the data, so the stream starts 8 bytes after
// the chunk's own offset. A stored chunk carries the same size twice.
void Chunk(std::vector<uint8_t>& out, const std::vector<uint8_t>& unpacked, bool stored) {
  const std::vector<uint8_t> packed = stored ? unpacked : Compress(unpacked);
  I32(out, static_cast<int32_t>(unpacked.size()));
  I32(out, static_cast<int32_t>(packed.size()));
  Bytes(out, packed);
}

}  // namespace

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes) {
  // compressBound gives the worst case for the buffer. compress2 then overwrites `size` with the
  // length it used, and without the later resize Chunk would declare and write unused bytes.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> packed(size);
  if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                Z_BEST_SPEED) != Z_OK) {
    throw std::runtime_error("zlib could not compress a chunk");
  }
  packed.resize(size);
  return packed;
}

// The sections follow each other without a directory, so a reader finds one only by walking those
// before it: their order and record lengths must stay exact. Offsets in `layout` count from the
// tail's first byte, not from the file's.
std::vector<uint8_t> BuildCompressedTail(bool trc, const CompressedTail& tail,
                                         CompressedTailLayout* layout) {
  std::vector<uint8_t> out;
  CompressedTailLayout where;
  // Writes a count and that many blank records. A negative count would turn into a huge size in
  // the cast.
  auto filler = [&](int32_t count, size_t size) {
    I32(out, count);
    Fill(out, static_cast<size_t>(count) * size);
  };
  // The mark is three letters in TR4, and the same letters with a closing zero in TRC.
  auto mark = [&](const char* text) {
    for (const char* c = text; *c != 0; ++c) U8(out, static_cast<uint8_t>(*c));
    if (trc) U8(out, 0);
  };
  // One count covers both kinds: 2 given records and 3 blank ones write 5. The given ones come
  // first and so keep their own indices from 0.
  I32(out, static_cast<int32_t>(tail.animationRecords.size()) + tail.animations);
  for (const Animation& a : tail.animationRecords) Bytes(out, AnimationBytes(4, a));
  Fill(out, static_cast<size_t>(tail.animations) * 40);
  filler(0, 6);  // state changes
  filler(0, 8);  // animation dispatches
  filler(0, 2);  // animation commands
  where.meshTree = out.size();
  // The mesh tree and the frames below are counted in words, not in nodes or frames.
  I32(out, static_cast<int32_t>(tail.meshTree.size()));
  for (int32_t word : tail.meshTree) I32(out, word);
  where.frames = out.size();
  I32(out, static_cast<int32_t>(tail.frames.size()));
  for (int16_t word : tail.frames) U16(out, static_cast<uint16_t>(word));
  where.models = out.size();
  I32(out, static_cast<int32_t>(tail.models.size()));
  for (const Model& m : tail.models) {
    I32(out, m.id);
    U16(out, m.meshCount);
    U16(out, m.firstMesh);
    I32(out, m.treeStart);
    I32(out, m.frameOffset);
    U16(out, m.firstAnimation);
    // Two more bytes make a TRC model 20 bytes long, against 18 in TR4.
    if (trc) U16(out, 0);
  }
  where.staticMeshes = out.size();
  I32(out, static_cast<int32_t>(tail.staticMeshes.size()));
  for (const StaticMesh& m : tail.staticMeshes) {
    I32(out, m.id);
    U16(out, m.mesh);
    for (int16_t value : m.boxes) U16(out, static_cast<uint16_t>(value));
    U16(out, m.flags);
  }
  where.spriteMark = out.size();
  mark("SPR");
  // Given sprites replace the blank ones instead of adding to them: `spriteTextures` counts only
  // when the list is empty.
  if (tail.sprites.empty()) {
    filler(tail.spriteTextures, 16);
  } else {
    I32(out, static_cast<int32_t>(tail.sprites.size()));
    for (const SpriteTexture& sprite : tail.sprites) Bytes(out, SpriteTextureRecord(sprite));
  }
  I32(out, static_cast<int32_t>(tail.spriteSequenceRecords.size()));
  for (const SpriteSequence& sequence : tail.spriteSequenceRecords) {
    I32(out, sequence.id);
    // The number of sprites is stored negated: 3 becomes 0xFFFD.
    U16(out, static_cast<uint16_t>(-sequence.sprites));
    U16(out, sequence.firstTexture);
  }
  // Each record is written to its own buffer and brought to exactly `size` bytes, so a short one
  // cannot shift what follows. A longer one would lose its end, so `size` must grow with any added
  // field.
  auto records = [&](size_t count, size_t size, auto&& write) {
    I32(out, static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      std::vector<uint8_t> record;
      write(record, i);
      record.resize(size, kFiller);
      Bytes(out, record);
    }
  };
  auto xyz = [](std::vector<uint8_t>& r, int32_t x, int32_t y, int32_t z) {
    I32(r, x);
    I32(r, y);
    I32(r, z);
  };
  records(tail.cameraRecords.size(), 16, [&](std::vector<uint8_t>& r, size_t i) {
    const Camera& c = tail.cameraRecords[i];
    xyz(r, c.x, c.y, c.z);
    U16(r, static_cast<uint16_t>(c.room));
    U16(r, c.flags);
  });
  records(tail.flybyRecords.size(), 40, [&](std::vector<uint8_t>& r, size_t i) {
    const FlybyCamera& f = tail.flybyRecords[i];
    xyz(r, f.position[0], f.position[1], f.position[2]);
    xyz(r, f.target[0], f.target[1], f.target[2]);
    U8(r, f.sequence);
    U8(r, f.index);
    U16(r, f.fieldOfView);
    U16(r, static_cast<uint16_t>(f.roll));
    U16(r, f.timer);
    U16(r, f.speed);
    U16(r, f.flags);
    I32(r, f.room);
  });
  records(tail.soundRecords.size(), 16, [&](std::vector<uint8_t>& r, size_t i) {
    const SoundSource& s = tail.soundRecords[i];
    xyz(r, s.x, s.y, s.z);
    U16(r, s.sound);
    U16(r, s.flags);
  });
  filler(tail.boxes, 8);
  filler(0, 2);                                     // overlaps
  // Zones have no count of their own; their length follows from the number of boxes.
  Fill(out, static_cast<size_t>(tail.boxes) * 20);  // zones
  if (tail.animatedTextures.empty()) {
    filler(tail.animatedTextureWords, 2);
  } else {
    I32(out, static_cast<int32_t>(tail.animatedTextures.size()));
    for (uint16_t word : tail.animatedTextures) U16(out, word);
  }
  U8(out, 0);  // the animated textures' one byte
  where.objectTextureMark = out.size();
  mark("TEX");
  where.objectTextures = out.size();
  I32(out, static_cast<int32_t>(tail.objectTextures.size()));
  for (const ObjectTexture& t : tail.objectTextures) {
    U16(out, t.attribute);
    U16(out, t.page);
    U16(out, 0);  // more flags
    for (const auto& corner : t.corners) {
      U16(out, corner[0]);
      U16(out, corner[1]);
    }
    // The fields above take 22 bytes, so a record comes to 38 bytes in TR4 and 40 in TRC.
    Fill(out, trc ? 18 : 16);
  }
  where.entities = out.size();
  // Unlike the animations, the blank entities come first: with 3 of them, the first given item has
  // index 3.
  I32(out, tail.entities + static_cast<int32_t>(tail.items.size()));
  Fill(out, static_cast<size_t>(tail.entities) * 24);
  for (const Item& item : tail.items) {
    U16(out, static_cast<uint16_t>(item.modelId));
    U16(out, item.room);
    I32(out, item.x);
    I32(out, item.y);
    I32(out, item.z);
    U16(out, item.angle);
    U16(out, static_cast<uint16_t>(item.light));
    U16(out, static_cast<uint16_t>(item.extra.value_or(0)));  // the behaviour's parameter
    U16(out, item.flags);
  }
  records(tail.aiObjects.size(), 24, [&](std::vector<uint8_t>& r, size_t i) {
    const AiObject& a = tail.aiObjects[i];
    U16(r, static_cast<uint16_t>(a.objectId));
    U16(r, static_cast<uint16_t>(a.room));
    xyz(r, a.x, a.y, a.z);
    U16(r, static_cast<uint16_t>(a.parameter));
    U16(r, a.flags);
    U16(r, a.angle);
    U16(r, a.box);
  });
  if (layout) *layout = where;
  return out;
}

// Every count is cut to 16 bits while all entries are written, so a list must not exceed 65535
// entries.
std::vector<uint8_t> BuildCompressedRecord(const CompressedRecord& r) {
  std::vector<uint8_t> out(r.header.begin(), r.header.end());
  U16(out, static_cast<uint16_t>(r.vertices.size()));
  for (const auto& v : r.vertices) {
    for (int16_t c : v) U16(out, static_cast<uint16_t>(c));
  }
  U16(out, static_cast<uint16_t>(r.normals.size()));
  for (const auto& n : r.normals) {
    for (int16_t c : n) U16(out, static_cast<uint16_t>(c));
  }
  U16(out, static_cast<uint16_t>(r.rect1.size()));
  for (const auto& face : r.rect1) {
    for (uint16_t word : face) U16(out, word);
  }
  U16(out, static_cast<uint16_t>(r.tri1.size()));
  for (const auto& face : r.tri1) {
    for (uint16_t word : face) U16(out, word);
  }
  return out;
}

// `layout` holds two kinds of offset: those from the rooms to the tail count within the unpacked
// level data, while those of the chunks and the end count within the file.
std::vector<uint8_t> BuildCompressedLevel(const CompressedLevel& level, CompressedLayout* layout) {
  CompressedLayout where;
  const size_t pages = size_t{level.pageCounts[0]} + level.pageCounts[1] + level.pageCounts[2];

  // The level data, unpacked.
  std::vector<uint8_t> data;
  Fill(data, 4);
  // TRC counts its rooms in 32 bits, TR4 in 16. Any XELA sizes take the place of `rooms` in a TRC
  // level, and no room offsets are then recorded.
  if (level.trc && level.xelaRoomSizes.empty()) {
    I32(data, static_cast<int32_t>(level.rooms.size()));
    for (const Room& room : level.rooms) {
      where.rooms.push_back(data.size());
      Bytes(data, BuildRoomRecord(5, room));
    }
  } else if (level.trc) {
    I32(data, static_cast<int32_t>(level.xelaRoomSizes.size()));
    for (uint32_t size : level.xelaRoomSizes) {
      Bytes(data, {'X', 'E', 'L', 'A'});
      // The size counts the bytes after this field, so a reader can step over the room without
      // parsing it.
      I32(data, static_cast<int32_t>(size));
      Fill(data, size);
    }
  } else {
    U16(data, static_cast<uint16_t>(level.rooms.size()));
    for (const Room& room : level.rooms) {
      where.rooms.push_back(data.size());
      if (room.content) {
        Bytes(data, BuildRoomRecord(4, room));
        continue;
      }
      // A room without content has real counts and blank records. With all counts zero it takes 41
      // bytes; 10 data words and one portal add 20 and 32, giving 93.
      Fill(data, 16);
      I32(data, room.dataWords);
      Fill(data, size_t{2} * static_cast<size_t>(room.dataWords));
      U16(data, room.portals);
      Fill(data, size_t{32} * room.portals);
      U16(data, room.sectorsX);
      U16(data, room.sectorsZ);
      Fill(data, size_t{8} * room.sectorsX * room.sectorsZ);
      Fill(data, 4);
      U16(data, room.lights);
      Fill(data, size_t{46} * room.lights);
      U16(data, room.statics);
      Fill(data, size_t{20} * room.statics);
      Fill(data, 7);
    }
  }
  if (level.floorData.empty()) {
    I32(data, level.floorWords);
    Fill(data, size_t{2} * static_cast<size_t>(level.floorWords));
  } else {
    I32(data, static_cast<int32_t>(level.floorData.size()));
    for (uint16_t word : level.floorData) U16(data, word);
  }
  where.meshWordCount = data.size();
  // Rounded up to whole words: 7 bytes count as 4 words, and the zero added below supplies the
  // eighth byte. `meshWordCount` can declare another number without changing the bytes written.
  const auto words = static_cast<int32_t>((level.meshData.size() + 1) / 2);
  I32(data, level.meshWordCount.value_or(words));
  where.meshData = data.size();
  Bytes(data, level.meshData);
  if (level.meshData.size() % 2 != 0) U8(data, 0);
  where.pointerCount = data.size();
  I32(data, static_cast<int32_t>(level.pointers.size()));
  where.pointers = data.size();
  for (int32_t pointer : level.pointers) I32(data, pointer);
  where.tail = data.size();
  // The tail must have been built with the same `trc` as this level, since its marks and records
  // differ in length.
  Bytes(data, level.tail);
  where.levelDataSize = data.size();

  std::vector<uint8_t> out;
  I32(out, level.versionWord);
  for (uint16_t count : level.pageCounts) U16(out, count);
  where.pages32 = out.size();
  // The version word and three page counts take 10 bytes, so this chunk starts at offset 10. Both
  // page chunks hold the same number of pages, at 4 and then 2 bytes a texel: counts of {1, 1, 0}
  // make 524288 and 262144 bytes.
  Chunk(out, Sized(level.pages32, pages * 262144), false);
  where.pages16 = out.size();
  Chunk(out, Sized(level.pages16, pages * 131072), false);
  where.extraPages = out.size();
  Chunk(out, std::vector<uint8_t>(level.trc ? 786432 : 524288, 0), false);
  if (level.trc) Fill(out, 32);
  where.levelData = out.size();
  // TR4 level data is compressed in every case; TRC data is stored as it is unless
  // `compressLevelData` asks otherwise.
  Chunk(out, data, level.trc && !level.compressLevelData);
  I32(out, 0);  // no samples
  where.end = out.size();
  if (layout) *layout = where;
  return out;
}

}  // namespace facetwell::build
