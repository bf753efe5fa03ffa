/*
 * Gathers a level's game logic: the rooms' sectors, lights and fog, the function lists of the
 * floor data, and the cameras, sounds, items and animated textures of the tail. ReadLevelLogic
 * drives it over rooms that are already read. The order matters: ReadFloors needs the sectors and
 * the floor data, and CheckActions needs the lists and the cameras. A range error in one room, one
 * list or the animated textures is put into the result's damage and the reading goes on. The
 * remaining functions put codes into words and find the triggers that name an item.
 */
#include "level/LevelLogic.h"

#include <algorithm>
#include <bit>
#include <map>
#include <span>

#include "base/ByteReader.h"
#include "base/LittleEndian.h"
#include "level/LevelLayout.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"

namespace facetwell {

namespace {

// The offsets stored in this header count from the byte after it, not from its start.
constexpr int32_t kXelaHeaderBytes = 208;
constexpr int32_t kXelaLightBytes = 88;
constexpr int32_t kFogBytes = 36;
constexpr int32_t kSectorBytes = 8;
// Closes lists at two levels: on a function word it ends the sector's function list, on a
// trigger's item, action or extra word it ends that trigger's steps.
constexpr uint16_t kEndBit = 0x8000;

// Keeps the bits and changes only the type: 0x3F800000 becomes 1.0, where a numeric conversion
// would give 1065353216.0.
float LoadFloat(const uint8_t* b) { return std::bit_cast<float>(LoadU32(b)); }

bool Compressed(LevelVersion version) {
  return version == LevelVersion::Tr4 || version == LevelVersion::Trc;
}

// Reads `size` bytes at `offset`, or none when they run past the bytes.
std::vector<uint8_t> BytesAt(ByteReader& file, int64_t offset, int64_t size) {
  std::vector<uint8_t> bytes;
  // Checked before the resize, so that a damaged size is not allocated. The last test subtracts
  // because offset + size could overflow. A size of 0 gives an empty result too, so callers cannot
  // tell it from a range outside the file.
  if (offset < 0 || size < 0 || offset > file.Size() || size > file.Size() - offset) return bytes;
  bytes.resize(static_cast<size_t>(size));
  file.Seek(offset);
  file.Read(bytes);
  return bytes;
}

// The heights at bytes 5 and 7 are signed, so 0xFE is read as -2; the room numbers beside them
// stay unsigned, which leaves 255 free to mean no room in ReadFloors.
Sector SectorOf(const uint8_t* s) {
  Sector sector;
  sector.floorData = LoadU16(s);
  sector.boxWord = LoadU16(s + 2);
  sector.roomBelow = s[4];
  sector.floor = static_cast<int8_t>(s[5]);
  sector.roomAbove = s[6];
  sector.ceiling = static_cast<int8_t>(s[7]);
  return sector;
}

// Checks nothing itself: the caller must make sure that `bytes` holds `count` times 8 bytes. The
// file's order is kept, because RoomLogic::At and ReadFloors compute a sector's place from its
// index.
void ReadSectors(std::span<const uint8_t> bytes, int64_t count, RoomLogic& logic) {
  logic.sectors.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    logic.sectors.push_back(SectorOf(bytes.data() + i * kSectorBytes));
  }
}

// Maps 0 to 255 onto 0 to 1, so a byte of 51 becomes 0.2.
std::array<float, 3> ByteColour(const uint8_t* c) {
  return {static_cast<float>(c[0]) / 255.0f, static_cast<float>(c[1]) / 255.0f,
          static_cast<float>(c[2]) / 255.0f};
}

// Serves TR4 and TRC lights. TR3 numbers its kinds the other way round, 0 for a point light and 1
// for a sun, and is therefore decoded in ClassicLight itself.
LightKind Tr4Kind(uint8_t type) {
  switch (type) {
    case 0:
      return LightKind::kSun;
    case 1:
      return LightKind::kPoint;
    case 2:
      return LightKind::kSpot;
    case 3:
      return LightKind::kShadow;
    case 4:
      return LightKind::kFogBulb;
    default:
      return LightKind::kUnknown;
  }
}

// One light record of a room of `version` (PHD/TUB to TR4).
RoomLightSource ClassicLight(LevelVersion version, const uint8_t* l) {
  // The position takes the first 12 bytes in each of these versions; what follows depends on the
  // version, and fields a version does not store keep their defaults.
  RoomLightSource light;
  light.x = LoadI32(l);
  light.y = LoadI32(l + 4);
  light.z = LoadI32(l + 8);
  switch (version) {
    case LevelVersion::PhdTub:
      light.intensity = LoadI16(l + 12);
      // The 32-bit fade follows the 16-bit intensity without padding, which makes up the 18 bytes
      // of a PHD/TUB light.
      light.fade = LoadI32(l + 14);
      break;
    case LevelVersion::Tr2:
      light.intensity = LoadI16(l + 12);
      light.intensity2 = LoadI16(l + 14);
      light.fade = LoadI32(l + 16);
      light.fade2 = LoadI32(l + 20);
      break;
    case LevelVersion::Tr3:
      light.colour = ByteColour(l + 12);
      light.typeCode = l[15];
      light.kind = light.typeCode == 0   ? LightKind::kPoint
                   : light.typeCode == 1 ? LightKind::kSun
                                         : LightKind::kUnknown;
      // The 8 bytes from 16 on have two meanings: a sun holds three 16-bit direction parts there,
      // other lights a 32-bit intensity and a 32-bit fade. The type must be known before they are
      // read.
      if (light.kind == LightKind::kSun) {
        light.direction = {static_cast<float>(LoadI16(l + 16)), static_cast<float>(LoadI16(l + 18)),
                           static_cast<float>(LoadI16(l + 20))};
      } else {
        light.intensity = LoadI32(l + 16);
        light.fade = LoadI32(l + 20);
      }
      break;
    default:  // TR4
      light.colour = ByteColour(l + 12);
      light.typeCode = l[15];
      light.kind = Tr4Kind(light.typeCode);
      // Only two bytes wide, so the floats after it start at 18 and lie off the 4-byte grid. The
      // last one ends at byte 46, the light size in kTr4Layout.
      light.intensity = LoadU16(l + 16);
      light.inner = LoadFloat(l + 18);
      light.outer = LoadFloat(l + 22);
      light.length = LoadFloat(l + 26);
      light.cutOff = LoadFloat(l + 30);
      light.direction = {LoadFloat(l + 34), LoadFloat(l + 38), LoadFloat(l + 42)};
      break;
  }
  return light;
}

// Here the colour is three floats, taken as they are, and the position comes from 32-bit integers
// at byte 60. Intensity and fade are not set and keep their defaults.
RoomLightSource XelaLight(const uint8_t* l) {
  RoomLightSource light;
  light.colour = {LoadFloat(l + 12), LoadFloat(l + 16), LoadFloat(l + 20)};
  light.inner = LoadFloat(l + 28);
  light.outer = LoadFloat(l + 32);
  light.innerAngle = LoadFloat(l + 36);
  light.outerAngle = LoadFloat(l + 40);
  light.range = LoadFloat(l + 44);
  light.direction = {LoadFloat(l + 48), LoadFloat(l + 52), LoadFloat(l + 56)};
  light.x = LoadI32(l + 60);
  light.y = LoadI32(l + 64);
  light.z = LoadI32(l + 68);
  light.typeCode = l[84];
  light.kind = Tr4Kind(light.typeCode);
  return light;
}

// Bytes 16 to 19 of the 36 are passed over, which is why the density is read from 20 and not from
// 16.
FogBulb FogOf(const uint8_t* f) {
  FogBulb fog;
  fog.position = {LoadFloat(f), LoadFloat(f + 4), LoadFloat(f + 8)};
  fog.radius = LoadFloat(f + 12);
  fog.density = LoadFloat(f + 20);
  fog.colour = {LoadFloat(f + 24), LoadFloat(f + 28), LoadFloat(f + 32)};
  return fog;
}

std::string RoomWhere(const LevelLogic& logic, const Room& room) {
  return Cat(logic.fileName, ": room ", room.index, " at offset ", room.fileOffset, ": ");
}

// A room record of PHD/TUB to TR4: from its sectors to its last bytes.
void ReadClassicRoom(ByteReader& file, const RoomLayout& layout, LevelVersion version,
                     const Room& room, RoomLogic& logic) {
  // Widened before the multiplication, like the other sizes here, so that the offsets built from
  // it are computed in 64 bits.
  const int64_t count = int64_t{room.sectorsX} * room.sectorsZ;
  logic.sectorsOffset = room.sectorsOffset;
  const int64_t ambientAt = room.sectorsOffset + count * kSectorBytes;
  // One read covers everything from the sectors to the closing bytes, and `room.endOffset` is
  // where those closing bytes begin. Later positions are file offsets minus `room.sectorsOffset`.
  const std::vector<uint8_t> bytes =
      BytesAt(file, room.sectorsOffset, room.endOffset + layout.endBytes - room.sectorsOffset);
  // Lights that begin before the sectors end would mean that the offsets do not fit together, so
  // the room is left without logic rather than read wrongly.
  if (bytes.empty() || room.lightsOffset < ambientAt) return;  // the rooms reader said why
  ReadSectors(bytes, count, logic);
  const uint8_t* ambient = bytes.data() + (ambientAt - room.sectorsOffset);
  // TR4 keeps one 32-bit colour in these 4 bytes. The older versions keep 16-bit words, as many as
  // `afterSectors` has room for: one in PHD/TUB, three in TR2, two in TR3.
  if (version == LevelVersion::Tr4) {
    logic.ambientColour = LoadU32(ambient);
  } else {
    for (int32_t i = 0; i < layout.afterSectors / 2; ++i) {
      logic.ambient[static_cast<size_t>(i)] = LoadI16(ambient + ptrdiff_t{2} * i);
    }
  }
  const int64_t lightsAt = room.lightsOffset - room.sectorsOffset;
  const uint16_t lights = LoadU16(bytes.data() + lightsAt);
  for (int32_t i = 0; i < lights; ++i) {
    // The records follow their 16-bit count, hence the 2. In TR2, light 3 lies at lightsAt + 2 + 3
    // × 24 = lightsAt + 74.
    const int64_t at = lightsAt + 2 + int64_t{i} * layout.lightBytes;
    RoomLightSource light = ClassicLight(version, bytes.data() + at);
    light.fileOffset = room.sectorsOffset + at;
    logic.lights.push_back(light);
  }
  const uint8_t* end = bytes.data() + (room.endOffset - room.sectorsOffset);
  // Only these two versions have 7 closing bytes; the first 4 hold the alternate room and the
  // flags, so the extra ones start at index 4.
  if (version == LevelVersion::Tr3 || version == LevelVersion::Tr4) {
    logic.waterScheme = end[4];
    logic.reverb = end[5];
    if (version == LevelVersion::Tr4) logic.alternateGroup = end[6];
  }
}

// A TRC room: its header's offsets and counts name where its lights, fog
// records and sectors lie; raises the range error for any of them that
// runs past the room's bytes.
void ReadXelaRoom(ByteReader& file, const LevelLogic& level, const Room& room, RoomLogic& logic) {
  // For a TRC room `sectorsOffset` is the first byte after the header, not the place of the
  // sectors, which the header gives below.
  const int64_t headerAt = room.sectorsOffset - kXelaHeaderBytes;
  const int64_t size = room.endOffset - room.sectorsOffset;
  const std::vector<uint8_t> bytes = BytesAt(file, headerAt, room.endOffset - headerAt);
  if (bytes.size() < static_cast<size_t>(kXelaHeaderBytes)) return;  // the rooms reader said why
  const uint8_t* h = bytes.data();
  const uint8_t* data = h + kXelaHeaderBytes;
  logic.ambientColour = LoadU32(h + 44);
  logic.reverb = h[52];
  logic.alternateGroup = h[53];
  logic.waterScheme = LoadI16(h + 54);
  const std::string where = RoomWhere(level, room);
  // Raises the range error unless `count` records fit between `at` and the end of the data. With
  // 1000 bytes of data and sectors at 960, 5 sectors (40 bytes) pass and 6 (48 bytes) do not.
  // `field` is the byte in the header that holds the offset, for the message. Call it before
  // touching the records.
  auto need = [&](int64_t at, int64_t count, int64_t recordBytes, const char* what, int32_t field) {
    if (at < 0 || count < 0 || at > size || count * recordBytes > size - at) {
      throw RangeError(Cat(where, "its ", count, " ", what, " (", recordBytes,
                           " bytes each from offset ", room.sectorsOffset + at,
                           ", its header's word at offset ", headerAt + field,
                           ") run past its bytes, which end at offset ", room.endOffset));
    }
  };
  const int64_t sectorsAt = LoadI32(h + 8);
  const int64_t count = int64_t{room.sectorsX} * room.sectorsZ;
  // Set before the check, so that it gives the place the header names even when the sectors
  // themselves cannot be read.
  logic.sectorsOffset = room.sectorsOffset + sectorsAt;
  need(sectorsAt, count, kSectorBytes, "sectors", 8);
  ReadSectors(std::span(data + sectorsAt, static_cast<size_t>(count * kSectorBytes)), count, logic);
  const int64_t lightsAt = LoadI32(h + 144);
  const uint16_t lights = LoadU16(h + 48);
  // When this raises, the sectors read above stay in `logic`, since ReadLevelLogic keeps the room
  // and only notes the error beside it.
  need(lightsAt, lights, kXelaLightBytes, "lights", 144);
  for (int32_t i = 0; i < lights; ++i) {
    const int64_t at = lightsAt + int64_t{i} * kXelaLightBytes;
    RoomLightSource light = XelaLight(data + at);
    light.fileOffset = room.sectorsOffset + at;
    logic.lights.push_back(light);
  }
  const int64_t fogAt = LoadI32(h + 148);
  // A signed 32-bit count, unlike the 16-bit one of the lights; `need` turns a negative one away.
  const int64_t fogs = LoadI32(h + 156);
  need(fogAt, fogs, kFogBytes, "fog records", 148);
  for (int64_t i = 0; i < fogs; ++i) {
    const int64_t at = fogAt + i * kFogBytes;
    FogBulb fog = FogOf(data + at);
    fog.fileOffset = room.sectorsOffset + at;
    logic.fog.push_back(fog);
  }
}

// The section `part` of the tail, read whole.
std::vector<uint8_t> SectionBytes(ByteReader& file, const LevelTail& tail, TailPart part) {
  const TailSection& section = tail[part];
  // A section the walk did not reach gives no bytes, which callers treat like an empty one.
  if (!section.walked) return {};
  return BytesAt(file, section.offset, section.count * section.recordSize);
}

// Turns a section into records in file order, so that a record's index is the number by which
// triggers name it. `parse` gets the first byte of a record and need not know where it lies: the
// file offset is filled in afterwards, for which Record needs a `fileOffset`.
template <class Record, class Parse>
std::vector<Record> Records(ByteReader& file, const LevelTail& tail, TailPart part, Parse&& parse) {
  const std::vector<uint8_t> bytes = SectionBytes(file, tail, part);
  const TailSection& section = tail[part];
  std::vector<Record> records;
  // Covers a section not walked, an empty one and one that runs past the file; below this line the
  // bytes hold `section.count` whole records.
  if (bytes.empty()) return records;
  records.reserve(static_cast<size_t>(section.count));
  for (int64_t i = 0; i < section.count; ++i) {
    Record record = parse(bytes.data() + i * section.recordSize);
    record.fileOffset = section.offset + i * section.recordSize;
    records.push_back(record);
  }
  return records;
}

Camera CameraOf(const uint8_t* c) {
  Camera camera;
  camera.x = LoadI32(c);
  camera.y = LoadI32(c + 4);
  camera.z = LoadI32(c + 8);
  camera.room = LoadI16(c + 12);
  camera.flags = LoadU16(c + 14);
  return camera;
}

SoundSource SoundOf(const uint8_t* s) {
  SoundSource sound;
  sound.x = LoadI32(s);
  sound.y = LoadI32(s + 4);
  sound.z = LoadI32(s + 8);
  sound.sound = LoadU16(s + 12);
  sound.flags = LoadU16(s + 14);
  return sound;
}

FlybyCamera FlybyOf(const uint8_t* f) {
  FlybyCamera flyby;
  // Two triples of 32-bit integers, the position at bytes 0, 4 and 8 and the target at 12, 16 and
  // 20.
  for (size_t i = 0; i < 3; ++i) {
    flyby.position[i] = LoadI32(f + 4 * i);
    flyby.target[i] = LoadI32(f + 12 + 4 * i);
  }
  flyby.sequence = f[24];
  flyby.index = f[25];
  flyby.fieldOfView = LoadU16(f + 26);
  flyby.roll = LoadI16(f + 28);
  flyby.timer = LoadU16(f + 30);
  flyby.speed = LoadU16(f + 32);
  flyby.flags = LoadU16(f + 34);
  flyby.room = LoadI32(f + 36);
  return flyby;
}

AiObject AiOf(const uint8_t* a) {
  AiObject ai;
  ai.objectId = LoadI16(a);
  ai.room = LoadI16(a + 2);
  ai.x = LoadI32(a + 4);
  ai.y = LoadI32(a + 8);
  ai.z = LoadI32(a + 12);
  ai.parameter = LoadI16(a + 16);
  ai.flags = LoadU16(a + 18);
  ai.angle = LoadU16(a + 20);
  ai.box = LoadU16(a + 22);
  return ai;
}

ItemLogic ItemLogicOf(LevelVersion version, const uint8_t* e) {
  ItemLogic item;
  item.light = LoadI16(e + 18);
  // A PHD/TUB item is 22 bytes with its flags at 20. The 24-byte items of the others have one more
  // word there, a parameter in TR4 and TRC and a second light in TR2 and TR3, which moves the
  // flags to 22.
  if (version == LevelVersion::PhdTub) {
    item.flags = LoadU16(e + 20);
  } else {
    if (Compressed(version)) {
      item.parameter = LoadI16(e + 20);
      item.hasParameter = true;
    } else {
      item.secondLight = LoadI16(e + 20);
    }
    item.flags = LoadU16(e + 22);
  }
  // Five bits, 9 to 13, each standing for one bit of the mask: flags of 0x3E00 give 31. Bits 8 and
  // 15, read below, lie outside them.
  item.mask = static_cast<uint8_t>((item.flags >> 9) & 0x1F);
  item.invisible = (item.flags & 0x0100) != 0;
  item.clearBody = (item.flags & 0x8000) != 0;
  return item;
}

// The animated texture ranges from the section's words: the range count,
// then each range's n and its n + 1 indices. Raises the range error when
// the ranges run past the words.
std::vector<AnimatedRange> AnimatedRanges(const std::vector<uint8_t>& bytes, int64_t offset,
                                          const std::string& file) {
  std::vector<AnimatedRange> ranges;
  const auto words = static_cast<int64_t>(bytes.size() / 2);
  // Without words there is no range count either, so this must come before word(0).
  if (words == 0) return ranges;
  auto word = [&](int64_t i) { return LoadU16(bytes.data() + 2 * i); };
  const uint16_t count = word(0);
  int64_t at = 1;
  for (int32_t r = 0; r < count; ++r) {
    if (at >= words) {
      throw RangeError(Cat(file, ": the animated textures at offset ", offset, " declare ", count,
                           " ranges, but their ", words, " words end within range ", r));
    }
    // The file stores one less than the number of indices. The words 1, 2, 10, 11, 12 are one
    // range whose 2 announces three indices: 10, 11 and 12.
    const int64_t n = int64_t{word(at)} + 1;
    // Tested before the reserve and the reads below; `words - at - 1` is what is left after the
    // length word.
    if (n > words - at - 1) {
      throw RangeError(Cat(file, ": animated texture range ", r, " at offset ", offset + 2 * at,
                           " holds ", n, " indices, which run past the section's ", words,
                           " words"));
    }
    AnimatedRange range;
    range.reserve(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k) range.push_back(word(at + 1 + k));
    ranges.push_back(std::move(range));
    // Steps over the length word and its indices: in the example above, from 1 to 5.
    at += n + 1;
  }
  return ranges;
}

// These trigger types carry a word with an item number between the setup and the first action. A
// wrong answer here would shift the reading of the rest of the list.
bool HasItemWord(uint8_t type) {
  return type == static_cast<uint8_t>(TriggerType::kSwitch) ||
         type == static_cast<uint8_t>(TriggerType::kKey) ||
         type == static_cast<uint8_t>(TriggerType::kPickup);
}

// These actions take a second word, which also takes over the end bit from the action word.
bool HasExtraWord(uint8_t action) {
  return action == static_cast<uint8_t>(TriggerAction::kCamera) ||
         action == static_cast<uint8_t>(TriggerAction::kFlyby);
}

// Collects the damage of the floor data: a complaint about one bad value,
// said again and again, is given once with a count.
class DamageList {
 public:
  void Add(const std::string& key, const std::string& message) {
    // The map leads from a key to a place in `order_`. The size is taken before the new entry is
    // pushed, so it is the index that entry will get.
    auto [entry, added] = seen_.try_emplace(key, order_.size());
    if (added) {
      order_.push_back({message, 0});
    } else {
      ++order_[entry->second].more;
    }
  }
  // Appends behind what `damage` already holds, in the order the complaints first came up. A
  // complaint made three times ends in "(and 2 more times)".
  void MoveTo(std::vector<RunError>& damage) {
    for (const Entry& entry : order_) {
      damage.push_back(RangeError(entry.more == 0
                                      ? entry.message
                                      : Cat(entry.message, " (and ", entry.more, " more time",
                                            entry.more == 1 ? "" : "s", ")")));
    }
  }

 private:
  struct Entry {
    std::string message;
    // How often the key came again after the first time, so 0 for a complaint made once.
    int64_t more;
  };
  std::map<std::string, size_t> seen_;
  std::vector<Entry> order_;
};

}  // namespace

// PHD/TUB and TR2 use the whole word as the box index, with 0xFFFF for no box. In the later
// versions the index is bits 4 to 14, with 0x7FF for none: 0x0123 is box 18, and 0x7FF0 is no box.
std::optional<int32_t> BoxOf(LevelVersion version, uint16_t boxWord) {
  if (version == LevelVersion::PhdTub || version == LevelVersion::Tr2) {
    if (boxWord == 0xFFFF) return std::nullopt;
    return boxWord;
  }
  const int32_t box = (boxWord >> 4) & 0x7FF;
  if (box == 0x7FF) return std::nullopt;
  return box;
}

const char* LightKindName(LightKind kind) {
  switch (kind) {
    case LightKind::kPoint:
      return "light";
    case LightKind::kSun:
      return "sun";
    case LightKind::kSpot:
      return "spot";
    case LightKind::kShadow:
      return "shadow";
    case LightKind::kFogBulb:
      return "fog bulb";
    case LightKind::kUnknown:
      break;
  }
  return "unknown";
}

// Sectors lie column by column along z: with 5 sectors in z, sector (2, 3) is number 13. Null
// outside the room, and also inside it when its sectors could not be read, so callers must test
// the result.
const Sector* RoomLogic::At(int32_t x, int32_t z, const Room& room) const {
  if (x < 0 || z < 0 || x >= room.sectorsX || z >= room.sectorsZ) return nullptr;
  const auto index = static_cast<size_t>(int64_t{x} * room.sectorsZ + z);
  return index < sectors.size() ? &sectors[index] : nullptr;
}

// One name per set bit, from the lowest up. A bit without a name in this version still appears, by
// its number: TR2 flags of 3 give "water" and "bit 1".
std::vector<std::string> RoomFlagNames(LevelVersion version, uint16_t flags) {
  const bool tr3 = version == LevelVersion::Tr3;
  const bool later = Compressed(version);
  std::vector<std::string> names;
  for (int bit = 0; bit < 16; ++bit) {
    if ((flags & (1u << bit)) == 0) continue;
    const char* name = nullptr;
    switch (bit) {
      case 0:
        name = "water";
        break;
      case 3:
        name = "outside";
        break;
      case 4:
        name = "dynamically lit";
        break;
      case 5:
        name = "wind";
        break;
      case 6:
        name = "inside";
        break;
      case 7:
        // Bit 7 changes its meaning between versions and has no name in PHD/TUB and TR2.
        name = tr3 ? "quicksand" : later ? "no lens flare" : nullptr;
        break;
      case 8:
        name = version == LevelVersion::Trc ? "mist" : nullptr;
        break;
      case 9:
        name = version == LevelVersion::Trc ? "reflection" : nullptr;
        break;
      default:
        break;
    }
    names.push_back(name != nullptr ? std::string(name) : Cat("bit ", bit));
  }
  return names;
}

std::string FloorFunctionName(LevelVersion version, uint8_t function) {
  static constexpr std::array<const char*, 22> kNames = {
      "none",
      "portal",
      "floor slant",
      "ceiling slant",
      "trigger",
      "kill",
      "climb",
      "floor triangulation NW-SE",
      "floor triangulation NE-SW",
      "ceiling triangulation NW-SE",
      "ceiling triangulation NE-SW",
      "floor triangulation NW-SE with a portal (11)",
      "floor triangulation NW-SE with a portal (12)",
      "floor triangulation NE-SW with a portal (13)",
      "floor triangulation NE-SW with a portal (14)",
      "ceiling triangulation NW-SE with a portal (15)",
      "ceiling triangulation NW-SE with a portal (16)",
      "ceiling triangulation NE-SW with a portal (17)",
      "ceiling triangulation NE-SW with a portal (18)",
      "monkey",
      "trigger triggerer",
      "beetle",
  };
  // TR3 uses 20 and 21 for other things than the table says, so they must be caught before the
  // lookup.
  if (version == LevelVersion::Tr3 && function == 20) return "minecart left";
  if (version == LevelVersion::Tr3 && function == 21) return "minecart right";
  if (function < kNames.size()) return kNames[function];
  return Cat("function ", static_cast<int>(function));
}

std::string TriggerTypeName(uint8_t type) {
  static constexpr std::array<const char*, 17> kNames = {
      "trigger", "pad",      "switch",    "key",         "pickup",      "heavy",
      "antipad", "combat",   "dummy",     "antitrigger", "heavyswitch", "heavyantitrigger",
      "monkey",  "skeleton", "tightrope", "crawl",       "climb"};
  // A type comes from seven bits and can reach 127, beyond the table; 17 becomes "type 17".
  if (type < kNames.size()) return kNames[type];
  return Cat("type ", static_cast<int>(type));
}

std::string TriggerActionName(uint8_t action) {
  static constexpr std::array<const char*, 14> kNames = {
      "object",   "camera",     "sink",       "flipmap", "flipon",      "flipoff", "target",
      "endlevel", "soundtrack", "flipeffect", "secret",  "clearbodies", "flyby",   "cutscene"};
  if (action < kNames.size()) return kNames[action];
  return Cat("action ", static_cast<int>(action));
}

namespace {

// The last floor function a level of `version` has: PHD/TUB 5 (kill), TR2 6
// (climb), the later kinds 21.
uint8_t LastFunction(LevelVersion version) {
  if (version == LevelVersion::PhdTub) return 5;
  if (version == LevelVersion::Tr2) return 6;
  return 21;
}

// ReadFloorList for a level whose last function is `last` (`levels` names
// such levels in the message about a later one).
// Raised when a list would read more than the words left to read.
struct PastTheWordsLeft {};

// Declared ahead because ReadFloorList, which stands outside the unnamed namespace, calls it
// before its definition. `end` receives the index after the last word read, and only when the list
// was read to its end; when something is raised it is left alone.
FloorList ReadList(const std::vector<uint16_t>& words, int32_t start, uint8_t last,
                   const std::string& levels, int64_t wordsLeft, int64_t& end);

}  // namespace

FloorList ReadFloorList(const std::vector<uint16_t>& words, int32_t start) {
  int64_t end = 0;
  // Taking 21 as the last function lets through what the newest versions have, so the `levels`
  // text is not needed. The limit of one word more than the data holds means that a list running
  // on meets the range error first, and PastTheWordsLeft does not reach the caller.
  return ReadList(words, start, 21, "", static_cast<int64_t>(words.size()) + 1, end);
}

namespace {

FloorList ReadList(const std::vector<uint16_t>& words, int32_t start, uint8_t last,
                   const std::string& levels, int64_t wordsLeft, int64_t& end) {
  FloorList list;
  list.start = start;
  const auto size = static_cast<int64_t>(words.size());
  int64_t at = start;
  // The word at `at`, or the range error of a list that runs past the data.
  auto word = [&](int64_t i, const char* what) {
    // `i - start` is the number of words this list has already used. With nothing left to read,
    // even its first word raises.
    if (i - start >= wordsLeft) throw PastTheWordsLeft{};
    if (i < 0 || i >= size) {
      throw RangeError(Cat("the function list from word ", start, " runs past the floor data (",
                           size, " words) where ", what, " would be word ", i));
    }
    return words[static_cast<size_t>(i)];
  };
  for (;;) {
    const uint16_t first = word(at, "a function");
    // Bits 0 to 4 are the function, bits 8 to 14 its sub-value, bit 15 the end mark. 0x8504 is
    // function 4 (a trigger) with sub-value 5 (type "heavy"), the last of its list.
    const auto function = static_cast<uint8_t>(first & 0x1F);
    const auto sub = static_cast<uint8_t>((first >> 8) & 0x7F);
    const int64_t functionAt = at++;
    // Catches functions that exist but came with later versions, so that the message can name
    // them; numbers above 21 go on to the default case.
    if (function > last && function <= 21) {
      throw RangeError(Cat("word ", functionAt, " of the floor data holds ", first, ", function ",
                           static_cast<int>(function), " (",
                           FloorFunctionName(LevelVersion::Tr4, function), "), which ", levels,
                           " do not have"));
    }
    switch (function) {
      case 1:
        list.portalRoom = word(at++, "the portal's room");
        break;
      case 2:
      case 3: {
        // Two signed bytes, the low one first: 0x02FF gives -1 and 2.
        const uint16_t slant = word(at++, "the slant");
        const std::array<int8_t, 2> value{static_cast<int8_t>(slant & 0xFF),
                                          static_cast<int8_t>(slant >> 8)};
        (function == 2 ? list.floorSlant : list.ceilingSlant) = value;
        break;
      }
      case 4: {
        Trigger trigger;
        trigger.word = static_cast<int32_t>(functionAt);
        trigger.type = sub;
        trigger.setup = word(at++, "the trigger's setup");
        // The setup holds the timer in bits 0 to 7, the once flag in bit 8 and the mask in bits 9
        // to 13. 0x3F05 is timer 5, once, mask 31.
        trigger.timer = static_cast<uint8_t>(trigger.setup & 0xFF);
        trigger.once = (trigger.setup & 0x100) != 0;
        trigger.mask = static_cast<uint8_t>((trigger.setup >> 9) & 0x1F);
        // Says whether this trigger's steps are over. It hides the parameter of the same name
        // until the case ends; the function word's own end bit is tested separately after the
        // switch.
        bool end = false;
        if (HasItemWord(trigger.type)) {
          const uint16_t item = word(at++, "the trigger's item word");
          trigger.item = static_cast<uint16_t>(item & 0x3FF);
          // An item word with the end bit means a trigger without actions, so the loop below may
          // not run at all.
          end = (item & kEndBit) != 0;
        }
        while (!end) {
          TriggerStep step;
          step.word = static_cast<int32_t>(at);
          const uint16_t action = word(at++, "an action");
          // Bits 10 to 14 are the action and bits 0 to 9 its argument: 0x0C05 is action 3
          // ("flipmap") with argument 5.
          step.action = static_cast<uint8_t>((action >> 10) & 0x1F);
          step.argument = static_cast<uint16_t>(action & 0x3FF);
          end = (action & kEndBit) != 0;
          if (HasExtraWord(step.action)) {
            const uint16_t extra = word(at++, "the action's extra word");
            step.hasExtra = true;
            step.timer = static_cast<uint8_t>(extra & 0xFF);
            step.once = (extra & 0x100) != 0;
            step.move = static_cast<uint8_t>((extra >> 9) & 0x1F);
            // Replaces what the action word said. If the action word's bit were kept, the steps
            // could stop early or run on into the next function.
            end = (extra & kEndBit) != 0;
          }
          trigger.steps.push_back(step);
        }
        // A second trigger in the same list replaces the first, as a repeated slant or portal
        // does; triangulations and markers are collected instead.
        list.trigger = std::move(trigger);
        break;
      }
      case 5:
        list.kill = true;
        break;
      case 6:
        list.climb = static_cast<uint8_t>(sub & 0x0F);
        break;
      case 19:
        list.monkey = true;
        break;
      case 20:
      case 21:
        list.markers.push_back(function);
        break;
      default:
        // The triangulations, with or without a portal, share one form: the function word and one
        // word of heights, kept undecoded beside its function number.
        if (function >= 7 && function <= 18) {
          list.triangulations.emplace_back(function, word(at++, "the triangulation's heights"));
          break;
        }
        // Reached by function 0 and by 22 to 31. How many words such a function takes is unknown,
        // so the list cannot be followed further.
        throw RangeError(Cat("word ", functionAt, " of the floor data holds ", first, ", function ",
                             static_cast<int>(function), ", which no level has"));
    }
    // Tested only after the switch, because the last function's own words come after the word that
    // carries the bit.
    if ((first & kEndBit) != 0) break;
  }
  end = at;
  return list;
}

// The sectors' function lists, in file order, and what is wrong with them.
// The sectors' function lists, read up to twice as many words in all as the
// floor data holds (and a few thousand more), so that damaged lists that run
// on and overlap cannot make the reading slow: each word of a real level's
// floor data lies in one list, named by one sector, or two.
void ReadFloors(const LevelRooms& rooms, LevelLogic& logic, DamageList& damage) {
  const auto words = static_cast<int64_t>(logic.floorData.size());
  // One allowance for the whole level, not per room: floor data of 1000 words allows 6096.
  int64_t wordsLeft = 2 * words + 4096;
  std::string levels = VersionLabel(logic.version);
  // Cuts the label at " Level" and adds " levels" for the messages. A label without that text is
  // kept whole, since substr accepts the npos that find returns.
  levels = levels.substr(0, levels.find(" Level")) + " levels";
  for (size_t r = 0; r < logic.rooms.size(); ++r) {
    const Room& room = rooms.rooms[r];
    const RoomLogic& roomLogic = logic.rooms[r];
    // The sectors read (none of a room whose sectors were damaged), in file
    // order: sector (x, z) is x × z count + z.
    for (size_t i = 0; i < roomLogic.sectors.size() && room.sectorsZ > 0; ++i) {
      // Undoes the index: with 5 sectors in z, number 13 is sector (2, 3). The loop condition
      // rules out a division by zero.
      const auto x = static_cast<int32_t>(i / room.sectorsZ);
      const auto z = static_cast<int32_t>(i % room.sectorsZ);
      const Sector* sector = &roomLogic.sectors[i];
      auto where = [&] {
        return Cat(logic.fileName, ": room ", room.index, " sector ", x, " ", z, " (at offset ",
                   roomLogic.sectorsOffset + (int64_t{x} * room.sectorsZ + z) * kSectorBytes,
                   "): ");
      };
      // Both neighbours go through the same test, where 255 stands for no room above or below.
      for (const auto& [next, what] :
           {std::pair{sector->roomBelow, "below"}, std::pair{sector->roomAbove, "above"}}) {
        if (next != 255 && next >= rooms.rooms.size()) {
          damage.Add(Cat("room ", what, " ", int{next}),
                     Cat(where(), "the room ", what, " it is room ", int{next}, "; the level has ",
                         rooms.rooms.size(), " rooms"));
        }
      }
      // Index 0 means that the sector has no function list, so word 0 of the floor data is not
      // read as the start of one.
      if (sector->floorData == 0) continue;
      if (sector->floorData >= words) {
        // The key leaves out the sector while the message names it: a hundred sectors with the
        // same bad index make one complaint, which names the first and counts 99 more.
        damage.Add(Cat("index ", sector->floorData),
                   Cat(where(), "its floor data index ", sector->floorData,
                       " lies outside the floor data (", words, " words)"));
        continue;
      }
      try {
        int64_t end = 0;
        // ReadList runs before the push, so a list that raises leaves no half-filled entry in
        // `logic.floors`.
        logic.floors.push_back({room.index, x, z,
                                ReadList(logic.floorData, sector->floorData,
                                         LastFunction(logic.version), levels, wordsLeft, end)});
        // Takes off the words just read: a list from word 10 to word 13 ends at 14 and costs 4.
        wordsLeft -= end - sector->floorData;
        const std::optional<int32_t> portal = logic.floors.back().list.portalRoom;
        // The list stays in the result although its portal leads nowhere, so users of `portalRoom`
        // must check the number against the rooms.
        if (portal && static_cast<size_t>(*portal) >= rooms.rooms.size()) {
          damage.Add(
              Cat("portal ", *portal),
              Cat(where(), "its portal function in the list from word ", sector->floorData,
                  " leads into room ", *portal, "; the level has ", rooms.rooms.size(), " rooms"));
        }
      } catch (const RangeError& error) {
        damage.Add(Cat("list ", sector->floorData), where() + error.detail());
      } catch (const PastTheWordsLeft&) {
        damage.Add("words left",
                   Cat(where(), "its function list from word ", sector->floorData,
                       " would bring the words read for the sectors' lists past ", 2 * words + 4096,
                       " (twice the floor data's ", words,
                       " words and 4096 more); this sector's list and those after it are not "
                       "read"));
        // Ends the reading for the whole level, not just for this room; the lists gathered so far
        // are kept.
        return;
      }
    }
  }
}

// Marks the cameras sink actions name, and the actions that name an item
// or a camera the level lacks.
void CheckActions(const LevelRooms& rooms, LevelLogic& logic, DamageList& damage) {
  // Counted from the rooms reader's items and not from `logic.items`, which stays empty when the
  // tail cannot be read.
  const auto items = static_cast<int64_t>(rooms.items.size());
  const auto cameras = static_cast<int64_t>(logic.cameras.size());
  for (const SectorFloor& floor : logic.floors) {
    if (!floor.list.trigger) continue;
    const Trigger& trigger = *floor.list.trigger;
    const std::string where =
        Cat(logic.fileName, ": room ", floor.room, " sector ", floor.x, " ", floor.z, ": ");
    if (trigger.item && *trigger.item >= items) {
      // Shares its key with the object and target actions below, so a missing item is one
      // complaint however it is named.
      damage.Add(
          Cat("item ", *trigger.item),
          Cat(where, "the ", TriggerTypeName(trigger.type), " trigger at word ", trigger.word,
              " names item ", *trigger.item, "; the level has ", items, " items"));
    }
    for (const TriggerStep& step : trigger.steps) {
      const auto action = static_cast<TriggerAction>(step.action);
      const bool namesItem = action == TriggerAction::kObject || action == TriggerAction::kTarget;
      const bool namesCamera = action == TriggerAction::kCamera || action == TriggerAction::kSink;
      if (namesItem && step.argument >= items) {
        damage.Add(Cat("item ", step.argument),
                   Cat(where, "the ", TriggerActionName(step.action), " action at word ", step.word,
                       " names item ", step.argument, "; the level has ", items, " items"));
      } else if (namesCamera && step.argument >= cameras) {
        damage.Add(Cat("camera ", step.argument),
                   Cat(where, "the ", TriggerActionName(step.action), " action at word ", step.word,
                       " names camera ", step.argument, "; the level has ", cameras, " cameras"));
      } else if (action == TriggerAction::kSink) {
        // The branch before has already caught camera numbers past the end, sinks included, so the
        // index is in range here. Keep the two branches in this order.
        logic.cameras[step.argument].sink = true;
      }
    }
  }
}

}  // namespace

LevelLogic ReadLevelLogic(const LevelData& level, const LevelRooms& rooms) {
  return ReadLevelPart(level, "logic", [&](ByteReader& file) {
    const LevelLayout& layout = LayoutOf(level.version);
    LevelLogic logic;
    logic.version = level.version;
    logic.fileName = level.fileName;
    // Sized once, so that room r here and room r of `rooms` belong together; ReadFloors relies on
    // that.
    logic.rooms.resize(rooms.rooms.size());
    for (size_t r = 0; r < rooms.rooms.size(); ++r) {
      const Room& room = rooms.rooms[r];
      RoomLogic& roomLogic = logic.rooms[r];
      try {
        if (layout.rooms.xela) {
          ReadXelaRoom(file, logic, room, roomLogic);
        } else {
          ReadClassicRoom(file, layout.rooms, level.version, room, roomLogic);
        }
      } catch (const RangeError& error) {
        // Noted twice, at the room it concerns and in the level's list. What the room gave before
        // the error stays.
        roomLogic.damage = error;
        logic.damage.push_back(error);
      }
    }
    // The floor data, whose count lies where the rooms end.
    logic.floorDataOffset = level.roomsEnd + 4;
    const std::vector<uint8_t> count = BytesAt(file, level.roomsEnd, 4);
    if (!count.empty()) {
      const int32_t words = LoadI32(count.data());
      // A count that is not positive or runs past the file leaves the floor data empty without a
      // complaint of its own; ReadFloors then reports the sectors' indices as outside 0 words.
      if (words > 0 && int64_t{words} * 2 <= file.Size() - logic.floorDataOffset) {
        // Read in place, then each word taken little-endian.
        logic.floorData.resize(static_cast<size_t>(words));
        file.Seek(logic.floorDataOffset);
        file.Read(std::span(reinterpret_cast<uint8_t*>(logic.floorData.data()),
                            logic.floorData.size() * 2));
        // Gives the same values on a machine of either byte order; on a little-endian one the
        // words do not change.
        for (uint16_t& word : logic.floorData) {
          word = LoadU16(reinterpret_cast<const uint8_t*>(&word));
        }
      }
    }
    // Shared by ReadFloors and CheckActions and emptied into the result only at the end, so these
    // complaints come after those about the rooms and the tail.
    DamageList damage;
    ReadFloors(rooms, logic, damage);

    try {
      // The last section needed here: the AI objects follow the entities in TR4 and TRC, and the
      // older versions have none.
      const TailPart last = Compressed(level.version) ? TailPart::kAiObjects : TailPart::kEntities;
      const LevelTail tail = WalkTail(file, level.version, level.tailOffset, last);
      logic.cameras = Records<Camera>(file, tail, TailPart::kCameras, CameraOf);
      logic.sounds = Records<SoundSource>(file, tail, TailPart::kSoundSources, SoundOf);
      if (Compressed(level.version)) {
        logic.flybys = Records<FlybyCamera>(file, tail, TailPart::kFlybyCameras, FlybyOf);
        logic.aiObjects = Records<AiObject>(file, tail, TailPart::kAiObjects, AiOf);
      }
      const std::vector<uint8_t> items = SectionBytes(file, tail, TailPart::kEntities);
      const int32_t itemBytes = tail[TailPart::kEntities].recordSize;
      for (size_t i = 0; i + static_cast<size_t>(itemBytes) <= items.size();
           i += static_cast<size_t>(itemBytes)) {
        logic.items.push_back(ItemLogicOf(level.version, &items[i]));
      }
      // Caught on its own, so that a bad range is recorded without touching the cameras, sounds
      // and items already read; the ranges then stay empty.
      try {
        logic.animatedTextures =
            AnimatedRanges(SectionBytes(file, tail, TailPart::kAnimatedTextures),
                           tail[TailPart::kAnimatedTextures].offset, file.Name());
      } catch (const RangeError& error) {
        logic.damage.push_back(error);
      }
    } catch (const RunError& error) {
      logic.damage.push_back(error);
    }
    CheckActions(rooms, logic, damage);
    damage.MoveTo(logic.damage);
    return logic;
  });
}

// The pointers lead into `logic.floors`, so they hold only as long as `logic` lives and that
// vector is unchanged. A sector is listed once, even if its trigger names the item in several
// places.
std::vector<const SectorFloor*> TriggersOfItem(const LevelLogic& logic, int32_t item) {
  std::vector<const SectorFloor*> found;
  for (const SectorFloor& floor : logic.floors) {
    if (!floor.list.trigger) continue;
    const Trigger& trigger = *floor.list.trigger;
    // An item can be named by the item word of a switch, key or pickup trigger, or by an object or
    // target action; other actions use the same argument bits for something else.
    bool names = trigger.item && *trigger.item == item;
    for (const TriggerStep& step : trigger.steps) {
      const auto action = static_cast<TriggerAction>(step.action);
      if ((action == TriggerAction::kObject || action == TriggerAction::kTarget) &&
          step.argument == item) {
        names = true;
      }
    }
    if (names) found.push_back(&floor);
  }
  return found;
}

// The floor must have a trigger, as those from TriggersOfItem do; it is not tested here. Gives for
// example "room 3 sector 2 5: switch (item 17), timer 0, once 0, mask 31".
std::string TriggerSummary(const SectorFloor& floor) {
  const Trigger& trigger = *floor.list.trigger;
  return Cat("room ", floor.room, " sector ", floor.x, " ", floor.z, ": ",
             TriggerTypeName(trigger.type), trigger.item ? Cat(" (item ", *trigger.item, ")") : "",
             ", timer ", int{trigger.timer}, ", once ", int{trigger.once}, ", mask ",
             int{trigger.mask});
}

// Gives "object 18" for a plain step and "flyby 2 (timer 5, once 0, move 0)" for one with an extra
// word. Without that word its fields mean nothing and are left out.
std::string StepSummary(const TriggerStep& step) {
  std::string text = Cat(TriggerActionName(step.action), " ", step.argument);
  if (step.hasExtra) {
    text +=
        Cat(" (timer ", int{step.timer}, ", once ", int{step.once}, ", move ", int{step.move}, ")");
  }
  return text;
}

}  // namespace facetwell
