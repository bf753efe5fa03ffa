// What a level says and does beside its geometry: every room's sector grid,
// lights and ambient light, the floor data with its functions and triggers,
// the cameras and sinks, sound sources, flyby cameras and AI objects, the
// items' own fields and the animated texture ranges. File/Open reads none of
// it; ReadLevelLogic reads it once, when first needed, from where the rooms
// reader and the walk of the sections found it.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/LevelVersion.h"
#include "level/Rooms.h"

namespace facetwell {

// One sector of a room, as stored (8 bytes).
struct Sector {
  uint16_t floorData = 0;   // the floor data word its function list starts at; 0 none
  uint16_t boxWord = 0;     // as stored; BoxOf reads it by the version
  uint8_t roomBelow = 255;  // 255 none
  int8_t floor = 0;         // in steps of 256 units, y pointing down; -127 a wall
  uint8_t roomAbove = 255;
  int8_t ceiling = 0;
  bool Wall() const { return floor == -127; }
};

// The box a sector's box word names, read by the version's rule; none for
// "no box" (0xFFFF in PHD/TUB and TR2 levels, box bits 0x7FF later).
std::optional<int32_t> BoxOf(LevelVersion version, uint16_t boxWord);

// The kinds of room light across the versions (the version's own type codes
// are kept in `typeCode`).
enum class LightKind : uint8_t { kPoint, kSun, kSpot, kShadow, kFogBulb, kUnknown };
const char* LightKindName(
    LightKind kind);  // "light", "sun", "spot", "shadow", "fog bulb", "unknown"

// A light of a room, every version's record in one shape; the fields a
// version lacks stay at their defaults.
struct RoomLightSource {
  LightKind kind = LightKind::kPoint;
  uint8_t typeCode = 0;  // the type byte as stored (TR3 and later)
  int32_t x = 0;         // level coordinates
  int32_t y = 0;
  int32_t z = 0;
  std::array<float, 3> colour{1, 1, 1};  // red, green, blue from 0 to 1 (white before TR3)
  int32_t intensity = 0;   // PHD/TUB, TR2, TR3: as stored (signed); TR4: the 16-bit intensity
  int32_t intensity2 = 0;  // TR2's second intensity
  int32_t fade = 0;        // PHD/TUB, TR2, TR3
  int32_t fade2 = 0;       // TR2's second fade
  float inner = 0;         // TR4, TRC: as stored (radii, or a spot's cosines)
  float outer = 0;
  float length = 0;      // TR4
  float cutOff = 0;      // TR4
  float innerAngle = 0;  // TRC, radians
  float outerAngle = 0;
  float range = 0;  // TRC
  std::array<float, 3> direction{0, 0,
                                 0};  // a sun's or a spot's direction (TR3 sun normal, TR4, TRC)
  int64_t fileOffset = 0;
};

// A fog record of a TRC room (not among its lights).
struct FogBulb {
  std::array<float, 3> position{};
  float radius = 0;
  float density = 0;
  std::array<float, 3> colour{};
  int64_t fileOffset = 0;
};

// What a room holds beside its geometry.
struct RoomLogic {
  std::vector<Sector> sectors;  // x count × z count, sector (x, z) at x × z count + z
  int64_t sectorsOffset = 0;
  // The ambient light as stored: PHD/TUB one grey (0 bright – 8191 dark), TR2
  // two greys and a light mode, TR3 a grey and a light mode; TR4 and TRC a
  // colour 0x00RRGGBB in ambientColour.
  std::array<int16_t, 3> ambient{0, 0, 0};
  uint32_t ambientColour = 0;
  std::vector<RoomLightSource> lights;
  std::vector<FogBulb> fog;
  int16_t alternateGroup = -1;  // TR4, TRC: the flip map that swaps in the alternate; -1 elsewhere
  int16_t waterScheme = -1;     // TR3 and later; -1 elsewhere
  int16_t reverb = -1;          // TR3 and later; -1 elsewhere
  // What is wrong with the room's sectors or lights (the room, the record,
  // the offset and the value); what was read before it stays.
  std::optional<RunError> damage;
  const Sector* At(int32_t x, int32_t z, const Room& room) const;  // null outside the grid
};

// The names of a room's flag bits that are set, in bit order ("water",
// "outside", "wind", ...), unknown bits as "bit N"; by the version where a bit
// means different things.
std::vector<std::string> RoomFlagNames(LevelVersion version, uint16_t flags);

// The floor data's functions.
enum class FloorFunction : uint8_t {
  kNone = 0,
  kPortal = 1,
  kFloorSlant = 2,
  kCeilingSlant = 3,
  kTrigger = 4,
  kKill = 5,
  kClimb = 6,
  kFloorTriangleNwSe = 7,
  kFloorTriangleNeSw = 8,
  kCeilingTriangleNwSe = 9,
  kCeilingTriangleNeSw = 10,
  // 11–18: triangulations with one triangle a portal (11, 12 floor NW–SE,
  // 13, 14 floor NE–SW, 15, 16 ceiling NW–SE, 17, 18 ceiling NE–SW)
  kMonkey = 19,
  kMinecartLeftOrTriggerTriggerer = 20,  // TR3: minecart left; TR4, TRC: trigger triggerer
  kMinecartRightOrBeetle = 21,           // TR3: minecart right; TR4, TRC: beetle marker
};
// "portal", "floor slant", ..., by the version for 20 and 21.
std::string FloorFunctionName(LevelVersion version, uint8_t function);

enum class TriggerType : uint8_t {
  kTrigger,
  kPad,
  kSwitch,
  kKey,
  kPickup,
  kHeavy,
  kAntipad,
  kCombat,
  kDummy,
  kAntitrigger,
  kHeavySwitch,
  kHeavyAntitrigger,
  kMonkey,
  kSkeleton,
  kTightrope,
  kCrawl,
  kClimb,
};
// "trigger", "pad", "switch", "key", "pickup", "heavy", "antipad", "combat",
// "dummy", "antitrigger", "heavyswitch", "heavyantitrigger", "monkey",
// "skeleton", "tightrope", "crawl", "climb"; "type N" beyond.
std::string TriggerTypeName(uint8_t type);

enum class TriggerAction : uint8_t {
  kObject,
  kCamera,
  kSink,
  kFlipmap,
  kFlipOn,
  kFlipOff,
  kTarget,
  kEndLevel,
  kSoundtrack,
  kFlipeffect,
  kSecret,
  kClearBodies,
  kFlyby,
  kCutscene,
};
// "object", "camera", "sink", "flipmap", "flipon", "flipoff", "target",
// "endlevel", "soundtrack", "flipeffect", "secret", "clearbodies", "flyby",
// "cutscene"; "action N" beyond.
std::string TriggerActionName(uint8_t action);

struct TriggerStep {
  uint8_t action = 0;     // TriggerAction, or beyond for an unknown one
  uint16_t argument = 0;  // bits 0–9
  // Camera and flyby actions: their extra word's timer, once and move timer.
  bool hasExtra = false;
  uint8_t timer = 0;
  bool once = false;
  uint8_t move = 0;  // bits 9–13 of the extra word
  int32_t word = 0;  // where the action word lies in the floor data
};

struct Trigger {
  uint8_t type = 0;  // TriggerType, or beyond for an unknown one
  uint16_t setup = 0;
  uint8_t timer = 0;             // setup bits 0–7
  bool once = false;             // setup bit 8
  uint8_t mask = 0;              // setup bits 9–13
  std::optional<uint16_t> item;  // switch, key and pickup triggers: the item word's bits 0–9
  std::vector<TriggerStep> steps;
  int32_t word = 0;  // where the trigger's first word lies in the floor data
};

// One function list of the floor data, read from its start to its end bit.
struct FloorList {
  int32_t start = 0;
  std::optional<int32_t> portalRoom;
  std::optional<std::array<int8_t, 2>> floorSlant;    // x, z
  std::optional<std::array<int8_t, 2>> ceilingSlant;  // x, z
  bool kill = false;
  std::optional<uint8_t> climb;  // bits: 1 +z, 2 +x, 4 −z, 8 −x
  // Triangulations (functions 7–18): the function and its data word.
  std::vector<std::pair<uint8_t, uint16_t>> triangulations;
  bool monkey = false;
  std::vector<uint8_t> markers;  // functions 20 and 21 as read
  std::optional<Trigger> trigger;
};

// A sector with a function list, in file order (by room, then the sector's
// x, then z).
struct SectorFloor {
  int32_t room = 0;
  int32_t x = 0;
  int32_t z = 0;
  FloorList list;
};

// Reads one function list from `words` starting at `start`. Raises the range
// error naming the word and its value when the list runs past the floor
// data, or a function the versions do not have.
FloorList ReadFloorList(const std::vector<uint16_t>& words, int32_t start);

struct Camera {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int16_t room = 0;  // a sink's strength for a camera that sink actions name
  uint16_t flags = 0;
  bool sink = false;  // a sink action names it
  int64_t fileOffset = 0;
};

struct SoundSource {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  uint16_t sound = 0;  // an index into the sound map
  uint16_t flags = 0;  // 0x40 only while flipped, 0x80 only while not, 0xC0 always
  int64_t fileOffset = 0;
};

struct FlybyCamera {
  std::array<int32_t, 3> position{};
  std::array<int32_t, 3> target{};
  uint8_t sequence = 0;
  uint8_t index = 0;
  uint16_t fieldOfView = 0;  // 65536 a full turn
  int16_t roll = 0;
  uint16_t timer = 0;
  uint16_t speed = 0;
  uint16_t flags = 0;
  int32_t room = 0;
  int64_t fileOffset = 0;
};

struct AiObject {
  int16_t objectId = 0;
  int16_t room = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int16_t parameter = 0;
  uint16_t flags = 0;
  uint16_t angle = 0;
  uint16_t box = 0;
  int64_t fileOffset = 0;
};

// An item's fields beyond its place (one per item of LevelRooms::items).
struct ItemLogic {
  int16_t light = -1;       // the first light word
  int16_t secondLight = 0;  // TR2, TR3
  int16_t parameter = 0;    // TR4, TRC
  bool hasParameter = false;
  uint16_t flags = 0;
  uint8_t mask = 0;        // bits 9–13
  bool invisible = false;  // bit 8
  bool clearBody = false;  // bit 15
};

// A range of the animated textures: the object texture indices it steps
// through.
using AnimatedRange = std::vector<uint16_t>;

struct LevelLogic {
  LevelVersion version = LevelVersion::Unknown;
  std::string fileName;
  std::vector<RoomLogic> rooms;  // one per room of LevelRooms::rooms, in the same order
  std::vector<uint16_t> floorData;
  int64_t floorDataOffset = 0;
  std::vector<SectorFloor> floors;  // every sector with a function list, in file order
  std::vector<Camera> cameras;
  std::vector<FlybyCamera> flybys;  // TR4, TRC
  std::vector<SoundSource> sounds;
  std::vector<AiObject> aiObjects;  // TR4, TRC
  std::vector<ItemLogic> items;     // one per item of LevelRooms::items
  std::vector<AnimatedRange> animatedTextures;
  // Each thing found wrong, once, naming the room, the sector, the word and
  // the value (a list that runs past the floor data, an action naming an
  // item or camera the level lacks, a sector index outside a room); what
  // was read besides stays.
  std::vector<RunError> damage;
};

// Reads the logic of `level` whose rooms are `rooms` (ReadRooms), opening
// its level data again (ReadLevelPart, the part named "the level's logic").
// Damage inside a part is kept in LevelLogic::damage; raises what
// ReadLevelPart raises and the out-of-memory error.
LevelLogic ReadLevelLogic(const LevelData& level, const LevelRooms& rooms);

// A trigger's words as the program gives them: "room R sector X Z: TYPE
// (item N), timer T, once O, mask M" (the item for switch, key and pickup
// triggers), and an action's "ACTION ARG (timer T, once O, move M)" (the
// timer part for camera and flyby actions). `floor` has a trigger.
std::string TriggerSummary(const SectorFloor& floor);
std::string StepSummary(const TriggerStep& step);

// Where a trigger's actions and items point back: every trigger that names
// item `item` (an object or target action, or its item word), in file order.
std::vector<const SectorFloor*> TriggersOfItem(const LevelLogic& logic, int32_t item);

}  // namespace facetwell
