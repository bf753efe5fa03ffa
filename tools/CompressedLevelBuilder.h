// Our builder of TR4 and TRC levels (files ending .TR4 and .TRC): their
// header, the three page chunks and the level data chunk, compressed with
// zlib as the formats store them, and their mesh records with effects words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/LevelBuilder.h"

namespace facetwell::build {

// A TR4 or TRC mesh record: the record of the other versions without the
// coloured lists, each textured face with an effects word after its surface.
struct CompressedRecord {
  std::array<uint8_t, 10> header{};
  std::vector<std::array<int16_t, 3>> vertices;
  std::vector<std::array<int16_t, 3>> normals;
  std::vector<std::array<uint16_t, 6>> rect1;  // corners 1 to 4, surface, effects
  std::vector<std::array<uint16_t, 5>> tri1;   // corners 1 to 3, surface, effects
};

std::vector<uint8_t> BuildCompressedRecord(const CompressedRecord& record);

// The sections after the mesh pointers of a TR4 or TRC level. Sections given
// as a number hold that many records of filler.
struct CompressedTail {
  std::vector<Animation> animationRecords;  // the first animations
  int32_t animations = 0;                   // more animations, of filler, after them
  std::vector<int32_t> meshTree;
  std::vector<int16_t> frames;
  std::vector<Model> models;  // 18 bytes each; 20 in a TRC level
  std::vector<StaticMesh> staticMeshes;
  int32_t spriteTextures = 0;
  std::vector<SpriteTexture> sprites;  // written in place of the filler sprite textures when given
  int32_t boxes = 0;
  int32_t animatedTextureWords = 0;
  std::vector<ObjectTexture> objectTextures;  // 38 bytes each; 40 in a TRC level
  int32_t entities = 0;
  std::vector<SpriteSequence> spriteSequenceRecords;
  std::vector<Item> items;  // written after the filler entities
  std::vector<Camera> cameraRecords;
  std::vector<FlybyCamera> flybyRecords;
  std::vector<SoundSource> soundRecords;
  std::vector<AiObject> aiObjects;
  std::vector<uint16_t> animatedTextures;  // in place of the filler words when given
};

// Where the builder put each section's count, in bytes from the start of the tail.
struct CompressedTailLayout {
  size_t meshTree = 0, frames = 0, models = 0, staticMeshes = 0, spriteMark = 0;
  size_t objectTextureMark = 0, objectTextures = 0, entities = 0;
};

std::vector<uint8_t> BuildCompressedTail(bool trc, const CompressedTail& tail,
                                         CompressedTailLayout* layout = nullptr);

struct CompressedLevel {
  bool trc = false;  // a TRC level: 786432 bytes of extra pages, XELA rooms, stored level data
  int32_t versionWord = 0x00345254;
  std::array<uint16_t, 3> pageCounts = {1, 0, 0};  // room, object and bump pages
  // The pages as stored (zeros where they leave out): 32-bit (4 bytes a texel,
  // B, G, R, A) and 16-bit, each page count × 256 × 256 texels.
  std::vector<uint8_t> pages32;
  std::vector<uint8_t> pages16;
  // TR4 rooms (only the counted fields are written, or the content where a
  // room has one); TRC rooms, written as "XELA" records, when no sizes are given.
  std::vector<Room> rooms;
  std::vector<uint32_t> xelaRoomSizes;  // TRC rooms of filler: the bytes each holds
  int32_t floorWords = 0;
  std::vector<uint16_t> floorData;  // written in place of the filler words when given
  std::vector<uint8_t> meshData;
  std::optional<int32_t> meshWordCount;  // written in place of the true count
  std::vector<int32_t> pointers;
  std::vector<uint8_t> tail;  // the level data after the mesh pointers
  // A TRC level stores its level data as is unless this asks for zlib.
  bool compressLevelData = false;
};

// Where the builder put each part: the chunk headers in the file; the
// counts inside the unpacked level data.
struct CompressedLayout {
  size_t pages32 = 0, pages16 = 0, extraPages = 0, levelData = 0;  // chunk headers
  std::vector<size_t> rooms;  // each room record's start in the level data
  size_t meshWordCount = 0, meshData = 0, pointerCount = 0, pointers = 0, tail = 0;
  size_t levelDataSize = 0;  // unpacked
  size_t end = 0;
};

std::vector<uint8_t> BuildCompressedLevel(const CompressedLevel& level,
                                          CompressedLayout* layout = nullptr);

// The zlib stream of `bytes`, as the chunks hold it.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes);

}  // namespace facetwell::build
