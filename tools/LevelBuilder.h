// Our own level-file builder: writes small synthetic level files of the three
// versions, and mesh records, for tests, benchmarks, fuzzing seeds and the
// sample level. Every block the reader skips is filled with 0xCD bytes, which
// no palette or count would accept, so a reader that reads where it should
// seek shows it at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace facetwell::build {

inline constexpr uint8_t kFiller = 0xCD;

// A room vertex: x and z from the room's place, y a level coordinate.
// `light` is the PHD/TUB light and the TR2 first light (and the TR3/TR4 light
// word); `second` the TR2 second light; `colour` the TR3/TR4 15-bit colour;
// `argb` the TRC colour 0xAARRGGBB.
struct RoomVertex {
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  uint16_t light = 0;
  uint16_t second = 0;
  uint16_t colour = 0;
  uint32_t argb = 0xFF000000;
};

// A static mesh instance: level coordinates, a turn (65536 a full turn), the
// light (TR2 writes it twice; TR3 and later take it as a 15-bit colour) and
// the static mesh's object ID.
struct StaticInstance {
  int32_t x = 0, y = 0, z = 0;
  uint16_t rotation = 0;
  uint16_t light = 0;
  uint16_t meshId = 0;
};

// A portal (32 bytes): the room it opens into, its normal (a unit axis) and
// its four corners (x and z from the room's place, y the level's).
struct Portal {
  uint16_t room = 0;
  std::array<int16_t, 3> normal{};
  std::array<std::array<int16_t, 3>, 4> corners{};
};

// A sector (8 bytes): its floor data index, box word, the rooms below and
// above (255 none) and its floor and ceiling in steps of 256.
struct Sector {
  uint16_t floorData = 0;
  uint16_t box = 0xFFFF;
  uint8_t roomBelow = 255;
  int8_t floor = 0;
  uint8_t roomAbove = 255;
  int8_t ceiling = 0;
};

// A room light with the fields of every version's record; each version
// writes those its record has (PHD/TUB: place, intensity, fade; TR2 both
// intensities and fades; TR3 colour, type and a light's intensity and fade
// or a sun's direction as 16-bit values; TR4 colour, type, intensity, the
// four radii and the direction; TRC its floats and the type).
struct Light {
  int32_t x = 0, y = 0, z = 0;
  std::array<uint8_t, 3> colour{255, 255, 255};
  uint8_t type = 0;
  int32_t intensity = 0, intensity2 = 0, fade = 0, fade2 = 0;
  float inner = 0, outer = 0, length = 0, cutOff = 0;
  float innerAngle = 0, outerAngle = 0, range = 0;
  std::array<float, 3> direction{};
};

// A fog record of a TRC room (36 bytes).
struct Fog {
  std::array<float, 3> position{};
  float radius = 0;
  float density = 0;
  std::array<float, 3> colour{};
};

// What a room holds when its record is written for real: its place, its
// geometry and its instances. Faces hold raw words: corners, then the
// surface word. TRC rooms split their geometry into layers: each layer's
// vertex, quadrilateral and triangle counts in turn (one layer when empty),
// their faces' corners counting within the layer.
struct RoomContent {
  int32_t x = 0, z = 0, yBottom = 0, yTop = 0;
  std::vector<RoomVertex> vertices;
  std::vector<std::array<uint16_t, 5>> quads;
  std::vector<std::array<uint16_t, 4>> triangles;
  std::vector<StaticInstance> statics;
  // Sprites (not in TRC rooms): the vertex each stands at, its sprite texture.
  std::vector<std::array<uint16_t, 2>> sprites;
  int16_t alternate = -1;
  uint16_t flags = 0;
  // Written in place of Room::portals' filler when there are any.
  std::vector<Portal> portals;
  std::vector<std::array<uint16_t, 3>> layers;
  // Counts written in place of the true ones (the entries are still written).
  std::optional<int16_t> vertexCount = std::nullopt, quadCount = std::nullopt,
                         triangleCount = std::nullopt;
  // Written in place of filler when given: the first sectors (in file order,
  // x × z count + z), the ambient light (PHD/TUB one value, TR2 three, TR3
  // two; TR4 and TRC the colour), the lights (in place of Room::lights),
  // the TRC fog records, and TR3 to TRC the water scheme, reverb and (TR4,
  // TRC) alternate group.
  std::vector<Sector> sectors = {};
  std::optional<std::array<int16_t, 3>> ambient = std::nullopt;
  std::optional<uint32_t> ambientColour = std::nullopt;
  std::vector<Light> lights = {};
  std::optional<uint16_t> lightCount = std::nullopt;  // TRC: written in place of the true count
  std::vector<Fog> fog = {};
  std::optional<std::array<uint8_t, 3>> waterReverbGroup = std::nullopt;
};

// One room record: the counted fields; every other byte is filler. With
// `content`, the place, the data words, the instances, the alternate room and
// the flags are written from it (`dataWords` and `statics` then unused).
struct Room {
  int32_t dataWords = 0;  // 16-bit words of room data
  uint16_t portals = 0;
  uint16_t sectorsX = 0;
  uint16_t sectorsZ = 0;
  uint16_t lights = 0;
  uint16_t statics = 0;  // static meshes
  std::optional<RoomContent> content = std::nullopt;
};

// An item (entity): 22 bytes in PHD/TUB levels, 24 in the others.
struct Item {
  int16_t modelId = 0;
  uint16_t room = 0;
  int32_t x = 0, y = 0, z = 0;
  uint16_t angle = 0;
  int16_t light = -1;
  uint16_t flags = 0;  // the record's last word
  // The word before the flags (not in PHD/TUB): TR2, TR3 the second light
  // (the first light when not given), TR4, TRC the parameter (0 when not given).
  std::optional<int16_t> extra = std::nullopt;
};

// A camera or a sink's point (16 bytes).
struct Camera {
  int32_t x = 0, y = 0, z = 0;
  int16_t room = 0;
  uint16_t flags = 0;
};

// A sound source (16 bytes).
struct SoundSource {
  int32_t x = 0, y = 0, z = 0;
  uint16_t sound = 0;
  uint16_t flags = 0xC0;
};

// A flyby camera of a TR4 or TRC level (40 bytes).
struct FlybyCamera {
  std::array<int32_t, 3> position{};
  std::array<int32_t, 3> target{};
  uint8_t sequence = 0;
  uint8_t index = 0;
  uint16_t fieldOfView = 14564;
  int16_t roll = 0;
  uint16_t timer = 0;
  uint16_t speed = 655;
  uint16_t flags = 0;
  int32_t room = 0;
};

// An AI object of a TR4 or TRC level (24 bytes).
struct AiObject {
  int16_t objectId = 0;
  int16_t room = 0;
  int32_t x = 0, y = 0, z = 0;
  int16_t parameter = 0;
  uint16_t flags = 0;
  uint16_t angle = 0;
  uint16_t box = 0;
};

// A sprite sequence (8 bytes): its object ID, its sprites (written negated)
// and its first sprite texture.
struct SpriteSequence {
  int32_t id = 0;
  int16_t sprites = 1;
  uint16_t firstTexture = 0;
};

// The bytes of a room record of `version` (32, 45, TR3's 0x38, or 4 for a
// TR4 level), or the "XELA" record of a TRC level (`version` 5) with its
// header and layers.
std::vector<uint8_t> BuildRoomRecord(int32_t version, const Room& room);

// A palette as a level stores it: 256 × (red, green, blue), 6-bit values.
using RawPalette = std::array<uint8_t, 768>;

// A palette of 6-bit values that differs from entry to entry (never above 63).
RawPalette GradientPalette();

// A model: several meshes placed by the mesh tree and posed by a frame (18 bytes).
struct Model {
  int32_t id = 0;
  uint16_t meshCount = 0;
  uint16_t firstMesh = 0;            // an index into the mesh pointers
  int32_t treeStart = 0;             // an index into the mesh tree words
  int32_t frameOffset = 0;           // bytes into the frame words
  uint16_t firstAnimation = 0xFFFF;  // none
};

// An animation record (32 bytes; 40 in TR4 and TRC levels, with a sideways
// speed); the speeds, state changes and commands are zero.
struct Animation {
  int32_t frameOffset = 0;  // bytes into the frame words
  uint8_t rate = 1;
  uint8_t frameSize = 0;  // words per keyframe; 0 in PHD/TUB levels
  uint16_t state = 0;
  uint16_t firstTick = 0;
  uint16_t lastTick = 0;
  uint16_t next = 0;  // an index into the whole animation list
  uint16_t nextTick = 0;
};

// A static mesh: one mesh at the origin (32 bytes).
struct StaticMesh {
  int32_t id = 0;
  uint16_t mesh = 0;  // an index into the mesh pointers
  std::array<int16_t, 12> boxes{};
  uint16_t flags = 0;
};

// An object texture: a piece of a texture page (20 bytes).
struct ObjectTexture {
  uint16_t attribute = 0;  // 0 opaque, 1 transparent texels, 2 additive
  uint16_t page = 0;
  std::array<std::array<uint16_t, 2>, 4> corners{};  // (u, v), the texel times 256
};

// A sprite texture (16 bytes): its page, top left texel, width and height
// (the texels times 256, marked 0xFF at the edge) and four values of where it stands.
struct SpriteTexture {
  uint16_t page = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  std::array<int16_t, 4> sides{};
};

// The 16 bytes of a sprite texture, as every version stores it.
std::vector<uint8_t> SpriteTextureRecord(const SpriteTexture& sprite);

// What follows the mesh pointers of a PHD/TUB, TR2 or TR3 level, to the end
// of the file. Sections given as a number hold that many records of filler.
struct Tail {
  std::vector<Animation> animationRecords;  // the first animations
  int32_t animations = 0;                   // more animations, of filler, after them
  int32_t stateChanges = 0;
  int32_t animationDispatches = 0;
  int32_t animationCommands = 0;
  std::vector<int32_t> meshTree;  // the mesh tree words
  std::vector<int16_t> frames;    // the frame words
  std::vector<Model> models;
  std::vector<StaticMesh> staticMeshes;
  std::vector<ObjectTexture> objectTextures;  // in a TR3 level after the animated textures
  int32_t spriteTextures = 0;
  int32_t spriteSequences = 0;
  // Written in place of the filler sprite textures above when given.
  std::vector<SpriteTexture> sprites;
  int32_t cameras = 0;
  int32_t soundSources = 0;
  int32_t boxes = 0;  // also sizes the zones
  int32_t overlaps = 0;
  int32_t animatedTextureWords = 0;
  int32_t entities = 0;
  std::vector<SpriteSequence> spriteSequenceRecords;  // written after the filler sequences
  std::vector<Item> items;                            // written after the filler entities
  RawPalette palette{};                               // PHD/TUB only, after the light map
  // Written after the filler cameras and sound sources.
  std::vector<Camera> cameraRecords;
  std::vector<SoundSource> soundRecords;
  // The animated texture words, written in place of the filler ones when given.
  std::vector<uint16_t> animatedTextures;
};

// Where the builder put each section of a tail, in bytes from the file's
// start: the section's count, or for the zones, the light map and the
// palette (which have none) the section itself.
struct TailLayout {
  size_t animations = 0, stateChanges = 0, animationDispatches = 0, animationCommands = 0;
  size_t meshTree = 0, frames = 0, models = 0, staticMeshes = 0, objectTextures = 0;
  size_t spriteTextures = 0, spriteSequences = 0, cameras = 0, soundSources = 0;
  size_t boxes = 0, overlaps = 0, zones = 0, animatedTextures = 0, entities = 0;
  size_t lightMap = 0, palette = 0;
};

struct Level {
  int32_t version = 45;  // 32 PHD/TUB, 45 TR2, 0x38 in the low byte TR3
  RawPalette palette{};  // TR2 and TR3: at offset 4
  int32_t textiles = 0;  // texture pages of 256 × 256 texels
  // The pages as stored: 8-bit (textiles × 65536 bytes, palette indices) and,
  // in TR2 and TR3, 16-bit (textiles × 131072 bytes, ARGB 1-5-5-5). Filler
  // stands in for whatever they leave out.
  std::vector<uint8_t> pages8;
  std::vector<uint8_t> pages16;
  std::vector<Room> rooms;
  int32_t floorWords = 0;
  std::vector<uint16_t> floorData;       // written in place of the filler words when given
  std::vector<uint8_t> meshData;         // written as is; padded to whole words
  std::optional<int32_t> meshWordCount;  // written in place of the true count
  std::vector<int32_t> pointers;
  std::optional<int32_t> pointerCount;  // written in place of the true count
  std::optional<Tail> tail;             // the sections after the pointers, to the file's end
  std::vector<uint8_t> trailing;        // bytes after the pointers (and the tail)
};

// Where the builder put each part of a level, in bytes from the file's start.
struct Layout {
  size_t textileCount = 0;
  size_t roomCount = 0;
  std::vector<size_t> rooms;  // start of each room record
  size_t floorCount = 0;
  size_t meshWordCount = 0;
  size_t meshData = 0;
  size_t pointerCount = 0;
  size_t pointers = 0;
  size_t pages8 = 0;   // the first 8-bit page
  size_t pages16 = 0;  // the first 16-bit page (TR2, TR3)
  TailLayout tail;
  size_t trailing = 0;
  size_t end = 0;
};

std::vector<uint8_t> BuildLevel(const Level& level, Layout* layout = nullptr);

// The bytes of an animation record of a level of `version` (32, 45, 0x38, or
// 4 for TR4 and TRC levels).
std::vector<uint8_t> AnimationBytes(int32_t version, const Animation& animation);

// Writes `bytes` at `offset` of `file`, growing it with filler as needed.
void PlaceAt(std::vector<uint8_t>& file, size_t offset, std::span<const uint8_t> bytes);
// Grows `file` with filler to `size` bytes.
void PadTo(std::vector<uint8_t>& file, size_t size);
// Overwrites a little-endian value at `offset` (to damage a built file on purpose).
void PutI32(std::vector<uint8_t>& file, size_t offset, int32_t value);
void PutU16(std::vector<uint8_t>& file, size_t offset, uint16_t value);

// A mesh record. The faces hold raw 16-bit words: corner indices, then the
// texture or colour word.
struct Record {
  std::array<uint8_t, 10> header{};
  std::vector<std::array<int16_t, 3>> vertices;
  std::vector<std::array<int16_t, 3>> normals;  // used when normalValues is empty
  std::vector<int16_t> normalValues;            // written with a negative normal count
  std::vector<std::array<uint16_t, 5>> rect1;
  std::vector<std::array<uint16_t, 4>> tri1;
  std::vector<std::array<uint16_t, 5>> rect2;
  std::vector<std::array<uint16_t, 4>> tri2;
  // Counts written in place of the true ones (the entries are still written).
  std::optional<int16_t> vertexCount, normalCount, rect1Count, tri1Count, rect2Count, tri2Count;
};

std::vector<uint8_t> BuildRecord(const Record& record);

// Joins mesh records into mesh data; `offsets` receives each record's offset.
std::vector<uint8_t> JoinRecords(const std::vector<std::vector<uint8_t>>& records,
                                 std::vector<int32_t>* offsets);

// Writes bytes to a file; returns false when it cannot.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace facetwell::build
