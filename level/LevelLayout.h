// How a level file of each version lays out what the viewer reads: the page
// block, the rooms, the sections after the mesh pointers in their order and
// with their record sizes, the faces of a mesh record, the surface words and
// the first frame. One constant description per version; every reader takes
// its sizes and its order from here, so adding a section means adding a row
// to the tables below.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "level/LevelVersion.h"

namespace facetwell {

// The sections after the mesh pointers, named once for every version (the
// order a version holds them in is its `tail` below).
enum class TailPart {
  kAnimations,
  kStateChanges,
  kAnimationDispatches,
  kAnimationCommands,
  kMeshTree,  // signed 32-bit words
  kFrames,    // signed 16-bit words
  kModels,
  kStaticMeshes,
  kObjectTextures,
  kSpriteTextures,
  kSpriteSequences,
  kCameras,
  kFlybyCameras,  // TR4 and TRC only
  kSoundSources,
  kBoxes,
  kOverlaps,
  kZones,             // no count of its own: sized by the boxes
  kAnimatedTextures,  // counted in 16-bit words
  kEntities,
  kAiObjects,  // TR4 and TRC only
  kLightMap,   // PHD/TUB, TR2, TR3: no count, 8192 bytes
  kPalette,    // PHD/TUB only, no count: 768 bytes
};
inline constexpr int kTailParts = static_cast<int>(TailPart::kPalette) + 1;

// The name of each section, in TailPart order, as messages give it.
inline constexpr std::array<const char*, kTailParts> kTailPartNames = {
    "the animations",            // kAnimations
    "the state changes",         // kStateChanges
    "the animation dispatches",  // kAnimationDispatches
    "the animation commands",    // kAnimationCommands
    "the mesh tree",             // kMeshTree
    "the frames",                // kFrames
    "the models",                // kModels
    "the static meshes",         // kStaticMeshes
    "the object textures",       // kObjectTextures
    "the sprite textures",       // kSpriteTextures
    "the sprite sequences",      // kSpriteSequences
    "the cameras",               // kCameras
    "the flyby cameras",         // kFlybyCameras
    "the sound sources",         // kSoundSources
    "the boxes",                 // kBoxes
    "the overlaps",              // kOverlaps
    "the zones",                 // kZones
    "the animated textures",     // kAnimatedTextures
    "the entities",              // kEntities
    "the AI objects",            // kAiObjects
    "the light map",             // kLightMap
    "the palette",               // kPalette
};
static_assert(
    [] {
      for (const char* name : kTailPartNames) {
        if (name == nullptr) return false;
      }
      return true;
    }(),
    "every section has its name");

// One section after the mesh pointers: a count and records of `size` bytes,
// a block of `size` bytes without a count, or (the zones) `size` bytes per
// box. Before it may lie `skip` bytes nothing reads, then the bytes of `mark`
// (`markSize` of them, a trailing zero included where the format has one).
struct TailStep {
  enum Kind : uint8_t { kCounted, kFixed, kPerBox };
  TailPart part;
  Kind kind;
  int32_t size;
  int32_t skip = 0;
  const char* mark = nullptr;
  int32_t markSize = 0;
};

// How the texture pages before the rooms lie (PHD/TUB, TR2, TR3); TR4 and TRC
// levels hold theirs in compressed chunks instead.
enum class PageForm : uint8_t {
  k8Bit,         // 8-bit pages through the palette
  k8And16Bit,    // the 8-bit pages, then as many 16-bit ones
  k32BitChunks,  // compressed page chunks (the 32-bit one is read)
};

// The bytes the page block before the rooms holds per page: an 8-bit page of
// 65536 bytes, and in TR2 and TR3 a 16-bit page of 131072 bytes more.
inline constexpr int32_t PageBlockBytes(PageForm form) {
  return form == PageForm::k8And16Bit ? 65536 + 131072 : 65536;
}

// Where the level's 8-bit palette lies.
enum class PaletteForm : uint8_t {
  kAfterVersion,  // 256 × 6-bit (r, g, b) at offset 4 (TR2, TR3)
  kInTail,        // the tail's last section (PHD/TUB)
  kNone,          // TR4, TRC: no coloured faces to paint
};

// How a version stores a room vertex's light.
enum class VertexLight : uint8_t {
  kGrey,        // one 13-bit light at byte 6
  kSecondGrey,  // the second light at byte 10, the first at 6 where it is out of range
  kColour15,    // a 15-bit colour at byte 10
  kArgb,        // 0xAARRGGBB at byte 24 of a float vertex
};

// How a version stores a static mesh instance's light (at byte 14).
enum class InstanceLight : uint8_t { kGrey, kColour15 };

// A room record. As the walk passes it: after the 16-byte header, the data
// words, the 32-byte portals and the 8-byte sectors come `afterSectors`
// bytes, the lights, the static meshes and `endBytes` bytes (the alternate
// room and the flags first). A TRC level instead counts its rooms in 32 bits
// and holds each as the bytes "XELA", a 32-bit size and that many bytes: a
// header whose offsets point at its instances, layers, vertices and faces.
// The rest is how the rooms reader takes the data apart.
struct RoomLayout {
  bool xela;
  int32_t afterSectors;
  int32_t lightBytes;   // per light
  int32_t staticBytes;  // per static mesh instance in the room
  int32_t endBytes;
  int32_t vertexBytes;  // per vertex of the data words (XELA: of the vertex block)
  VertexLight vertexLight;
  InstanceLight instanceLight;
  int32_t instanceMeshAt;  // the static mesh ID's byte in an instance
  int32_t quadBytes;       // per room face of each kind
  int32_t triangleBytes;
  uint16_t faceTextureMask;  // the object texture bits of a room face's surface word
  uint16_t doubleSidedBit;   // 0 where the version has no such flag
};
inline constexpr int32_t kRoomHeaderBytes = 16;
inline constexpr int32_t kRoomPortalBytes = 32;
inline constexpr int32_t kRoomSectorBytes = 8;

// The face lists of a mesh record: the bytes of one face of each kind, in the
// order the record holds them (textured quadrilaterals, textured triangles,
// coloured quadrilaterals, coloured triangles); 0 for a list the record does
// not hold. A face is its corners, its surface word and, where the record is
// two bytes longer, an effects word.
struct MeshRecordLayout {
  std::array<int32_t, 4> faceBytes;
  // The surface word's high bits are flags; otherwise, like a corner, it is
  // a signed 16-bit field.
  bool surfaceFlags;
};

// The first frame of a model: `headerWords` words (the bounding box 6, the
// root offset 3 from word `rootOffsetWord`, in v32 a mesh count 1), then a
// rotation per mesh. Two-word rotations count 1024 units per turn; a one-word
// rotation about one axis counts `oneAxisUnitsPerTurn`. PHD/TUB frames hold
// only two-word rotations, their two words swapped, and their animation
// records no frame size: each keyframe takes the header and two words per
// part. In the others the record's frame size is the keyframes' stride.
struct FrameLayout {
  int32_t headerWords;
  int32_t rootOffsetWord;
  bool swappedTwoWordsOnly;
  int32_t oneAxisUnitsPerTurn;
  bool keyframeSizeInRecord;
};
inline constexpr int32_t kTwoWordUnitsPerTurn = 1024;

// Where the fields of an animation record lie.
struct AnimationRecordLayout {
  int32_t size;  // bytes per record
  int32_t frameOffset, rate, frameSize, state, firstTick, lastTick, next, nextTick;
};
inline constexpr AnimationRecordLayout kShortAnimationRecord = {32, 0, 4, 5, 6, 16, 18, 20, 22};
// TR4 and TRC add a sideways speed and acceleration before the ticks.
inline constexpr AnimationRecordLayout kLongAnimationRecord = {40, 0, 4, 5, 6, 24, 26, 28, 30};

// How a version draws its player, the model of object ID 0: the model
// gives the animations and the mesh tree, and in some versions other models
// give what is drawn. An ID of -1 is no such model.
struct PlayerLayout {
  // The body: part p of the player drawn with mesh p of this model (-1: the
  // player's own meshes).
  int32_t bodyModel;
  // The joints: mesh p (1 to the player's last part) fills the gap between
  // part p and the part it hangs from.
  int32_t jointModel;
  // The hair: a chain of meshes, the first hanging from the head (part
  // `hairPart`) at `hairOffset` in the head's frame, each next from the one
  // before as the hair model's own mesh tree places it.
  int32_t hairModel;
  int32_t hairPart;
  std::array<int32_t, 3> hairOffset;
};

struct LevelLayout {
  LevelVersion version;
  bool compressed;          // pages and level data in zlib chunks (TR4, TRC)
  int32_t pageCountOffset;  // where the page count lies (the pages follow it)
  PageForm pages;
  // The page count times PageBlockBytes is taken modulo 2^32 when the walk
  // passes the pages (PHD/TUB, as the format's own readers do); elsewhere a
  // block beyond the 32-bit range is the integer overflow error.
  bool pageBlockWraps;
  PaletteForm palette;
  RoomLayout rooms;
  std::span<const TailStep> tail;  // after the mesh pointers, in file order
  MeshRecordLayout meshRecords;
  uint16_t textureIndexMask;       // the bits of a textured face's surface word
  int32_t objectTextureCornersAt;  // where an object texture's four corners begin
  FrameLayout frames;
  AnimationRecordLayout animations;
  PlayerLayout player;
  // How the object catalogue (level/ObjectNames.h) marks this version's
  // objects in its `kind` column.
  std::string_view catalogueKind;

  // The bytes of one record of `part`; 0 when the version holds no such section.
  constexpr int32_t RecordBytes(TailPart part) const {
    for (const TailStep& step : tail) {
      if (step.part == part) return step.size;
    }
    return 0;
  }
};

// The palette entry a coloured face's surface word paints with: its low byte.
inline constexpr uint8_t ColourIndex(uint16_t surface) { return surface & 0xFF; }

// The sections of a PHD/TUB level.
inline constexpr TailStep kPhdTubTail[] = {
    {TailPart::kAnimations, TailStep::kCounted, 32},
    {TailPart::kStateChanges, TailStep::kCounted, 6},
    {TailPart::kAnimationDispatches, TailStep::kCounted, 8},
    {TailPart::kAnimationCommands, TailStep::kCounted, 2},
    {TailPart::kMeshTree, TailStep::kCounted, 4},
    {TailPart::kFrames, TailStep::kCounted, 2},
    {TailPart::kModels, TailStep::kCounted, 18},
    {TailPart::kStaticMeshes, TailStep::kCounted, 32},
    {TailPart::kObjectTextures, TailStep::kCounted, 20},
    {TailPart::kSpriteTextures, TailStep::kCounted, 16},
    {TailPart::kSpriteSequences, TailStep::kCounted, 8},
    {TailPart::kCameras, TailStep::kCounted, 16},
    {TailPart::kSoundSources, TailStep::kCounted, 16},
    {TailPart::kBoxes, TailStep::kCounted, 20},
    {TailPart::kOverlaps, TailStep::kCounted, 2},
    {TailPart::kZones, TailStep::kPerBox, 12},
    {TailPart::kAnimatedTextures, TailStep::kCounted, 2},
    {TailPart::kEntities, TailStep::kCounted, 22},
    {TailPart::kLightMap, TailStep::kFixed, 8192},
    {TailPart::kPalette, TailStep::kFixed, 768},
};

// The sections of a TR2 level.
inline constexpr TailStep kTr2Tail[] = {
    {TailPart::kAnimations, TailStep::kCounted, 32},
    {TailPart::kStateChanges, TailStep::kCounted, 6},
    {TailPart::kAnimationDispatches, TailStep::kCounted, 8},
    {TailPart::kAnimationCommands, TailStep::kCounted, 2},
    {TailPart::kMeshTree, TailStep::kCounted, 4},
    {TailPart::kFrames, TailStep::kCounted, 2},
    {TailPart::kModels, TailStep::kCounted, 18},
    {TailPart::kStaticMeshes, TailStep::kCounted, 32},
    {TailPart::kObjectTextures, TailStep::kCounted, 20},
    {TailPart::kSpriteTextures, TailStep::kCounted, 16},
    {TailPart::kSpriteSequences, TailStep::kCounted, 8},
    {TailPart::kCameras, TailStep::kCounted, 16},
    {TailPart::kSoundSources, TailStep::kCounted, 16},
    {TailPart::kBoxes, TailStep::kCounted, 8},
    {TailPart::kOverlaps, TailStep::kCounted, 2},
    {TailPart::kZones, TailStep::kPerBox, 20},
    {TailPart::kAnimatedTextures, TailStep::kCounted, 2},
    {TailPart::kEntities, TailStep::kCounted, 24},
    {TailPart::kLightMap, TailStep::kFixed, 8192},
};

// The sections of a TR3 level: TR2's, with the object textures moved behind
// the animated textures.
inline constexpr TailStep kTr3Tail[] = {
    {TailPart::kAnimations, TailStep::kCounted, 32},
    {TailPart::kStateChanges, TailStep::kCounted, 6},
    {TailPart::kAnimationDispatches, TailStep::kCounted, 8},
    {TailPart::kAnimationCommands, TailStep::kCounted, 2},
    {TailPart::kMeshTree, TailStep::kCounted, 4},
    {TailPart::kFrames, TailStep::kCounted, 2},
    {TailPart::kModels, TailStep::kCounted, 18},
    {TailPart::kStaticMeshes, TailStep::kCounted, 32},
    {TailPart::kSpriteTextures, TailStep::kCounted, 16},
    {TailPart::kSpriteSequences, TailStep::kCounted, 8},
    {TailPart::kCameras, TailStep::kCounted, 16},
    {TailPart::kSoundSources, TailStep::kCounted, 16},
    {TailPart::kBoxes, TailStep::kCounted, 8},
    {TailPart::kOverlaps, TailStep::kCounted, 2},
    {TailPart::kZones, TailStep::kPerBox, 20},
    {TailPart::kAnimatedTextures, TailStep::kCounted, 2},
    {TailPart::kObjectTextures, TailStep::kCounted, 20},
    {TailPart::kEntities, TailStep::kCounted, 24},
    {TailPart::kLightMap, TailStep::kFixed, 8192},
};

// The sections of a TR4 level (in its level data): larger animations and
// object textures, the sprite textures marked "SPR", the object textures one
// byte later marked "TEX", flyby cameras and AI objects.
inline constexpr TailStep kTr4Tail[] = {
    {TailPart::kAnimations, TailStep::kCounted, 40},
    {TailPart::kStateChanges, TailStep::kCounted, 6},
    {TailPart::kAnimationDispatches, TailStep::kCounted, 8},
    {TailPart::kAnimationCommands, TailStep::kCounted, 2},
    {TailPart::kMeshTree, TailStep::kCounted, 4},
    {TailPart::kFrames, TailStep::kCounted, 2},
    {TailPart::kModels, TailStep::kCounted, 18},
    {TailPart::kStaticMeshes, TailStep::kCounted, 32},
    {TailPart::kSpriteTextures, TailStep::kCounted, 16, 0, "SPR", 3},
    {TailPart::kSpriteSequences, TailStep::kCounted, 8},
    {TailPart::kCameras, TailStep::kCounted, 16},
    {TailPart::kFlybyCameras, TailStep::kCounted, 40},
    {TailPart::kSoundSources, TailStep::kCounted, 16},
    {TailPart::kBoxes, TailStep::kCounted, 8},
    {TailPart::kOverlaps, TailStep::kCounted, 2},
    {TailPart::kZones, TailStep::kPerBox, 20},
    {TailPart::kAnimatedTextures, TailStep::kCounted, 2},
    {TailPart::kObjectTextures, TailStep::kCounted, 38, 1, "TEX", 3},
    {TailPart::kEntities, TailStep::kCounted, 24},
    {TailPart::kAiObjects, TailStep::kCounted, 24},
};

// The sections of a TRC level: TR4's, with 20-byte models, 40-byte object
// textures and a zero byte after each mark.
inline constexpr TailStep kTrcTail[] = {
    {TailPart::kAnimations, TailStep::kCounted, 40},
    {TailPart::kStateChanges, TailStep::kCounted, 6},
    {TailPart::kAnimationDispatches, TailStep::kCounted, 8},
    {TailPart::kAnimationCommands, TailStep::kCounted, 2},
    {TailPart::kMeshTree, TailStep::kCounted, 4},
    {TailPart::kFrames, TailStep::kCounted, 2},
    {TailPart::kModels, TailStep::kCounted, 20},
    {TailPart::kStaticMeshes, TailStep::kCounted, 32},
    {TailPart::kSpriteTextures, TailStep::kCounted, 16, 0, "SPR", 4},
    {TailPart::kSpriteSequences, TailStep::kCounted, 8},
    {TailPart::kCameras, TailStep::kCounted, 16},
    {TailPart::kFlybyCameras, TailStep::kCounted, 40},
    {TailPart::kSoundSources, TailStep::kCounted, 16},
    {TailPart::kBoxes, TailStep::kCounted, 8},
    {TailPart::kOverlaps, TailStep::kCounted, 2},
    {TailPart::kZones, TailStep::kPerBox, 20},
    {TailPart::kAnimatedTextures, TailStep::kCounted, 2},
    {TailPart::kObjectTextures, TailStep::kCounted, 40, 1, "TEX", 4},
    {TailPart::kEntities, TailStep::kCounted, 24},
    {TailPart::kAiObjects, TailStep::kCounted, 24},
};

inline constexpr MeshRecordLayout kClassicMeshRecords{.faceBytes = {10, 8, 10, 8},
                                                      .surfaceFlags = false};
inline constexpr MeshRecordLayout kCompressedMeshRecords{.faceBytes = {12, 10, 0, 0},
                                                         .surfaceFlags = true};

inline constexpr LevelLayout kPhdTubLayout{
    .version = LevelVersion::PhdTub,
    .compressed = false,
    .pageCountOffset = 4,
    .pages = PageForm::k8Bit,
    .pageBlockWraps = true,
    .palette = PaletteForm::kInTail,
    .rooms = {.xela = false,
              .afterSectors = 2,
              .lightBytes = 18,
              .staticBytes = 18,
              .endBytes = 4,
              .vertexBytes = 8,
              .vertexLight = VertexLight::kGrey,
              .instanceLight = InstanceLight::kGrey,
              .instanceMeshAt = 16,
              .quadBytes = 10,
              .triangleBytes = 8,
              .faceTextureMask = 0xFFFF,
              .doubleSidedBit = 0},
    .tail = kPhdTubTail,
    .meshRecords = kClassicMeshRecords,
    .textureIndexMask = 0x7FFF,
    .objectTextureCornersAt = 4,
    .frames = {.headerWords = 10,
               .rootOffsetWord = 6,
               .swappedTwoWordsOnly = true,
               .oneAxisUnitsPerTurn = 1024,
               .keyframeSizeInRecord = false},
    .animations = kShortAnimationRecord,
    .player = {.bodyModel = -1,
               .jointModel = -1,
               .hairModel = -1,
               .hairPart = 14,
               .hairOffset = {0, 0, 0}},
    .catalogueKind = "v32",
};
inline constexpr LevelLayout kTr2Layout{
    .version = LevelVersion::Tr2,
    .compressed = false,
    .pageCountOffset = 1796,
    .pages = PageForm::k8And16Bit,
    .pageBlockWraps = false,
    .palette = PaletteForm::kAfterVersion,
    .rooms = {.xela = false,
              .afterSectors = 6,
              .lightBytes = 24,
              .staticBytes = 20,
              .endBytes = 4,
              .vertexBytes = 12,
              .vertexLight = VertexLight::kSecondGrey,
              .instanceLight = InstanceLight::kGrey,
              .instanceMeshAt = 18,
              .quadBytes = 10,
              .triangleBytes = 8,
              .faceTextureMask = 0xFFFF,
              .doubleSidedBit = 0},
    .tail = kTr2Tail,
    .meshRecords = kClassicMeshRecords,
    .textureIndexMask = 0x7FFF,
    .objectTextureCornersAt = 4,
    .frames = {.headerWords = 9,
               .rootOffsetWord = 6,
               .swappedTwoWordsOnly = false,
               .oneAxisUnitsPerTurn = 1024,
               .keyframeSizeInRecord = true},
    .animations = kShortAnimationRecord,
    .player = {.bodyModel = -1,
               .jointModel = -1,
               .hairModel = 2,
               .hairPart = 14,
               .hairOffset = {0, -23, -55}},
    .catalogueKind = "v45",
};
inline constexpr LevelLayout kTr3Layout{
    .version = LevelVersion::Tr3,
    .compressed = false,
    .pageCountOffset = 1796,
    .pages = PageForm::k8And16Bit,
    .pageBlockWraps = false,
    .palette = PaletteForm::kAfterVersion,
    .rooms = {.xela = false,
              .afterSectors = 4,
              .lightBytes = 24,
              .staticBytes = 20,
              .endBytes = 7,
              .vertexBytes = 12,
              .vertexLight = VertexLight::kColour15,
              .instanceLight = InstanceLight::kColour15,
              .instanceMeshAt = 18,
              .quadBytes = 10,
              .triangleBytes = 8,
              .faceTextureMask = 0x7FFF,
              .doubleSidedBit = 0x8000},
    .tail = kTr3Tail,
    .meshRecords = kClassicMeshRecords,
    .textureIndexMask = 0x7FFF,
    .objectTextureCornersAt = 4,
    .frames = {.headerWords = 9,
               .rootOffsetWord = 6,
               .swappedTwoWordsOnly = false,
               .oneAxisUnitsPerTurn = 1024,
               .keyframeSizeInRecord = true},
    .animations = kShortAnimationRecord,
    .player = {.bodyModel = 315,
               .jointModel = -1,
               .hairModel = 2,
               .hairPart = 14,
               .hairOffset = {0, -23, -55}},
    .catalogueKind = "v38",
};
// TR4 and TRC: the page counts (three 16-bit ones) follow the version word;
// the rooms and everything after them lie in the unpacked level data. Object
// textures carry a flags word before their corners.
inline constexpr LevelLayout kTr4Layout{
    .version = LevelVersion::Tr4,
    .compressed = true,
    .pageCountOffset = 4,
    .pages = PageForm::k32BitChunks,
    .pageBlockWraps = false,
    .palette = PaletteForm::kNone,
    .rooms = {.xela = false,
              .afterSectors = 4,
              .lightBytes = 46,
              .staticBytes = 20,
              .endBytes = 7,
              .vertexBytes = 12,
              .vertexLight = VertexLight::kColour15,
              .instanceLight = InstanceLight::kColour15,
              .instanceMeshAt = 18,
              .quadBytes = 10,
              .triangleBytes = 8,
              .faceTextureMask = 0x7FFF,
              .doubleSidedBit = 0x8000},
    .tail = kTr4Tail,
    .meshRecords = kCompressedMeshRecords,
    .textureIndexMask = 0x7FFF,
    .objectTextureCornersAt = 6,
    .frames = {.headerWords = 9,
               .rootOffsetWord = 6,
               .swappedTwoWordsOnly = false,
               .oneAxisUnitsPerTurn = 4096,
               .keyframeSizeInRecord = true},
    .animations = kLongAnimationRecord,
    .player = {.bodyModel = 8,
               .jointModel = 9,
               .hairModel = 30,
               .hairPart = 14,
               .hairOffset = {0, -23, -32}},
    .catalogueKind = "F4",
};
inline constexpr LevelLayout kTrcLayout{
    .version = LevelVersion::Trc,
    .compressed = true,
    .pageCountOffset = 4,
    .pages = PageForm::k32BitChunks,
    .pageBlockWraps = false,
    .palette = PaletteForm::kNone,
    .rooms = {.xela = true,
              .afterSectors = 0,
              .lightBytes = 88,
              .staticBytes = 20,
              .endBytes = 0,
              .vertexBytes = 28,
              .vertexLight = VertexLight::kArgb,
              .instanceLight = InstanceLight::kColour15,
              .instanceMeshAt = 18,
              .quadBytes = 12,
              .triangleBytes = 10,
              .faceTextureMask = 0x3FFF,
              .doubleSidedBit = 0x8000},
    .tail = kTrcTail,
    .meshRecords = kCompressedMeshRecords,
    .textureIndexMask = 0x3FFF,
    .objectTextureCornersAt = 6,
    .frames = {.headerWords = 9,
               .rootOffsetWord = 6,
               .swappedTwoWordsOnly = false,
               .oneAxisUnitsPerTurn = 4096,
               .keyframeSizeInRecord = true},
    .animations = kLongAnimationRecord,
    .player = {.bodyModel = 8,
               .jointModel = 9,
               .hairModel = 30,
               .hairPart = 14,
               .hairOffset = {0, -23, -32}},
    .catalogueKind = "F5",
};

// Every version's layout, in the order of LevelVersion.
inline constexpr std::array<const LevelLayout*, 5> kLayouts = {
    &kTr2Layout, &kPhdTubLayout, &kTr3Layout, &kTr4Layout, &kTrcLayout};

// The layout of `version`. A level of no known version (a hand-made level in
// a test, a mesh decoded alone) is taken as laid out like a TR2 level.
inline constexpr const LevelLayout& LayoutOf(LevelVersion version) {
  switch (version) {
    case LevelVersion::PhdTub:
      return kPhdTubLayout;
    case LevelVersion::Tr3:
      return kTr3Layout;
    case LevelVersion::Tr4:
      return kTr4Layout;
    case LevelVersion::Trc:
      return kTrcLayout;
    case LevelVersion::Tr2:
    case LevelVersion::Unknown:
      break;
  }
  return kTr2Layout;
}

}  // namespace facetwell
