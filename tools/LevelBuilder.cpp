#include "tools/LevelBuilder.h"

#include <algorithm>
#include <fstream>

namespace facetwell::build {

namespace {

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  size_t Position() const { return out_.size(); }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<uint8_t>((u >> shift) & 0xFF));
  }
  void Fill(int64_t count) {
    if (count > 0) out_.insert(out_.end(), static_cast<size_t>(count), kFiller);
  }
  void Bytes(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) out_.push_back(b);
  }

 private:
  std::vector<uint8_t>& out_;
};

struct RoomSizes {
  int fieldI, light, statik, fieldN;
};

RoomSizes SizesFor(int32_t version) {
  if (version == 45) return {6, 24, 20, 4};
  if (version == 32) return {2, 18, 18, 4};
  return {4, 24, 20, 7};  // TR3
}

void WriteTail(Writer& w, int32_t version, const Tail& tail, TailLayout& where) {
  const bool phd = version == 32;
  const bool tr3 = version != 32 && version != 45;
  auto counted = [&](size_t& at, int32_t count, int64_t recordSize) {
    at = w.Position();
    w.I32(count);
    w.Fill(count * recordSize);
  };
  counted(where.animations, tail.animations, 32);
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
    for (const SpriteTexture& s : tail.sprites) {
      w.U16(s.page);
      w.U8(s.x);
      w.U8(s.y);
      w.U16(s.width);
      w.U16(s.height);
      for (int16_t side : s.sides) w.I16(side);
    }
  }
  if (tail.sequences.empty()) {
    counted(where.spriteSequences, tail.spriteSequences, 8);
  } else {
    where.spriteSequences = w.Position();
    w.I32(static_cast<int32_t>(tail.sequences.size()));
    for (const SpriteSequence& s : tail.sequences) {
      w.I32(s.id);
      w.I16(s.negativeLength);
      w.I16(s.offset);
    }
  }
  counted(where.cameras, tail.cameras, 16);
  counted(where.soundSources, tail.soundSources, 16);
  counted(where.boxes, tail.boxes, phd ? 20 : 8);
  counted(where.overlaps, tail.overlaps, 2);
  where.zones = w.Position();
  w.Fill(int64_t{tail.boxes} * (phd ? 12 : 20));
  counted(where.animatedTextures, tail.animatedTextureWords, 2);
  if (tr3) objectTextures();
  counted(where.entities, tail.entities, phd ? 22 : 24);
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
  w.Fill(phd ? 256 * 2 : 370 * 2);
  w.I32(0);
  if (phd) w.I32(0);
  w.I32(0);
}

}  // namespace

RawPalette GradientPalette() {
  RawPalette palette{};
  for (size_t i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<uint8_t>(i % 64);
    palette[3 * i + 1] = static_cast<uint8_t>((i / 4) % 64);
    palette[3 * i + 2] = static_cast<uint8_t>(63 - i % 64);
  }
  return palette;
}

std::vector<uint8_t> BuildLevel(const Level& level, Layout* layout) {
  Layout where;
  std::vector<uint8_t> out;
  Writer w(out);
  const bool phd = level.version == 32;
  w.I32(level.version);
  if (!phd) {
    w.Bytes(level.palette);
    w.Fill(1024);
  }
  where.textileCount = w.Position();
  w.I32(level.textiles);
  auto pages = [&](const std::vector<uint8_t>& bytes, int64_t size) {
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
  w.I32(level.floorWords);
  w.Fill(int64_t{level.floorWords} * 2);
  where.meshWordCount = w.Position();
  const auto words = static_cast<int32_t>((level.meshData.size() + 1) / 2);
  w.I32(level.meshWordCount.value_or(words));
  where.meshData = w.Position();
  w.Bytes(level.meshData);
  if (level.meshData.size() % 2 != 0) w.U8(0);
  where.pointerCount = w.Position();
  w.I32(level.pointerCount.value_or(static_cast<int32_t>(level.pointers.size())));
  where.pointers = w.Position();
  for (int32_t pointer : level.pointers) w.I32(pointer);
  if (level.tail) WriteTail(w, level.version, *level.tail, where.tail);
  where.trailing = w.Position();
  w.Bytes(level.trailing);
  where.end = w.Position();
  if (layout) *layout = where;
  return out;
}

void PadTo(std::vector<uint8_t>& file, size_t size) {
  if (file.size() < size) file.resize(size, kFiller);
}

void PlaceAt(std::vector<uint8_t>& file, size_t offset, std::span<const uint8_t> bytes) {
  PadTo(file, offset + bytes.size());
  std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutI32(std::vector<uint8_t>& file, size_t offset, int32_t value) {
  std::vector<uint8_t> bytes;
  Writer(bytes).I32(value);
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
    w.I16(r.normalCount.value_or(static_cast<int16_t>(-static_cast<int>(r.normalValues.size()))));
    for (int16_t value : r.normalValues) w.I16(value);
  } else {
    w.I16(r.normalCount.value_or(static_cast<int16_t>(r.normals.size())));
    for (const auto& n : r.normals) {
      for (int16_t c : n) w.I16(c);
    }
  }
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
    if (offsets) offsets->push_back(static_cast<int32_t>(data.size()));
    data.insert(data.end(), record.begin(), record.end());
  }
  return data;
}

bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace facetwell::build
